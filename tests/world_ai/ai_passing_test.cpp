// The driver's rules for the other car of a race: pass on the left of the
// path when that car is in the way, keep left while abreast of it, and
// where the path must be kept stay behind it without ramming, dropping back
// when abreast and a little behind.
#include <gtest/gtest.h>

#include "world/ai_passing.h"

namespace {

TEST(AiPassing, ThePathIsLeftOnlyToGetPastAndRammingIsAvoidedWhereItMustBeKept) {
  const struct {
    const char* what;
    TRivalView rival;
    bool passing, mayLeavePath;
    double offset;
    bool lift, brake;
  } cases[] = {
      {"alone on the road", {200, 0, 100, 100}, false, true, 0, false, false},
      {"slower car just ahead in our lane", {12, 0.5, 100, 80}, false, true, -kPassOffsetM, false, false},
      {"faster car ahead pulls away", {12, 0, 100, 120}, false, true, 0, false, false},
      {"car ahead already over on our left", {12, -1.5, 100, 80}, false, true, 0, true, false},
      {"car ahead in the next lane to the right", {12, 3.5, 100, 80}, false, true, 0, false, false},
      {"alongside, the other car on our right", {1, 3, 50, 50}, false, true, -kPassOffsetM, false, false},
      {"alongside, the other car on our left", {1, -3, 50, 50}, false, true, 0, false, false},
      {"passing, still beside it", {-2, 3.2, 110, 100}, true, true, -kPassOffsetM, false, false},
      {"passing, it is well behind now", {-6, 3.2, 110, 100}, true, true, 0, false, false},
      {"car behind us", {-10, 0, 100, 120}, false, true, 0, false, false},
      {"in a corner, closing on it", {8, 0, 50, 40}, false, false, 0, true, false},
      {"in a corner, right on its bumper", {4, 0, 50, 40}, false, false, 0, true, true},
      {"in a corner, it is faster and pulling away", {9, 0, 40, 50}, false, false, 0, false, false},
      {"in a corner, abreast and a little behind it", {2, 2, 45, 45}, false, false, 0, true, true},
      {"in a corner, abreast in the next lane", {2, 3, 45, 45}, false, false, 0, true, false},
      {"in a corner, abreast and a little ahead of it", {-2, 2, 45, 45}, false, false, 0, false, false},
      {"car ahead on our left, closing", {5, -1.5, 60, 40}, false, true, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TPassing p = DecidePassing(c.rival, c.passing, c.mayLeavePath);
    EXPECT_DOUBLE_EQ(p.OffsetM, c.offset);
    EXPECT_EQ(p.LiftThrottle, c.lift);
    EXPECT_EQ(p.Brake, c.brake);
  }
}

}  // namespace
