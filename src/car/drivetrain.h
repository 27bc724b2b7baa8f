#pragma once
// Driving a car: the player's keys, the controls (throttle, brake,
// steering, gear changes), the drive-train (revs, torque, brakes, wheel
// holds) and the tire grip that follows wheel speed. The driving modes run
// UpdateControls and UpdateDrivetrain for every car after each fixed 1/120 s
// physics step (StepCars does); both take the step in milliseconds (dtMs).
// Nothing runs for a car whose Initialised flag is clear.
#include <array>

#include "platform/physics/wheel_commands.h"

class TCarUnit;

// Player's car, each frame: the arrow keys, A and Z (gears), Space
// (handbrake) and L (lights) from TV.Input.
void ReadDrivingKeys(TCarUnit& car);
void UpdateControls(TCarUnit& car, double dtMs);
void UpdateDrivetrain(TCarUnit& car, double dtMs);
// The skid levels, wheel loads and tire values from each corner's wheel
// (by corner, as of the last step).
void UpdateWheelGrip(TCarUnit& car, const std::array<physics::WheelState, 4>& wheels, double dtMs);

// The ratio the drive-train uses in a gear: -1 is reverse, 0 (neutral)
// holds the first-gear ratio but never drives.
double GearRatioOf(const TCarUnit& car, int gear);
