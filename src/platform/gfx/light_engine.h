#pragma once
// Lights. Directional lights shine along their direction (from the light
// toward the scene); the first enabled one is "the sun" every effect reads
// as LightDir / LightColor.
#include <string>
#include <string_view>

#include "platform/gfx/color.h"
#include "platform/gfx/math.h"

namespace gfx {

class Engine;

struct Light {
  std::string Name;
  Vec3 Direction{0, -1, 0};  // normalised
  Color Colour{1, 1, 1, 1};
  bool Enabled = true;
  // The three numbered switches of the original light set-up, kept as given.
  bool Options[3] = {true, true, true};
};

class LightEngine {
 public:
  explicit LightEngine(Engine& engine);

  // Returns the light's id (0, 1, 2... in creation order).
  int CreateDirectionalLight(const Vec3& direction, float r, float g, float b,
                             const std::string& name);
  int GetLightFromName(std::string_view name) const;  // -1 when missing
  void EnableLight(int id, bool on);
  void SetLightDirection(int id, const Vec3& direction);
  void SetLightColor(int id, const Color& color);
  void SetLightOptions(int id, bool a, bool b, bool c);
  void DeleteLight(int id);
  // Missing id: a disabled default light.
  const Light& Get(int id) const;
  int Count() const;

 private:
  Engine& engine_;
};

}  // namespace gfx
