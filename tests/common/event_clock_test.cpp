#include <gtest/gtest.h>

#include <limits>

#include "common/event_clock.h"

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
  TickEventClock(clock, 2.5);
  EXPECT_LT(clock.Milliseconds, 999);
  EXPECT_EQ(clock.Seconds, 2);

  StopEventClock(clock);
  std::string stopped = FormatEventClock(clock);
  TickEventClock(clock, 1.0);
  EXPECT_EQ(FormatEventClock(clock), stopped);
  StartEventClock(clock);  // only the first start counts
  EXPECT_FALSE(clock.Running);
}

TEST(EventClockTest, CountdownStopsAtZero) {
  TEventClock clock;
  ClearEventClock(clock);
  StartEventClock(clock);
  SetEventClock(clock, 0, 0, 10);
  TickEventClock(clock, -0.02);
  EXPECT_EQ(FormatEventClock(clock), "00:00.000");
  EXPECT_TRUE(EventClockAtZero(clock));
  TickEventClock(clock, -0.02);
  EXPECT_TRUE(EventClockAtZero(clock));

  SetEventClock(clock, 1, 0, 5);
  TickEventClock(clock, -0.01);  // borrows a second and a minute
  EXPECT_EQ(FormatEventClock(clock), "00:59.994");
}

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
