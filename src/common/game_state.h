#pragma once
// The scheduler's state and the screen fade every mode uses to enter and leave.
// A mode leaves with RequestLeave(code); the scheduler switches one frame after
// the screen is fully black.
#include <cstdint>

// State codes: x0 constructs a mode, x1 runs its frame, 255 quits.
namespace StateCode {
constexpr std::uint8_t Menu = 0, Race = 10, Garage = 20, UsedCars = 30, TestDrive = 40,
                       Lobby = 50, TestHydro = 60, HydroJump = 70, HydroDance = 80,
                       HydroFreeStyle = 90, Intro = 100, Quit = 255;
}

struct SchedulerState {
  std::uint8_t GameState = StateCode::Intro;
  std::uint8_t NextGameState = 0;
  bool LeaveRequested = false;
  // The fade: 1 is black.
  double FadeAlpha = 0;
  bool FadingOut = false;
  bool FadeOutDone = false;
  bool FadeInDone = false;
  // Set by LeaveCheck: the scheduler frees the current mode as soon as its
  // frame operation returns.
  bool ModeReleasePending = false;
};

extern SchedulerState Scheduler;

void StartFadeIn();
void StartFadeOut();
void UpdateFade(double step);
void DrawFade();
// StartFadeOut, NextGameState := code, LeaveRequested := true, together.
void RequestLeave(std::uint8_t code);
// The leave check every mode's frame runs after presenting: when a leave was
// requested and the screen is black, GameState := NextGameState,
// LeaveRequested := false, and the mode is released (by the scheduler, right
// after this frame operation returns; after the check the frame touches only
// shared state). Returns true when the hand-over happened.
bool LeaveCheck();
