#pragma once
// A hand-built car on a large flat (or tilted) ground for the physics tests:
// a 1400 kg box on four wheels, no game code involved.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/vehicle.h"
#include "platform/physics/world.h"

namespace physics_test {

using physics::Vec3;
using physics::WheelId;

inline constexpr float kStep = 1.0f / 120.0f;

struct TestCar {
  physics::World world;
  physics::BodyId ground, body;
  physics::VehicleId vehicle;
  physics::MaterialId groundMaterial, chassisMaterial;
  float mass = 1400;

  // slopeDeg tilts the ground about x, so the car (facing +z) points uphill.
  explicit TestCar(float slopeDeg = 0, float spring = 35000, float damping = 3500) {
    world.SetGravity({0, -9.81f, 0});
    groundMaterial = world.CreateMaterial("Terrain");
    chassisMaterial = world.CreateMaterial("Chassis");
    world.SetMaterialInteractionFriction(physics::kDefaultMaterial, groundMaterial, 1.0f, 0.7f);
    world.SetMaterialInteractionFriction(chassisMaterial, groundMaterial, 0.5f, 0.4f);
    float s = std::sin(slopeDeg * 3.14159265f / 180), c = std::cos(slopeDeg * 3.14159265f / 180);
    auto tilt = [&](float x, float z) { return Vec3(x, z * s, z * c); };
    std::vector<Vec3> v = {tilt(-1000, -1000), tilt(1000, -1000), tilt(1000, 1000), tilt(-1000, 1000)};
    ground = world.CreateStaticMeshBody(v, {0, 2, 1, 0, 3, 2}, false);
    world.SetBodyMaterial(ground, groundMaterial);

    std::vector<Vec3> box;
    for (float x : {-0.9f, 0.9f})
      for (float y : {0.25f, 1.3f})
        for (float z : {-2.3f, 2.3f}) box.push_back({x, y, z});
    body = world.CreateDynamicBody(box, mass, physics::BodyShape::ConvexHull);
    world.SetBodyMaterial(body, chassisMaterial);
    world.SetBodyCenterOfMass(body, {0, 0.5f, 0.1f});
    world.SetBodyInertia(body, {mass * 1.6f, mass * 1.8f, mass * 0.5f});
    world.SetBodyDamping(body, 0.0f, 0.05f);
    vehicle = world.CreateVehicle(body);
    auto& car = Car();
    for (int i = 0; i < 4; ++i) {
      physics::WheelDesc d;
      d.Mass = 5;
      d.Radius = 0.32f;
      d.MountPoint = {i % 2 == 0 ? -0.8f : 0.8f, 0.4f, i < 2 ? 1.4f : -1.3f};
      d.RotationDeg = {0, i % 2 == 0 ? 180.0f : 0.0f, 0};
      d.SuspensionLength = 0.2f;
      d.SuspensionSpring = spring;
      d.SuspensionDamping = damping;
      car.AddWheel(d);
    }
    car.SetAerodynamics(0.8f, 1.2f);
    car.SetRollingResistance(0.015f);
    world.SetBodyPosition(body, tilt(0, 0) + Vec3(0, 0.25f, 0) / 1.0f);
    world.SetBodyRotation(body, {-slopeDeg, 0, 0});
  }

  physics::Vehicle& Car() { return world.GetVehicle(vehicle); }
  // The wheels' commands, by slot, handed for each step by Step.
  physics::WheelCommands commands{};
  // One step with `commands`; their one-step parts are then cleared, as
  // the game clears its own.
  void Step() {
    world.SetWheelCommands(vehicle, commands);
    world.Simulate(kStep);
    for (physics::WheelCommand& c : commands) c.ClearStepCommands();
  }
  physics::WheelStateSet Wheels() const { return world.WheelStates(vehicle); }
  void Run(float seconds) {
    int steps = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < steps; ++i) Step();
  }
  // Forward speed along the body's z axis, m/s.
  float ForwardSpeed() { return world.GetBodyLinearVelocityLocal(body).z; }
  float RimSpeed(int wheel) { return Wheels()[wheel].SpinRadS * Car().GetWheelDesc(physics::WheelId(wheel)).Radius; }
  float TotalLoad() {
    float sum = 0;
    for (const physics::WheelState& w : Wheels()) sum += w.LoadN;
    return sum;
  }
  void Settle() { Run(2.0f); }
};

}  // namespace physics_test
