#pragma once
// Keeps frames at most a given rate apart: after a frame, waits until the
// next frame's start is due. A frame that ran late starts the next period
// from now instead of hurrying to catch up, so a stall is not followed by a
// burst of short frames.
#include <chrono>

namespace os {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Waits as needed for framesPerSecond (0 or less: returns at once).
  void WaitForNextFrame(int framesPerSecond);

  // The rule without the waiting: when the frame after one that started at
  // `due` may start, given the time now. Exposed for tests.
  static Clock::time_point NextDue(Clock::time_point due, Clock::time_point now, Clock::duration period);

 private:
  Clock::time_point due_{};
  int rate_ = 0;
};

}  // namespace os
