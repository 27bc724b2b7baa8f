#pragma once
// What the HALVEX_* settings add around each frame of an unattended run:
// the input script before it, the state dump line and the screenshots after
// it, and the frame count that closes the window.
#include <fstream>
#include <memory>
#include <string>

#include "shell/input_script.h"
#include "shell/test_settings.h"

class TestHarness {
 public:
  // Loads the input script and opens the state dump; throws GameError when
  // either cannot be read or written.
  explicit TestHarness(const TestSettings& settings);

  // Before frame `frame` runs: its scripted input.
  void BeforeFrame(long long frame, const std::function<void(app::KeyEvent&)>& keyDown,
                   const std::function<void(int width, int height)>& resize = {});
  // After it ran: the dump line and the screenshots due. Returns false when
  // the window should close because the frame count is reached.
  bool AfterFrame(long long frame);
  // Writes the pass times (HALVEX_PASS_TIMES) if they are not written yet.
  ~TestHarness();

 private:
  void TimePasses(long long frame);
  void WritePassTimes();

  const TestSettings& settings_;
  std::unique_ptr<InputScriptPlayer> script_;
  std::ofstream dump_;
  bool passTimesWritten_ = false;
};

// The dump line of the current state (without a line break).
std::string StateDumpLine(long long frame);
