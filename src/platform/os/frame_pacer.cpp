#include "platform/os/frame_pacer.h"

#include <thread>

namespace os {

FramePacer::Clock::time_point FramePacer::NextDue(Clock::time_point due, Clock::time_point now,
                                                  Clock::duration period) {
  const Clock::time_point next = due + period;
  // More than a whole period behind: the frame was late, begin again from now.
  return next + period < now ? now : next;
}

void FramePacer::WaitForNextFrame(int framesPerSecond) {
  const Clock::time_point now = Clock::now();
  if (framesPerSecond <= 0) {
    rate_ = 0;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  // The first capped frame, or a new cap: the period starts here.
  if (rate_ != framesPerSecond) {
    rate_ = framesPerSecond;
    due_ = now;
  }
  due_ = NextDue(due_, now, period);
  if (due_ > now) std::this_thread::sleep_until(due_);
}

}  // namespace os
