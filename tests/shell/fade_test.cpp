/*
 * Drives the screen fade and the change of game state that waits for it, all through the global
 * Scheduler. StartFadeIn, StartFadeOut and RequestLeave set its fields, UpdateFade moves FadeAlpha
 * by a time step and raises the done flags, and LeaveCheck switches GameState once a requested
 * fade-out is done. Several tests write Scheduler fields directly to start from a chosen opacity.
 * The drawing test needs an engine rig, because it reads back what DrawFade recorded.
 */
#include <gtest/gtest.h>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "platform/gfx/engine.h"
#include "rig/engine_rig.h"

namespace {

class Fade : public ::testing::Test {
 protected:
  // Scheduler outlives a test, so a done flag or leave request left by one would upset the next.
  void SetUp() override { Scheduler = SchedulerState{}; }
};

// FadeAlpha is the opacity, 1 for black and 0 for clear, and it moves by twice the step.
TEST_F(Fade, FadeInTakesHalfASecondAndItsFlagRisesOneUpdateLater) {
  StartFadeIn();
  EXPECT_EQ(Scheduler.FadeAlpha, 1);
  EXPECT_FALSE(Scheduler.FadeInDone);
  // 25 frames of 20 ms: 0.04 each.
  for (int i = 0; i < 25; ++i) {
    EXPECT_FALSE(Scheduler.FadeInDone) << i;
    UpdateFade(0.020);
  }
  EXPECT_NEAR(Scheduler.FadeAlpha, 0, 1e-9);
  // Reals may leave a crumb above 0; the clamp makes the end exact.
  while (Scheduler.FadeAlpha > 0) UpdateFade(0.020);
  EXPECT_EQ(Scheduler.FadeAlpha, 0);
  EXPECT_FALSE(Scheduler.FadeInDone) << "done only on the update after clear was reached";
  UpdateFade(0.020);
  EXPECT_TRUE(Scheduler.FadeInDone);
}

TEST_F(Fade, UpdateTable) {
  struct Case {
    bool FadingOut;
    double Alpha, Step;
    double WantAlpha;
    bool WantOutDone, WantInDone;
  } cases[] = {
      {true, 0.0, 0.1, 0.2, false, false},  {true, 0.9, 0.1, 1.0, false, false},
      {true, 1.0, 0.1, 1.0, true, false},   {true, 0.5, 0.0, 0.5, false, false},
      {false, 1.0, 0.1, 0.8, false, false}, {false, 0.1, 0.1, 0.0, false, false},
      {false, 0.0, 0.1, 0.0, false, true},  {false, 0.0, 0.0, 0.0, false, true},
  };
  for (const Case& c : cases) {
    Scheduler = SchedulerState{};
    Scheduler.FadingOut = c.FadingOut;
    Scheduler.FadeAlpha = c.Alpha;
    UpdateFade(c.Step);
    EXPECT_NEAR(Scheduler.FadeAlpha, c.WantAlpha, 1e-12) << c.FadingOut << " " << c.Alpha;
    EXPECT_EQ(Scheduler.FadeOutDone, c.WantOutDone) << c.FadingOut << " " << c.Alpha;
    EXPECT_EQ(Scheduler.FadeInDone, c.WantInDone) << c.FadingOut << " " << c.Alpha;
  }
}

TEST_F(Fade, FadeOutDuringFadeInContinuesFromTheCurrentOpacity) {
  StartFadeIn();
  UpdateFade(0.1);
  UpdateFade(0.1);  // 1 -> 0.6
  ASSERT_NEAR(Scheduler.FadeAlpha, 0.6, 1e-12);
  StartFadeOut();
  EXPECT_NEAR(Scheduler.FadeAlpha, 0.6, 1e-12) << "no jump to clear";
  UpdateFade(0.1);
  EXPECT_NEAR(Scheduler.FadeAlpha, 0.8, 1e-12);
}

// The first request fades from 0.3 to 0.5 in one update; the second one replaces only
// NextGameState.
TEST_F(Fade, TwoLeaveRequestsInOneFrameKeepTheFadeButTheLaterCodeWins) {
  StartFadeIn();
  Scheduler.FadeAlpha = 0.3;
  RequestLeave(20);
  UpdateFade(0.1);  // 0.5
  RequestLeave(30);
  EXPECT_TRUE(Scheduler.FadingOut);
  EXPECT_NEAR(Scheduler.FadeAlpha, 0.5, 1e-12) << "the second fade-out is ignored";
  EXPECT_EQ(Scheduler.NextGameState, 30);
  EXPECT_TRUE(Scheduler.LeaveRequested);
}

TEST_F(Fade, LeaveCheckSwitchesOneUpdateAfterBlack) {
  Scheduler.GameState = 21;
  RequestLeave(50);
  // One step short of black, so the next update reaches 1 and the one after it raises FadeOutDone.
  Scheduler.FadeAlpha = 0.9;
  EXPECT_FALSE(LeaveCheck());
  UpdateFade(0.1);  // reaches 1, not yet done
  EXPECT_EQ(Scheduler.FadeAlpha, 1);
  EXPECT_FALSE(LeaveCheck()) << "the black frame is drawn first";
  EXPECT_EQ(Scheduler.GameState, 21);
  UpdateFade(0.1);
  EXPECT_TRUE(Scheduler.FadeOutDone);
  EXPECT_TRUE(LeaveCheck());
  EXPECT_EQ(Scheduler.GameState, 50);
  EXPECT_FALSE(Scheduler.LeaveRequested);
  EXPECT_TRUE(Scheduler.ModeReleasePending);
  EXPECT_FALSE(LeaveCheck()) << "one hand-over per request";
}

// LeaveCheck needs both a finished fade-out and a request; black alone must not change the state.
TEST_F(Fade, BlackScreenWithoutARequestDoesNotLeave) {
  Scheduler.GameState = 21;
  Scheduler.FadingOut = true;
  Scheduler.FadeAlpha = 1;
  UpdateFade(0.1);
  EXPECT_TRUE(Scheduler.FadeOutDone);
  EXPECT_FALSE(LeaveCheck());
  EXPECT_EQ(Scheduler.GameState, 21);
}

TEST(FadeDrawing, ABlackBoxOverTheWholeScreenAtTheFadesOpacity) {
  rig::RigDesc desc;
  desc.Width = 640;
  desc.Height = 360;
  desc.RecordDraws = true;
  rig::EngineRig rig(desc);
  Globals.ScreenWidth = 640;
  Globals.ScreenHeight = 360;
  for (double alpha : {0.0, 0.25, 1.0}) {
    SCOPED_TRACE(alpha);
    Scheduler.FadeAlpha = alpha;
    // The record is emptied for each opacity, otherwise the box of 0.25 would still be counted at
    // 1.0.
    TV.Engine->Record().Clear();
    DrawFade();
    const auto& items = TV.Engine->Record().Items;
    if (alpha == 0) {
      EXPECT_TRUE(items.empty()) << "a clear screen draws nothing";
      continue;
    }
    ASSERT_EQ(items.size(), 1u);
    const gfx::DrawItem& box = items[0];
    EXPECT_EQ(box.Kind, gfx::DrawKind::Gradient);
    // The box starts one pixel outside the top left corner and ends at the full screen size.
    EXPECT_EQ(box.X1, -1);
    EXPECT_EQ(box.Y1, -1);
    EXPECT_EQ(box.X2, 640);
    EXPECT_EQ(box.Y2, 360);
    for (const gfx::Color& c : box.Colors) EXPECT_EQ(c, gfx::Color(0, 0, 0, float(alpha)));
    EXPECT_EQ(TV.Engine->Record().Batches, 1);
  }
}

}  // namespace
