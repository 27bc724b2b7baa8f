// The lobby's course with its racers, frame by frame without a screen: the
// answer's timers, the leaving and the next arrival, the ranking's call,
// the buttons while an answer runs, the route draw and the hand-over.
#include <gtest/gtest.h>

#include "lobby/scripted_random.h"
#include "modes/lobby_flow.h"

namespace {

constexpr double kStepS = 0.25;  // a whole number of steps to every timer

class LobbyFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ladder.Count = 10;
    ladder.Beaten[1] = ladder.Beaten[2] = true;
    EnterLobbyState(s, ladder);
  }
  // Runs frames of kStepS until `seconds` have passed; returns the first
  // non-None answer step seen.
  LobbyAction Wait(double seconds) {
    LobbyAction seen = LobbyAction::None;
    for (double t = 0; t < seconds; t += kStepS) {
      StepLobbyTimers(s, kStepS);
      const LobbyAction a = LobbyAnswerStep(s, false);
      if (seen == LobbyAction::None) seen = a;
    }
    return seen;
  }
  // The next racer drives up (drawn with `draws`) and reaches the spot.
  int Arrive(std::vector<int> draws) {
    EXPECT_TRUE(OpponentArrivalDue(s, ladder.Count));
    ScriptedRandom random(std::move(draws));
    const int entry = BeginOpponentArrival(s, ladder, random.Pick());
    NoteDriverAtEnd(s, true);
    return entry;
  }
  LobbyAction Click(int button, std::vector<int> draws = {}) {
    ScriptedRandom random(std::move(draws));
    return ApplyLobbyClick(s, button, purse, 1, ladder, random.Pick());
  }

  TLadder ladder;
  TLobbyState s;
  TLobbyPurse purse{14000, 100, 1};
};

TEST_F(LobbyFlow, ARefusedRacerLeavesAfterTwoSecondsAndTheNextComesTenSecondsLater) {
  EXPECT_EQ(Arrive({4}), 4);
  EXPECT_FALSE(OpponentArrivalDue(s, ladder.Count)) << "the next one's 10 s wait only runs once it leaves";
  Click(LobbyButton::Challenge);
  Click(LobbyButton::StakeDown);
  EXPECT_EQ(purse.RaceStake, 0);
  EXPECT_EQ(Click(LobbyButton::Propose, {3}), LobbyAction::ChallengeRefused) << "below the minimum of 50";
  EXPECT_EQ(purse.Money, 14000);
  EXPECT_EQ(Wait(1.75), LobbyAction::None);
  EXPECT_TRUE(s.OpponentArrived);
  EXPECT_EQ(Wait(0.25), LobbyAction::OpponentLeaves);
  EXPECT_TRUE(s.OpponentLeaving);
  EXPECT_FALSE(s.ChallengeMade);
  Wait(9.75);
  EXPECT_FALSE(OpponentArrivalDue(s, ladder.Count));
  Wait(0.25);
  EXPECT_EQ(Arrive({4, 5}), 5) << "not the one that just left";
  EXPECT_FALSE(s.ChallengeOpen) << "a new racer starts without the stake controls";
}

TEST_F(LobbyFlow, NoButtonWorksWhileTheAnswerRunsAndItsTimerRunsOnWhilePaused) {
  Arrive({3});
  Click(LobbyButton::Challenge);
  EXPECT_EQ(Click(LobbyButton::Propose, {5}), LobbyAction::ChallengeAccepted);
  EXPECT_EQ(purse.Money, 14000 - 100);
  EXPECT_EQ(purse.ChosenOpponent, 3);
  const TLobbyState before = s;
  for (int button : {int(LobbyButton::None), int(LobbyButton::Challenge), int(LobbyButton::NextOpponent),
                     int(LobbyButton::StakeUp), int(LobbyButton::StakeDown), int(LobbyButton::Propose),
                     int(LobbyButton::Back), int(LobbyButton::Ranking), LobbyButton::RankingEntry + 7}) {
    SCOPED_TRACE(button);
    EXPECT_EQ(Click(button), LobbyAction::None);
    EXPECT_EQ(purse.RaceStake, 100);
    EXPECT_EQ(s.RankingShown, before.RankingShown);
    EXPECT_EQ(s.RequestedOpponent, -1);
    EXPECT_FALSE(s.OpponentLeaving);
  }
  // The mode's pause stops the clicks and the cars, not the timers.
  s.Paused = true;
  EXPECT_EQ(Wait(2.75), LobbyAction::None);
  EXPECT_EQ(Wait(0.25), LobbyAction::HandOverToRace);
  EXPECT_EQ(LobbyAnswerStep(s, true), LobbyAction::None) << "once the hand-over runs it is not asked again";
}

TEST_F(LobbyFlow, ARankingClickBringsThatRacerNextEvenABeatenOne) {
  Arrive({3});
  EXPECT_EQ(Click(LobbyButton::Ranking), LobbyAction::OpponentLeaves);
  EXPECT_TRUE(s.RankingShown);
  Wait(10);
  EXPECT_FALSE(OpponentArrivalDue(s, ladder.Count)) << "nobody comes while the ranking is open";
  EXPECT_EQ(Click(LobbyButton::RankingEntry + 2), LobbyAction::None);
  EXPECT_FALSE(s.RankingShown);
  EXPECT_EQ(Arrive({}), 2) << "the beaten entry 2, without a draw";
  EXPECT_EQ(s.RequestedOpponent, -1);
  // Out of the usual range too, and Back closes the ranking before it leaves.
  Click(LobbyButton::Ranking);
  EXPECT_EQ(Click(LobbyButton::Back), LobbyAction::None);
  EXPECT_FALSE(s.RankingShown);
  EXPECT_EQ(Click(LobbyButton::Back), LobbyAction::LeaveToGarage);
  Click(LobbyButton::Ranking);
  Click(LobbyButton::RankingEntry + 9);
  Wait(10);
  EXPECT_EQ(Arrive({}), 9);
}

TEST_F(LobbyFlow, EveryClickKeepsTheStakeInItsLimits) {
  Arrive({4});  // track 1, entry 4: at most 400
  for (int i = 0; i < 6; ++i) Click(LobbyButton::StakeUp);
  EXPECT_EQ(purse.RaceStake, 400);
  purse.Money = 250;
  Click(LobbyButton::None);
  EXPECT_EQ(purse.RaceStake, 250) << "a click on nothing applies them too";
}

TEST_F(LobbyFlow, AnAcceptedChallengeDrawsTheRouteInItsLastTwoSeconds) {
  Arrive({3});
  Click(LobbyButton::Propose, {0});
  int route = -1;
  const auto name = [](int r) { return "route " + std::to_string(r); };
  ScriptedRandom random({2, 1, 0, 1, 0, 1, 0, 1});
  int draws = 0;
  for (int frame = 0; frame < 12; ++frame) {
    StepLobbyTimers(s, kStepS);
    if (StepRouteDraw(s, route, 3, name, kStepS, random.Pick())) ++draws;
    if (s.MessageTimer >= 2) {
      EXPECT_EQ(route, -1);
    }
  }
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(route, 2);
  EXPECT_EQ(s.SelectedRouteName, "route 2");
  EXPECT_FALSE(s.FlickerRouteName.empty());
  EXPECT_EQ(LobbyAnswerStep(s, false), LobbyAction::HandOverToRace);

  // Paused through it all, the draw never ran: the hand-over draws it.
  int late = -1;
  ScriptedRandom once({1});
  EXPECT_TRUE(EnsureRouteDrawn(s, late, 3, name, once.Pick()));
  EXPECT_EQ(late, 1);
  EXPECT_FALSE(EnsureRouteDrawn(s, late, 3, name, once.Pick())) << "drawn once";
}

TEST_F(LobbyFlow, ANewVisitKeepsOnlyTheRankingScreen) {
  s.RankingShown = true;
  s.ShownOpponent = 5;
  s.ChallengeMade = true;
  s.SpawnTimer = 7;
  EnterLobbyState(s, ladder);
  EXPECT_TRUE(s.RankingShown);
  EXPECT_FALSE(s.ChallengeMade);
  EXPECT_EQ(s.SpawnTimer, 0);
  EXPECT_EQ(s.PlayerRank, 3);
  EXPECT_FALSE(OpponentArrivalDue(s, ladder.Count)) << "with the ranking open nobody comes";
}

}  // namespace
