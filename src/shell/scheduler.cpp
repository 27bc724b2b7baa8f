/*
 * Steps the current game mode from the shared Scheduler.GameState. Step either builds a mode
 * through the factory or runs one frame of the mode it holds. An exception on either path goes to
 * Fail, whose result tells Step's caller whether to keep running.
 */
#include "shell/scheduler.h"

#include <exception>

#include "common/game_globals.h"
#include "common/game_state.h"
#include "platform/os/log.h"

namespace {
bool g_modeFailed = false;
}  // namespace

bool ModeFailedThisRun() { return g_modeFailed; }

bool IsConstructState(std::uint8_t state) { return state <= StateCode::Intro && state % 10 == 0; }
bool IsFrameState(std::uint8_t state) { return state <= StateCode::Intro + 1 && state % 10 == 1; }

GameScheduler::GameScheduler(ModeFactory factory, std::function<void(const std::string&)> reportError)
    : factory_(std::move(factory)), reportError_(std::move(reportError)) {}

GameScheduler::~GameScheduler() { ReleaseMode(); }

void GameScheduler::ReleaseMode() {
  Scheduler.ModeReleasePending = false;
  mode_.reset();
}

bool GameScheduler::Step(double frameTimeMs) {
  Globals.FrameTime = frameTimeMs;
  // Copied up front because a mode may change GameState while it runs, and Fail needs the state
  // this step began with.
  const std::uint8_t state = Scheduler.GameState;
  if (state == StateCode::Quit) return false;
  try {
    if (IsConstructState(state)) {
      // A mode still alive here was never released by a leave check (a state
      // set directly): free it first, its destructor unloads what it owns.
      ReleaseMode();
      mode_ = factory_ ? factory_(state) : nullptr;
      family_ = state;
      // Set after the factory returns: 20 becomes 21, and a GameState set during construction is
      // overwritten.
      Scheduler.GameState = static_cast<std::uint8_t>(state + 1);
      Globals.FrameTime = 0;
    } else if (IsFrameState(state) && mode_ != nullptr) {
      mode_->RunFrame(Globals.FrameTime);
      // Checked after RunFrame returns, since an earlier release would destroy the object whose
      // method is running.
      if (Scheduler.ModeReleasePending) ReleaseMode();
    }
  } catch (const std::exception& e) {
    return Fail(state, e.what());
  } catch (...) {
    return Fail(state, "Unknown error");
  }
  return true;
}

bool GameScheduler::Fail(std::uint8_t state, const std::string& message) {
  // Drops the last digit, so 20 and 21 both give 20.
  const std::uint8_t family = static_cast<std::uint8_t>(state - state % 10);
  os::LogLine("error in state " + std::to_string(state) + " : " + message);
  g_modeFailed = true;
  try {
    ReleaseMode();
  } catch (...) {
    os::LogLine("error while freeing the failed mode");
  }
  if (reportError_) reportError_(message);
  if (family == StateCode::Menu || family == StateCode::Intro) return false;
  Scheduler.GameState = StateCode::Menu;
  Scheduler.NextGameState = StateCode::Menu;
  Scheduler.LeaveRequested = false;
  return true;
}
