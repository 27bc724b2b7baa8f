// A race rendered with OpenGL: the start lights, the opponent beside the
// player just after the start, and the finish with the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <stb_image.h>

#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

struct Shot {
  int W = 0, H = 0;
  std::vector<unsigned char> Px;
  bool Load(const std::string& path) {
    int n = 0;
    unsigned char* p = stbi_load(path.c_str(), &W, &H, &n, 3);
    if (!p) return false;
    Px.assign(p, p + W * H * 3);
    stbi_image_free(p);
    return true;
  }
  // Pixels in the box (fractions of the screen) whose colour passes `test`.
  template <class F>
  int Count(double x1, double y1, double x2, double y2, F test) const {
    int n = 0;
    for (int y = int(y1 * H); y < int(y2 * H); ++y)
      for (int x = int(x1 * W); x < int(x2 * W); ++x) {
        const unsigned char* p = &Px[std::size_t((y * W + x) * 3)];
        if (test(p[0], p[1], p[2])) ++n;
      }
    return n;
  }
};

TEST(RaceScreenshot, StartLightsOpponentInViewAndTheFinish) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  scenario::GameFolder folder("racegl");
  if (!std::filesystem::exists(folder.GameDir() + "/Models/trasa1/start.ini"))
    GTEST_SKIP() << "Models/trasa1 is not in the runtime folder";
  folder.WriteFile("appdata/VantorGames/Halvexmontera/config.ini",
                   "[setup]\nfull_screen=0\nres=640x360\nAntialiasing=0\n");
  scenario::WriteRaceProfile(folder, "racer");
  // 100 ms frames: the lights show "1" at frame 118, the cars are side by
  // side at 145, the player is over the line by 400.
  const std::string lights = folder.Path("lights.png"), start = folder.Path("start.png"),
                    finish = folder.Path("finish.png");
  scenario::RunResult r = scenario::RunGame(
      folder, {},
      folder.Environment({{"HALVEX_HEADLESS", "0"},
                          {"HALVEX_START_STATE", "10"},
                          {"HALVEX_PROFILE", "racer"},
                          {"HALVEX_AUTOPILOT", "1"},
                          {"HALVEX_SEED", "5"},
                          {"HALVEX_FIXED_FRAME_MS", "100"},
                          {"HALVEX_WIDTH", "640"},
                          {"HALVEX_HEIGHT", "360"},
                          {"HALVEX_EXIT_AFTER_FRAMES", "412"},
                          {"HALVEX_SCREENSHOT", "118:" + lights + ";145:" + start + ";410:" + finish}}),
      540000);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

  Shot a, b, c;
  ASSERT_TRUE(a.Load(lights));
  ASSERT_TRUE(b.Load(start));
  ASSERT_TRUE(c.Load(finish));
  auto red = [](int r_, int g, int b_) { return r_ > 180 && g < 90 && b_ < 90; };
  auto green = [](int r_, int g, int b_) { return g > 180 && r_ < 90 && b_ < 90; };
  // The three red lamps of "1" fill the image at the top middle.
  EXPECT_GT(a.Count(0.35, 0.18, 0.65, 0.42, red), 600);
  // The red opponent is in view to the right of the player's car (its paint
  // is a dark red under the street lights); the left of the road has none.
  auto paint = [](int r_, int g, int b_) { return r_ > 60 && r_ > 2 * g && r_ > 2 * b_; };
  EXPECT_GT(b.Count(0.7, 0.5, 1.0, 0.75, paint), 1500);
  EXPECT_LT(b.Count(0.0, 0.5, 0.3, 0.75, paint), 200);
  // The finish: "You win!" in green in the middle, no lights any more.
  EXPECT_GT(c.Count(0.3, 0.33, 0.7, 0.47, green), 300);
  EXPECT_LT(c.Count(0.35, 0.18, 0.65, 0.42, red), 100);
}

}  // namespace
