#pragma once
// A shipped car on a flat test ground, driven by the game's own controls
// and drive-train through the 1/120 s steps of a driving mode. No graphics:
// the chassis is the car's box from its wheel positions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "car/drivetrain.h"
#include "car/step_cars.h"
#include "common/fixed_step.h"
#include "common/engine_objects.h"
#include "common/settings.h"
#include "platform/input/input_engine.h"
#include "platform/os/paths.h"
#include "platform/physics/vehicle.h"
#include "platform/physics/world.h"
#include "rig/engine_rig.h"

namespace car_physics_test {

inline constexpr double kStepMs = kPhysicsStepMs;

class DrivingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig::RigDesc desc;
    desc.ProgramDir = programDir_.empty() ? std::string(HALVEX_SOURCE_DIR) + "/content/" : programDir_;
    desc.Physics = true;
    desc.Scene = withScene_;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    physics::World& w = *TV.Physics;
    const float e = 3000;
    ground_ = w.CreateStaticMeshBody({{-e, 0, -e}, {e, 0, -e}, {e, 0, e}, {-e, 0, e}}, {0, 2, 1, 0, 3, 2}, false);
    w.SetBodyMaterial(ground_, PhysicsMaterials.Terrain);
  }
  void TearDown() override {
    for (auto& c : cars_) {
      RemoveCarBody(*c);
      c->Initialised = false;  // it made no meshes to free
    }
    cars_.clear();
    rig_.reset();
  }

  // A shipped body with one of its engines, on its stock parts, standing
  // at (x, 0, z) facing +z, in first gear with the clutch open.
  TCarUnit& Build(const std::string& body, const std::string& engine, double x = 0, double z = 0) {
    auto car = std::make_unique<TCarUnit>();
    car->CarGroup = static_cast<std::uint8_t>(cars_.size());
    car->LoadNamedCar(body, engine);
    car->ApplyBodyMods();
    car->ApplyEngineMods();
    car->UpdatePerformance();
    car->UpdatePeakTorque();
    const float hx = float(std::max(car->TireXFront, car->TireXRear) + 0.1);
    const float zf = float(car->TireZFront + 0.9), zr = float(car->TireZRear - 0.9);
    std::vector<physics::Vec3> box;
    for (float px : {-hx, hx})
      for (float py : {0.3f, 1.35f})
        for (float pz : {zr, zf}) box.push_back({px, py, pz});
    CreateCarBody(*car, box);
    AttachCarWheels(*car);
    PlaceCarBody(*car, x, car->TireRadius - car->TireY + 0.5, z, 0);
    car->Initialised = true;
    car->Gear = 1;
    car->ClutchOpen = 1;
    cars_.push_back(std::move(car));
    return *cars_.back();
  }

  // One fixed step of a driving mode for every car.
  void Step() {
    std::vector<TSteppedCar> stepped;
    for (auto& c : cars_) stepped.push_back({c.get(), {}, false});
    StepCars(*TV.Physics, stepped);
  }
  void Run(double seconds) {
    for (int i = 0; i < int(std::lround(seconds * 120)); ++i) Step();
  }
  // Runs until the condition holds or the time is up; returns the seconds taken (or -1).
  template <class F>
  double RunUntil(double maxSeconds, F done) {
    for (int i = 0; i < int(maxSeconds * 120); ++i) {
      Step();
      if (done()) return (i + 1) / 120.0;
    }
    return -1;
  }
  physics::Vehicle& VehicleOf(TCarUnit& car) { return TV.Physics->GetVehicle(car.VehicleId); }
  physics::Vec3 Where(TCarUnit& car) { return TV.Physics->GetBodyPosition(car.PhysicsBody); }
  double RimSpeed(TCarUnit& car, int wheel) {
    return CornerWheelStates(car)[wheel].SpinRadS * car.TireRadius;
  }
  void Key(int key, bool down) { TV.Input->InjectKey(key, down); }

  physics::BodyId ground_;
  bool withScene_ = false;  // a subclass that draws sets it before SetUp
  std::string programDir_;  // "" = content/ of the source tree; a subclass may set it before SetUp
  std::unique_ptr<rig::EngineRig> rig_;
  std::vector<std::unique_ptr<TCarUnit>> cars_;
};

}  // namespace car_physics_test
