#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame_scene.h"
#include "platform/gfx/device_info.h"
#include "platform/gfx/effect_variant.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/shader.h"
#include "engine/render_resources.h"

namespace {

struct Shot {
  std::vector<std::uint8_t> Rgba;
  int Width = 0, Height = 0;
  // Mean of the three channels over a (2r+1)^2 square.
  float Luma(int x, int y, int r = 3) const {
    double sum = 0;
    int n = 0;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        int px = std::clamp(x + dx, 0, Width - 1), py = std::clamp(y + dy, 0, Height - 1);
        const std::uint8_t* p = &Rgba[(std::size_t(py) * Width + px) * 4];
        sum += (p[0] + p[1] + p[2]) / 3.0;
        ++n;
      }
    return float(sum / n);
  }
  const std::uint8_t* At(int x, int y) const { return &Rgba[(std::size_t(y) * Width + x) * 4]; }
};

// Renders a few frames of the scene (the bloom reads the frame before) and
// keeps the last one.
bool Render(const FrameSceneOptions& o, Shot& shot, FrameScene** keep = nullptr) {
  static std::unique_ptr<FrameScene> last;
  last.reset();
  last = std::make_unique<FrameScene>(o);
  if (!last->Ready()) return false;
  for (int i = 0; i < 4; ++i) last->RenderFrame();
  shot.Rgba = last->Engine().ReadScreenPixels(shot.Width, shot.Height);
  if (keep) *keep = last.get();
  return true;
}

FrameSceneOptions Small() {
  FrameSceneOptions o;
  o.Width = 640;
  o.Height = 360;
  o.ShadowRes = 1024;
  o.ReflRes = 256;
  return o;
}

TEST(FrameSceneGl, EveryShippedEffectCompilesOnOpenGl) {
  Shot shot;
  FrameScene* scene = nullptr;
  if (!Render(Small(), shot, &scene)) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  const TRenderResources& r = RenderResources;
  for (gfx::Shader* s : {r.CarShader, r.BasicLightShader, r.BasicNoLightShader, r.ChromeShader, r.RoadShader,
                         r.BloomShader, r.RadialBlurShader, r.LightMapEmissiveShader, r.LightMapShader})
    EXPECT_TRUE(s->Loaded()) << s->Name() << ": " << s->Error();
  // Each feature a scenery or car effect fences compiles left out, alone
  // and all together: a draw that needs the variant gets it, not the full
  // program in its place.
  for (gfx::Shader* s : {r.CarShader, r.BasicLightShader, r.ChromeShader, r.RoadShader, r.LightMapEmissiveShader,
                         r.LightMapShader}) {
    const unsigned used = s->FencedFeatures();
    if (s != r.RoadShader) {  // the road never discards
      EXPECT_NE(used & gfx::kFeatureAlphaTest, 0u) << s->Name() << " keeps its discard out of opaque draws";
    }
    std::vector<unsigned> variants = {0u};
    for (unsigned bit = 1; bit & gfx::kFeatureAll; bit <<= 1)
      if (used & bit) variants.push_back(used & ~bit);
    for (unsigned v : variants) EXPECT_NE(s->ProgramFor(0, v), s->ProgramFor(0)) << s->Name() << " variant " << v;
  }
  EXPECT_NE(r.RoadShader->FencedFeatures() & gfx::kFeatureShadow, 0u);
}

TEST(FrameSceneGl, ShadowBloomAndSkyShowInTheScreenshot) {
  gfx::DeviceInfo device;
  device.Init();
  Shot on;
  FrameScene* scene = nullptr;
  FrameSceneOptions recorded = Small();
  recorded.RecordDraws = true;
  if (!Render(recorded, on, &scene)) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  // A software renderer writes frame and glow straight into the window, so
  // the glow and the shadow below are read back from there.
  EXPECT_EQ(scene->Engine().LastFrame().EventCount("into window"), device.SoftwareRenderer() ? 1 : 0);
  int sx, sy, lx, ly, fx, fy;
  ASSERT_TRUE(scene->ScreenPosition(scene->ShadowPoint(), sx, sy));
  ASSERT_TRUE(scene->ScreenPosition(scene->LitPoint(), lx, ly));
  ASSERT_TRUE(scene->ScreenPosition(scene->FlarePoint(), fx, fy));
  int ex, ey;
  ASSERT_TRUE(scene->ScreenPosition(scene->FlarePoint() + gfx::Vec3(scene->FlareRadius(), 0, 0), ex, ey));
  const float ring = float(ex - fx) * 1.4f;  // just outside the flare's own sprite
  std::string dir = ::testing::TempDir();
  scene->Engine().Screenshot(dir + "frame_scene.png");

  EXPECT_LT(on.Luma(sx, sy), on.Luma(lx, ly) * 0.85f) << "the car's shadow darkens the road";
  const std::uint8_t* sky = on.At(on.Width / 2, 2);
  EXPECT_GT(sky[2], sky[0] + 40) << "blue sky at the top";
  EXPECT_GT(sky[2], 120);

  // The same scene without the shadow and without post effects.
  FrameSceneOptions o = Small();
  o.CarShadow = false;
  Shot noShadow;
  ASSERT_TRUE(Render(o, noShadow));
  EXPECT_GT(noShadow.Luma(sx, sy), on.Luma(sx, sy) + 15) << "the dark patch is the shadow map's";

  o = Small();
  o.Post = false;
  Shot noPost;
  ASSERT_TRUE(Render(o, noPost));
  // Around the flare, beyond its own sprite, only the bloom adds light.
  float ringOn = 0, ringOff = 0;
  for (int a = 0; a < 8; ++a) {
    int x = fx + int(std::cos(float(a) * 0.785f) * ring), y = fy + int(std::sin(float(a) * 0.785f) * ring);
    ringOn += on.Luma(x, y, 1);
    ringOff += noPost.Luma(x, y, 1);
  }
  EXPECT_GT(ringOn / 8, ringOff / 8 + 6) << "bloom glow around the bright flare";
  EXPECT_LT(noPost.Luma(sx, sy), noPost.Luma(lx, ly) * 0.85f) << "the shadow does not need the post effects";
}

}  // namespace
