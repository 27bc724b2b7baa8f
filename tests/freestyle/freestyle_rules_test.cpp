// The freestyle contest's tricks as a player performs them: presses and
// releases frame by frame, the car's wheel heights, the roll angle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/random.h"
#include "modes/freestyle_rules.h"

namespace {

constexpr double kFrameMs = 10;
constexpr double kRest = 0.35;  // every wheel's height at the start signal

// A contest after its start signal with the car standing at rest; frames
// run the rules in the mode's order.
struct Freestyle {
  TFreestyleState state;
  std::array<double, 4> wheels{kRest, kRest, kRest, kRest};
  TSoundCues cues;
  Freestyle() {
    SeedRandom(3);
    BeginFreestyleFrame(state, 0, wheels);
    TakeFreestyleRest(state);
  }
  void Frames(double seconds, std::string_view held) {
    std::array<bool, kHydroSwitchCount> on{};
    for (char c : held) on[std::string_view(kSwitchLetters).find(c)] = true;
    for (double t = 0; t < seconds * 1000 - 1e-9; t += kFrameMs) {
      BeginFreestyleFrame(state, kFrameMs, wheels);
      RecordFreestyleSequence(state, on);
      UpdateFreestyleIdle(state, kFrameMs);
      ScoreFreestyleTrick(state, on, kFrameMs * 0.001, cues);
    }
  }
  // Quick taps: each switch pressed for 0.1 s and released for 0.1 s.
  void Tap(std::string_view letters) {
    for (char c : letters) {
      Frames(0.1, std::string(1, c));
      Frames(0.1, "");
    }
  }
};

TEST(FreestyleTricks, ALetterTrickScoresAtOnceAndLessWhenRepeated) {
  Freestyle f;
  f.Tap("swx");
  EXPECT_EQ(f.state.Points, 10);
  EXPECT_EQ(f.state.TrickLine, 29);
  EXPECT_FALSE(f.state.TrickRepeated);
  EXPECT_GT(f.state.TrickTextAlpha, 0.9) << "shown at the press, fading since";
  EXPECT_EQ(f.state.Sequence, "");
  EXPECT_FALSE(f.cues.empty()) << "this trick always draws a cheer";
  for (int again : {12, 14}) {
    f.Tap("swx");
    EXPECT_EQ(f.state.Points, again);
    EXPECT_TRUE(f.state.TrickRepeated) << "line " << kRepeatTrickLine << " follows the name";
  }
  EXPECT_EQ(f.state.TrickHistory, "!swx!!swx!!swx!");
}

TEST(FreestyleTricks, SequencesPickTheirRow) {
  struct Case {
    const char* Taps;
    double SettleS;  // all switches off, car at rest, afterwards
    int Line, Points;
    const char* Left;  // the sequence afterwards
  } cases[] = {
      {"s", 0.8, -1, 0, "s"},  // the single hop needs a full second of calm (0.1 s in the tap)
      {"s", 1.0, 41, 5, ""},
      {"sss", 1.0, 35, 10, ""},  // not row "s": the letters are "sss" by then
      {"ssss", 1.0, 36, 15, ""},
      {"ssssssssss", 1.0, 37, 50, ""},
      {"wwwww", 0.5, -1, 0, "wwwww"},
      {"wwwwww", 0, 38, 20, ""},
      {"xwwwww", 0, 38, 20, ""},
      {"xxxxxx", 0, 39, 20, ""},
      {"dada", 0, 40, 20, ""},
      {"sad", 0, 31, 10, ""},
      {"sda", 0, 32, 10, ""},
      {"sxw", 0, 30, 10, ""},
      {"qe", 3.0, -1, 0, ""},  // no trick: forgotten two seconds after the last release
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Taps);
    Freestyle f;
    f.Tap(c.Taps);
    f.Frames(c.SettleS, "");
    EXPECT_EQ(f.state.TrickLine, c.Line);
    EXPECT_EQ(f.state.Points, c.Points);
    EXPECT_EQ(f.state.Sequence, c.Left);
  }
}

TEST(FreestyleTricks, TheSingleHopIsWorthNothingTheSecondTime) {
  Freestyle f;
  f.Tap("s");
  f.Frames(1.0, "");
  f.Tap("s");
  f.Frames(1.0, "");
  EXPECT_EQ(f.state.Points, 5);
  EXPECT_EQ(f.state.TrickLine, 41);
  EXPECT_TRUE(f.state.TrickRepeated);
}

TEST(FreestyleTricks, SettlingTricksWaitForTheCar) {
  Freestyle f;
  f.Tap("sss");
  f.wheels = {kRest + 0.3, kRest + 0.3, kRest, kRest};  // mean 0.15 up: still moving
  f.Frames(1.5, "");
  EXPECT_EQ(f.state.Points, 0);
  EXPECT_EQ(f.state.Sequence, "sss");
  f.wheels = {kRest + 0.19, kRest + 0.19, kRest, kRest};  // within 0.1 m: settled
  f.Frames(0.01, "");
  EXPECT_EQ(f.state.TrickLine, 35);
  EXPECT_EQ(f.state.Points, 10);
  // A car that never settles keeps its letters: they are not forgotten either.
  Freestyle up;
  up.Tap("qe");
  up.wheels = {kRest + 0.3, kRest + 0.3, kRest, kRest};
  up.Frames(3.0, "");
  EXPECT_EQ(up.state.Sequence, "qe");
}

TEST(FreestyleTricks, HeldTricksNeedTheirSwitchForTheirTime) {
  struct Phase {
    const char* Held;
    double Seconds;
  };
  struct Case {
    std::vector<Phase> Phases;
    int Line, Points;
  } cases[] = {
      // Rear, rear-left, then front-left held for 1.33 s.
      {{{"x", 0.1}, {"", 0.1}, {"z", 0.1}, {"", 0.1}, {"q", 1.3}}, -1, 0},
      {{{"x", 0.1}, {"", 0.1}, {"z", 0.1}, {"", 0.1}, {"q", 1.34}}, 33, 30},
      {{{"x", 0.1}, {"", 0.1}, {"c", 0.1}, {"", 0.1}, {"e", 1.34}}, 34, 30},
      {{{"x", 0.1}, {"", 0.1}, {"z", 0.1}, {"", 0.1}, {"q", 1.0}, {"", 0.5}}, -1, 0},
      // All four held while the front-left and the rear-right are tapped.
      {{{"s", 0.1}, {"sq", 0.1}, {"s", 0.1}, {"sc", 0.1}, {"s", 0.85}}, -1, 0},
      {{{"s", 0.1}, {"sq", 0.1}, {"s", 0.1}, {"sc", 0.1}, {"s", 0.95}}, 42, 25},
      {{{"s", 0.1}, {"se", 0.1}, {"s", 0.1}, {"sz", 0.1}, {"s", 0.95}}, 43, 25},
  };
  for (const Case& c : cases) {
    Freestyle f;
    std::string trace;
    for (const Phase& p : c.Phases) {
      trace += std::string(p.Held) + " ";
      f.Frames(p.Seconds, p.Held);
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(f.state.TrickLine, c.Line);
    EXPECT_EQ(f.state.Points, c.Points);
  }
}

TEST(FreestyleTricks, ACornerStandScoresAfterFiveSecondsWithARearWheelUp) {
  struct Case {
    const char* Held;
    std::array<double, 4> Lift;  // above rest, per wheel
    double HeldS;
    int Points;
  } cases[] = {
      {"qc", {0.3, 0, 0, 0.25}, 5.05, 50},
      {"qc", {0.3, 0, 0, 0.25}, 4.9, 0},
      {"ez", {0, 0.3, 0.21, 0}, 5.05, 50},
      {"qc", {0.3, 0, 0, 0.2}, 6.0, 0},  // exactly 0.2 is not above
      {"q", {0.3, 0, 0, 0.25}, 6.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Held);
    Freestyle f;
    for (int w = 0; w < 4; ++w) f.wheels[static_cast<std::size_t>(w)] = kRest + c.Lift[static_cast<std::size_t>(w)];
    f.Frames(c.HeldS, c.Held);
    EXPECT_EQ(f.state.Points, c.Points);
    if (c.Points) {
      EXPECT_EQ(f.state.TrickLine, 44);
    }
  }
  // Losing the raised wheel starts the five seconds over.
  Freestyle f;
  f.wheels[3] = kRest + 0.3;
  f.Frames(4.0, "qc");
  f.wheels[3] = kRest;
  f.Frames(0.01, "qc");
  EXPECT_EQ(f.state.HoldTimer, 0);
}

TEST(FreestyleFlip, FourSecondsOnItsSideEndTheContest) {
  TFreestyleState s;
  int frames = 0;
  while (!UpdateFreestyleFlip(s, 88, 20) && frames < 1000) ++frames;
  EXPECT_NEAR(frames, 199, 1);
  EXPECT_FALSE(UpdateFreestyleFlip(s, -85, 20));
  EXPECT_EQ(s.FlipTimer, 0);
}

TEST(FreestylePrize, PointsTimesFiveTimesStyle) {
  EXPECT_EQ(FreestylePrize(100, 1.0), 500);
  EXPECT_EQ(FreestylePrize(100, 2.7), 1350);
  EXPECT_EQ(FreestylePrize(1, 1.1), 6);   // 5.5: halves to even
  EXPECT_EQ(FreestylePrize(1, 1.3), 6);   // 6.5
  EXPECT_EQ(FreestylePrize(0, 3.0), 0);
}

}  // namespace
