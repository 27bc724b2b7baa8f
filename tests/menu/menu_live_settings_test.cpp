// Accept and cancel apply the settings that need no restart to the shared
// shaders at once: the reflection textures and the road's car shadow.
#include "modes/menu_live_settings.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/engine_objects.h"
#include "common/settings.h"
#include "engine/render_resources.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture_factory.h"
#include "rig/engine_rig.h"

namespace {

// The rows run one after another on the same rig, so they test switching off as well as on: the
// car's reflections and shadow go off, on, off and on again.
TEST(MenuLiveSettings, ReflectionsAndTheCarShadowFollowTheSettingsAtOnce) {
  rig::RigDesc desc;
  desc.Scene = true;
  desc.Materials = true;
  desc.RenderResources = true;
  rig::EngineRig rig(desc);
  const TRenderResources& r = RenderResources;
  ASSERT_NE(r.CarShader, nullptr);
  // With reflections off, the shaders must hold this texture in place of the cube map.
  const int black = TV.TextureFactory->GetTexture("blacktex");
  const int carCube = r.CarCubeMap->GetTexture(), roadCube = r.RoadCubeMap->GetTexture();

  struct Case {
    bool CarReflex, RoadReflex, CarShadow;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    Settings.carreflex = c.CarReflex;
    Settings.roadreflex = c.RoadReflex;
    Settings.carshadow = c.CarShadow;
    ApplyLiveSettings(nullptr);
    for (const gfx::Shader* s : {r.CarShader, r.BasicNoLightShader, r.ChromeShader})
      EXPECT_EQ(s->ParamTexture("reflectionTex"), c.CarReflex ? carCube : black) << s->Name();
    EXPECT_EQ(r.RoadShader->ParamTexture("gEnvTexture"), c.RoadReflex ? roadCube : black);
    if (!c.RoadReflex) {
      EXPECT_EQ(r.RoadShader->ParamFloat("RefIntens", -1), 0);
    }
    // The second argument is the opposite of the expected value, so if it ever came back as a
    // fallback for a parameter that is not there, the check would fail instead of passing by luck.
    EXPECT_EQ(r.RoadShader->ParamBool("ShadowEnable", !c.CarShadow), c.CarShadow);
  }
}

}  // namespace
