// The race's and the test drive's rules: start lights, finishing order and
// payout, best times, track places, splits.
#include <gtest/gtest.h>

#include "car/opponents.h"
#include "career/profiles.h"
#include "career/save_game.h"
#include "modes/race_rules.h"

namespace {

TEventClock Time(float m, float s, float ms) {
  TEventClock c;
  c.Minutes = m;
  c.Seconds = s;
  c.Milliseconds = ms;
  return c;
}

class RaceRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRaceState(state);
    NewProfile(save);
    save.Money = 1000;
    save.Respect = 5;
    table = std::make_unique<TOpponentTable>();
    table->OpponentCount = 4;
    for (int i = 1; i <= 4; ++i) table->Opponents[std::size_t(i)].Section = 10 + i;
    terms.Stake = 300;
    terms.Track = 2;
    terms.Route = 1;
    terms.OpponentSection = 12;
  }
  TRaceState state;
  TSaveGame save;
  std::unique_ptr<TOpponentTable> table;
  TRaceTerms terms;
};

TEST_F(RaceRules, StartLightsChangeOncePerValueAndStopAtFiveSeconds) {
  struct Step {
    double Dt;
    const char* Light;
    StartLightCue Cue;
    bool AI, Running;
  } steps[] = {
      {1.9, "", StartLightCue::None, false, false},   // -0.1 s: nothing yet
      {0.2, "3", StartLightCue::Light, true, false},  // 0.1 s
      {0.5, "3", StartLightCue::None, true, false},   // same light: no second beep
      {0.5, "2", StartLightCue::Light, true, false},  // 1.1 s
      {1.0, "1", StartLightCue::Light, true, false},  // 2.1 s
      {1.0, "0", StartLightCue::Go, true, true},      // 3.1 s
      {1.0, "0", StartLightCue::None, true, true},    // 4.1 s
      {1.0, "0", StartLightCue::None, true, true},    // 5.1 s: past the end
  };
  for (const Step& s : steps) {
    EXPECT_EQ(UpdateStartLightState(state, s.Dt), s.Cue) << state.StartLightTimer;
    EXPECT_EQ(state.StartLight, s.Light) << state.StartLightTimer;
    EXPECT_EQ(state.AIActive, s.AI);
    EXPECT_EQ(state.RaceRunning, s.Running);
  }
  const double stopped = state.StartLightTimer;
  EXPECT_GT(stopped, 5);
  EXPECT_FALSE(StartLightsShown(state));
  UpdateStartLightState(state, 1.0);
  EXPECT_EQ(state.StartLightTimer, stopped) << "the timer stops once past 5 s";
}

TEST_F(RaceRules, StartLightsHoldTheCarsUntilTheOneAndFadeAfterThree) {
  ResetRaceState(state);
  EXPECT_TRUE(StartLightsHoldCars(state));
  UpdateStartLightState(state, 3.0);  // 1 s: alpha rose by 1 and is clamped
  EXPECT_DOUBLE_EQ(state.StartLightAlpha, 1.0);
  UpdateStartLightState(state, 1.5);  // 2.5 s
  EXPECT_FALSE(StartLightsHoldCars(state));
  UpdateStartLightState(state, 1.0);  // 3.5 s: fading at half the rate
  EXPECT_DOUBLE_EQ(state.StartLightAlpha, 0.5);
}

TEST_F(RaceRules, FinishingOrderDecidesWinnerAndPayout) {
  struct Case {
    const char* Order;  // P player, O opponent, in the order the step handles them
    bool PlayerWon, OpponentWon;
    int Money, Respect;
    bool Beaten;
  } cases[] = {
      // Both on the line in one step: the player is handled first and wins.
      {"PO", true, false, 1600, 25, true},
      {"OP", false, true, 1000, 5, false},
      {"P", true, false, 1600, 25, true},
      {"O", false, true, 1000, 5, false},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const char* p = c.Order; *p; ++p) {
      if (*p == 'P') PlayerFinishes(state, save, terms, Time(1, 2, 3), *table);
      if (*p == 'O') OpponentFinishes(state);
    }
    EXPECT_EQ(state.PlayerWon, c.PlayerWon) << c.Order;
    EXPECT_EQ(state.OpponentWon, c.OpponentWon) << c.Order;
    EXPECT_EQ(save.Money, c.Money) << c.Order;
    EXPECT_EQ(save.Respect, c.Respect) << c.Order;
    EXPECT_EQ(save.Beaten(2, 12) != 0, c.Beaten) << c.Order;
    // The best time is stored whoever won.
    if (std::string(c.Order).find('P') != std::string::npos) {
      EXPECT_EQ(ClockTotalMs(save.BestTimes[2][1]), 62003) << c.Order;
    }
  }
}

TEST_F(RaceRules, AWinMovesTheTrackPlaceUpExceptInAQuickRace) {
  // Sections 11..14; beating 11 leaves 12 first unbeaten: place 4 + 2 - 2.
  terms.OpponentSection = 11;
  PlayerFinishes(state, save, terms, Time(0, 50, 0), *table);
  EXPECT_EQ(save.TrackPlace[2], 4);

  SetUp();
  terms.QuickRace = true;
  terms.OpponentSection = 11;
  PlayerFinishes(state, save, terms, Time(0, 50, 0), *table);
  EXPECT_EQ(save.Money, 1600) << "a quick race pays into the profile in memory";
  EXPECT_EQ(save.Beaten(2, 11), 0);
  EXPECT_NE(save.TrackPlace[2], 4);
}

TEST_F(RaceRules, TrackPlaceCountsFromTheFirstUnbeatenEntry) {
  struct Case {
    std::vector<int> Beaten;  // sections
    int Place;
  } cases[] = {{{}, 5}, {{11}, 4}, {{11, 12, 13}, 2}, {{11, 12, 13, 14}, 1}, {{12, 13, 14}, 5}};
  for (const Case& c : cases) {
    NewProfile(save);
    for (int s : c.Beaten) save.Beaten(3, s) = 1;
    EXPECT_EQ(ComputeTrackPlace(save, 3, *table), c.Place) << c.Beaten.size();
  }
  // Sections beyond the 200 flags a track keeps count as never beaten.
  table->Opponents[1].Section = 500;
  NewProfile(save);
  EXPECT_EQ(ComputeTrackPlace(save, 3, *table), 5);
}

TEST_F(RaceRules, BestTimeKeepsTheSmallerTotalAndTakesAnEqualOne) {
  struct Case {
    TEventClock Stored, New;
    bool Stored_;
  } cases[] = {
      {Time(1, 0, 0), Time(0, 59, 999), true},
      {Time(0, 59, 999), Time(1, 0, 0), false},
      {Time(0, 30, 500), Time(0, 30, 500.9f), true},  // same whole milliseconds
      {Time(99, 99, 999), Time(5, 0, 0), true},        // a new career's time
  };
  for (const Case& c : cases) {
    save.BestTimes[1][0] = c.Stored;
    EXPECT_EQ(StoreBestTime(save, 1, 0, c.New), c.Stored_);
    EXPECT_EQ(ClockTotalMs(save.BestTimes[1][0]), ClockTotalMs(c.Stored_ ? c.New : c.Stored));
  }
  EXPECT_FALSE(StoreBestTime(save, 11, 0, Time(0, 1, 0))) << "no such track record";
}

TEST(TestDriveSplits, EachSplitIsCapturedOnceAndAnUnreachedOneStaysEmpty) {
  std::array<TEventClock, kTestDriveSplits> splits{};
  TEventClock clock;
  struct Sample {
    float Seconds;
    double Kmh, Z;
  } samples[] = {
      {1, 55, -900},   // split 1
      {2, 30, -600},   // slowed down again: split 1 keeps its time
      {3, 120, -480},  // splits 2 and 5
      {4, 160, -300},  // splits 3 and 6
      {5, 190, -150},  // split 7; never 200 km/h
  };
  for (const Sample& s : samples) {
    clock.Seconds = s.Seconds;
    CaptureTestDriveSplits(splits, clock, s.Kmh, s.Z);
  }
  const long long want[] = {1000, 3000, 4000, 0, 3000, 4000, 5000, 0};
  for (int i = 0; i < kTestDriveSplits; ++i) EXPECT_EQ(ClockTotalMs(splits[std::size_t(i)]), want[i]) << i + 1;
  EXPECT_FALSE(splits[3].Started) << "split 4 was never reached";
}

TEST(RaceDisqualification, ThreePenaltiesPutThePlayerOut) {
  EXPECT_FALSE(Disqualified(2));
  EXPECT_TRUE(Disqualified(3));
}

}  // namespace
