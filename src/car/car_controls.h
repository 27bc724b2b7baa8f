#pragma once
// TCarControls: what a driver asks of a car. The keyboard (ReadDrivingKeys,
// once a frame), the AI driver (each fixed step) and game controllers fill
// it; UpdateControls and the hydraulics read it. Nothing else sets these, so
// whoever drives, the car behaves the same.
#include <array>

struct TCarControls {
  bool ThrottleKey = false, BrakeKey = false;
  bool SteerLeftKey = false, SteerRightKey = false;
  // Gear changes: one-shot requests, cleared by UpdateControls once served.
  bool GearUpRequest = false, GearDownRequest = false;
  bool HandbrakeKey = false;
  // A game controller's pedals (0..1) and steering (-1 full left .. 1 full
  // right), past its dead zone; 0 without one. UpdateControls follows them
  // where no key is pressed.
  double ThrottleAmount = 0, BrakeAmount = 0, SteerAmount = 0;
  // The nine hydraulic switches, laid out like the car seen from above:
  // 0 front-left, 1 front, 2 front-right, 3 left, 4 all, 5 right, 6 rear-left,
  // 7 rear, 8 rear-right (Q W E / A S D / Z X C).
  std::array<bool, 9> HydroSwitches{};
};
