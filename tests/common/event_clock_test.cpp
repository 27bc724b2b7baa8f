/*
 * Drives an event clock held as minutes, seconds and milliseconds and checks both its fields and
 * the text made from them. Most tests clear a clock, start it, load a time and then tick it by a
 * signed number of seconds: a positive step counts up and a negative one counts down to zero. A
 * second carries at 999 milliseconds and not at 1000, so the expected values are slightly off from
 * plain arithmetic.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/event_clock.h"

// Formatting does not carry between fields, so 99 seconds stay 99. Fractions are cut (998.7 gives
// 998), not-a-number and infinity print as zero, and a huge value is held at 1000000000.
TEST(EventClockTest, FormatPadsEachField) {
  struct Case {
    float m, s, ms;
    const char* text;
  } cases[] = {
      {1, 5, 7, "01:05.007"},
      {0, 0, 0, "00:00.000"},
      {12, 59, 998.7f, "12:59.998"},
      {99, 99, 999, "99:99.999"},
      {100, 10, 45, "100:10.045"},
      // A damaged best time read from a save file still formats.
      {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f,
       "00:00.1000000000"},
  };
  for (const Case& c : cases) {
    TEventClock clock;
    SetEventClock(clock, c.m, c.s, c.ms);
    EXPECT_EQ(FormatEventClock(clock), c.text);
  }
}

TEST(EventClockTest, CountsUpWithTheCarryAt999) {
  // The clock is cleared but not started, so the tick below must leave it at zero.
  TEventClock clock;
  ClearEventClock(clock);
  TickEventClock(clock, 1.0);
  EXPECT_TRUE(EventClockAtZero(clock)) << "a clock that was never started does not move";

  StartEventClock(clock);
  SetEventClock(clock, 0, 59, 990);
  TickEventClock(clock, 0.016);  // 1006 ms: carry at 999 leaves 7
  EXPECT_EQ(FormatEventClock(clock), "01:00.007");

  // A long frame carries whole seconds instead of leaving 4-digit milliseconds.
  SetEventClock(clock, 0, 0, 0);
  // 2500 ms is two carries of 999, which leaves 502 ms and 2 seconds.
  TickEventClock(clock, 2.5);
  EXPECT_LT(clock.Milliseconds, 999);
  EXPECT_EQ(clock.Seconds, 2);

  StopEventClock(clock);
  std::string stopped = FormatEventClock(clock);
  TickEventClock(clock, 1.0);
  EXPECT_EQ(FormatEventClock(clock), stopped);
  // Starting again after a stop has no effect, so Running stays false.
  StartEventClock(clock);  // only the first start counts
  EXPECT_FALSE(clock.Running);
}

TEST(EventClockTest, CountdownStopsAtZero) {
  TEventClock clock;
  ClearEventClock(clock);
  StartEventClock(clock);
  SetEventClock(clock, 0, 0, 10);
  // Taking 20 ms from the 10 ms left would go below zero; the clock stops at zero, and a further
  // tick keeps it there.
  TickEventClock(clock, -0.02);
  EXPECT_EQ(FormatEventClock(clock), "00:00.000");
  EXPECT_TRUE(EventClockAtZero(clock));
  TickEventClock(clock, -0.02);
  EXPECT_TRUE(EventClockAtZero(clock));

}

// A borrow gives back 999 ms, the same unit the carry uses: 1:00.005 less 10 ms is -5 + 999 = 994
// with the second and the minute taken down.
TEST(EventClockTest, CountdownBorrowsOnlyTheSecondsItTakes) {
  struct Case {
    float m, s, ms;
    double step;
    const char* text;
  } cases[] = {
      {1, 0, 5, -0.01, "00:59.994"},   // borrows a second and a minute
      {0, 3, 500, -0.25, "00:03.250"},
      {0, 1, 10, -0.01, "00:01.000"},  // runs down to 0 without a borrow
      {0, 1, 0, -0.01, "00:00.989"},
      {0, 5, 1, -1.0, "00:04.999"},    // a borrow that lands on 0
      {2, 0, 0, -0.5, "01:59.499"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TEventClock clock;
    ClearEventClock(clock);
    StartEventClock(clock);
    SetEventClock(clock, c.m, c.s, c.ms);
    TickEventClock(clock, c.step);
    EXPECT_EQ(FormatEventClock(clock), c.text);
  }
  // A countdown read every frame never goes up.
  TEventClock clock;
  ClearEventClock(clock);
  StartEventClock(clock);
  SetEventClock(clock, 0, 2, 40);
  double last = 2.040;
  // About 204 frames empty the clock, and the limit of 300 ends the loop if it ever stops moving.
  for (int frame = 0; frame < 300 && !EventClockAtZero(clock); ++frame) {
    TickEventClock(clock, -0.01);
    const double now = clock.Minutes * 60 + clock.Seconds + clock.Milliseconds / 1000.0;
    ASSERT_LE(now, last) << FormatEventClock(clock);
    last = now;
  }
  EXPECT_TRUE(EventClockAtZero(clock));
}

// The capture at 12.345 wins over the later one at 20.000. The split ends up started but not
// running, so it holds a time without counting.
TEST(EventClockTest, SplitKeepsTheFirstCapture) {
  TEventClock clock, split;
  ClearEventClock(clock);
  ClearEventClock(split);
  SetEventClock(clock, 0, 12, 345);
  CaptureSplit(split, clock);
  SetEventClock(clock, 0, 20, 0);
  CaptureSplit(split, clock);
  EXPECT_EQ(FormatEventClock(split), "00:12.345");
  EXPECT_TRUE(split.Started);
  EXPECT_FALSE(split.Running);
}
