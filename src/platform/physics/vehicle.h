#pragma once
// A vehicle: a dynamic body standing on up to four wheels.
//
// Each wheel hangs from a mount point in the body frame on a spring-damper
// along the body's down axis; one ray per wheel and step finds the ground.
// The tire is a friction constraint between the contact patch and the
// ground whose force is capped by the tire model (below); its longitudinal
// part acts on the wheel's own spin as well, so the spin is integrated from
// the motor, brake, lock and tire torques: wheels spin up under power and
// lock under brakes. Suspension, tires, spin, drag and rolling resistance
// are solved together in several sub-steps of every world step.
//
// Tire model. For each direction (side, drive) the tire is handed a static
// and a kinetic value, both slip speeds in m/s. While the contact patch
// slips by less than the static value the tire grips with the full static
// friction of its material against the ground; beyond it the tire slides
// and its grip falls towards the kinetic friction over a further slip of
// the kinetic value. Side and drive grip share one friction ellipse. Both
// values have a floor of 0.5 m/s, so a tire handed zeros still holds a car
// at rest.
//
// Commands (torque, brake, lock) act during the next world step only; the
// game hands them again after every step. Steering, drive inertia and tire
// values stay until the next command (wheel_commands.h).
#include <array>
#include <span>
#include <memory>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/physics/wheel_commands.h"

namespace physics {

class World;
struct WheelRecord;

struct WheelDesc {
  float Mass = 5;               // kg; with the radius it gives the spin inertia
  float Radius = 0.3f;          // m
  Vec3 MountPoint{0.0f};        // body frame: the top of the suspension travel
  Vec3 RotationDeg{0.0f};       // extra rotation of the wheel's mesh (180 yaw turns a left tire outwards)
  float SuspensionLength = 0.2f;  // m of travel below the mount point
  float SuspensionDamping = 3000; // N s/m
  float SuspensionSpring = 30000; // N/m
};

class Vehicle {
 public:
  static constexpr int kMaxWheels = physics::kMaxWheels;

  Vehicle(World& world, BodyId body);
  ~Vehicle();
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  BodyId Body() const { return body_; }

  // Adds a wheel in the lowest free slot and returns its id. A wheel
  // added into the slot of one removed since the last step keeps its spin
  // and suspension state, so removing and re-adding a wheel with a new
  // mount point (the hydraulics) moves it without a jolt.
  WheelId AddWheel(const WheelDesc& desc);
  void RemoveWheel(WheelId wheel);
  // Changes a wheel's geometry in place (mount point, suspension, size).
  void RemountWheel(WheelId wheel, const WheelDesc& desc);
  bool HasWheel(WheelId wheel) const;
  int WheelCount() const;
  const WheelDesc& GetWheelDesc(WheelId wheel) const;

  // ---- lasting settings --------------------------------------------------------------
  // Per-step commands and the state read back go through the world, one
  // call per vehicle and step (World::SetWheelCommands, World::WheelStates).
  void SetWheelMaterial(WheelId wheel, MaterialId material);
  // Air drag force = 0.5 * airDensity * dragArea * v^2 against the motion
  // (dragArea = drag coefficient x frontal area, m2).
  void SetAerodynamics(float dragArea, float airDensity);
  // Rolling resistance force = coefficient x wheel load against each wheel's roll.
  void SetRollingResistance(float coefficient);
  void SetSubSteps(int count);  // per world step, 1..16 (default 4)
  int SubSteps() const { return subSteps_; }

  // ---- state read back (as of the last step) -----------------------------------------
  // World transform of the wheel's mesh: centre on the suspension, steered,
  // turned by its roll and by WheelDesc::RotationDeg.
  Mat4 GetWheelMatrix(WheelId wheel) const;
  Vec3 GetWheelPosition(WheelId wheel) const;

  // Spin, suspension history, slides and commands back to rest.
  void Reset();


 private:
  friend class World;
  // Run by the world before each of its steps, for all its vehicles in
  // their order (vehicle_step.cpp).
  static void StepAll(std::span<Vehicle* const> vehicles, float dtS);
  struct StepState;  // one vehicle's step in progress
  void AppendDebugLines(std::vector<DebugLine>& out) const;
  // Each slot's command; slots without a wheel are skipped.
  void SetWheelCommands(const WheelCommands& commands);
  WheelStateSet WheelStates() const;

  WheelRecord& At(WheelId wheel);
  const WheelRecord& At(WheelId wheel) const;

  World& world_;
  BodyId body_;
  std::array<std::unique_ptr<WheelRecord>, kMaxWheels> wheels_;
  int subSteps_ = 4;
  float dragArea_ = 0, airDensity_ = 1.2f, rollingResistance_ = 0;
};

}  // namespace physics
