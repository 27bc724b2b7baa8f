#include "platform/os/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using Clock = os::FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, TheNextFrameIsDueOnePeriodOnUnlessTheLastWasVeryLate) {
  const Clock::time_point t0{};
  const milliseconds period{16};
  struct Case {
    int NowMs;   // time the frame finished, from the previous due time
    int WantMs;  // when the next one may start
  } cases[] = {
      {0, 16},   // a quick frame waits out its period
      {10, 16},
      {20, 16},  // a little late: no wait, the next period still counts from the old due time
      {31, 16},
      {33, 33},  // more than a whole period behind: start again from now, no burst of frames
      {500, 500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os::FramePacer::NextDue(t0, t0 + milliseconds(c.NowMs), period), t0 + milliseconds(c.WantMs))
        << "finished at " << c.NowMs << " ms";
  }
}

}  // namespace
