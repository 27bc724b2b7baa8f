#pragma once
// How the computer driver treats the one other car of a race. It keeps to
// its path until that car is in its way ahead, then moves over to the left
// of the path and passes: the paths run in the right-hand half of the road,
// so the room is on the left. Side by side with the other car on its right
// it keeps to the left too, so two cars starting abreast do not both squeeze
// onto the one line. Where it has to stay on the path (holding a must-reach
// point, or at its end) it backs off behind the other car instead of
// running into it.
//
// Pure rules on the two cars' relative place and speeds, so they can be
// checked without an engine; TAIUnit::DriveStep applies them.

// The other car as the driver sees it.
struct TRivalView {
  double AheadM = 0;  // its centre ahead of ours along our heading; < 0 behind
  double SideM = 0;   // to the right of our heading; < 0 on the left
  double SpeedKmh = 0, RivalSpeedKmh = 0;
};

struct TPassing {
  double OffsetM = 0;  // where to aim across the path, to the right; < 0 left of it
  bool LiftThrottle = false;
  bool Brake = false;
};

// How far left of its path a passing car aims.
inline constexpr double kPassOffsetM = 3.2;

// passing: the driver is already out on the left of its path.
// mayLeavePath: false while a must-reach or end point is held.
TPassing DecidePassing(const TRivalView& rival, bool passing, bool mayLeavePath);
