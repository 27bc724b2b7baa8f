#pragma once
// What the game hands each wheel of a vehicle for the next world step, and
// what it reads back after the step: one whole record per wheel, set and
// read with one call per vehicle (World::SetWheelCommands, World::WheelStates).
// Arrays of them are indexed by the wheel's slot in its vehicle (WheelId::Value).
#include <array>

#include "platform/physics/physics_types.h"

namespace physics {

inline constexpr int kMaxWheels = 4;

// The tire model's slip speeds, m/s (see vehicle.h).
struct TireSlipSpeeds {
  float SideStaticMps = 0, SideKineticMps = 0;
  float DriveStaticMps = 0, DriveKineticMps = 0;
};

struct WheelCommand {
  // ---- for the next step only (cleared after it) ----
  float DriveTorqueNm = 0;          // motor torque, positive drives forward
  float DriveDampingNmPerRadS = 0;  // the motor's viscous loss
  // The brake slows the spin by up to BrakeDecelRadS2 using at most
  // BrakeTorqueNm; it never reverses the spin. Either at 0: no brake.
  float BrakeDecelRadS2 = 0;
  float BrakeTorqueNm = 0;
  // A lock holds the spin at zero with up to LockTorqueNm; while the locked
  // tire slides, LockFriction is its sliding friction coefficient.
  bool Locked = false;
  float LockTorqueNm = 0;
  float LockFriction = 0;

  // ---- kept by the wheel until the next command ----
  float DriveInertiaKgM2 = 0;  // the engine and gearbox seen through the gear ratio
  float SteerDeg = 0;          // about the body's up axis, positive to the right
  float SteerDamping = 0;      // 0..1: share of the remaining angle left after each step
  TireSlipSpeeds Tire;

  // Locks the wheel; a second lock in the same step keeps the larger torque
  // and takes the later friction.
  void Lock(float friction, float torqueNm);
  // Drops the one-step parts (torque, brake, lock); the rest stays.
  void ClearStepCommands();
};

struct WheelState {
  bool Exists = false;        // false: no wheel in this slot (the rest is zero)
  float SpinRadS = 0;         // positive rolling forward
  float SteerDeg = 0;         // where the steering has got to (it follows SteerDeg with its damping)
  bool OnGround = false;
  bool Sliding = false;       // either direction past its static slip
  float LoadN = 0;            // pressing the tire on the ground
  float CompressionM = 0;     // suspension travel used
  Vec3 ContactPoint{0.0f};    // world; valid while on the ground
  float SideSlipMps = 0;      // at the contact patch
  float DriveSlipMps = 0;     // contact speed minus rim speed
  TireSlipSpeeds Tire;        // as last handed in (before the tire model's floor)
};

using WheelCommands = std::array<WheelCommand, kMaxWheels>;
using WheelStateSet = std::array<WheelState, kMaxWheels>;

}  // namespace physics
