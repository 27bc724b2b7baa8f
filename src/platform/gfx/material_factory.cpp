/*
 * Stores materials in the scene state as a list with a parallel list of alive flags; a material's
 * index is its position in both. Deleting clears the flag and removes nothing, so an index held
 * elsewhere does not shift to another material. Setters ignore an index that is not alive, while
 * Get falls back to entry 0, which must therefore be in the list before Get is called.
 */
#include "platform/gfx/material_factory.h"

#include "platform/gfx/engine.h"
#include "platform/gfx/scene_state.h"

namespace gfx {

MaterialFactory::MaterialFactory(Engine& engine) : engine_(engine) {}

int MaterialFactory::CreateMaterial(const std::string& name) {
  int existing = GetMaterialByName(name);
  if (existing >= 0) return existing;
  auto& s = engine_.State();
  Material m;
  m.Name = name;
  s.Materials.push_back(m);
  s.MaterialAlive.push_back(true);
  return static_cast<int>(s.Materials.size()) - 1;
}

int MaterialFactory::CreateLightMaterial(const std::string& name, const Color& color,
                                         float ambientFactor, float specularFactor) {
  int index = CreateMaterial(name);
  // CreateMaterial may have returned an existing material, whose values are then overwritten here.
  // With red 0.8 and an ambientFactor of 0.5 the ambient red is 0.4; alpha is copied unscaled.
  Material& m = engine_.State().Materials[std::size_t(index)];
  m.Diffuse = color;
  m.Ambient = {color.r * ambientFactor, color.g * ambientFactor, color.b * ambientFactor, color.a};
  m.Specular = {color.r * specularFactor, color.g * specularFactor, color.b * specularFactor, color.a};
  m.Emissive = {0, 0, 0, 0};
  m.Power = 20;
  return index;
}

// Deleted entries are skipped, so the name of a deleted material can be created again and gets a
// new index.
int MaterialFactory::GetMaterialByName(std::string_view name) const {
  const auto& s = engine_.State();
  for (std::size_t i = 0; i < s.Materials.size(); ++i)
    if (s.MaterialAlive[i] && s.Materials[i].Name == name) return static_cast<int>(i);
  return -1;
}

bool MaterialFactory::Exists(int index) const {
  const auto& s = engine_.State();
  return index >= 0 && std::size_t(index) < s.Materials.size() && s.MaterialAlive[std::size_t(index)];
}

int MaterialFactory::Count() const {
  int n = 0;
  for (bool alive : engine_.State().MaterialAlive) n += alive;
  return n;
}

// The setters differ only in the field they write; the macro gives them the same Exists check.
#define HALVEX_MATERIAL_SETTER(fn, field, type)                    \
  void MaterialFactory::fn(int index, const type& v) {             \
    if (Exists(index)) engine_.State().Materials[std::size_t(index)].field = v; \
  }
HALVEX_MATERIAL_SETTER(SetAmbient, Ambient, Color)
HALVEX_MATERIAL_SETTER(SetDiffuse, Diffuse, Color)
HALVEX_MATERIAL_SETTER(SetSpecular, Specular, Color)
HALVEX_MATERIAL_SETTER(SetEmissive, Emissive, Color)
#undef HALVEX_MATERIAL_SETTER

void MaterialFactory::SetPower(int index, float power) {
  if (Exists(index)) engine_.State().Materials[std::size_t(index)].Power = power;
}

const Material& MaterialFactory::Get(int index) const {
  const auto& s = engine_.State();
  return Exists(index) ? s.Materials[std::size_t(index)] : s.Materials[0];
}

void MaterialFactory::DeleteMaterial(int index) {
  auto& s = engine_.State();
  if (index == 0) {
    s.Materials[0] = Material{"default", {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, 20};
  } else if (Exists(index)) {
    s.MaterialAlive[std::size_t(index)] = false;
  }
}

}  // namespace gfx
