// One 1/120 s physics step with 1, 2 and 6 cars driving on a track-sized
// static mesh: each car's wheel states read and its wheel commands (torque,
// steering, tire values) handed once, as the drive-train does, the
// vehicles' sub-steps and Bullet's step. Reported as the median of repeated runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/vehicle.h"
#include "platform/physics/world.h"

namespace {

using physics::Vec3;

// 1.2 km square of rolling ground in 4 m cells: 180000 triangles.
void AddTrackMesh(physics::World& world, physics::MaterialId material) {
  constexpr int kCells = 300;
  constexpr float kCell = 4.0f;
  std::vector<Vec3> v;
  std::vector<std::uint32_t> idx;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) {
      float px = (x - kCells / 2) * kCell, pz = (z - kCells / 2) * kCell;
      v.push_back({px, 0.6f * std::sin(px * 0.05f) * std::cos(pz * 0.04f), pz});
    }
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      std::uint32_t a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
  physics::BodyId ground = world.CreateStaticMeshBody(v, idx, true);
  world.SetBodyMaterial(ground, material);
}

struct Scene {
  physics::World world;
  std::vector<physics::VehicleId> vehicles;

  explicit Scene(int cars) {
    world.SetGravity({0, -9.81f, 0});
    physics::MaterialId terrain = world.CreateMaterial("Terrain");
    physics::MaterialId chassis = world.CreateMaterial("Chassis");
    world.SetMaterialInteractionFriction(physics::kDefaultMaterial, terrain, 1.0f, 0.7f);
    world.SetMaterialInteractionFriction(chassis, terrain, 0.5f, 0.4f);
    AddTrackMesh(world, terrain);
    // A car-like hull of 60 points.
    std::vector<Vec3> hull;
    for (int i = 0; i < 60; ++i) {
      float a = i * 0.7f;
      hull.push_back({0.9f * std::cos(a), 0.25f + 1.1f * (i % 3) / 2.0f, 2.3f * std::sin(a * 1.3f)});
    }
    for (int c = 0; c < cars; ++c) {
      physics::BodyId body = world.CreateDynamicBody(hull, 1400, physics::BodyShape::ConvexHull);
      world.SetBodyMaterial(body, chassis);
      world.SetBodyCenterOfMass(body, {0, 0.5f, 0.1f});
      world.SetBodyInertia(body, {2200, 2500, 700});
      physics::VehicleId id = world.CreateVehicle(body);
      auto& v = world.GetVehicle(id);
      for (int i = 0; i < 4; ++i) {
        physics::WheelDesc d;
        d.Radius = 0.32f;
        d.MountPoint = {i % 2 == 0 ? -0.8f : 0.8f, 0.4f, i < 2 ? 1.4f : -1.3f};
        d.SuspensionLength = 0.2f;
        d.SuspensionSpring = 35000;
        d.SuspensionDamping = 3500;
        v.AddWheel(d);
      }
      v.SetAerodynamics(0.8f, 1.2f);
      v.SetRollingResistance(0.015f);
      vehicles.push_back(id);
    }
    Restart();
    for (int i = 0; i < 240; ++i) Step(i);  // settled and rolling
  }

  void Restart() {
    for (size_t c = 0; c < vehicles.size(); ++c) {
      physics::BodyId body = world.GetVehicle(vehicles[c]).Body();
      world.SetBodyPosition(body, {c * 6.0f - 15.0f, 1.0f, -100.0f});
      world.SetBodyRotation(body, {0, 0, 0});
      world.SetBodyLinearVelocity(body, {0, 0, 15});
      world.SetBodyAngularVelocity(body, {0, 0, 0});
    }
  }

  void Step(int i) {
    for (physics::VehicleId id : vehicles) {
      const physics::WheelStateSet wheels = world.WheelStates(id);
      physics::WheelCommands commands{};
      for (int w = 0; w < 4; ++w) {
        float u = std::fabs(wheels[w].SpinRadS * 0.32f);
        commands[w].Tire = {8 * u * 0.02f, 4 * u * 0.02f, u * 0.15f, 4 * u * 0.15f};
      }
      for (int w : {2, 3}) commands[w].DriveTorqueNm = 400, commands[w].DriveDampingNmPerRadS = 0.2f;
      float steer = 15.0f * std::sin(i * 0.01f);
      for (int w : {0, 1}) commands[w].SteerDeg = steer, commands[w].SteerDamping = 0.2f;
      world.SetWheelCommands(id, commands);
    }
    world.Simulate(1.0f / 120.0f);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  int i = 240;
  for (auto _ : state) {
    scene.Step(i++);
    // Back to the start now and then, rolling, so the cars never leave the mesh.
    if (i % 1200 == 0) scene.Restart();
  }
  int down = 0;
  for (physics::VehicleId id : scene.vehicles)
    for (const physics::WheelState& w : scene.world.WheelStates(id)) down += w.OnGround;
  state.counters["cars"] = static_cast<double>(state.range(0));
  // Guards the figure: a car that flew off or fell through costs nothing.
  state.counters["wheels_down"] = down;
  state.counters["speed_ms"] = glm::length(scene.world.GetBodyLinearVelocity(scene.world.GetVehicle(scene.vehicles[0]).Body()));
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
