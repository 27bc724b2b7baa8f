#include <gtest/gtest.h>

#include <utility>

#include "platform/gfx/pass_timer.h"

namespace {

using gfx::PassTimer;

// Draws issued before timing starts, or between a reset and the first mark's
// predecessor, must not be booked to the first pass: the counter is drained
// whenever timing (re)starts.
TEST(PassTimer, BooksDrawsToThePassThatIssuedThemFromWhenTimingStarts) {
  PassTimer::Counts pending;
  PassTimer timer([] {}, [&] { return std::exchange(pending, PassTimer::Counts{}); });
  pending = {5, 500};
  timer.Mark("shadow map");
  EXPECT_TRUE(timer.TotalCounts().empty()) << "off: nothing booked";

  timer.SetEnabled(true);  // the 5 draws before this belong to no pass
  pending = {2, 20};
  timer.Mark("scenery");
  pending = {1, 2};
  timer.Mark("bloom");
  pending = {3, 30};
  timer.Mark("scenery");
  timer.FrameDone();

  const auto& counts = timer.TotalCounts();
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts.at("scenery").Draws, 5);
  EXPECT_EQ(counts.at("scenery").Triangles, 50);
  EXPECT_EQ(counts.at("bloom").Draws, 1);

  pending = {9, 90};
  timer.Reset();
  timer.Mark("scenery");
  EXPECT_EQ(timer.TotalCounts().at("scenery").Draws, 0) << "a reset drains what came before it";
  EXPECT_EQ(timer.Frames(), 0);
}

}  // namespace
