#include "engine/post_effects.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <variant>

#include "common/engine_objects.h"
#include "common/settings.h"
#include "engine/render_resources.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"

TPostEffectState PostEffects;

namespace {

bool Usable(const gfx::Shader* s) { return s && s->Loaded(); }

// Whether the radial blur would change a pixel: not while it is laid over
// with no alpha, nor while its strength is nothing all over the screen.
bool RadialBlurShows(const gfx::Shader& blur) {
  if (blur.ParamFloat("BlurAlpha", 1) <= 0.001f) return false;
  // The strength grows with the distance from Center: where even the
  // farthest corner of the screen has none, nothing is smeared.
  const gfx::ShaderValue* set = blur.Param("Center");
  const gfx::Vec2* given = set ? std::get_if<gfx::Vec2>(set) : nullptr;
  const gfx::Vec2 c = given ? *given : gfx::Vec2(0.5f, 0.5f);
  float farthest = 0;
  for (float x : {0.0f, 1.0f})
    for (float y : {0.0f, 1.0f}) farthest = std::max(farthest, glm::length(gfx::Vec2(x, y) - c));
  const float strength = (farthest - blur.ParamFloat("CenterStart", 0.25f)) * blur.ParamFloat("BlurSpread", 0) * 0.1f;
  return strength > 0;
}

}  // namespace

void BeginPostEffects() {
  TRenderResources& r = RenderResources;
  if (!Settings.post || !Usable(r.BloomShader)) return;
  gfx::Shader& bloom = *r.BloomShader;
  gfx::RenderSurface* targets[kBloomCombinePass] = {r.HBlurSurface, r.FinalBlurSurface};
  for (int pass = 0; pass < kBloomCombinePass; ++pass) {
    bloom.EnableAllPasses(false);
    bloom.EnablePass(pass, true);
    TV.Scene->DrawFullscreenQuad(bloom, pass, targets[pass]);
  }
  bloom.EnableAllPasses(false);
  bloom.EnablePass(kBloomCombinePass, true);
  bloom.EnablePass(kBloomPresentPass, true);
}

void ApplyRadialBlur() {
  TRenderResources& r = RenderResources;
  if (!Settings.post || !PostEffects.RadialBlurActive || !Usable(r.RadialBlurShader)) return;
  gfx::Shader& blur = *r.RadialBlurShader;
  if (!RadialBlurShows(blur)) return;
  // The pass writes every pixel of the frame, so the frame's pixels may be
  // handed over instead of copied.
  r.RadialBlurSurface->TakeFrame();
  TV.Scene->DrawFullscreenQuad(blur, 0);
}

void ApplyBloom() {
  TRenderResources& r = RenderResources;
  if (!Settings.post || !Usable(r.BloomShader)) return;
  // The copy for the next frame's glow first, then the glow over the frame.
  r.SceneSurface->BltFromMainBuffer();
  gfx::Shader& bloom = *r.BloomShader;
  // Where the renderer can, the glow goes over the frame on its way into the
  // window: one pass instead of one over the frame and the present's copy.
  const int frame = bloom.PassEnabled(kBloomPresentPass) ? TV.Engine->DrawRestIntoWindow() : -1;
  if (frame < 0) {
    TV.Scene->DrawFullscreenQuad(bloom, kBloomCombinePass);
    return;
  }
  bloom.SetEffectParamTexture("FrameMap", frame);
  TV.Scene->DrawFullscreenQuad(bloom, kBloomPresentPass);
}

void UpdateRadialBlur(const RadialBlurCar& car) {
  if (!car.Initialised || !Settings.post || !car.FrameCounter) return;
  int& counter = *car.FrameCounter;
  bool run = counter <= 0;
  counter = counter >= 2 ? 0 : counter + 1;
  if (!run || !RenderResources.RadialBlurShader || !TV.MainCamera) return;
  gfx::Shader& blur = *RenderResources.RadialBlurShader;
  gfx::Vec3 ahead = gfx::TransformPoint(car.ChassisMatrix, {0, 0.7f, 10});
  // The engine's normalised view units are twice the screen fraction over
  // the 0.0626 factor, so Center lands on the point's screen position. The
  // projection already accounts for the side the camera looks from, so x
  // needs no sign by heading.
  constexpr float kFactor = 0.0626f;
  constexpr float kUnitsPerNdc = 0.5f / kFactor;
  float nx = 0, ny = 0;
  bool inFront = TV.MainCamera->ProjectNormalised(ahead, nx, ny);
  float px = nx * kUnitsPerNdc, py = ny * kUnitsPerNdc;
  gfx::Vec2 center(px * kFactor + 0.5f, 0.5f - py * kFactor);
  float alpha = 1;
  if (center.x < 0.1f) alpha = center.x * 10;
  if (center.x > 0.9f) alpha = 1 - (center.x - 0.9f) * 10;
  // A point behind the camera has no screen position to blur from.
  if (!inFront) alpha = 0;
  blur.SetEffectParamVector2("Center", center);
  blur.SetEffectParamFloat("BlurAlpha", std::clamp(alpha, 0.0f, 1.0f));
  blur.SetEffectParamFloat("BlurStart", 0.8f);
  blur.SetEffectParamFloat("BlurWidth", 0.2f);
  blur.SetEffectParamFloat("BlurSpread", std::max(0.0f, car.Speed * 0.06f));
  blur.SetEffectParamFloat("CenterStart", std::max(-0.5f, 0.25f - car.Speed * 0.003f));
}
