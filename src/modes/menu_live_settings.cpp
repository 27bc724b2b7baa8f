/*
 * Copies the current settings into the running engine, scene and shaders. Each target may be
 * absent and is then passed over, so this can be called whatever has been loaded.
 */
#include "modes/menu_live_settings.h"

#include "common/engine_objects.h"
#include "common/settings.h"
#include "engine/render_resources.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture_factory.h"
#include "world/track_unit.h"

void ApplyLiveSettings(const TTrackUnit* track) {
  const TGameSettings& s = Settings;
  if (TV.Engine) TV.Engine->SetAntialiasing(true, s.Antialiasing);
  if (TV.Scene) TV.Scene->SetTextureFilter(s.Anisotropy);
  // The shader settings below, the shadow switch included, need this factory for their fallback
  // texture.
  if (!TV.TextureFactory) return;
  TRenderResources& r = RenderResources;
  const int black = TV.TextureFactory->GetTexture("blacktex");
  const int carReflection = s.carreflex && r.CarCubeMap ? r.CarCubeMap->GetTexture() : black;
  for (gfx::Shader* shader : {r.CarShader, r.BasicNoLightShader, r.ChromeShader})
    if (shader) shader->SetEffectParamTexture("reflectionTex", carReflection);
  if (r.RoadShader) {
    r.RoadShader->SetEffectParamBoolean("ShadowEnable", s.carshadow);
    const bool road = s.roadreflex && r.RoadCubeMap;
    r.RoadShader->SetEffectParamTexture("gEnvTexture", road ? r.RoadCubeMap->GetTexture() : black);
    // Zero strength goes with the black texture; switching reflections back on must restore the
    // track's own value, or the road would stay without them.
    if (!road)
      r.RoadShader->SetEffectParamFloat("RefIntens", 0);
    else if (track)
      r.RoadShader->SetEffectParamFloat("RefIntens", static_cast<float>(track->RefIntens));
  }
}
