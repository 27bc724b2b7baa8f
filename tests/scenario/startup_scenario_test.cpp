// The real executable, headless, driven through its test settings.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

using scenario::GameFolder;
using scenario::ReadDump;

// Distinct consecutive GameState values of a dump.
std::vector<int> StatePath(const std::vector<nlohmann::json>& dump) {
  std::vector<int> path;
  for (const auto& line : dump) {
    int s = line["GameState"];
    if (path.empty() || path.back() != s) path.push_back(s);
  }
  return path;
}

TEST(Startup, CommandLineAndStartStateChooseTheFirstMode) {
  GameFolder folder("cmdline");
  struct Case {
    std::vector<std::string> Args;
    std::string StartState;
    int Want;  // GameState after the first frame: the constructed mode's frame code
    bool Career = false;  // the mode parks the profile's car on a race track
    bool Hydraulics = false;  // the hop puts the profile's car, with its kit, on the stage
  } cases[] = {
      {{}, "", 101},          {{"nointro"}, "", 1},         {{"garage"}, "", 21},
      {{"dealer"}, "", 31},   {{"NoIntro"}, "", 101},        {{"race", "nointro"}, "", 101},
      {{}, "50", 51, true},   {{"nointro"}, "70", 71, false, true},
  };
  const bool haveTrack = std::filesystem::exists(folder.GameDir() + "/Models/trasa1/start.ini");
  for (const Case& c : cases) {
    if (c.Career && !haveTrack) continue;
    const std::string dump = folder.Path("dump.jsonl");
    std::map<std::string, std::string> extra = {{"HALVEX_EXIT_AFTER_FRAMES", "1"}, {"HALVEX_STATE_DUMP", dump}};
    if (!c.StartState.empty()) extra["HALVEX_START_STATE"] = c.StartState;
    if (c.Career) {
      scenario::WriteRaceProfile(folder, "racer");
      extra["HALVEX_PROFILE"] = "racer";
    }
    if (c.Hydraulics) {
      scenario::WriteHydroProfile(folder, "hopper", "hydro1_street", true);
      extra["HALVEX_PROFILE"] = "hopper";
    }
    scenario::RunResult r = scenario::RunGame(folder, c.Args, folder.Environment(extra));
    const std::string what = (c.Args.empty() ? std::string("(none)") : c.Args[0]) + " / " + c.StartState;
    ASSERT_EQ(r.ExitCode, 0) << what << "\n" << r.Stderr;
    auto lines = ReadDump(dump);
    ASSERT_EQ(lines.size(), 1u) << what;
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[0]["GameState"], c.Want) << what;
  }
}

TEST(Startup, AnInputScriptWalksMenuGarageMenuAndQuits) {
  GameFolder folder("walk");
  // 1280 x 720: the menu's buttons sit at x 960, y 360 + i * 64; the
  // garage's pause rows start at x 832, y 540 + row * 64 (resume, main
  // menu, quit).
  folder.WriteFile("script.txt",
                   "# career, a new profile \"K\", pause the garage and back to the menu, then quit\n"
                   "20 click 960 360\n"
                   "25 click 960 360\n"
                   "30 tap 37\n"
                   "40 click 960 552\n"
                   "140 tap 1\n"
                   "145 click 860 604\n"
                   "240 click 960 616\n");
  const std::string dump = folder.Path("dump.jsonl");
  scenario::RunResult r = scenario::RunGame(
      folder, {},
      folder.Environment({{"HALVEX_START_STATE", "0"},
                          {"HALVEX_FIXED_FRAME_MS", "20"},
                          {"HALVEX_WIDTH", "1280"},
                          {"HALVEX_HEIGHT", "720"},
                          {"HALVEX_INPUT_SCRIPT", folder.Path("script.txt")},
                          {"HALVEX_STATE_DUMP", dump},
                          {"HALVEX_EXIT_AFTER_FRAMES", "2000"}}));
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  auto lines = ReadDump(dump);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(StatePath(lines), (std::vector<int>{1, 20, 21, 0, 1, 255}));
  EXPECT_LT(lines.back()["frame"].get<int>(), 1999) << "quit by itself, not by the frame limit";

  // The click was seen where the script put the cursor, the hand-over asked
  // for the garage, and the switch came only once the screen was black.
  EXPECT_EQ(lines[40]["MouseX"], 960);
  EXPECT_EQ(lines[40]["MouseY"], 552);
  EXPECT_EQ(lines[40]["NextGameState"], 20);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i - 1]["GameState"] == 1 && lines[i]["GameState"] == 20) {
      EXPECT_EQ(lines[i - 1]["FadeAlpha"], 1.0) << "frame " << i;
    }
  }
  // With 20 ms frames the fade takes 25 frames: the garage is constructed
  // well before Escape opens its pause at frame 140.
  EXPECT_EQ(lines[120]["GameState"], 21);
}

TEST(Startup, ALockFileThatCannotBeOpenedIsNotReportedAsARunningCopy) {
  GameFolder folder("plantedlock");
  // A folder where the lock file should be: no copy holds it, it just cannot be opened.
  std::filesystem::create_directories(folder.Path("appdata/VantorGame_Halvexmontera.lock"));
  scenario::RunResult r =
      scenario::RunGame(folder, {"nointro"}, folder.Environment({{"HALVEX_EXIT_AFTER_FRAMES", "5"}}), 30000);
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_EQ(r.Stderr.find("running already"), std::string::npos) << r.Stderr;
  EXPECT_NE(r.Stderr.find("VantorGame_Halvexmontera.lock"), std::string::npos) << "the message names the file: " << r.Stderr;
}

TEST(Startup, ASecondCopyIsRefusedWhileTheFirstRuns) {
  GameFolder folder("instance");
  const std::string dump = folder.Path("first.jsonl");
  const std::string err = folder.Path("first-stderr.txt");
  pid_t first = scenario::StartGame(
      folder, {"nointro"},
      folder.Environment({{"HALVEX_FIXED_FRAME_MS", "16"}, {"HALVEX_STATE_DUMP", dump}}), err);
  // Running once it writes frames.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(dump, ec);
    if ((!ec && size >= 200) || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(scenario::StillRunning(first)) << scenario::ReadText(err);

  scenario::RunResult second =
      scenario::RunGame(folder, {"nointro"}, folder.Environment({{"HALVEX_EXIT_AFTER_FRAMES", "5"}}), 30000);
  EXPECT_EQ(second.ExitCode, 1);
  EXPECT_NE(second.Stderr.find("This game is running already!"), std::string::npos) << second.Stderr;
  EXPECT_TRUE(scenario::StillRunning(first)) << "the first copy is left alone";
  scenario::KillGame(first);

  // The lock goes with the process, however it ended.
  scenario::RunResult third =
      scenario::RunGame(folder, {"nointro"}, folder.Environment({{"HALVEX_EXIT_AFTER_FRAMES", "2"}}));
  EXPECT_EQ(third.ExitCode, 0) << third.Stderr;
}

TEST(Startup, AMissingTextFileStopsStartUpWithItsName) {
  GameFolder folder("missing");
  // A language whose folder is not there (the link is replaced, not the
  // file behind it).
  std::filesystem::remove(folder.Path("game/localconfig.ini"));
  folder.WriteFile("game/localconfig.ini", "[setup]\nlang=missing\n");
  const std::string dump = folder.Path("dump.jsonl");
  scenario::RunResult r = scenario::RunGame(
      folder, {}, folder.Environment({{"HALVEX_EXIT_AFTER_FRAMES", "5"}, {"HALVEX_STATE_DUMP", dump}}));
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("lang/missing/"), std::string::npos) << r.Stderr;
  EXPECT_TRUE(ReadDump(dump).empty()) << "no frame ran";
}

// An unattended run that meets a bad part name: the message names the file,
// is wrapped, waits for nobody (in a real window too, when there is a
// display) and the run ends with a failure status.
TEST(Startup, AMissingCarBodyIsNamedAndFailsAnUnattendedRun) {
  GameFolder folder("nosuchbody");
  std::map<std::string, std::string> extra = {{"HALVEX_START_STATE", "40"},
                                              {"HALVEX_DEV_DRIVE", "nosuchbody,nosuchengine"},
                                              {"HALVEX_EXIT_AFTER_FRAMES", "30"}};
  if (const char* d = std::getenv("DISPLAY"); d != nullptr && *d != '\0') {
    extra["HALVEX_HEADLESS"] = "0";
    extra["LIBGL_ALWAYS_SOFTWARE"] = "1";
  }
  // A box that waits blocks for ever; the time allowed is only what a busy
  // machine needs to reach the car (the window, the track and its passes).
  scenario::RunResult r = scenario::RunGame(folder, {"nointro"}, folder.Environment(extra), 180000);
  ASSERT_FALSE(r.TimedOut) << "the message box waited for a click";
  EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
  const std::string line = "Error: The car body file data\\body\\nosuchbody does not exist.";
  EXPECT_NE(r.Stderr.find(line), std::string::npos) << r.Stderr;
}

// Without a display SDL would fall back to a driver that draws nowhere, and
// the game would wait for the focus for ever.
TEST(Startup, NoDisplayStopsStartUpSayingSo) {
  GameFolder folder("nodisplay");
  for (const char* display : {"", ":4999"}) {
    SCOPED_TRACE(display);
    scenario::RunResult r = scenario::RunGame(
        folder, {"nointro"},
        folder.Environment({{"HALVEX_HEADLESS", "0"}, {"DISPLAY", display}, {"HALVEX_EXIT_AFTER_FRAMES", "5"}}),
        30000);
    EXPECT_FALSE(r.TimedOut);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Stderr.find("no display was found"), std::string::npos) << r.Stderr;
  }
}

TEST(Startup, AMalformedTestSettingIsRefusedByName) {
  GameFolder folder("badsetting");
  scenario::RunResult r =
      scenario::RunGame(folder, {}, folder.Environment({{"HALVEX_FIXED_FRAME_MS", "fast"}}));
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Stderr.find("HALVEX_FIXED_FRAME_MS"), std::string::npos) << r.Stderr;
}

}  // namespace

namespace {

TEST(Startup, AProfileNamedForTheRunIsLoadedBeforeTheFirstMode) {
  GameFolder folder("profile");
  scenario::RunResult r = scenario::RunGame(
      folder, {"nointro"}, folder.Environment({{"HALVEX_PROFILE", "TESTER1"}, {"HALVEX_EXIT_AFTER_FRAMES", "1"}}));
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  // A profile that did not exist starts a new career, saved at once.
  EXPECT_TRUE(std::filesystem::exists(folder.Path("appdata/VantorGames/Halvexmontera/TESTER1/save.dat")));

  // A name that could leave the profiles folder is refused, not created.
  r = scenario::RunGame(folder, {"nointro"},
                        folder.Environment({{"HALVEX_PROFILE", "../escape"}, {"HALVEX_EXIT_AFTER_FRAMES", "1"}}));
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("../escape"), std::string::npos) << r.Stderr;
  EXPECT_FALSE(std::filesystem::exists(folder.Path("appdata/VantorGames/escape")));
}

}  // namespace
