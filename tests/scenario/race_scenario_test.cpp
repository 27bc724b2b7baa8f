// The race and the test drive in the real executable, driven by the
// autopilot from the start lights to the end dialog, headless. They need
// the shipped race tracks trasa1 and trasa2 in the runtime folder and skip
// without them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "career/save_game.h"
#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

namespace fs = std::filesystem;
using scenario::GameFolder;

constexpr const char* kProfile = "racer";

// 1280 x 720 and the end dialogs' rows at (0.65 W, 0.75 H + row x 0.05 W):
// clicks a little right of the row's start.
constexpr int kRowX = 860;
int RowY(int row) { return 540 + row * 64; }

bool HasTrack(const GameFolder& folder) {
  return fs::exists(folder.GameDir() + "/Models/trasa1/start.ini") &&
         fs::exists(folder.GameDir() + "/Models/trasa2/start.ini");
}

std::string SavePath(const GameFolder& folder) { return scenario::ProfileSaveFile(folder, kProfile); }
void WriteProfile(const GameFolder& folder) { scenario::WriteRaceProfile(folder, kProfile); }

using scenario::I32;
using scenario::ReadBytes;
long long TimeMsAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  float f[3];
  std::memcpy(f, b.data() + at, 12);
  return (long long)f[0] * 60000 + (long long)f[1] * 1000 + (long long)f[2];
}

// Clicks the end dialog's row every 40 frames from `from` on (before the
// finish there is no dialog and a click does nothing).
void WriteClicks(const GameFolder& folder, int row, int from, int to) {
  std::string s;
  for (int f = from; f < to; f += 40)
    s += std::to_string(f) + " click " + std::to_string(kRowX) + " " + std::to_string(RowY(row)) + "\n";
  folder.WriteFile("script.txt", s);
}

struct ModeRun {
  scenario::RunResult Result;
  std::vector<nlohmann::json> Dump;
};

ModeRun RunMode(const GameFolder& folder, const std::string& state, int frames, bool script,
                const std::map<std::string, std::string>& more = {}) {
  const std::string dump = folder.Path("dump.jsonl");
  std::map<std::string, std::string> env = scenario::CareerRunSettings(kProfile, state, dump, frames);
  if (script) env["HALVEX_INPUT_SCRIPT"] = folder.Path("script.txt");
  for (const auto& [name, value] : more) env[name] = value;
  ModeRun r;
  r.Result = scenario::RunGame(folder, {}, folder.Environment(env), 240000);
  r.Dump = scenario::ReadDump(dump);
  return r;
}

// The last frame of the mode (GameState `frameState`), before the hand-over.
const nlohmann::json* LastOf(const std::vector<nlohmann::json>& dump, int frameState) {
  const nlohmann::json* last = nullptr;
  for (const auto& l : dump)
    if (l["GameState"] == frameState && l.contains("Finished")) last = &l;
  return last;
}
bool Reached(const std::vector<nlohmann::json>& dump, int state) {
  for (const auto& l : dump)
    if (l["GameState"] == state) return true;
  return false;
}

#define SKIP_WITHOUT_TRACK(folder)                                                                  \
  if (!HasTrack(folder))                                                                            \
  GTEST_SKIP() << "Models/trasa1 or trasa2 is not in the runtime folder (the shipped race tracks are not built " \
                  "in this tree)"

TEST(TestDriveScenario, AWholeRunTakesTheSplitsInOrderStoresTheBestTimeAndShowsItAsAGhostNextTime) {
  GameFolder folder("testdrive");
  SKIP_WITHOUT_TRACK(folder);
  WriteProfile(folder);
  WriteClicks(folder, 2, 400, 2400);  // row 2: back to the garage
  ModeRun first = RunMode(folder, "40", 2500, true);
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Result.Stderr;
  const nlohmann::json* end = LastOf(first.Dump, 41);
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE((*end)["Finished"][0].get<bool>());
  EXPECT_FALSE((*end)["GhostShown"].get<bool>()) << "no best run yet";
  const std::vector<long long> splits = (*end)["Splits"].get<std::vector<long long>>();
  const long long finish = (*end)["RaceClock"];
  ASSERT_EQ(splits.size(), 8u);
  // The speeds come one after another, so do the marks along the road.
  for (int i = 1; i < 4; ++i) EXPECT_LT(splits[i - 1], splits[i]) << "split " << i + 1;
  for (int i = 5; i < 8; ++i) EXPECT_LT(splits[i - 1], splits[i]) << "split " << i + 1;
  EXPECT_GT(splits[0], 0);
  EXPECT_GT(splits[4], 0);
  EXPECT_EQ(splits[7], finish) << "split 8 is the finish";
  EXPECT_TRUE(Reached(first.Dump, 21)) << "the end dialog led to the garage";

  // Saved on leaving: track 1, route 0 holds the run's time.
  const auto save = ReadBytes(SavePath(folder));
  ASSERT_EQ(save.size(), save_layout::kFileSize);
  EXPECT_EQ(TimeMsAt(save, save_layout::kBestTimes + (1 * 11 + 0) * 16), finish);
  const std::string ghost = folder.Path(std::string("appdata/VantorGames/Halvexmontera/") + kProfile + "/ghost.dat");
  ASSERT_TRUE(fs::exists(ghost));

  // The next run shows the best one alongside.
  ModeRun second = RunMode(folder, "40", 200, false);
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Result.Stderr;
  ASSERT_NE(LastOf(second.Dump, 41), nullptr);
  EXPECT_TRUE((*LastOf(second.Dump, 41))["GhostShown"].get<bool>());

  // A damaged ghost file is left aside and the drive goes on.
  std::vector<std::uint8_t> bytes = ReadBytes(ghost);
  bytes[bytes.size() / 2] ^= 0x5a;
  std::ofstream(ghost, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ModeRun third = RunMode(folder, "40", 50, false);
  ASSERT_EQ(third.Result.ExitCode, 0) << third.Result.Stderr;
  ASSERT_NE(LastOf(third.Dump, 41), nullptr);
  EXPECT_FALSE((*LastOf(third.Dump, 41))["GhostShown"].get<bool>());
}

// A whole career race on one track's route, from the intro to the end
// dialog's way to the garage: the autopilot's stronger car wins, is paid
// and the profile is saved with the opponent beaten and the time stored.
void RaceAndCheckTheSave(int track, int route) {
  GameFolder folder("race" + std::to_string(track));
  SKIP_WITHOUT_TRACK(folder);
  WriteProfile(folder);
  WriteClicks(folder, 1, 400, 2400);  // career race end, row 1: the garage
  ModeRun run = RunMode(folder, "10", 2500, true,
                        {{"HALVEX_RACE_TRACK", std::to_string(track) + "," + std::to_string(route)}});
  ASSERT_EQ(run.Result.ExitCode, 0) << run.Result.Stderr;
  const nlohmann::json* end = LastOf(run.Dump, 11);
  ASSERT_NE(end, nullptr);
  ASSERT_TRUE((*end)["Finished"][0].get<bool>());
  const bool won = (*end)["PlayerWon"].get<bool>();
  EXPECT_NE(won, (*end)["OpponentWon"].get<bool>()) << "exactly one winner";
  EXPECT_TRUE(Reached(run.Dump, 21)) << "the end dialog led to the garage";
  // The lights came in their order before the start.
  std::string lights;
  for (const auto& l : run.Dump)
    if (l.contains("StartLight")) {
      const std::string s = l["StartLight"];
      if (!s.empty() && (lights.empty() || lights.back() != s[0])) lights += s;
    }
  EXPECT_EQ(lights, "3210");

  const auto save = ReadBytes(SavePath(folder));
  ASSERT_EQ(save.size(), save_layout::kFileSize);
  ASSERT_TRUE(won) << "the stronger car with the autopilot should win";
  EXPECT_EQ(I32(save, save_layout::kMoney), 14000 + 2 * 100);
  EXPECT_EQ(I32(save, save_layout::kRespect), track * 10);
  int beaten = 0;
  const std::size_t beatenOfTrack = save_layout::kBeatenOpponents + std::size_t(track - 1) * save_layout::kOpponentsPerTrack;
  for (int i = 0; i < save_layout::kOpponentsPerTrack; ++i) beaten += save[beatenOfTrack + std::size_t(i)];
  EXPECT_EQ(beaten, 1) << "the opponent of track " << track << " is marked beaten";
  EXPECT_GE(I32(save, save_layout::kTrackPlace + 4 * std::size_t(track)), 1);
  EXPECT_EQ(TimeMsAt(save, save_layout::kBestTimes + std::size_t(track * 11 + route) * 16),
            (*end)["RaceClock"].get<long long>());
}

TEST(RaceScenario, AWholeRacePaysTheWinnerAndSavesTheProfile) { RaceAndCheckTheSave(1, 0); }

// The harbour's quayside: another track, another opponent list and the
// save's records of track 2.
TEST(RaceScenario, AWholeRaceOnASecondTrackPaysAndSavesThatTracksRecords) { RaceAndCheckTheSave(2, 0); }

}  // namespace
