/*
 * Keeps directional lights in the scene state reached through the engine, as two parallel lists:
 * the lights and an alive flag for each. A light's id is its place in both lists, so deleting one
 * only clears its flag and the ids of the others stay valid. Setters look the id up through Find
 * and do nothing when it is out of range or deleted.
 */
#include "platform/gfx/light_engine.h"

#include "platform/gfx/engine.h"
#include "platform/gfx/scene_state.h"

namespace gfx {
namespace {

Vec3 Normalised(const Vec3& v) {
  float len = glm::length(v);
  // A zero vector cannot be divided by its length, so it becomes straight down.
  return len > 0 ? v / len : Vec3(0, -1, 0);
}

}  // namespace

LightEngine::LightEngine(Engine& engine) : engine_(engine) {}

int LightEngine::CreateDirectionalLight(const Vec3& direction, float r, float g, float b,
                                        const std::string& name) {
  auto& s = engine_.State();
  Light l;
  l.Name = name;
  l.Direction = Normalised(direction);
  l.Colour = {r, g, b, 1};
  s.Lights.push_back(l);
  s.LightAlive.push_back(true);
  return static_cast<int>(s.Lights.size()) - 1;
}

int LightEngine::GetLightFromName(std::string_view name) const {
  const auto& s = engine_.State();
  for (std::size_t i = 0; i < s.Lights.size(); ++i)
    if (s.LightAlive[i] && s.Lights[i].Name == name) return static_cast<int>(i);
  return -1;
}

namespace {
Light* Find(Engine& e, int id) {
  auto& s = e.State();
  // The sign is tested before the cast, because a negative id would turn into a huge index.
  if (id < 0 || std::size_t(id) >= s.Lights.size() || !s.LightAlive[std::size_t(id)]) return nullptr;
  return &s.Lights[std::size_t(id)];
}
}  // namespace

void LightEngine::EnableLight(int id, bool on) {
  if (Light* l = Find(engine_, id)) l->Enabled = on;
}
void LightEngine::SetLightDirection(int id, const Vec3& d) {
  if (Light* l = Find(engine_, id)) l->Direction = Normalised(d);
}
void LightEngine::SetLightColor(int id, const Color& c) {
  if (Light* l = Find(engine_, id)) l->Colour = c;
}
void LightEngine::SetLightOptions(int id, bool a, bool b, bool c) {
  if (Light* l = Find(engine_, id)) {
    l->Options[0] = a;
    l->Options[1] = b;
    l->Options[2] = c;
  }
}
void LightEngine::DeleteLight(int id) {
  if (Find(engine_, id)) engine_.State().LightAlive[std::size_t(id)] = false;
}

const Light& LightEngine::Get(int id) const {
  // Static, because a reference to it is returned and has to outlive the call.
  static const Light none{"", {0, -1, 0}, {0, 0, 0, 1}, false, {false, false, false}};
  const Light* l = Find(engine_, id);
  return l ? *l : none;
}

int LightEngine::Count() const {
  int n = 0;
  for (bool alive : engine_.State().LightAlive) n += alive;
  return n;
}

}  // namespace gfx
