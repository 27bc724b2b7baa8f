#pragma once
// The game-mode scheduler: the body of the idle handler once the window has
// the focus. GameState x0 constructs the mode of that family and moves to
// x1; x1 runs one frame of it; 255 closes the window; other values do
// nothing. Exactly one mode object exists at a time; a mode's leave check
// (LeaveCheck in common/game_state.h) has it released as soon as its frame
// returns.
//
// A mode whose constructor or frame fails shows the message once, writes it
// to the log and the game goes on in the main menu (a missing file would
// otherwise raise the same error on every frame). When the main menu or the
// intro itself fails there is nothing to fall back to and the game quits
// after the message.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/mode_handle.h"

using ModeFactory = std::function<std::unique_ptr<ModeHandle>(std::uint8_t code)>;

class GameScheduler {
 public:
  // reportError shows a failure to the player (message box) once.
  GameScheduler(ModeFactory factory, std::function<void(const std::string&)> reportError);
  ~GameScheduler();

  // FrameTime := frameTimeMs, then one dispatch on GameState. Returns false
  // when the window must close.
  bool Step(double frameTimeMs);

  bool HasMode() const { return mode_ != nullptr; }
  // The family code (x0) of the mode alive now.
  std::uint8_t ModeFamily() const { return family_; }
  // Frees the current mode (when the window closes with a mode still alive).
  void ReleaseMode();

 private:
  bool Fail(std::uint8_t state, const std::string& message);

  ModeFactory factory_;
  std::function<void(const std::string&)> reportError_;
  std::unique_ptr<ModeHandle> mode_;
  std::uint8_t family_ = 0;
};

// True once a mode of this run has failed (and its message was shown): the
// program then ends with a failure status, so an unattended run that met an
// error does not pass for a good one.
bool ModeFailedThisRun();

// Whether a state code asks to construct a mode (0, 10, ... 100) or run its
// frame (1, 11, ... 101).
bool IsConstructState(std::uint8_t state);
bool IsFrameState(std::uint8_t state);
