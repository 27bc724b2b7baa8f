/*
 * Keeps the fog, sky and sun settings in the engine's shared state and starts their drawing. The
 * setters store values as given, without range checks, and draw nothing; the object itself holds
 * only a reference to the engine, which must outlive it. Atmosphere_Render then passes control to
 * the active scene.
 */
#include "platform/gfx/atmosphere.h"

#include "platform/gfx/engine.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/scene_state.h"

namespace gfx {

Atmosphere::Atmosphere(Engine& engine) : engine_(engine) {}

void Atmosphere::Fog_Enable(bool on) { engine_.State().Fog.Enabled = on; }
// Fog colour has no alpha parameter; it is stored as 1.
void Atmosphere::Fog_SetColor(float r, float g, float b) { engine_.State().Fog.Colour = {r, g, b, 1}; }
void Atmosphere::Fog_SetParameters(float start, float end, float density) {
  auto& f = engine_.State().Fog;
  f.Start = start;
  f.End = end;
  f.Density = density;
}
void Atmosphere::Fog_SetType(int mode, int type) {
  engine_.State().Fog.Mode = mode;
  engine_.State().Fog.Type = type;
}
const FogState& Atmosphere::Fog() const { return engine_.State().Fog; }

void Atmosphere::SkySphere_Enable(bool on) { engine_.State().Sky.Enabled = on; }
void Atmosphere::SkySphere_SetTexture(int id) { engine_.State().Sky.TextureId = id; }
void Atmosphere::SkySphere_SetRadius(float r) { engine_.State().Sky.Radius = r; }
void Atmosphere::SkySphere_SetScale(const Vec3& s) { engine_.State().Sky.Scale = s; }
void Atmosphere::SkySphere_SetColor(const Color& c) { engine_.State().Sky.Colour = c; }
const SkyState& Atmosphere::Sky() const { return engine_.State().Sky; }

void Atmosphere::Sun_Enable(bool on) { engine_.State().Sun.Enabled = on; }
void Atmosphere::Sun_SetTexture(int id) { engine_.State().Sun.TextureId = id; }
void Atmosphere::Sun_SetPosition(const Vec3& p) { engine_.State().Sun.Position = p; }
void Atmosphere::Sun_SetBillboardSize(float s) { engine_.State().Sun.Size = s; }
void Atmosphere::Sun_SetColor(const Color& c) { engine_.State().Sun.Colour = c; }
void Atmosphere::Sun_SetBlendingMode(BlendMode m) { engine_.State().Sun.Blend = m; }
const SunState& Atmosphere::Sun() const { return engine_.State().Sun; }

// The events are counted from the enabled flags alone, even when no scene is active and nothing
// gets drawn. The scene is called even with both flags off, so what to draw is left to
// DrawAtmosphere.
void Atmosphere::Atmosphere_Render() {
  auto& s = engine_.State();
  if (s.Sky.Enabled) engine_.CountEvent("sky");
  if (s.Sun.Enabled) engine_.CountEvent("sun");
  if (s.ActiveScene) s.ActiveScene->DrawAtmosphere();
}

}  // namespace gfx
