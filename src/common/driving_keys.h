#pragma once
// The keys every driving frame polls (lobby, race, test drive, garage, and
// the dealer in debug mode): camera selection, the debug screenshot, and the
// three held keys the camera modes read.
struct DrivingKeyState {
  // The current camera mode (0..16, listed in world/camera_unit.h); F-keys
  // set it while held, the camera modes and the modes' own code set it too.
  int CameraMode = 0;
  // Held this frame: Q (16), W (17), Left Ctrl (29).
  bool QHeld = false;
  bool WHeld = false;
  bool LeftCtrlHeld = false;
};

extern DrivingKeyState DrivingKeys;

// Debug off: F1, F2, F3, F4 select camera modes 0, 1, 2, 7; debug on: F1..F9
// select 0..8 (later keys win). In debug mode Page Up saves a JPEG screenshot
// "screen" + date-time + ".jpg" beside the game on every frame it is held.
// Then the three held flags. Needs TV.Input (and TV.Engine for screenshots).
void PollDrivingKeys();
