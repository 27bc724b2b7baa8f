#pragma once
// Inside a vehicle: one wheel's description, commands and simulated state.
// Only the physics layer's own files include this.
#include <algorithm>

#include "platform/physics/physics_types.h"
#include "platform/physics/vehicle.h"

namespace physics {

struct WheelRecord {
  WheelDesc Desc;
  bool Active = true;  // false: removed this step, state kept for a re-add

  float Spin = 0;       // rad/s
  float SpinAngle = 0;  // rad, for the mesh
  float Steer = 0, SteerTarget = 0, SteerDamping = 0;  // degrees
  float DriveInertia = 0;
  float SideStatic = 0, SideKinetic = 0, DriveStatic = 0, DriveKinetic = 0;
  MaterialId Material = kDefaultMaterial;

  float Torque = 0, TorqueDamping = 0;
  float BrakeDecel = 0, BrakeLimit = 0;
  bool Locked = false;
  float LockFriction = 0, LockTorque = 0;

  bool OnGround = false, SideSliding = false, DriveSliding = false;
  float Load = 0, Compression = 0;
  float SideSlip = 0, DriveSlip = 0;
  Vec3 Contact{0.0f}, Normal{0, 1, 0};
  float PrevMountY = 0;
  bool HasPrevMount = false;

  float Inertia() const {
    // The tire's mass sits near the rim, so most of it turns at the radius.
    return std::max(0.05f, 0.8f * Desc.Mass * Desc.Radius * Desc.Radius) + DriveInertia;
  }
  void ClearCommands() {
    Torque = TorqueDamping = BrakeDecel = BrakeLimit = LockFriction = LockTorque = 0;
    Locked = false;
  }
};

}  // namespace physics
