#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "image_fixtures.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/screen2d.h"

// The sky is drawn first with no depth test; the GL backend may hold it back
// and lay it later only where the scene left the depth empty. Whatever it
// does, the picture must be the one the plain drawing order gives.
namespace {

using gfx::Vec3;

constexpr int kW = 160, kH = 120;
const gfx::Color kClear{0, 0, 0, 1};
const gfx::Color kSky{0.2f, 0.4f, 1.0f, 1};

std::unique_ptr<gfx::Engine> OpenGlEngine() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  gfx::EngineDesc d;
  d.Width = kW;
  d.Height = kH;
  auto engine = std::make_unique<gfx::Engine>(d);
  if (!engine->InitWindowed(nullptr)) return nullptr;
  return engine;
}

void AddCube(gfx::Mesh& m) {
  std::vector<gfx::MeshVertex> v(8);
  for (int i = 0; i < 8; ++i)
    v[std::size_t(i)].Position = {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
  m.AddGroup("box", v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                        2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3});
  m.SetDoubleSided(true);
}

// A square facing the camera (which looks along +z), half see-through.
void AddGlassQuad(gfx::Mesh& m) {
  std::vector<gfx::MeshVertex> v(4);
  for (int i = 0; i < 4; ++i) {
    v[std::size_t(i)].Position = {i & 1 ? 2.0f : -2.0f, i & 2 ? 2.0f : -2.0f, 0};
    v[std::size_t(i)].Normal = {0, 0, -1};
  }
  m.AddGroup("glass", v, {0, 1, 3, 0, 3, 2});
  m.SetDoubleSided(true);
  m.SetBlendingMode(gfx::BlendMode::Alpha);
  m.SetColor({1, 1, 1, 0.5f});
}

enum class Content { None, OpaqueBox, GlassQuad, Box2D };

struct Rgb {
  int R = 0, G = 0, B = 0;
};

struct Shot {
  gfxtest::Pixels P;
  Rgb At(int x, int y) {
    const std::uint8_t* c = P.At(x, y);
    return {c[0], c[1], c[2]};
  }
};

bool Near(const Rgb& a, const Rgb& b, int tol = 8) {
  return std::abs(a.R - b.R) < tol && std::abs(a.G - b.G) < tol && std::abs(a.B - b.B) < tol;
}

std::string Str(const Rgb& c) {
  return "(" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + ")";
}

const Rgb kSkyRgb{51, 102, 255};

// One frame: clear, optionally the sky, then the content, then a screenshot
// read back before presenting.
Shot Draw(gfx::Engine& engine, bool sky, Content content, const std::string& path) {
  gfx::Scene scene(engine);
  gfx::Camera* cam = scene.CreateCamera("cam");
  cam->SetViewFrustum(60, 1000, 0.5f);
  cam->SetPosition({0, 0, -10});
  cam->SetLookAt({0, 0, 0});
  scene.SetCamera(cam);
  gfx::Atmosphere atm(engine);
  atm.SkySphere_SetColor(kSky);
  atm.SkySphere_Enable(sky);
  if (content == Content::OpaqueBox) {
    gfx::Mesh* box = scene.CreateMeshBuilder("box");
    AddCube(*box);
    box->SetScale({3, 3, 3});
  } else if (content == Content::GlassQuad) {
    AddGlassQuad(*scene.CreateMeshBuilder("glass"));
  }
  gfx::Screen2D s2d(engine);
  // Two frames, so that nothing held from the first leaks into the second.
  for (int frame = 0; frame < 2; ++frame) {
    engine.Clear(kClear);
    atm.Atmosphere_Render();
    if (content == Content::OpaqueBox || content == Content::GlassQuad) scene.RenderAll();
    if (content == Content::Box2D) {
      s2d.BeginBatch();
      s2d.DrawFilledBox(60, 40, 100, 80, {1, 0, 0, 1});
      s2d.EndBatch();
    }
    if (frame == 1) engine.Screenshot(path);
    engine.RenderToScreen();
  }
  return {gfxtest::DecodeFile(path)};
}

TEST(GlHeldSky, WhatIsDrawnAfterTheSkyShowsAsIfTheSkyWereDrawnFirst) {
  auto engine = OpenGlEngine();
  if (!engine) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  std::string dir = gfxtest::TempDir("held_sky");
  const int cx = kW / 2, cy = kH / 2;

  const struct {
    const char* Name;
    Content What;
  } cases[] = {
      {"only the sky", Content::None},
      {"opaque box", Content::OpaqueBox},
      {"half see-through quad", Content::GlassQuad},
      {"2D box", Content::Box2D},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Shot with = Draw(*engine, true, c.What, dir + "sky.png");
    Shot without = Draw(*engine, false, c.What, dir + "plain.png");
    ASSERT_EQ(with.P.Width, kW);
    ASSERT_EQ(with.P.Height, kH);
    // Around whatever stands in the middle, the sky.
    for (auto [x, y] : {std::pair{3, 3}, {kW - 4, 3}, {3, kH - 4}, {kW - 4, kH - 4}})
      EXPECT_TRUE(Near(with.At(x, y), kSkyRgb)) << "corner " << x << "," << y << " " << Str(with.At(x, y));
    Rgb mid = with.At(cx, cy), plain = without.At(cx, cy);
    switch (c.What) {
      case Content::None:
        EXPECT_TRUE(Near(mid, kSkyRgb)) << "the sky alone " << Str(mid);
        break;
      case Content::OpaqueBox:
      case Content::Box2D:
        // Covers the sky exactly as it covers the clear colour.
        EXPECT_FALSE(Near(plain, kSkyRgb)) << "the fixture's box must differ from the sky " << Str(plain);
        EXPECT_TRUE(Near(mid, plain)) << "box over the sky " << Str(mid) << ", box alone " << Str(plain);
        break;
      case Content::GlassQuad: {
        // Half of the sky shows through: sky over black plus half the sky.
        Rgb expect{plain.R + kSkyRgb.R / 2, plain.G + kSkyRgb.G / 2, plain.B + kSkyRgb.B / 2};
        EXPECT_TRUE(Near(mid, expect, 12)) << "glass over the sky " << Str(mid) << ", glass over the clear colour "
                                           << Str(plain) << ", expected " << Str(expect);
        EXPECT_FALSE(Near(mid, kSkyRgb)) << "the glass must show";
        break;
      }
    }
  }
}

}  // namespace
