// The frame cap setting paces the real game's frames.
#include <gtest/gtest.h>

#include <chrono>

#include "scenario/game_process.h"

namespace {

TEST(FrameCap, ACappedRunTakesAtLeastItsFramesAtTheCap) {
  scenario::GameFolder folder("framecap");
  folder.WriteFile("appdata/VantorGames/Halvexmontera/config.ini", "[setup]\nframecap=30\n");
  // The menu's frames are cheap headless: without the cap the run takes a
  // fraction of what 45 frames at 30 a second take.
  const auto start = std::chrono::steady_clock::now();
  scenario::RunResult r = scenario::RunGame(folder, {"nointro"}, folder.Environment({{"HALVEX_EXIT_AFTER_FRAMES", "45"}}));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_GE(seconds, 44 / 30.0) << "45 frames at 30 a second";
}

}  // namespace
