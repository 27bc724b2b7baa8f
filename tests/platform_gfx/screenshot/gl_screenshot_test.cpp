#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "image_fixtures.h"
#include "platform/gfx/device_info.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"

namespace {

// An OpenGL engine in its own window, or a skip when there is no display or
// no GL 3.3 context.
std::unique_ptr<gfx::Engine> OpenGlEngine(int w, int h) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  gfx::EngineDesc d;
  d.Width = w;
  d.Height = h;
  d.RecordDraws = true;
  auto engine = std::make_unique<gfx::Engine>(d);
  if (!engine->InitWindowed(nullptr)) return nullptr;
  return engine;
}

TEST(GlEngine, DrawsBoxesTextureAndTextIntoTheScreenshot) {
  auto engine = OpenGlEngine(320, 240);
  if (!engine) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  EXPECT_FALSE(engine->Headless());
  ASSERT_EQ(engine->Width(), 320);
  ASSERT_EQ(engine->Height(), 240);
  gfx::Screen2D s2d(*engine);
  gfx::Text2D text(*engine);
  gfx::TextureFactory tf(*engine);
  text.CreateFont("1", "DejaVu Sans", 14);
  std::string dir = gfxtest::TempDir("gl");
  gfxtest::WriteFile(dir + "quad.png", gfxtest::EncodePng(gfxtest::Quadrants(16, 16)));
  int tex = tf.LoadTexture(dir + "quad.png", "quad");

  // Two frames: the second must fully replace the first.
  for (int frame = 0; frame < 2; ++frame) {
    engine->Clear({0.1f, 0.1f, 0.3f, 1});
    s2d.BeginBatch();
    s2d.DrawFilledBox(10, 10, 60, 60, {1, 0, 0, 1});
    s2d.DrawGradientBox(70, 10, 170, 60, {0, 1, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1});
    s2d.DrawTexture(tex, 200, 10, 300, 110);
    s2d.DrawTextureRotated(tex, 60, 170, 40, 40, 30);
    s2d.EndBatch();
    text.DrawText("Halvexmontera", 120, 180, {1, 1, 1, 1}, "1");
    if (frame == 1) engine->Screenshot(dir + "gl.png");
    engine->RenderToScreen();
  }
  gfxtest::Pixels p = gfxtest::DecodeFile(dir + "gl.png");
  ASSERT_EQ(p.Width, 320);
  ASSERT_EQ(p.Height, 240);
  auto near = [&](int x, int y, int r, int g, int b) {
    const std::uint8_t* c = p.At(x, y);
    return std::abs(c[0] - r) < 8 && std::abs(c[1] - g) < 8 && std::abs(c[2] - b) < 8;
  };
  EXPECT_TRUE(near(35, 35, 255, 0, 0)) << "filled box";
  EXPECT_TRUE(near(5, 5, 26, 26, 77)) << "clear colour";
  EXPECT_TRUE(near(120, 10, 0, 255, 0)) << "gradient top";
  EXPECT_TRUE(near(120, 59, 255, 255, 0)) << "gradient bottom";
  // The texture's quadrants keep their places (top-left red, bottom-right white).
  EXPECT_TRUE(near(220, 30, 255, 0, 0));
  EXPECT_TRUE(near(280, 30, 0, 255, 0));
  EXPECT_TRUE(near(220, 90, 0, 0, 255));
  EXPECT_TRUE(near(280, 90, 255, 255, 255));

  std::set<std::uint32_t> colours;
  for (int y = 0; y < p.Height; y += 2)
    for (int x = 0; x < p.Width; x += 2) {
      const std::uint8_t* c = p.At(x, y);
      colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
    }
  EXPECT_GE(colours.size(), 6u) << "a blank or one-colour frame";
  int textPixels = 0;
  for (int y = 175; y < 205; ++y)
    for (int x = 115; x < 260; ++x) textPixels += p.At(x, y)[0] > 180 && p.At(x, y)[2] > 180;
  EXPECT_GT(textPixels, 60) << "text pixels";
  const gfx::DrawRecord& rec = engine->LastFrame();
  EXPECT_NE(rec.FindText("Halvexmontera"), nullptr) << "the GL backend records too";
}

// A surface of the frame's size takes the frame's pixels without a copy,
// round after round (the two exchange textures back and forth), and what a
// draw samples through the surface's texture id is what the frame held.
TEST(GlEngine, SurfaceTakesTheFramesPixelsAndTheFrameDrawsOn) {
  auto engine = OpenGlEngine(64, 48);
  if (!engine) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  gfx::Scene scene(*engine);
  gfx::Screen2D s2d(*engine);
  gfx::RenderSurface* taken = scene.CreateRenderSurface("taken", 64, 48);
  std::string dir = gfxtest::TempDir("gltake");
  const struct {
    gfx::Color Left, Right;
  } rounds[] = {{{1, 0, 0, 1}, {0, 0, 1, 1}}, {{0, 1, 0, 1}, {1, 1, 1, 1}}, {{0, 0, 1, 1}, {1, 0, 0, 1}}};
  for (const auto& r : rounds) {
    engine->Clear(r.Right);
    s2d.DrawFilledBox(0, 0, 32, 48, r.Left);
    taken->TakeFrame();
    EXPECT_EQ(engine->Record().EventCount("take:taken"), 1) << "handed over, not copied";
    // The frame's pixels are gone: drawn again whole from the surface.
    s2d.DrawTexture(taken->GetTexture(), 0, 0, 64, 48);
    engine->Screenshot(dir + "take.png");
    gfxtest::Pixels p = gfxtest::DecodeFile(dir + "take.png");
    ASSERT_EQ(p.Width, 64);
    for (auto [x, c] : {std::pair{8, r.Left}, std::pair{56, r.Right}}) {
      const std::uint8_t* px = p.At(x, 24);
      EXPECT_NEAR(px[0], c.r * 255, 8) << x;
      EXPECT_NEAR(px[1], c.g * 255, 8) << x;
      EXPECT_NEAR(px[2], c.b * 255, 8) << x;
    }
    engine->RenderToScreen();
  }
  // A surface of another size cannot stand in for the frame: it is copied.
  gfx::RenderSurface* half = scene.CreateRenderSurface("half", 32, 24);
  engine->Clear({0, 0, 0, 1});
  half->TakeFrame();
  EXPECT_EQ(engine->Record().EventCount("take:half"), 0);
  EXPECT_EQ(engine->Record().EventCount("copy:half"), 1);
}

TEST(GlEngine, SoftwareRendererReportsNoAnisotropy) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  gfx::DeviceInfo info;
  info.Init(0);
  if (info.SoftwareRenderer()) {
    EXPECT_EQ(info.MaxAnisotropy(), 0) << info.AdapterName();
  }
  EXPECT_GT(info.DisplayModeCount(), 0);
  EXPECT_GT(info.CurrentMode().Width, 0);
  EXPECT_EQ(info.CurrentMode().BitsPerPixel, 32);
}

}  // namespace
