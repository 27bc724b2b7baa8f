/*
 * Checks small numeric helpers and the date text against tables of worked values. The numeric
 * cases sit at the edges: a step that would pass its end, an angle exactly at 180, bounds given
 * the wrong way round. The approach helpers change their first argument in place, so each case
 * starts from a fresh copy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/helpers.h"

// One turn of 360 is added or taken at most once: -540 becomes -180, not 180. Both -180 and 180
// stay put in the first wrap. The second lifts -180 and -90 by 360 but leaves -190 and 540 alone.
TEST(HelpersTest, AngleWrapsTakeOneStep) {
  struct Case {
    double in, wrap180, wrap360;
  } cases[] = {
      {-540, -180, -540}, {-190, 170, -190}, {-180, -180, 180}, {-90, -90, 270},
      {0, 0, 0},          {180, 180, 180},   {190, -170, 190},  {540, 180, 540},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(WrapAngle180(c.in), c.wrap180) << c.in;
    EXPECT_DOUBLE_EQ(WrapAngle360(c.in), c.wrap360) << c.in;
  }
}

TEST(HelpersTest, StepsClampAtTheirEnds) {
  double v = 0.95;
  StepUp(v, 0.1);
  EXPECT_EQ(v, 1);
  v = 0.05;
  StepDown(v, 0.1);
  EXPECT_EQ(v, 0);
  struct Case {
    double in, step, out;
  } cases[] = {{0.5, 0.2, 0.3}, {0.1, 0.2, 0}, {-0.5, 0.2, -0.3}, {-0.1, 0.2, 0}, {0, 0.2, 0}};
  for (const Case& c : cases) {
    double x = c.in;
    // The step works toward zero from either side and stops there: 0.1 less 0.2 gives 0, not -0.1.
    StepToZero(x, c.step);
    EXPECT_NEAR(x, c.out, 1e-12) << c.in;
  }
  EXPECT_EQ(ClampReal(1, 0, 2), 1);
  // With the upper bound below the lower one, the lower bound 0 is the result.
  EXPECT_EQ(ClampReal(1, 0, -2), 0);
  // Zero counts as positive.
  EXPECT_EQ(SignOf(0), 1);
  EXPECT_EQ(SignOf(-0.1), -1);
  EXPECT_TRUE(InRange(5, 5, 6));
  EXPECT_FALSE(InRange(7, 5, 6));
}

// The linear form moves by rate × step, the proportional form by rate × step × distance. The up
// rate applies below the target and the down rate above it. The return value is true just for a
// proportional move that would have passed the target.
TEST(HelpersTest, ApproachValueStopsAtTheTarget) {
  struct Case {
    double value;
    bool proportional;
    double target, up, down, step;
    double expected;
    bool snapped;
  } cases[] = {
      {0, false, 10, 0.1, 0.1, 16, 1.6, false},
      {9.9, false, 10, 0.1, 0.1, 16, 10, false},   // would pass: stops, not a snap
      {10, false, 0, 0.1, 0.5, 4, 8, false},       // rate down above the target
      {0, true, 10, 0.01, 0.01, 10, 1, false},     // 0.01 × 10 × distance 10
      {0, true, 10, 0.2, 0.2, 10, 10, true},       // 20 would pass 10: snapped
      {20, true, 10, 0.01, 0.05, 10, 15, false},   // 0.05 × 10 × 10
      {10, true, 10, 1, 1, 1, 10, false},
  };
  for (const Case& c : cases) {
    double v = c.value;
    EXPECT_EQ(ApproachValue(v, c.proportional, c.target, c.up, c.down, c.step), c.snapped)
        << c.value << " -> " << c.target;
    EXPECT_NEAR(v, c.expected, 1e-9) << c.value << " -> " << c.target;
  }
}

TEST(HelpersTest, ApproachAngleTakesTheShorterWay) {
  // From 170 to -170 the short way is up through 180 (distance 20).
  double a = 170;
  ApproachAngle(a, -170, 0.5, 0.5, 1);
  EXPECT_DOUBLE_EQ(a, 180);  // 170 + 10; 180 itself is not wrapped
  a = 10;
  ApproachAngle(a, -10, 0.5, 0.5, 1);  // down by half of 20
  EXPECT_DOUBLE_EQ(a, 0);
  a = 30;
  // The value must stay exactly 30, so a tiny difference causes no endless small corrections.
  ApproachAngle(a, 30.1, 1, 1, 1);  // within 0.2: untouched
  EXPECT_DOUBLE_EQ(a, 30);
}

TEST(HelpersTest, DateTimeTextForms) {
  ::setenv("TZ", "UTC", 1);
  ::setenv("LC_ALL", "C", 1);
  ::tzset();
  // The zone is pinned to UTC above so that this moment gives the same text on each machine.
  std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(DateTimeText(false, when), "11/14/23 22:13:20");
  EXPECT_EQ(DateTimeText(true, when), "11-14-23_22-13-20");
  // Now, in file form: only digits, "-" and one "_" (safe in a file name).
  std::string now = DateTimeText(true);
  EXPECT_EQ(now.find_first_not_of("0123456789-_"), std::string::npos) << now;
  // Equal first and last positions mean that the underscore is not repeated.
  EXPECT_EQ(now.find('_'), now.rfind('_')) << now;
}
