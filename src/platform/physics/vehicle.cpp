/*
 * Keeps a vehicle's wheels between world steps. Geometry and commands are brought into range on
 * the way in and stored in one WheelRecord per slot; the step reads those records and writes spin,
 * load, compression and slip back into them, where the getters find them. A wheel id is its slot's
 * index, and a slot counts as a wheel while its record exists and is Active. Wheel matrices are
 * worked out on demand from the record and the body's frame.
 */
#include "platform/physics/vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/os/game_error.h"
#include "platform/physics/wheel_record.h"
#include "platform/physics/world.h"
#include "platform/physics/world_impl.h"

namespace physics {

Vehicle::Vehicle(World& world, BodyId body) : world_(world), body_(body) {}
Vehicle::~Vehicle() = default;

WheelRecord& Vehicle::At(WheelId wheel) {
  if (!HasWheel(wheel)) throw GameError("physics: the vehicle has no wheel " + std::to_string(wheel.Value));
  return *wheels_[wheel.Value];
}

const WheelRecord& Vehicle::At(WheelId wheel) const { return const_cast<Vehicle*>(this)->At(wheel); }

WheelId Vehicle::AddWheel(const WheelDesc& desc) {
  for (int i = 0; i < kMaxWheels; ++i) {
    if (wheels_[i] && wheels_[i]->Active) continue;
    if (!wheels_[i]) wheels_[i] = std::make_unique<WheelRecord>();
    // Active is set first because RemountWheel looks the wheel up through At, which throws for an
    // inactive slot.
    wheels_[i]->Active = true;
    RemountWheel(WheelId(i), desc);
    return WheelId(i);
  }
  throw GameError("physics: a vehicle takes at most four wheels");
}

// Only clears the flag: the record stays until the end of the next step, which drops inactive
// ones, so AddWheel can revive its spin and compression.
void Vehicle::RemoveWheel(WheelId wheel) { At(wheel).Active = false; }

void Vehicle::RemountWheel(WheelId wheel, const WheelDesc& desc) {
  WheelRecord& w = At(wheel);
  w.Desc = desc;
  // The step divides by the spin inertia that mass and radius give, so neither may reach zero.
  w.Desc.Mass = std::max(0.1f, desc.Mass);
  w.Desc.Radius = std::max(0.05f, desc.Radius);
  w.Desc.SuspensionLength = std::max(0.0f, desc.SuspensionLength);
  w.Desc.SuspensionSpring = std::max(0.0f, desc.SuspensionSpring);
  w.Desc.SuspensionDamping = std::max(0.0f, desc.SuspensionDamping);
}

bool Vehicle::HasWheel(WheelId wheel) const {
  const int i = wheel.Value;
  return i >= 0 && i < kMaxWheels && wheels_[i] && wheels_[i]->Active;
}

int Vehicle::WheelCount() const {
  int n = 0;
  for (int i = 0; i < kMaxWheels; ++i) n += HasWheel(WheelId(i));
  return n;
}

const WheelDesc& Vehicle::GetWheelDesc(WheelId wheel) const { return At(wheel).Desc; }

void Vehicle::SetWheelCommands(const WheelCommands& commands) {
  for (int i = 0; i < kMaxWheels; ++i) {
    if (!HasWheel(WheelId(i))) continue;
    const WheelCommand& c = commands[i];
    WheelRecord& w = *wheels_[i];
    w.Torque = std::isfinite(c.DriveTorqueNm) ? c.DriveTorqueNm : 0;
    // With the zero as first argument, std::max also turns a NaN into 0.
    w.TorqueDamping = std::max(0.0f, c.DriveDampingNmPerRadS);
    w.BrakeDecel = std::fabs(c.BrakeDecelRadS2);
    w.BrakeLimit = std::fabs(c.BrakeTorqueNm);
    w.Locked = c.Locked;
    w.LockFriction = c.Locked ? std::max(0.0f, c.LockFriction) : 0;
    w.LockTorque = c.Locked ? std::fabs(c.LockTorqueNm) : 0;
    w.DriveInertia = std::max(0.0f, c.DriveInertiaKgM2);
    w.SteerTarget = std::isfinite(c.SteerDeg) ? std::clamp(c.SteerDeg, -89.0f, 89.0f) : 0;
    // Each world step closes 1 - SteerDamping of the gap to the target: at 0.75, a 20 degree
    // target gives 5, then 8.75. At 1 the wheel would never steer.
    w.SteerDamping = std::clamp(c.SteerDamping, 0.0f, 0.99f);
    w.SideStatic = std::fabs(c.Tire.SideStaticMps);
    w.SideKinetic = std::fabs(c.Tire.SideKineticMps);
    w.DriveStatic = std::fabs(c.Tire.DriveStaticMps);
    w.DriveKinetic = std::fabs(c.Tire.DriveKineticMps);
  }
}

WheelStateSet Vehicle::WheelStates() const {
  WheelStateSet states;
  for (int i = 0; i < kMaxWheels; ++i) {
    if (!HasWheel(WheelId(i))) continue;
    const WheelRecord& w = *wheels_[i];
    WheelState& s = states[i];
    s.Exists = true;
    s.SpinRadS = w.Spin;
    s.SteerDeg = w.Steer;
    s.OnGround = w.OnGround;
    s.Sliding = w.SideSliding || w.DriveSliding;
    s.LoadN = w.Load;
    s.CompressionM = w.Compression;
    s.ContactPoint = w.Contact;
    s.SideSlipMps = w.SideSlip;
    s.DriveSlipMps = w.DriveSlip;
    s.Tire = {w.SideStatic, w.SideKinetic, w.DriveStatic, w.DriveKinetic};
  }
  return states;
}

void Vehicle::SetWheelMaterial(WheelId wheel, MaterialId material) {
  world_.Materials().Name(material);  // throws for an unknown material
  At(wheel).Material = material;
}

void Vehicle::SetAerodynamics(float dragArea, float airDensity) {
  dragArea_ = std::max(0.0f, dragArea);
  airDensity_ = std::max(0.0f, airDensity);
}

void Vehicle::SetRollingResistance(float coefficient) { rollingResistance_ = std::max(0.0f, coefficient); }
void Vehicle::SetSubSteps(int count) { subSteps_ = std::clamp(count, 1, 16); }

Mat4 Vehicle::GetWheelMatrix(WheelId wheel) const {
  const WheelRecord& w = At(wheel);
  const BodyRecord& rec = world_.impl_->Body(body_);
  btTransform frame = BodyFrame(rec);
  // Hub distance below the mount: 0.2 m of suspension compressed by 0.05 leaves 0.15. Compression
  // past the full length keeps the hub at the mount.
  float travel = std::clamp(w.Desc.SuspensionLength - w.Compression, 0.0f, w.Desc.SuspensionLength);
  btVector3 centre = frame * (ToBt(w.Desc.MountPoint) - btVector3(0, travel, 0));
  // Applied right to left: the mesh's own rotation, the roll about the axle, then steering; the
  // body's rotation follows in the return.
  btMatrix3x3 local = RotationFromDegrees({0, w.Steer, 0}) * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), w.SpinAngle)) *
                      RotationFromDegrees(w.Desc.RotationDeg);
  return ToGlm(btTransform(frame.getBasis() * local, centre));
}

Vec3 Vehicle::GetWheelPosition(WheelId wheel) const { return Vec3(GetWheelMatrix(wheel)[3]); }

void Vehicle::Reset() {
  for (auto& w : wheels_) {
    if (!w) continue;
    w->Spin = 0;
    // Steering jumps to its target here instead of easing towards it over several steps.
    w->Steer = w->SteerTarget;
    w->ClearCommands();
    w->SideSliding = w->DriveSliding = false;
    w->SideSlip = w->DriveSlip = 0;
    // Makes the next step take the mount as unmoved, so a height changed before the reset adds no
    // suspension speed.
    w->HasPrevMount = false;
  }
}

void Vehicle::AppendDebugLines(std::vector<DebugLine>& out) const {
  const BodyRecord& rec = world_.impl_->Body(body_);
  btTransform frame = BodyFrame(rec);
  for (int i = 0; i < kMaxWheels; ++i) {
    if (!HasWheel(WheelId(i))) continue;
    const WheelRecord& w = *wheels_[i];
    Vec3 mount = ToGlm(frame * ToBt(w.Desc.MountPoint));
    Vec3 centre = GetWheelPosition(WheelId(i));
    out.push_back({mount, centre, {1, 1, 0}});
    Mat4 m = GetWheelMatrix(WheelId(i));
    Vec3 a = Vec3(m[1]) * w.Desc.Radius, b = Vec3(m[2]) * w.Desc.Radius;
    constexpr int kSegments = 12;
    for (int s = 0; s < kSegments; ++s) {
      float t0 = 6.2831853f * s / kSegments, t1 = 6.2831853f * (s + 1) / kSegments;
      out.push_back({centre + a * std::cos(t0) + b * std::sin(t0), centre + a * std::cos(t1) + b * std::sin(t1),
                     w.SideSliding || w.DriveSliding ? Vec3(1, 0, 0) : Vec3(0, 1, 0)});
    }
    if (w.OnGround) out.push_back({w.Contact, w.Contact + w.Normal * (w.Load / 5000.0f), {0, 0.5f, 1}});
  }
}

}  // namespace physics
