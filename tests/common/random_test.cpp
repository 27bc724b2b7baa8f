#include <gtest/gtest.h>

#include "common/random.h"

TEST(RandomTest, SeededSequenceMatchesTheGenerator) {
  SeedRandom(1);
  EXPECT_EQ(RandomInt(0, 9), 9);
  EXPECT_EQ(RandomState(), 2745024u);

  // The same seed repeats the same sequence.
  SeedRandom(12345);
  int a[8];
  for (int& v : a) v = RandomInt(-100, 100);
  SeedRandom(12345);
  for (int v : a) EXPECT_EQ(RandomInt(-100, 100), v);
}

TEST(RandomTest, BoundsAreIncludedAndDegenerateRangesAreSafe) {
  SeedRandom(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    int v = RandomInt(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 6);
    sawLow |= v == 3;
    sawHigh |= v == 6;
  }
  EXPECT_TRUE(sawLow && sawHigh);

  for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomInt(5, 5), 5);
  // An empty range (an empty list's 0..count-1) gives low instead of dividing by zero.
  EXPECT_EQ(RandomInt(0, -1), 0);
  // The whole int range does not wrap to a zero span.
  (void)RandomInt(INT32_MIN, INT32_MAX);
  // The state advanced on every call, bounds or not.
  SeedRandom(1);
  (void)RandomInt(4, 2);
  EXPECT_EQ(RandomState(), 2745024u);
}

TEST(RandomTest, RealsStayBetweenTheirBounds) {
  SeedRandom(99);
  for (int i = 0; i < 1000; ++i) {
    double v = RandomReal(-2.0, 3.0);
    ASSERT_GE(v, -2.0);
    ASSERT_LE(v, 3.0);
  }
  // Top 16 bits of the state after one step from seed 1: 2745024 >> 16 = 41.
  SeedRandom(1);
  EXPECT_DOUBLE_EQ(RandomReal(10, 0), 10.0 * 41 / 65535);
}

TEST(RandomTest, SeedZeroTakesATickCount) {
  SeedRandom(0);
  // Not a promise of a particular value, only that it did not keep 0 forever:
  // two seeds far enough apart in time differ or the state moves on.
  std::uint32_t first = RandomState();
  (void)RandomInt(0, 1);
  EXPECT_NE(RandomState(), first);
}
