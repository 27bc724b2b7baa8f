#pragma once
// Materials by name and index. Index 0 always exists (white, the default of
// every mesh group). Colours are red, green, blue, alpha in 0..1 (diffuse
// values above 1 brighten); power is the specular exponent.
#include <string>
#include <string_view>

#include "platform/gfx/color.h"

namespace gfx {

class Engine;

struct Material {
  std::string Name;
  Color Ambient{0.2f, 0.2f, 0.2f, 1};
  Color Diffuse{1, 1, 1, 1};
  Color Specular{0, 0, 0, 1};
  Color Emissive{0, 0, 0, 0};
  float Power = 20;
};

class MaterialFactory {
 public:
  explicit MaterialFactory(Engine& engine);

  // A new white material; an existing name returns its index.
  int CreateMaterial(const std::string& name);
  // Diffuse = colour, ambient = colour x ambientFactor, specular = colour x
  // specularFactor (power 20): the quick form for plain lit surfaces.
  int CreateLightMaterial(const std::string& name, const Color& color, float ambientFactor,
                          float specularFactor);
  int GetMaterialByName(std::string_view name) const;  // -1 when missing
  bool Exists(int index) const;
  int Count() const;

  void SetAmbient(int index, const Color& c);
  void SetDiffuse(int index, const Color& c);
  void SetSpecular(int index, const Color& c);
  void SetEmissive(int index, const Color& c);
  void SetPower(int index, float power);
  // Missing index: the material 0 values.
  const Material& Get(int index) const;

  // Deleting index 0 only resets it to white; other indices are not reused.
  void DeleteMaterial(int index);

 private:
  Engine& engine_;
};

}  // namespace gfx
