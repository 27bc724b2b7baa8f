// The HUD on OpenGL: the needles are turned clockwise from straight up, as
// the dial faces are drawn, so a needle at a speed lands on that speed's
// mark and not on its mirror image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "engine/hud.h"
#include "engine/render_resources.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/paths.h"
#include "rig/engine_rig.h"

namespace {

// Draws the HUD in a real OpenGL window at speed 0 and at 200, then compares the pixels read back
// at the 200 mark and at its mirror image. Start must succeed before Frame is called, since it
// creates the rig and sets Engine; when it returns false the test is skipped.
struct GlHud {
  std::unique_ptr<rig::EngineRig> Rig;
  gfx::Engine* Engine = nullptr;

  bool Start() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    rig::RigDesc d;
    d.Gl = true;
    d.Width = 960;
    d.Height = 540;
    Rig = std::make_unique<rig::EngineRig>(d);
    if (!Rig->Ready()) return false;
    Engine = TV.Engine;
    for (int i = 1; i <= 8; ++i) TV.Text2D->CreateFont(std::to_string(i), "DejaVu Sans", 14);
    LoadCommonTextures();
    return true;
  }

  std::vector<std::uint8_t> Frame(int& w, int& h) {
    Engine->Clear();
    DrawHud(0);
    Engine->RenderToScreen();
    return Engine->ReadScreenPixels(w, h);
  }
};

// Mean absolute colour difference over 5 x 5 pixels, 75 channel values with alpha left out.
// Nothing is clamped, so both images need the same size and the centre must lie at least two
// pixels inside.
float Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w,
                 int cx, int cy) {
  double sum = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      std::size_t i = (std::size_t(cy + dy) * std::size_t(w) + std::size_t(cx + dx)) * 4;
      for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i + std::size_t(c)]) - int(b[i + std::size_t(c)]));
    }
  return float(sum / 75);
}

TEST(HudGl, SpeedNeedleTurnsClockwiseOntoItsMark) {
  GlHud gl;
  if (!gl.Start()) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  Settings = TGameSettings{};
  Settings.hudshowwheel = false;
  UnitTexts = TUnitTexts{};
  Hud = THudState{};
  Hud.HudLayout = kHudDials;
  Hud.Car.Gear = 1;
  int w = 0, h = 0;
  Hud.Car.Speed = 0;
  std::vector<std::uint8_t> rest = gl.Frame(w, h);
  Hud.Car.Speed = 200;  // 67.5 degrees right of straight up
  // Only the speed changed since the first frame, so the needle accounts for the differences.
  std::vector<std::uint8_t> fast = gl.Frame(w, h);
  ASSERT_EQ(w, 960);
  ASSERT_EQ(h, 540);
  const double d = std::round(0.3 * h), r = d / 2;
  const double cx = w / 2.0 + r, cy = h - r;
  const double kPi = 3.14159265358979323846;
  // The angle runs clockwise from straight up and y grows downwards, hence plus sine and minus
  // cosine. With r = 81 and the centre at (561, 459), 67.5 degrees gives (606, 440) and its mirror
  // (516, 440).
  auto along = [&](double deg, int& x, int& y) {
    x = int(std::lround(cx + 0.6 * r * std::sin(deg * kPi / 180)));
    y = int(std::lround(cy - 0.6 * r * std::cos(deg * kPi / 180)));
  };
  int x = 0, y = 0, mx = 0, my = 0;
  along(67.5, x, y);
  along(-67.5, mx, my);
  EXPECT_GT(Difference(rest, fast, w, x, y), 40) << "no needle at the 200 mark";
  EXPECT_LT(Difference(rest, fast, w, mx, my), 10) << "the needle turned the wrong way";
  Hud = THudState{};
}

}  // namespace
