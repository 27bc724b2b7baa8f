// The lobby of track 1 in the real executable, headless, from a new career:
// a racer drives up and refuses a stake of nothing, the next one comes ten
// seconds after the first starts to leave, accepts the raised stake while
// the game is paused, the race runs under the autopilot, its end dialog
// leads back to the lobby and the pause dialog from there to the garage.
// The input script clicks the lobby's buttons where a 1280 x 720 screen
// shows them; the clicks are timed for HALVEX_SEED 5 with 50 ms frames, with
// a second or more to spare around each racer's arrival.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "career/save_game.h"
#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scenario::GameFolder;

constexpr const char* kProfile = "racer";
constexpr int kFrames = 2850;

// Buttons at 1280 x 720, a little inside their left edge where they start there.
constexpr const char* kChallenge = "400 612";    // (0.3 W, 0.85 H)
constexpr const char* kStakeUp = "620 576";      // (0.484 W, 0.8 H)
constexpr const char* kStakeDown = "593 576";    // (0.463 W, 0.8 H)
constexpr const char* kPropose = "528 648";      // (0.4 W, 0.9 H)
constexpr const char* kDialogRow0 = "860 540";   // the race's end: lobby
constexpr const char* kDialogRow1 = "860 604";   // the lobby's pause: garage
constexpr int kEscape = 1;

std::string Script() {
  std::string s;
  auto click = [&s](int frame, const char* at) { s += std::to_string(frame) + " click " + at + "\n"; };
  // The first racer (at the spot from about frame 140): nothing at stake.
  click(200, kChallenge);
  click(205, kStakeDown);
  click(210, kStakeDown);
  click(215, kPropose);
  // The next one (from about frame 590): the stake up to its cap, proposed,
  // and the game paused at once, through the whole answer.
  click(650, kChallenge);
  for (int f = 655; f <= 675; f += 5) click(f, kStakeUp);
  click(680, kPropose);
  s += "683 tap " + std::to_string(kEscape) + "\n";
  // The race's end dialog, back to the lobby, whenever it shows.
  for (int f = 1000; f <= 2700; f += 40) click(f, kDialogRow0);
  // From the lobby's pause to the garage.
  s += "2750 tap " + std::to_string(kEscape) + "\n";
  click(2760, kDialogRow1);
  return s;
}

// The frames of the dump; Find gives the first one from `from` on that
// matches, or null.
struct Dump {
  std::vector<json> Lines;
  const json* Find(const std::function<bool(const json&)>& match, std::size_t from = 0) const {
    for (std::size_t i = from; i < Lines.size(); ++i)
      if (match(Lines[i])) return &Lines[i];
    return nullptr;
  }
  std::size_t IndexOf(const json* line) const { return std::size_t(line - Lines.data()); }
};

bool InLobby(const json& l) { return l["GameState"] == 51 && l.contains("ShownOpponent"); }
int Frame(const json* l) { return (*l)["frame"].get<int>(); }

TEST(LobbyScenario, ARefusalThenAnAcceptedChallengeRaceAndBackEachLeaveEndingADay) {
  GameFolder folder("lobby");
  if (!fs::exists(folder.GameDir() + "/Models/trasa1/start.ini"))
    GTEST_SKIP() << "Models/trasa1 is not in the runtime folder";
  scenario::WriteRaceProfile(folder, kProfile);
  folder.WriteFile("script.txt", Script());
  const std::string dumpPath = folder.Path("dump.jsonl");
  std::map<std::string, std::string> settings = scenario::CareerRunSettings(kProfile, "50", dumpPath, kFrames);
  settings["HALVEX_INPUT_SCRIPT"] = folder.Path("script.txt");
  const auto env = folder.Environment(settings);
  const scenario::RunResult run = scenario::RunGame(folder, {}, env, 240000);
  ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
  Dump dump{scenario::ReadDump(dumpPath)};
  ASSERT_FALSE(dump.Lines.empty());
  const int startDay = dump.Lines.front().value("Day", -1);

  // The first racer comes from the player's rank 1 and the three above it.
  const json* arrived = dump.Find([](const json& l) { return InLobby(l) && l["OpponentArrived"]; });
  ASSERT_NE(arrived, nullptr) << "no racer reached the spot";
  ASSERT_LT(Frame(arrived), 200) << "the script's first click comes before the racer: re-time it";
  const int first = (*arrived)["ShownOpponent"];
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 4);
  EXPECT_EQ((*arrived)["PlayerRank"], 1);

  // The player's car stays where it was parked while the racers come and go.
  const json& parked = dump.Lines[1]["PlayerPosition"];
  for (const json& l : dump.Lines) {
    if (!InLobby(l) || l["frame"] == 0) continue;
    for (int axis : {0, 2}) ASSERT_NEAR(l["PlayerPosition"][axis].get<double>(), parked[axis].get<double>(), 0.05) << l["frame"];
  }

  // Nothing at stake: refused, gone 2 s later, the next one 10 s after that.
  const json* refused = dump.Find([](const json& l) { return InLobby(l) && l["ChallengeMade"] && !l["Accepted"]; });
  ASSERT_NE(refused, nullptr) << "no refusal";
  EXPECT_EQ((*refused)["RaceStake"], 0);
  const json* leaving = dump.Find([](const json& l) { return InLobby(l) && l["OpponentLeaving"]; }, dump.IndexOf(refused));
  ASSERT_NE(leaving, nullptr);
  EXPECT_NEAR(Frame(leaving) - Frame(refused), 40, 1);
  const json* next = dump.Find([first](const json& l) { return InLobby(l) && l["ShownOpponent"] != first; },
                               dump.IndexOf(leaving));
  ASSERT_NE(next, nullptr) << "no second racer";
  EXPECT_NEAR(Frame(next) - Frame(leaving), 200, 1);
  const int second = (*next)["ShownOpponent"];
  EXPECT_GE(second, 1);
  EXPECT_LE(second, 4);
  const json* secondArrived =
      dump.Find([](const json& l) { return InLobby(l) && l["OpponentArrived"]; }, dump.IndexOf(next));
  ASSERT_NE(secondArrived, nullptr);
  ASSERT_LT(Frame(secondArrived), 650) << "the script's second challenge comes before the racer: re-time it";

  // The raised stake stops at track 1's cap for the four weakest racers;
  // accepted, it leaves the money at once.
  const json* accepted = dump.Find([](const json& l) { return InLobby(l) && l["Accepted"]; });
  ASSERT_NE(accepted, nullptr) << "no acceptance";
  EXPECT_EQ((*accepted)["RaceStake"], 400);
  EXPECT_EQ((*accepted)["Money"], 14000 - 400);
  EXPECT_EQ((*accepted)["ChosenOpponent"], second);
  // Paused through the answer, the route is drawn at the hand-over.
  const json* lastLobby = nullptr;
  for (const json& l : dump.Lines) {
    if (l["GameState"] == 10) break;
    if (InLobby(l)) lastLobby = &l;
  }
  ASSERT_NE(lastLobby, nullptr);
  EXPECT_TRUE((*lastLobby)["Paused"].get<bool>());
  EXPECT_GE((*lastLobby)["SelectedRoute"].get<int>(), 0);

  // The race, won by the autopilot, and its end dialog back to the lobby.
  const json* finish = dump.Find([](const json& l) { return l["GameState"] == 11 && l.contains("Finished") && l["Finished"][0]; });
  ASSERT_NE(finish, nullptr) << "the race did not finish";
  ASSERT_TRUE((*finish)["PlayerWon"].get<bool>()) << "the V8 on the autopilot should beat one of the weakest";
  const json* back = dump.Find(InLobby, dump.IndexOf(finish));
  ASSERT_NE(back, nullptr) << "the end dialog did not lead back to the lobby";
  EXPECT_EQ((*back)["Day"], startDay + 1);
  EXPECT_EQ((*back)["PlayerRank"], second == 1 ? 2 : 1);
  EXPECT_FALSE((*back)["RankingShown"].get<bool>());
  ASSERT_NE(dump.Find([](const json& l) { return l["GameState"] == 21; }, dump.IndexOf(back)), nullptr)
      << "the pause dialog did not lead to the garage";

  // Paid twice the stake and track x 10 respect, the racer marked beaten by
  // its section, and a day for each time the lobby was left.
  const auto save = scenario::ReadProfileSave(folder, kProfile);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Money, 14000 - 400 + 2 * 400);
  EXPECT_EQ(save->Respect, 10);
  EXPECT_EQ(save->Day, startDay + 2);
  int beaten = 0;
  for (int i = 1; i <= save_layout::kOpponentsPerTrack; ++i) beaten += save->Beaten(1, i);
  EXPECT_EQ(beaten, 1);
}

}  // namespace
