#pragma once
// The scheduler's view of a game mode. Modes are plain classes (constructor
// that loads everything, RunFrame(FrameTime), destructor) with no common
// base; ModeOf<T> adapts one so that the scheduler can hold whichever is
// current.
#include <memory>
#include <utility>

class ModeHandle {
 public:
  virtual ~ModeHandle() = default;
  virtual void RunFrame(double frameTimeMs) = 0;
};

template <class T>
class ModeOf final : public ModeHandle {
 public:
  template <class... Args>
  explicit ModeOf(Args&&... args) : mode_(std::forward<Args>(args)...) {}
  void RunFrame(double frameTimeMs) override { mode_.RunFrame(frameTimeMs); }
  T& Mode() { return mode_; }

 private:
  T mode_;
};

template <class T, class... Args>
std::unique_ptr<ModeHandle> MakeMode(Args&&... args) {
  return std::make_unique<ModeOf<T>>(std::forward<Args>(args)...);
}
