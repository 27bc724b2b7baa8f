/*
 * Books wall time, the calling thread's processor time and draw counts to named passes, as
 * differences between successive marks. Switching on or Reset sets the starting points; each Mark
 * then books the stretch since them and moves them on.
 */
#include "platform/gfx/pass_timer.h"

#include <chrono>
#include <ctime>

namespace gfx {
namespace {

std::uint64_t NowNs() {
  return std::uint64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::uint64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::uint64_t(t.tv_sec) * 1000000000u + std::uint64_t(t.tv_nsec);
}

}  // namespace

double PassTimer::DrawingThreadCpuMs() const { return double(ThreadCpuNs() - startThreadCpuNs_) / 1e6; }

void PassTimer::SetEnabled(bool on) {
  if (on && !enabled_) {
    if (finish_) finish_();
    // The counts so far belong to work before timing began; they are fetched and dropped to keep
    // them out of the first pass.
    if (takeCounts_) takeCounts_();
    lastNs_ = NowNs();
    startThreadCpuNs_ = lastThreadCpuNs_ = ThreadCpuNs();
  }
  enabled_ = on;
}

void PassTimer::Mark(std::string_view pass) {
  if (!enabled_) return;
  if (finish_) finish_();
  // Read after the wait, so the wait counts towards this pass: marks at 5 and 8 ms book 3 ms.
  const std::uint64_t now = NowNs();
  auto it = totals_.find(pass);
  if (it == totals_.end()) it = totals_.emplace(std::string(pass), 0.0).first;
  it->second += double(now - lastNs_) / 1e6;
  lastNs_ = now;
  const std::uint64_t cpu = ThreadCpuNs();
  Counts& total = counts_[std::string(pass)];
  total.DrawingThreadCpuMs += double(cpu - lastThreadCpuNs_) / 1e6;
  lastThreadCpuNs_ = cpu;
  if (takeCounts_) {
    const Counts c = takeCounts_();
    total.Draws += c.Draws;
    total.Triangles += c.Triangles;
  }
}

void PassTimer::Reset() {
  totals_.clear();
  counts_.clear();
  if (takeCounts_) takeCounts_();
  frames_ = 0;
  if (finish_ && enabled_) finish_();
  lastNs_ = NowNs();
  startThreadCpuNs_ = lastThreadCpuNs_ = ThreadCpuNs();
}

}  // namespace gfx
