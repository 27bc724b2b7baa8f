// The hydraulics modes' rules without an engine: the start countdown, the
// prize and its multiplier, the panel's lamps, the fixed steps of a long
// frame, the hop's best height and its crowd.
#include <gtest/gtest.h>

#include <vector>

#include "common/fixed_step.h"
#include "modes/hydro_hop.h"
#include "modes/hydro_rules.h"

namespace {

TEST(HydroCountdown, CheersOnceSignalsUnderOneSecondAndRunsAtZero) {
  double countdown = kStartCountdownS;
  double hornEnds = 99;  // the horn plays half a second after it sounds
  int cheers = 0, runFrame = -1;
  std::vector<int> signals;
  bool running = false;
  for (int frame = 0; frame < 100 && runFrame < 0; ++frame) {
    const bool horn = countdown > hornEnds;
    const TCountdownEvents e = StepStartCountdown(countdown, running, false, horn, 125);
    cheers += e.Cheer;
    if (e.StartSignal) {
      signals.push_back(frame);
      hornEnds = countdown + 0.125 - 0.5;
    }
    if (e.Run) {
      running = true;
      runFrame = frame;
    }
  }
  EXPECT_EQ(cheers, 1);
  // First under one second (0.875 s left); the horn ended at 0.375 s while
  // still waiting, so it sounded again.
  EXPECT_EQ(signals, (std::vector<int>{25, 29}));
  EXPECT_EQ(runFrame, 32);
  EXPECT_EQ(countdown, 0.0);
}

TEST(HydroCountdown, NeverBelowZeroAndNoSignalOnceRunning) {
  double countdown = 0.005;
  EXPECT_FALSE(StepStartCountdown(countdown, false, false, false, 16).Run);
  EXPECT_EQ(countdown, 0.0);
  const TCountdownEvents e = StepStartCountdown(countdown, true, false, false, 16);
  EXPECT_TRUE(e.Run);
  EXPECT_FALSE(e.StartSignal);
  EXPECT_FALSE(StepStartCountdown(countdown, false, true, false, 16).Run) << "finished";
}

TEST(HydroPrize, MultiplierAndPrizeTable) {
  struct Case {
    int Body, Rim, Hydro;
    double Score, Multiplier;
    int Prize;
  } cases[] = {
      {0, 0, 0, 0.3 * 500, 1.0, 150},             // a plain car is worth 1.0
      {20000, 200, 1800, 0.3 * 500, 1.0, 150},    // 0.5 + 0.2 + 0.18 is below 1: 1.0
      {80000, 500, 2000, 0.3 * 500, 2.7, 405},
      {0, 0, 0, 0, 1.0, 0},                       // no lift, no money
      {40000, 0, 5000, 1.0, 1.5, 2},              // 1.5 rounds to even
      {40000, 0, 25000, 1.0, 3.5, 4},             // 3.5 rounds to even
      {40000, 0, 15000, 1.0, 2.5, 2},
  };
  for (const Case& c : cases) {
    const double m = StyleMultiplier(c.Body, c.Rim, c.Hydro);
    EXPECT_NEAR(m, c.Multiplier, 1e-9) << c.Body << " " << c.Rim << " " << c.Hydro;
    EXPECT_EQ(ContestPrize(c.Score, m), c.Prize) << c.Score << " x " << m;
  }
}

TEST(HydroPanel, LampsBeyondThePumpCountAreGreyWhateverTheirFlag) {
  const TLampTint red{1, 0, 0, 1}, white{}, grey{0.7f, 0.7f, 0.7f, 0.3f};
  struct Case {
    int Pump;
    bool Busy;
    int Count;
    TLampTint Tint;
  } cases[] = {
      {1, true, 2, red}, {2, false, 2, white}, {3, true, 2, grey}, {4, true, 2, grey},
      {4, false, 2, grey}, {4, true, 4, red}, {1, false, 0, grey},
  };
  for (const Case& c : cases) EXPECT_EQ(PumpLampTint(c.Pump, c.Busy, c.Count), c.Tint) << c.Pump << "/" << c.Count;
}

TEST(HydroPanel, SwitchesLaidOutLikeTheCarFromAbove) {
  // Left column left of the centre, front row above the back row.
  for (int s : {0, 3, 6}) EXPECT_LT(HydroSwitchOffset(s).Dx, 0);
  for (int s : {2, 5, 8}) EXPECT_GT(HydroSwitchOffset(s).Dx, 0);
  EXPECT_LT(HydroSwitchOffset(1).Dy, HydroSwitchOffset(4).Dy);
  EXPECT_LT(HydroSwitchOffset(4).Dy, HydroSwitchOffset(7).Dy);
  EXPECT_FLOAT_EQ(HydroSwitchOffset(7).Dy, 0.4f);
}

TEST(HydroPanel, KeptWholeOnScreen) {
  // Centres in screen widths; the panel is a quarter of the width wide.
  const struct {
    float Asked, Drawn;
  } cases[] = {{0.1f, 0.125f}, {0.0f, 0.125f}, {0.5f, 0.5f}, {0.875f, 0.875f}, {0.95f, 0.875f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(HydroPanelCentreX(c.Asked), c.Drawn) << c.Asked;
    EXPECT_GE(HydroPanelCentreX(c.Asked) - kHydroPanelSide / 2, 0.0f);
    EXPECT_LE(HydroPanelCentreX(c.Asked) + kHydroPanelSide / 2, 1.0f);
  }
}

TEST(HydroSteps, LongFramesAreCutTo100MsWithTheRestCarried) {
  TFixedStepper stepper;
  EXPECT_EQ(stepper.Advance(250), 12);  // 100 ms, not 30 steps
  const double carried = stepper.CarriedMs;
  EXPECT_NEAR(carried, 100 - 12 * kPhysicsStepMs, 1e-6);
  // The rest joins the next frame.
  EXPECT_EQ(stepper.Advance(kPhysicsStepMs - carried + 0.01), 1);
}

TEST(HopRules, BestHeightCrowdAndNegativeHeights) {
  struct Step {
    double Current;
    double Best;  // after the frame
    bool NewBest, BigCheer, Cheer;
  } steps[] = {
      {-0.05, 0, false, false, false},  // sinking below the start is never a best
      {0.0, 0, false, false, false},
      {0.2, 0.2, true, false, true},
      {0.16, 0.2, false, false, true},   // above three quarters of the best
      {0.1, 0.2, false, false, false},
      {0.6, 0.6, true, true, true},      // past half a metre: the big cheer
      {0.55, 0.6, false, false, true},   // no new best, no big cheer
      {-0.2, 0.6, false, false, false},
  };
  double best = 0;
  for (const Step& s : steps) {
    const THopFrame f = HopFrame(s.Current, best);
    EXPECT_DOUBLE_EQ(best, s.Best) << s.Current;
    EXPECT_EQ(f.NewBest, s.NewBest) << s.Current;
    EXPECT_EQ(f.BigCheer, s.BigCheer) << s.Current;
    EXPECT_EQ(f.Cheer, s.Cheer) << s.Current;
  }
}

TEST(HopRules, CrowdGrowsWithTheHeight) {
  EXPECT_EQ(HopCheerVolume(-1), 35);
  EXPECT_LT(HopCheerVolume(0.1), HopCheerVolume(0.3));
  EXPECT_EQ(HopCheerVolume(0.5), 100);
  EXPECT_EQ(HopCheerVolume(3), 100);
  EXPECT_EQ(HopScoreText(0.4321, "m"), "0.43 m");
}

}  // namespace
