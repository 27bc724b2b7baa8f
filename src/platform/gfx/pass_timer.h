#pragma once
// Where a frame's time goes, pass by pass. Off by default and then free (one
// test of a flag per mark). When on, each mark waits until the renderer has
// finished everything issued so far and books the wall time since the
// previous mark to the named pass: the renderer works behind the CPU, so only
// a wait shows which pass its time belongs to. The waits cost the overlap
// between passes, so a timed frame is slower than an untimed one; the
// figures are for comparing passes and changes, the frame rate is measured
// with the timer off.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace gfx {

class PassTimer {
 public:
  // `finish` waits for the renderer (nothing to wait for headless);
  // `takeCounts`, when given, returns the draw calls and triangles issued
  // since it was last called, booked to the pass like the time.
  struct Counts {
    double Draws = 0, Triangles = 0;
    double DrawingThreadCpuMs = 0;  // booked by the timer itself
  };
  explicit PassTimer(std::function<void()> finish, std::function<Counts()> takeCounts = {})
      : finish_(std::move(finish)), takeCounts_(std::move(takeCounts)) {}

  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }

  // Books the time since the previous mark (or since timing began) to `pass`.
  void Mark(std::string_view pass);
  // Milliseconds per pass since timing began or the last Reset, and the
  // number of frames (FrameDone calls) they cover.
  const std::map<std::string, double, std::less<>>& TotalsMs() const { return totals_; }
  const std::map<std::string, Counts, std::less<>>& TotalCounts() const { return counts_; }
  int Frames() const { return frames_; }
  // Processor time of the thread that draws, since timing began or the last
  // Reset: on a software renderer its share of the frame (state changes,
  // vertices, binning) is what the renderer's own threads wait for.
  double DrawingThreadCpuMs() const;
  void FrameDone() {
    if (enabled_) ++frames_;
  }
  void Reset();

 private:
  std::function<void()> finish_;
  std::function<Counts()> takeCounts_;
  bool enabled_ = false;
  std::uint64_t lastNs_ = 0;
  std::uint64_t startThreadCpuNs_ = 0;
  std::uint64_t lastThreadCpuNs_ = 0;
  int frames_ = 0;
  std::map<std::string, double, std::less<>> totals_;
  std::map<std::string, Counts, std::less<>> counts_;
};

}  // namespace gfx
