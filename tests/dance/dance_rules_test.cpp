// The dance contest's judging: points and ratings of a hit by its offset,
// misses once per window step, the window preferring the later line, the
// flip rule and the payout.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/random.h"
#include "modes/dance_rules.h"
#include "modes/hydro_rules.h"

namespace {

std::array<bool, kHydroSwitchCount> Switches(std::string_view letters) {
  std::array<bool, kHydroSwitchCount> on{};
  for (char c : letters) on[std::string_view(kSwitchLetters).find(c)] = true;
  return on;
}

bool Played(const TSoundCues& cues, std::string_view prefix) {
  return std::any_of(cues.begin(), cues.end(), [&](const TSoundCue& c) { return c.Name.starts_with(prefix); });
}

// A contest at a song time: the window as the strip leaves it, then one
// frame of judging.
struct Dance {
  TDanceState state;
  TSoundCues cues;
  explicit Dance(std::vector<TDanceStep> steps) { state.Steps = std::move(steps); }
  void Frame(double songMs, std::string_view held) {
    state.SongTime = songMs;
    UpdateDanceWindow(state);
    cues.clear();
    JudgeDanceSwitches(state, Switches(held), cues);
  }
};

TEST(DanceJudging, AHitScoresAndRatesByItsOffset) {
  SeedRandom(7);
  struct Case {
    int Offset;  // step time - song time: negative is late
    int Points, Line;
    bool Cheer, BigCheer;
  } cases[] = {
      {0, 15, 19, true, true},      // dead on: both applause sounds
      {15, 13, 19, true, false},    // 1.5 rounds to 2
      {25, 13, 20, true, false},    // 2.5 rounds to 2 as well
      {-20, 13, 19, true, false},   {40, 11, 20, true, false},  {-60, 9, 21, true, false},
      {100, 5, 22, true, false},    {-100, 5, 22, true, false},  // shared edges go to the closer rating
      {-105, 5, 23, true, false},   // 10.5 rounds to 10: still a cheer
      {-110, 4, 23, false, false},  {-120, 3, 24, false, false}, {110, 4, 25, false, false},
      {120, 3, 26, false, false},   {150, 0, 26, false, false},  {-150, 0, 24, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Offset);
    Dance d({{5000, 'w'}});
    d.Frame(5000 - c.Offset, "w");
    EXPECT_EQ(d.state.Score, c.Points);
    EXPECT_EQ(d.state.RatingLine, c.Line);
    EXPECT_EQ(d.state.RatingAlpha, 1.0);
    EXPECT_TRUE(Played(d.cues, "ok.ogg"));
    EXPECT_EQ(Played(d.cues, "aplaus2") || Played(d.cues, "aplaus3") || Played(d.cues, "aplaus4") ||
                  Played(d.cues, "aplaus5"),
              c.Cheer);
    EXPECT_EQ(Played(d.cues, "aplaus.ogg"), c.BigCheer);
  }
}

TEST(DanceJudging, MissesCostTenOncePerWindowStep) {
  // Held before any step has come near: one miss, however long.
  Dance early({{5000, 'w'}, {6000, 'a'}});
  for (double t = 0; t < 3000; t += 16) early.Frame(t, "q");
  EXPECT_EQ(early.state.Score, -10);

  // A wrong switch held across two steps: one miss for each.
  Dance across({{5000, 'w'}, {6000, 'a'}});
  for (double t = 4900; t < 6200; t += 16) across.Frame(t, "q");
  EXPECT_EQ(across.state.Score, -20);

  // The right switch held through its step is one hit, not one per frame;
  // released and pressed again it scores again, even after the step passed
  // (with the last offset seen, 0 points at the window's edge).
  Dance again({{5000, 'w'}});
  again.Frame(5000, "w");
  again.Frame(5016, "w");
  EXPECT_EQ(again.state.Score, 15);
  again.Frame(5150, "");
  again.Frame(5400, "w");
  EXPECT_EQ(again.state.Score, 15 + 0);
  EXPECT_TRUE(Played(again.cues, "ok.ogg"));
}

TEST(DanceJudging, TheLaterOfTwoStepsInTheWindowIsJudged) {
  Dance d({{5000, 'w'}, {5100, 'x'}});
  d.Frame(5050, "w");  // both in the window: the rear switch is asked for
  EXPECT_EQ(d.state.WindowStep, 2);
  EXPECT_EQ(d.state.WindowOffset, 50);
  EXPECT_EQ(d.state.Score, -10);
  d.Frame(5066, "x");
  EXPECT_EQ(d.state.Score, -10 + 12);  // 34 ms early: 3.4 rounds to 3
  // File order decides, not time: a later line earlier in the song wins too.
  Dance unsorted({{5100, 'x'}, {5000, 'w'}});
  unsorted.Frame(5050, "w");
  EXPECT_EQ(unsorted.state.WindowStep, 2);
  EXPECT_EQ(unsorted.state.Score, 15 - 5);
}

TEST(DanceJudging, TheSongClockAndRatingFadeFollowTheFrames) {
  TDanceState s;
  s.RatingAlpha = 1;
  AdvanceDanceFrame(s, 400);
  EXPECT_EQ(s.SongTime, 0) << "no song playing yet";
  EXPECT_DOUBLE_EQ(s.RatingAlpha, 0.6);
  s.SongPlaying = true;
  AdvanceDanceFrame(s, 700);
  EXPECT_EQ(s.SongTime, 700);
  EXPECT_EQ(s.RatingAlpha, 0);
}

TEST(DanceFlip, FourSecondsUpsideDownStopTheSong) {
  TDanceState s;
  int frames = 0;
  while (!UpdateDanceFlip(s, -120, 20) && frames < 1000) ++frames;
  EXPECT_NEAR(frames, 199, 1) << "about the 200th frame of 20 ms fills the timer";
  EXPECT_FALSE(UpdateDanceFlip(s, 90, 20)) << "on its side is not upside down";
  EXPECT_EQ(s.FlipTimer, 0);
}

TEST(DancePayout, ScoreTimesOneAndAHalfTimesStyle) {
  struct Case {
    int Score;
    double Multiplier, Flip;
    int Prize, Respect;
  } cases[] = {
      {100, 1.0, 0, 150, 5},   {100, 2.7, 0, 405, 5},
      {1, 1.0, 0, 2, 5},       // 1.5: halves to even
      {3, 1.0, 0, 4, 5},       // 4.5
      {-40, 1.0, 0, 0, 5},     // a negative score pays nothing, respect all the same
      {100, 2.7, 1.0, 0, 0},   // upside down: nothing at all
      {100, 2.7, 0.99, 405, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Score);
    const TDanceEnding e = DanceEnding(c.Score, c.Flip);
    EXPECT_EQ(ContestPrize(e.ScoreExpression, c.Multiplier), c.Prize);
    EXPECT_EQ(e.Respect, c.Respect);
    EXPECT_EQ(e.Upright, c.Flip < 1.0);
  }
}

TEST(DanceStrip, StepsScrollInFromTheRightAndFadeAtTheEdges) {
  EXPECT_DOUBLE_EQ(DanceStripX(0), 0.5);
  EXPECT_DOUBLE_EQ(DanceStripX(1000), 0.7);  // a second ahead: a fifth of the width right
  EXPECT_DOUBLE_EQ(DanceStripAlpha(0), 1.0);
  EXPECT_GT(DanceStripAlpha(-1600), 0.0);
  EXPECT_EQ(DanceStripAlpha(1700), 0.0);
}

}  // namespace
