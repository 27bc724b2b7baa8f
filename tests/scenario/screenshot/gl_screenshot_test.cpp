// The game opens its window, renders with OpenGL and saves what it showed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "scenario/game_process.h"

namespace {

TEST(GlScreenshot, TheMenuScreenIsRenderedAndSavedAtTheWindowsSizeAlsoAfterAResize) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
  struct Case {
    const char* Name;
    const char* Script;  // "" for none
    int Width, Height;   // of the screenshot
  } cases[] = {{"glshot", "", 1024, 768},
               // Resized before the menu has faded in: the frame, the fonts
               // and the layout follow the new size.
               {"glshot-resized", "2 resize 1280 720\n", 1280, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    scenario::GameFolder folder(c.Name);
    // Windowed at a size of our own, whatever the display's desktop is.
    folder.WriteFile("appdata/VantorGames/Halvexmontera/config.ini",
                     "[setup]\nfull_screen=0\nres=1024x768\nAntialiasing=0\n");
    const std::string shot = folder.Path("menu.png");
    std::map<std::string, std::string> env{{"HALVEX_HEADLESS", "0"},
                                           // The menu has faded in after ten 50 ms frames.
                                           {"HALVEX_FIXED_FRAME_MS", "50"},
                                           {"HALVEX_EXIT_AFTER_FRAMES", "13"},
                                           {"HALVEX_SCREENSHOT", "12:" + shot}};
    if (*c.Script) {
      folder.WriteFile("script.txt", c.Script);
      env["HALVEX_INPUT_SCRIPT"] = folder.Path("script.txt");
    }
    scenario::RunResult r = scenario::RunGame(folder, {"nointro"}, folder.Environment(env), 120000);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no screenshot " << shot;
    EXPECT_EQ(w, c.Width);
    EXPECT_EQ(h, c.Height);
    std::set<int> colours;
    long bright = 0, brightInButtons = 0;
    for (int i = 0; i < w * h; ++i) {
      const unsigned char* p = px + i * 3;
      colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
        ++bright;
        const int x = i % w, y = i / w;
        if (x > w * 6 / 10 && x < w * 9 / 10 && y > h * 45 / 100 && y < h * 9 / 10) ++brightInButtons;
      }
    }
    // The lit street behind the menu gives many shades; the white button
    // texts stand at three quarters of the width, below the middle, where a
    // blank or black frame has no bright pixels.
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(bright, 500);
    EXPECT_GT(brightInButtons, 500);
    stbi_image_free(px);
  }
}

}  // namespace
