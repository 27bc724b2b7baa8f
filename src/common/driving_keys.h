#pragma once
// The keys every driving frame polls (lobby, race, test drive, garage, and
// the dealer in debug mode): camera selection, the debug screenshot, and the
// three held keys the camera modes read.
// The camera modes by number (the numbers are what F1..F9 select in debug
// mode and what the mode code and saved settings of other tools use). Each
// is described in world/camera_unit.h.
namespace CameraModes {
enum : int {
  Bumper = 0,
  Hood = 1,
  Chase = 2,
  Cockpit = 3,
  Free = 4,  // developer
  CockpitLook = 5,
  Observer = 6,
  Custom1 = 7,
  Custom2 = 8,
  Custom1Too = 9,  // as 7
  FlyTo = 10,
  GarageOrbit = 11,
  Showroom = 12,
  RaceIntro = 13,
  Showcase = 14,
  ArenaOrbit = 15,
  WideZoomOrbit = 16,
};
}  // namespace CameraModes

struct DrivingKeyState {
  // The current camera mode (CameraModes); F-keys set it while held, the
  // camera modes and the modes' own code set it too.
  int CameraMode = CameraModes::Bumper;
  // Held this frame: Q (16), W (17), Left Ctrl (29).
  bool QHeld = false;
  bool WHeld = false;
  bool LeftCtrlHeld = false;
};

extern DrivingKeyState DrivingKeys;

// Debug off: the camera bindings (F1, F2, F3, F4 unless remapped) select
// camera modes 0, 1, 2, 7; debug on: F1..F9
// select 0..8 (later keys win). In debug mode Page Up saves a JPEG screenshot
// "screen" + date-time + ".jpg" beside the game on every frame it is held.
// Then the three held flags. Needs TV.Input (and TV.Engine for screenshots).
void PollDrivingKeys();
