#pragma once
// The simulation's fixed step. Driving runs physics, controls, hydraulics,
// the AI driver and the cameras in whole steps of 1/120 s whatever the
// display rate; a frame longer than 100 ms counts as 100 ms, so a stall
// slows the game down instead of running a burst of steps (never more than
// 12 in one frame).
#include <cmath>

// One step as the controls, the AI and the cameras are told it, in
// milliseconds, and as the physics world advances, in seconds.
inline constexpr double kPhysicsStepMs = 8.333333;
inline constexpr float kPhysicsStepS = 1.0f / 120.0f;
// The longest frame that counts in full.
inline constexpr double kMaxStepFrameMs = 100;

// The accumulator of one mode: the frame time goes in, whole steps come out,
// the rest waits for the next frame. A mode owns one and resets it when its
// simulation starts.
struct TFixedStepper {
  double CarriedMs = 0;  // time not yet stepped, 0 .. kPhysicsStepMs

  // Adds one frame's time (cut to 0 .. kMaxStepFrameMs; a time that is not a
  // number counts as 0) and returns how many steps are due now.
  int Advance(double frameMs) {
    if (!(frameMs > 0)) frameMs = 0;
    CarriedMs += frameMs < kMaxStepFrameMs ? frameMs : kMaxStepFrameMs;
    int steps = 0;
    while (CarriedMs > kPhysicsStepMs) {
      CarriedMs -= kPhysicsStepMs;
      ++steps;
    }
    return steps;
  }
  void Reset() { CarriedMs = 0; }
};
