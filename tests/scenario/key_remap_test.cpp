// A throttle moved to another key in config.ini drives the car in the real
// game, and the old key no longer does.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

// The test drive's top speed after the green light, holding W (key 17)
// throughout; the lights go green at about frame 247.
double TopSpeedHoldingW(const std::string& keysSection) {
  scenario::GameFolder folder("remap");
  if (!std::filesystem::exists(folder.GameDir() + "/Models/trasa1/start.ini")) return -1;
  scenario::WriteRaceProfile(folder, "racer");
  folder.WriteFile("appdata/VantorGames/Halvexmontera/config.ini", "[setup]\nres=1280x720\n" + keysSection);
  folder.WriteFile("script.txt", "1 key 17 down\n");
  const std::string dump = folder.Path("dump.jsonl");
  scenario::RunResult r = scenario::RunGame(
      folder, {},
      folder.Environment({{"HALVEX_START_STATE", "40"}, {"HALVEX_PROFILE", "racer"}, {"HALVEX_FIXED_FRAME_MS", "50"},
                          {"HALVEX_INPUT_SCRIPT", folder.Path("script.txt")}, {"HALVEX_STATE_DUMP", dump},
                          {"HALVEX_EXIT_AFTER_FRAMES", "330"}}),
      120000);
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  // From the green light: the roll to the line moves the car by itself.
  double top = 0;
  for (const auto& line : scenario::ReadDump(dump))
    if (line.value("RaceRunning", false)) top = std::max(top, line["Speed"].get<double>());
  return top;
}

TEST(KeyRemap, ARemappedThrottleDrivesTheCarInARealRun) {
  const double remapped = TopSpeedHoldingW("[keys]\nthrottle=W\n");
  if (remapped < 0) GTEST_SKIP() << "Models/trasa1 is not in the runtime folder";
  EXPECT_GT(remapped, 30.0) << "km/h after the start lights with W held";
  EXPECT_LT(TopSpeedHoldingW(""), 1.0) << "W is no throttle by default";
}

}  // namespace
