#include "platform/physics/vehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/os/game_error.h"
#include "platform/physics/wheel_record.h"
#include "platform/physics/world.h"
#include "platform/physics/world_impl.h"

namespace physics {

Vehicle::Vehicle(World& world, int body) : world_(world), body_(body) {}
Vehicle::~Vehicle() = default;

WheelRecord& Vehicle::At(int wheel) {
  if (wheel < 0 || wheel >= kMaxWheels || !wheels_[wheel] || !wheels_[wheel]->Active)
    throw GameError("physics: the vehicle has no wheel " + std::to_string(wheel));
  return *wheels_[wheel];
}

const WheelRecord& Vehicle::At(int wheel) const { return const_cast<Vehicle*>(this)->At(wheel); }

int Vehicle::AddWheel(const WheelDesc& desc) {
  for (int i = 0; i < kMaxWheels; ++i) {
    if (wheels_[i] && wheels_[i]->Active) continue;
    if (!wheels_[i]) wheels_[i] = std::make_unique<WheelRecord>();
    wheels_[i]->Active = true;
    RemountWheel(i, desc);
    return i;
  }
  throw GameError("physics: a vehicle takes at most four wheels");
}

void Vehicle::RemoveWheel(int wheel) { At(wheel).Active = false; }

void Vehicle::RemountWheel(int wheel, const WheelDesc& desc) {
  WheelRecord& w = At(wheel);
  w.Desc = desc;
  w.Desc.Mass = std::max(0.1f, desc.Mass);
  w.Desc.Radius = std::max(0.05f, desc.Radius);
  w.Desc.SuspensionLength = std::max(0.0f, desc.SuspensionLength);
  w.Desc.SuspensionSpring = std::max(0.0f, desc.SuspensionSpring);
  w.Desc.SuspensionDamping = std::max(0.0f, desc.SuspensionDamping);
}

bool Vehicle::HasWheel(int wheel) const {
  return wheel >= 0 && wheel < kMaxWheels && wheels_[wheel] && wheels_[wheel]->Active;
}

int Vehicle::WheelCount() const {
  int n = 0;
  for (int i = 0; i < kMaxWheels; ++i) n += HasWheel(i);
  return n;
}

const WheelDesc& Vehicle::GetWheelDesc(int wheel) const { return At(wheel).Desc; }

void Vehicle::SetWheelTorque(int wheel, float torque, float damping) {
  WheelRecord& w = At(wheel);
  w.Torque = std::isfinite(torque) ? torque : 0;
  w.TorqueDamping = std::max(0.0f, damping);
}

void Vehicle::SetWheelBrake(int wheel, float deceleration, float torqueLimit) {
  WheelRecord& w = At(wheel);
  w.BrakeDecel = std::fabs(deceleration);
  w.BrakeLimit = std::fabs(torqueLimit);
}

void Vehicle::SetWheelLock(int wheel, float friction, float torque) {
  WheelRecord& w = At(wheel);
  w.Locked = true;
  w.LockFriction = std::max(0.0f, friction);
  w.LockTorque = std::max(w.LockTorque, std::fabs(torque));
}

void Vehicle::SetWheelDriveInertia(int wheel, float inertia) { At(wheel).DriveInertia = std::max(0.0f, inertia); }

void Vehicle::SetWheelSteerAngle(int wheel, float degrees, float damping) {
  WheelRecord& w = At(wheel);
  w.SteerTarget = std::isfinite(degrees) ? std::clamp(degrees, -89.0f, 89.0f) : 0;
  w.SteerDamping = std::clamp(damping, 0.0f, 0.99f);
}

float Vehicle::GetWheelSteerAngle(int wheel) const { return At(wheel).Steer; }

void Vehicle::SetTireFriction(int wheel, float sideStatic, float sideKinetic, float driveStatic, float driveKinetic) {
  WheelRecord& w = At(wheel);
  w.SideStatic = std::fabs(sideStatic);
  w.SideKinetic = std::fabs(sideKinetic);
  w.DriveStatic = std::fabs(driveStatic);
  w.DriveKinetic = std::fabs(driveKinetic);
}

std::array<float, 4> Vehicle::GetTireFriction(int wheel) const {
  const WheelRecord& w = At(wheel);
  return {w.SideStatic, w.SideKinetic, w.DriveStatic, w.DriveKinetic};
}

void Vehicle::SetWheelMaterial(int wheel, int material) {
  world_.Materials().Name(material);  // throws for an unknown material
  At(wheel).Material = material;
}

void Vehicle::SetAerodynamics(float dragArea, float airDensity) {
  dragArea_ = std::max(0.0f, dragArea);
  airDensity_ = std::max(0.0f, airDensity);
}

void Vehicle::SetRollingResistance(float coefficient) { rollingResistance_ = std::max(0.0f, coefficient); }
void Vehicle::SetSubSteps(int count) { subSteps_ = std::clamp(count, 1, 16); }

float Vehicle::GetWheelAngularVelocity(int wheel) const { return At(wheel).Spin; }
bool Vehicle::IsWheelSliding(int wheel) const { return At(wheel).SideSliding || At(wheel).DriveSliding; }
bool Vehicle::IsWheelOnGround(int wheel) const { return At(wheel).OnGround; }
float Vehicle::GetWheelLoad(int wheel) const { return At(wheel).Load; }
float Vehicle::GetWheelCompression(int wheel) const { return At(wheel).Compression; }
Vec3 Vehicle::GetWheelContactPoint(int wheel) const { return At(wheel).Contact; }
float Vehicle::GetWheelSideSlip(int wheel) const { return At(wheel).SideSlip; }
float Vehicle::GetWheelDriveSlip(int wheel) const { return At(wheel).DriveSlip; }

Mat4 Vehicle::GetWheelMatrix(int wheel) const {
  const WheelRecord& w = At(wheel);
  const BodyRecord& rec = world_.impl_->Body(body_);
  btTransform frame = BodyFrame(rec);
  float travel = std::clamp(w.Desc.SuspensionLength - w.Compression, 0.0f, w.Desc.SuspensionLength);
  btVector3 centre = frame * (ToBt(w.Desc.MountPoint) - btVector3(0, travel, 0));
  btMatrix3x3 local = RotationFromDegrees({0, w.Steer, 0}) * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), w.SpinAngle)) *
                      RotationFromDegrees(w.Desc.RotationDeg);
  return ToGlm(btTransform(frame.getBasis() * local, centre));
}

Vec3 Vehicle::GetWheelPosition(int wheel) const { return Vec3(GetWheelMatrix(wheel)[3]); }

void Vehicle::Reset() {
  for (auto& w : wheels_) {
    if (!w) continue;
    w->Spin = 0;
    w->Steer = w->SteerTarget;
    w->ClearCommands();
    w->SideSliding = w->DriveSliding = false;
    w->SideSlip = w->DriveSlip = 0;
    w->HasPrevMount = false;
  }
}

void Vehicle::AppendDebugLines(std::vector<DebugLine>& out) const {
  const BodyRecord& rec = world_.impl_->Body(body_);
  btTransform frame = BodyFrame(rec);
  for (int i = 0; i < kMaxWheels; ++i) {
    if (!HasWheel(i)) continue;
    const WheelRecord& w = *wheels_[i];
    Vec3 mount = ToGlm(frame * ToBt(w.Desc.MountPoint));
    Vec3 centre = GetWheelPosition(i);
    out.push_back({mount, centre, {1, 1, 0}});
    Mat4 m = GetWheelMatrix(i);
    Vec3 a = Vec3(m[1]) * w.Desc.Radius, b = Vec3(m[2]) * w.Desc.Radius;
    constexpr int kSegments = 12;
    for (int s = 0; s < kSegments; ++s) {
      float t0 = 6.2831853f * s / kSegments, t1 = 6.2831853f * (s + 1) / kSegments;
      out.push_back({centre + a * std::cos(t0) + b * std::sin(t0), centre + a * std::cos(t1) + b * std::sin(t1),
                     IsWheelSliding(i) ? Vec3(1, 0, 0) : Vec3(0, 1, 0)});
    }
    if (w.OnGround) out.push_back({w.Contact, w.Contact + w.Normal * (w.Load / 5000.0f), {0, 0.5f, 1}});
  }
}

}  // namespace physics
