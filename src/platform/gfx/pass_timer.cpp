#include "platform/gfx/pass_timer.h"

#include <chrono>

namespace gfx {
namespace {

std::uint64_t NowNs() {
  return std::uint64_t(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

}  // namespace

void PassTimer::SetEnabled(bool on) {
  if (on && !enabled_) {
    if (finish_) finish_();
    if (takeCounts_) takeCounts_();
    lastNs_ = NowNs();
  }
  enabled_ = on;
}

void PassTimer::Mark(std::string_view pass) {
  if (!enabled_) return;
  if (finish_) finish_();
  const std::uint64_t now = NowNs();
  auto it = totals_.find(pass);
  if (it == totals_.end()) it = totals_.emplace(std::string(pass), 0.0).first;
  it->second += double(now - lastNs_) / 1e6;
  lastNs_ = now;
  if (takeCounts_) {
    const Counts c = takeCounts_();
    Counts& total = counts_[std::string(pass)];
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
}

}  // namespace gfx
