#pragma once
// The tire's friction coefficient as a function of slip speed: full static
// friction up to the static slip speed, then falling towards the kinetic
// friction over a further slip of the kinetic value (see vehicle.h).
namespace physics {

// Slip speeds below this count as gripping whatever the tire was handed,
// so a tire at rest (handed zeros) still holds its car.
inline constexpr float kMinSlipSpeed = 0.5f;

struct TireGrip {
  float Friction = 0;  // coefficient to multiply the load with
  bool Sliding = false;
};

TireGrip TireFriction(float slipSpeed, float staticSlip, float kineticSlip, float staticFriction,
                      float kineticFriction);

}  // namespace physics
