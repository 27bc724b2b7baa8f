// The main menu in the real executable, headless, from a fresh user folder:
// a career made by typing its name, loaded and deleted again, options
// written and a restart that comes back to the menu, a quick race that
// leaves no profile behind.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "scenario/game_process.h"

namespace {

namespace fs = std::filesystem;
using scenario::GameFolder;

// 1280 x 720: the screen buttons at (0.75 W, 0.5 H + i x 0.05 W), the
// profile rows from (0.05 W, 0.15 H) down by 0.026 W, the option values
// ending at 0.6 W from 0.45 H down by 0.026 W.
std::string Button(int i) { return "960 " + std::to_string(360 + 64 * i); }
std::string ProfileRow(int row) { return "80 " + std::to_string(108 + 33 * row); }
std::string OptionValue(int row) { return "755 " + std::to_string(324 + 33 * row); }
// The key tab's name at (0.675 W, 0.37 H); throttle's first key (0.34 W) below the
// page names and headings, 0.42 H + 2.3 line pitches of 0.034 H.
const std::string kKeysTab = "864 266";
const std::string kThrottleKey = "435 359";

// DirectInput numbers of the letters of "ROOKIE".
constexpr int kR = 19, kO = 24, kK = 37, kI = 23, kE = 18, kEscape = 1;

struct MenuRun {
  scenario::RunResult Result;
  std::vector<nlohmann::json> Dump;
};

MenuRun RunMenu(const GameFolder& folder, const std::string& script, int frames,
                std::map<std::string, std::string> extra = {}, const std::vector<std::string>& args = {"nointro"}) {
  folder.WriteFile("script.txt", script);
  const std::string dump = folder.Path("dump.jsonl");
  extra.insert({{"HALVEX_FIXED_FRAME_MS", "50"},
                {"HALVEX_WIDTH", "1280"},
                {"HALVEX_HEIGHT", "720"},
                {"HALVEX_SEED", "7"},
                {"HALVEX_INPUT_SCRIPT", folder.Path("script.txt")},
                {"HALVEX_STATE_DUMP", dump},
                {"HALVEX_EXIT_AFTER_FRAMES", std::to_string(frames)}});
  MenuRun r;
  r.Result = scenario::RunGame(folder, args, folder.Environment(extra), 240000);
  r.Dump = scenario::ReadDump(dump);
  return r;
}

std::vector<int> StatePath(const std::vector<nlohmann::json>& dump) {
  std::vector<int> path;
  for (const auto& line : dump) {
    const int s = line["GameState"];
    if (path.empty() || path.back() != s) path.push_back(s);
  }
  return path;
}

// The menu screens in the order they showed.
std::vector<int> ScreenPath(const std::vector<nlohmann::json>& dump) {
  std::vector<int> path;
  for (const auto& line : dump) {
    if (!line.contains("MenuScreen")) continue;
    const int s = line["MenuScreen"];
    if (path.empty() || path.back() != s) path.push_back(s);
  }
  return path;
}

const nlohmann::json* LastMenuFrame(const std::vector<nlohmann::json>& dump) {
  const nlohmann::json* last = nullptr;
  for (const auto& l : dump)
    if (l.contains("MenuScreen")) last = &l;
  return last;
}

std::string UserFolder(const GameFolder& folder) { return folder.Path("appdata/VantorGames/Halvexmontera"); }

// Whether any profile folder holds a save file.
bool AnySave(const GameFolder& folder) {
  if (!fs::exists(UserFolder(folder))) return false;
  for (const auto& e : fs::recursive_directory_iterator(UserFolder(folder)))
    if (e.path().filename() == "save.dat") return true;
  return false;
}

// Where the frames of a copy the game restarted into begin in the dump
// (its frame 0 after the first copy's), 0 for none.
std::size_t RestartedFrom(const std::vector<nlohmann::json>& dump) {
  for (std::size_t i = 1; i < dump.size(); ++i)
    if (dump[i]["frame"] == 0) return i;
  return 0;
}

// The restarted copy is a child of the first one, not of the test: it is
// done once its last frame is in the dump and it has let go of the
// single-instance lock it holds while it runs.
bool WaitForRestartedCopy(const GameFolder& folder, std::size_t frames, int timeoutMs) {
  const std::string lock = folder.Path("appdata/VantorGame_Halvexmontera.lock");
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    const std::vector<nlohmann::json> dump = scenario::ReadDump(folder.Path("dump.jsonl"));
    const std::size_t from = RestartedFrom(dump);
    if (from > 0 && dump.size() - from >= frames) {
      const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
      const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (fd >= 0) ::close(fd);
      if (free) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(MenuScenario, TheIntroHandsOverToTheMenu) {
  GameFolder folder("menu-intro");
  // Escape once the first logo is on its way.
  MenuRun run = RunMenu(folder, "60 tap " + std::to_string(kEscape) + "\n", 120, {}, {});
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Stderr;
  EXPECT_EQ(StatePath(run.Dump), (std::vector<int>{101, 0, 1}));
  ASSERT_NE(LastMenuFrame(run.Dump), nullptr);
  EXPECT_EQ((*LastMenuFrame(run.Dump))["MenuScreen"], 0);
  EXPECT_EQ(run.Dump.back()["FadeAlpha"], 0.0) << "the menu has faded in";
}

TEST(MenuScenario, ACareerIsTypedLoadedAndDeleted) {
  GameFolder folder("menu-career");
  // Career, new, the name letter by letter, start: the garage.
  std::string script = "20 click " + Button(0) + "\n30 click " + Button(0) + "\n";
  int f = 40;
  for (int key : {kR, kO, kO, kK, kI, kE}) script += std::to_string(f += 3) + " tap " + std::to_string(key) + "\n";
  script += "70 click " + Button(3) + "\n";
  MenuRun made = RunMenu(folder, script, 110);
  ASSERT_EQ(made.Result.ExitCode, 0) << made.Result.Stderr;
  ASSERT_NE(LastMenuFrame(made.Dump), nullptr);
  EXPECT_EQ((*LastMenuFrame(made.Dump))["ProfileNameText"], "ROOKIE");
  EXPECT_EQ(ScreenPath(made.Dump), (std::vector<int>{0, 1, 5}));
  EXPECT_EQ(StatePath(made.Dump), (std::vector<int>{1, 20, 21}));
  EXPECT_TRUE(fs::exists(UserFolder(folder) + "/ROOKIE/save.dat"));

  // Load it from the list: the garage again; back to the menu from there
  // (its pause, whose "main menu" row starts at x 832, y 604), then delete
  // it with the confirmation, back and quit.
  script = "20 click " + Button(0) + "\n30 click " + Button(1) + "\n40 click " + ProfileRow(0) + "\n50 click " +
           Button(3) + "\n" + "120 tap " + std::to_string(kEscape) + "\n123 click 860 604\n" + "170 click " + Button(0) +
           "\n180 click " + Button(2) + "\n190 click " + ProfileRow(0) + "\n200 click " + Button(3) +
           "\n210 click " + Button(1) + "\n220 click " + Button(4) + "\n230 click " + Button(4) + "\n";
  MenuRun again = RunMenu(folder, script, 400);
  ASSERT_EQ(again.Result.ExitCode, 0) << again.Result.Stderr;
  EXPECT_EQ(StatePath(again.Dump), (std::vector<int>{1, 20, 21, 0, 1, 255}));
  EXPECT_EQ(ScreenPath(again.Dump), (std::vector<int>{0, 1, 6, 0, 1, 7, 8, 1, 0}));
  bool listed = false;
  for (const auto& l : again.Dump)
    if (l.contains("ProfileNames") && l["MenuScreen"] == 6) listed = l["ProfileNames"] == nlohmann::json({"ROOKIE"});
  EXPECT_TRUE(listed) << "the load list showed the profile";
  const nlohmann::json* last = LastMenuFrame(again.Dump);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE((*last)["ProfileNames"].empty()) << "gone from the list";
  EXPECT_FALSE(fs::exists(UserFolder(folder) + "/ROOKIE")) << "and from the disk";
}

TEST(MenuScenario, OptionsAreWrittenAndAResolutionChangeRestartsTheGameIntoTheMenu) {
  GameFolder folder("menu-options");
  const std::string config = UserFolder(folder) + "/config.ini";
  // Options, road reflections off, accept: no restart.
  std::string script = "20 click " + Button(2) + "\n30 click " + OptionValue(2) + "\n40 click " + Button(3) + "\n";
  MenuRun written = RunMenu(folder, script, 60);
  ASSERT_EQ(written.Result.ExitCode, 0) << written.Result.Stderr;
  EXPECT_NE(scenario::ReadText(config).find("roadreflex=0"), std::string::npos) << scenario::ReadText(config);
  EXPECT_EQ(ScreenPath(written.Dump), (std::vector<int>{0, 3, 0}));

  // The resolution, accepted: the game starts itself again and is back in
  // the menu; that copy's frames follow in the same dump.
  script = "20 click " + Button(2) + "\n30 click " + OptionValue(0) + "\n40 click " + Button(3) + "\n";
  MenuRun restarted = RunMenu(folder, script, 80);
  ASSERT_EQ(restarted.Result.ExitCode, 0) << restarted.Result.Stderr;
  ASSERT_TRUE(WaitForRestartedCopy(folder, 80, 120000)) << "no restarted copy ran its 80 frames";
  const std::vector<nlohmann::json> dump = scenario::ReadDump(folder.Path("dump.jsonl"));
  const std::size_t second = RestartedFrom(dump);
  EXPECT_LT(second, 60u) << "the first copy ended soon after accepting";
  EXPECT_EQ(dump.size() - second, 80u) << "the restarted copy ran its own frame limit, then ended";
  EXPECT_EQ(dump[second]["GameState"], 1) << "the restarted copy is in the menu";
  EXPECT_EQ(dump.back()["MenuScreen"], 0);
  const std::string text = scenario::ReadText(config);
  EXPECT_EQ(text.find("res=1280x720"), std::string::npos) << text;
  EXPECT_NE(text.find("roadreflex=0"), std::string::npos) << "the earlier change kept";
}

TEST(MenuScenario, ThrottleReboundToWOnTheKeyTabIsWrittenOnAccept) {
  GameFolder folder("menu-keys");
  const std::string config = UserFolder(folder) + "/config.ini";
  const int kW = 17;
  std::string script = "20 click " + Button(2) + "\n30 click " + kKeysTab + "\n40 click " + kThrottleKey +
                       "\n50 tap " + std::to_string(kW) + "\n60 click " + Button(3) + "\n";
  MenuRun run = RunMenu(folder, script, 75);
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Stderr;
  bool waited = false;
  for (const auto& l : run.Dump)
    if (l.contains("WaitingCell") && l["WaitingCell"] == 100) waited = true;
  EXPECT_TRUE(waited) << "the click found throttle's key cell";
  EXPECT_EQ(ScreenPath(run.Dump), (std::vector<int>{0, 3, 0}));
  const std::string text = scenario::ReadText(config);
  const std::size_t keys = text.find("[keys]");
  ASSERT_NE(keys, std::string::npos) << text;
  EXPECT_NE(text.find("\nthrottle=W\n", keys), std::string::npos) << text;
}

TEST(MenuScenario, AQuickRaceRunsToItsEndAndBackToTheMenuWritingNoProfile) {
  GameFolder folder("menu-quick");
  if (!fs::exists(folder.GameDir() + "/Models/trasa1/start.ini"))
    GTEST_SKIP() << "Models/trasa1 is not in the runtime folder";
  // "1" held as the quick race starts: track 1. The end dialog's row 1 (at
  // 0.65 W, 0.75 H + 0.05 W) leads back to the menu, whose Quit ends the run.
  std::string script = "15 key 2 down\n20 click " + Button(1) + "\n30 key 2 up\n";
  for (int f = 400; f < 2400; f += 40)
    script += std::to_string(f) + " click 860 604\n" + std::to_string(f + 20) + " click " + Button(4) + "\n";
  MenuRun run = RunMenu(folder, script, 2500, {{"HALVEX_AUTOPILOT", "1"}});
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Stderr;
  const std::vector<int> path = StatePath(run.Dump);
  EXPECT_EQ(path, (std::vector<int>{1, 10, 11, 0, 1, 255}));
  bool finished = false, quick = false;
  for (const auto& l : run.Dump) {
    if (l.contains("Finished") && l["Finished"][0].get<bool>()) finished = true;
    if (l.contains("QuickRace") && l["GameState"] == 1 && l["MenuScreen"] == 2) quick = l["QuickRace"].get<bool>();
  }
  EXPECT_TRUE(quick);
  EXPECT_TRUE(finished) << "the race ran to its end";
  EXPECT_FALSE(AnySave(folder)) << "the quick race writes no profile";
  EXPECT_FALSE(fs::exists(UserFolder(folder) + "/_quickgame"));
}

}  // namespace
