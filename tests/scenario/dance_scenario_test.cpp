// The dance and freestyle competitions in the real executable, headless,
// played from input scripts of switch presses: a dance pressed on every
// step, the same dance pressed late, and a freestyle routine of three
// tricks; each pays into save.dat as the rules say.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "career/save_game.h"
#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

using scenario::GameFolder;

constexpr const char* kProfile = "dancer";
constexpr int kFrameMs = 40;
// The first frame that runs the contest counts the 4 s down; the frame
// after it reaches 0 starts the song.
constexpr int kStartFrame = 4000 / kFrameMs + 1;
constexpr const char* kSong = "dance_switchup.ogg";

int KeyOf(char letter) {
  switch (letter) {
    case 'q': return 16;
    case 'w': return 17;
    case 'e': return 18;
    case 'a': return 30;
    case 's': return 31;
    case 'd': return 32;
    case 'z': return 44;
    case 'x': case 'X': return 45;
    case 'c': return 46;
    default: return 0;
  }
}

std::string Press(int frame, char letter, int frames) {
  const std::string key = " key " + std::to_string(KeyOf(letter));
  return std::to_string(frame) + key + " down\n" + std::to_string(frame + frames) + key + " up\n";
}

// After the contest: a click in the middle of the screen every half second
// (before the end it hits nothing), then the results leave to the garage.
std::string ClicksFrom(int frame, int until) {
  std::string s;
  for (int f = frame; f < until; f += 500 / kFrameMs) s += std::to_string(f) + " click 320 180\n";
  return s;
}

std::vector<nlohmann::json> RunState(const GameFolder& folder, const std::string& state, int frames) {
  return scenario::RunStageScript(folder, kProfile, state, kFrameMs, frames);
}

std::int32_t SavedInt(const GameFolder& folder, std::size_t at) {
  const std::vector<std::uint8_t> bytes = scenario::ReadBytes(scenario::ProfileSaveFile(folder, kProfile));
  EXPECT_EQ(bytes.size(), save_layout::kFileSize);
  return bytes.size() >= at + 4 ? scenario::I32(bytes, at) : 0;
}

// The last frame of the competition (state x1) and the first one.
struct Contest {
  nlohmann::json First, Last;
};
Contest ContestFrames(const std::vector<nlohmann::json>& dump, int state) {
  Contest c;
  for (const auto& l : dump)
    if (l["GameState"] == state && l.contains("Finished")) {
      if (c.First.is_null()) c.First = l;
      c.Last = l;
    }
  return c;
}

// Paid by the rules: the prize (score expression x style, halves to even)
// into Money, 5 respect, a day; all of it saved on leaving.
void ExpectPaidAndSaved(const GameFolder& folder, const Contest& c, double scoreExpression,
                        const std::vector<nlohmann::json>& dump) {
  const double multiplier = c.Last["StyleMultiplier"];
  EXPECT_GE(multiplier, 1.0);
  const int prize = c.Last["Prize"];
  EXPECT_EQ(prize, static_cast<int>(std::nearbyint(scoreExpression * multiplier)));
  bool garage = false;
  for (const auto& l : dump) garage = garage || l["GameState"] == 21;
  EXPECT_TRUE(garage) << "a click on the results leaves to the garage";
  EXPECT_EQ(SavedInt(folder, save_layout::kMoney), c.First["Money"].get<int>() + prize);
  EXPECT_EQ(SavedInt(folder, save_layout::kRespect), c.First["Respect"].get<int>() + 5);
  EXPECT_EQ(SavedInt(folder, save_layout::kDay), c.First["Day"].get<int>() + 1);
}

// One song in the playlist, so the script knows its steps.
std::vector<std::pair<int, char>> OneSongPlaylist(const GameFolder& folder) {
  namespace fs = std::filesystem;
  const fs::path dance = folder.GameDir() + "/dance";
  const fs::path real = fs::read_symlink(dance);
  fs::remove(dance);
  fs::create_directories(dance);
  fs::copy_file(real / (std::string("_") + kSong), dance / (std::string("_") + kSong));
  folder.WriteFile("game/dance/danceplaylist.txt", std::string(kSong) + "\n");
  std::vector<std::pair<int, char>> steps;
  std::ifstream in(dance / (std::string("_") + kSong));
  std::string line;
  while (std::getline(in, line))
    if (line.size() > 2) steps.emplace_back(std::stoi(line), line[line.find(',') + 1]);
  return steps;
}

struct DanceResult {
  int Score = 0, MaxScore = 0;
};

DanceResult PlayDance(int lateMs) {
  GameFolder folder(lateMs ? "dance-late" : "dance");
  scenario::WriteHydroProfile(folder, kProfile, "hydro4_dancer", true);
  const auto steps = OneSongPlaylist(folder);
  EXPECT_GT(steps.size(), 50u);
  // A press in frame f is judged against the window of frame f - 1.
  std::string script;
  for (const auto& [ms, key] : steps) script += Press(kStartFrame + 1 + (ms + lateMs) / kFrameMs, key, 3);
  const int songEnd = kStartFrame + (steps.back().first + 10000) / kFrameMs;
  script += ClicksFrom(songEnd, songEnd + 400 / kFrameMs * 10);
  folder.WriteFile("script.txt", script);
  const auto dump = RunState(folder, "80", songEnd + 6000 / kFrameMs);

  const Contest c = ContestFrames(dump, 81);
  EXPECT_FALSE(c.Last.is_null());
  if (c.Last.is_null()) return {};
  for (const auto& l : dump)
    if (l["frame"] == kStartFrame) {
      EXPECT_TRUE(l["Running"].get<bool>()) << "the song starts in frame " << kStartFrame;
      EXPECT_EQ(l["SongTime"], 0);
    }
  EXPECT_EQ(c.Last["SongName"], kSong);
  EXPECT_TRUE(c.Last["Finished"].get<bool>()) << "the song has ended";
  const int score = c.Last["Score"];
  ExpectPaidAndSaved(folder, c, std::max(0.0, score * 1.5), dump);
  return {score, 15 * static_cast<int>(steps.size())};
}

TEST(DanceScenario, EveryStepPressedOnTimeScoresNearTheMaximumAndPays) {
  const DanceResult r = PlayDance(0);
  std::printf("score %d of %d\n", r.Score, r.MaxScore);
  EXPECT_GE(r.Score, r.MaxScore * 9 / 10);
}

// 200 ms late is past the window: each press still counts as a hit, with the
// last offset the window saw (120 ms at 40 ms frames: 3 points of 15).
TEST(DanceScenario, EveryStepPressedLateScoresLow) {
  const DanceResult r = PlayDance(200);
  std::printf("score %d of %d\n", r.Score, r.MaxScore);
  EXPECT_LE(r.Score, r.MaxScore / 5);
}

TEST(FreestyleScenario, ThreeTricksScoreInOrderAndPayAtTheEndOfTheClock) {
  GameFolder folder("freestyle");
  scenario::WriteHydroProfile(folder, kProfile, "hydro4_dancer", true);
  // Front wave, back wave, side shake: quick taps, a pause between tricks.
  std::string script;
  int f = kStartFrame + 20;
  for (const char* trick : {"swx", "sxw", "dada"}) {
    for (const char* c = trick; *c; ++c) {
      script += Press(f, *c, 3);
      f += 300 / kFrameMs;
    }
    f += 3000 / kFrameMs;
  }
  const int end = kStartFrame + 120000 / kFrameMs;
  script += ClicksFrom(end + 20, end + 60);
  folder.WriteFile("script.txt", script);
  const auto dump = RunState(folder, "90", end + 150);

  const Contest c = ContestFrames(dump, 91);
  ASSERT_FALSE(c.Last.is_null());
  EXPECT_TRUE(c.Last["Finished"].get<bool>()) << "two minutes on the clock";
  EXPECT_EQ(c.Last["TrickHistory"], "!swx!!sxw!!dada!");
  EXPECT_EQ(c.Last["Points"], 10 + 10 + 20);
  std::vector<int> lines;
  for (const auto& l : dump)
    if (l.contains("TrickLine") && (lines.empty() || lines.back() != l["TrickLine"].get<int>()))
      lines.push_back(l["TrickLine"]);
  EXPECT_EQ(lines, (std::vector<int>{-1, 29, 30, 40}));
  ExpectPaidAndSaved(folder, c, c.Last["Points"].get<int>() * 5.0, dump);
}

}  // namespace
