#pragma once
// Sky and fog: a textured sky sphere around the camera, distance fog that
// every effect reads (FogColor, FogStart, FogEnd, FogEnable), and a sun or
// moon billboard far away in a fixed direction.
#include <string>

#include "platform/gfx/color.h"
#include "platform/gfx/math.h"
#include "platform/gfx/mesh.h"

namespace gfx {

class Engine;

struct FogState {
  bool Enabled = false;
  Color Colour{0, 0, 0, 1};
  float Start = 700, End = 900, Density = 1;
  int Mode = 3, Type = 0;  // the engine's fog mode pair, kept as given
};

struct SkyState {
  bool Enabled = false;
  int TextureId = -1;
  float Radius = 500;
  Vec3 Scale{1.0f};
  Color Colour{1, 1, 1, 1};
};

struct SunState {
  bool Enabled = false;
  int TextureId = -1;
  Vec3 Position{0, 100, 500};  // direction from the camera (length ignored)
  float Size = 0.05f;          // of the view's height
  Color Colour{1, 1, 1, 1};
  BlendMode Blend = BlendMode::Add;
};

class Atmosphere {
 public:
  explicit Atmosphere(Engine& engine);

  void Fog_Enable(bool on);
  void Fog_SetColor(float r, float g, float b);
  void Fog_SetParameters(float start, float end, float density);
  void Fog_SetType(int mode, int type);
  const FogState& Fog() const;

  void SkySphere_Enable(bool on);
  void SkySphere_SetTexture(int textureId);
  void SkySphere_SetRadius(float radius);
  void SkySphere_SetScale(const Vec3& scale);
  void SkySphere_SetColor(const Color& color);
  const SkyState& Sky() const;

  void Sun_Enable(bool on);
  void Sun_SetTexture(int textureId);
  void Sun_SetPosition(const Vec3& p);
  void Sun_SetBillboardSize(float size);
  void Sun_SetColor(const Color& c);
  void Sun_SetBlendingMode(BlendMode mode);
  const SunState& Sun() const;

  // Draws the sky sphere and the sun around the scene's camera (depth off,
  // so draw it first).
  void Atmosphere_Render();

 private:
  Engine& engine_;
};

}  // namespace gfx
