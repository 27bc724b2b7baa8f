#pragma once
// What the dance and freestyle rules share: the sounds a judging step asks
// for (the mode plays them through the sound manager), the switch letters
// both contests name the nine hydraulic switches by, and the timer of a car
// lying on its side or roof.
#include <string>
#include <vector>

#include "car/car_hydraulics.h"

// Switch k (the HydroSwitches index) is letter kSwitchLetters[k]: front-left,
// front, front-right; left, all, right; rear-left, rear, rear-right.
inline constexpr char kSwitchLetters[kHydroSwitchCount + 1] = "qweasdzxc";

struct TSoundCue {
  std::string Name;
  bool UnlessPlaying = false;  // at 100 % and only when not already playing
  friend bool operator==(const TSoundCue&, const TSoundCue&) = default;
};
using TSoundCues = std::vector<TSoundCue>;

// One of the numbered crowd cheers, "aplaus2.ogg" .. "aplaus5.ogg", drawn
// with RandomInt; never restarted while it plays.
TSoundCue RandomApplause();

// The car's roll angle this frame against the angle past which it counts as
// tipped over: the timer fills in four seconds of tipped frames and drops to
// 0 in any other. Returns true while it is full.
bool UpdateFlipTimer(double& timer, double rollDeg, double limitDeg, double frameMs);

// Plays the cues through the sound manager, group 0 (nothing without one).
void PlayCues(const TSoundCues& cues);
