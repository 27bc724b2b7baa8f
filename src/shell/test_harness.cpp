/*
 * Wraps every frame of a run: scripted input goes in before it, and the state dump, screenshots
 * and pass timing follow it. BeforeFrame and AfterFrame take the same frame number, and
 * AfterFrame's result tells the caller whether to go on. Timing is switched on at the end of the
 * frame before the first measured one, and its result is written once, at the frame limit or in
 * the destructor.
 */
#include "shell/test_harness.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include <nlohmann/json.hpp>

#include "common/engine_objects.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/state_dump.h"
#include "platform/gfx/engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"

// Only a reference to the settings is kept, so they must outlive the harness.
TestHarness::TestHarness(const TestSettings& settings) : settings_(settings) {
  if (!settings.InputScript.empty()) {
    script_ = std::make_unique<InputScriptPlayer>(LoadInputScript(settings.InputScript));
  }
  // Binary mode keeps each line end a single '\n' on every platform. Append mode keeps the lines
  // already in the file, as a restarted run needs.
  if (!settings.StateDump.empty()) {
    dump_.open(settings.StateDump,
               std::ios::binary | (settings.AppendStateDump ? std::ios::app : std::ios::trunc));
    if (!dump_) throw GameError("Cannot write the state dump " + settings.StateDump);
  }
}

void TestHarness::BeforeFrame(long long frame, const std::function<void(app::KeyEvent&)>& keyDown,
                              const std::function<void(int width, int height)>& resize) {
  if (script_ && TV.Input != nullptr) script_->Play(frame, *TV.Input, keyDown, resize);
}

bool TestHarness::AfterFrame(long long frame) {
  if (dump_.is_open()) {
    // One line per frame, flushed, so a run that dies still leaves its trail.
    dump_ << StateDumpLine(frame) << '\n';
    dump_.flush();
    if (!dump_) {
      // A dump that stops silently would leave a test reading a stale trail.
      const std::string message = "Cannot write the state dump " + settings_.StateDump + " after frame " +
                                  std::to_string(frame) + ": " + std::strerror(errno);
      os::LogLine(message);
      std::cerr << "halvexmontera: " << message << '\n';
      // Once closed, is_open() is false, so later frames skip the dump and the error is reported
      // once while the run goes on.
      dump_.close();
    }
  }
  for (const ScreenshotRequest& s : settings_.Screenshots) {
    if (s.Frame != frame || TV.Engine == nullptr) continue;
    try {
      TV.Engine->Screenshot(s.Path);
    } catch (const GameError& e) {
      os::LogLine(e.what());
      std::cerr << "halvexmontera: " << e.what() << '\n';
    }
  }
  TimePasses(frame);
  // frame + 1 is the number of frames done: a limit of 3 ends the run after frame 2. A limit of 0
  // still runs frame 0, because the check comes after the frame.
  const bool go_on = !(settings_.ExitAfterFrames && frame + 1 >= *settings_.ExitAfterFrames);
  if (!go_on) WritePassTimes();
  return go_on;
}

TestHarness::~TestHarness() {
  try {
    WritePassTimes();
  } catch (...) {
    // Leaving the game must not fail on a measurement.
  }
}

// The work between one frame's last pass and the next frame's first (the
// mode's rules, sound, input) is booked as "between frames".
void TestHarness::TimePasses(long long frame) {
  if (!settings_.PassTimesFrom || TV.Engine == nullptr) return;
  gfx::PassTimer& timer = TV.Engine->Passes();
  // With PassTimesFrom at 5, the timer starts at the end of frame 4, so frame 5 is the first one
  // measured.
  if (frame + 1 == *settings_.PassTimesFrom) {
    timer.SetEnabled(true);
    timer.Reset();
  } else if (timer.Enabled()) {
    timer.Mark("between frames");  // the present counts the frame
  }
}

void TestHarness::WritePassTimes() {
  if (!settings_.PassTimesFrom || passTimesWritten_ || TV.Engine == nullptr) return;
  // Set before the work, so a write that fails is not tried again by the destructor.
  passTimesWritten_ = true;
  const gfx::PassTimer& timer = TV.Engine->Passes();
  // At least 1, so a run that ends before any measured frame does not divide by zero.
  const double frames = std::max(1, timer.Frames());
  nlohmann::ordered_json out;
  out["frames"] = timer.Frames();
  double total = 0;
  nlohmann::ordered_json passes = nlohmann::ordered_json::object();
  for (const auto& [pass, ms] : timer.TotalsMs()) {
    passes[pass] = ms / frames;
    total += ms / frames;
  }
  out["ms_per_frame"] = total;
  out["drawing_thread_cpu_ms_per_frame"] = timer.DrawingThreadCpuMs() / frames;
  out["passes"] = passes;
  nlohmann::ordered_json draws = nlohmann::ordered_json::object(), triangles = nlohmann::ordered_json::object(),
                         cpu = nlohmann::ordered_json::object();
  for (const auto& [pass, c] : timer.TotalCounts()) {
    cpu[pass] = c.DrawingThreadCpuMs / frames;
    // A pass without draws still gets its CPU time, but no entry under draws or triangles.
    if (c.Draws == 0) continue;
    draws[pass] = c.Draws / frames;
    triangles[pass] = c.Triangles / frames;
  }
  out["draws"] = draws;
  out["triangles"] = triangles;
  out["drawing_thread_cpu_ms"] = cpu;
  std::ofstream file(settings_.PassTimesFile, std::ios::binary | std::ios::trunc);
  file << out.dump() << '\n';
  if (!file) os::LogLine("Cannot write the pass times " + settings_.PassTimesFile);
}

std::string StateDumpLine(long long frame) {
  nlohmann::ordered_json line;
  line["frame"] = frame;
  line["GameState"] = Scheduler.GameState;
  line["NextGameState"] = Scheduler.NextGameState;
  line["FadeAlpha"] = Scheduler.FadeAlpha;
  line["MouseX"] = MouseState.MouseX;
  line["MouseY"] = MouseState.MouseY;
  AppendStateDumpFields(line);
  // dump() without an indent puts the whole object on one line, which the format of one line per
  // frame relies on.
  return line.dump();
}
