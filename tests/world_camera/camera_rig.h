#pragma once
// A headless engine with a scene, the main camera and an input engine, and a
// player's car that is only what the cameras read: a chassis mesh (turned
// and moved by the test), the first tire mesh and the camera points of a
// full-size coupe. Every piece of shared state the cameras read or write
// starts at its default.
#include <gtest/gtest.h>

#include "common/fixed_step.h"

#include <cmath>
#include <memory>

#include "car/car_unit.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/helpers.h"
#include "common/mouse.h"
#include "common/random.h"
#include "common/settings.h"
#include "engine/hud.h"
#include "engine/post_effects.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/input/input_engine.h"
#include "rig/engine_rig.h"
#include "world/camera_unit.h"

inline constexpr double kStep = kPhysicsStepMs;

class CameraRig : public ::testing::Test {
 protected:
  void SetUp() override {
    rig::RigDesc desc;
    desc.Scene = true;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    engine = TV.Engine;
    scene = TV.Scene;
    input = TV.Input;
    Hud.HudLayout = 99;
    SeedRandom(1234);

    car.ChassisMesh = scene->CreateMeshBuilder("chassis");
    car.TireMeshes[0] = scene->CreateMeshBuilder("tire0");
    car.HoodCam = {0, 1.12, 0.45};
    car.ChaseCam = {0, 1.75, 6.86};
    car.BumperCam = {0, 0.62, 2.78};
    car.CockpitCam = {-0.38, 1.08, -0.25};
    car.CustomCam1 = {1.7, 0.55, 4.3};
    car.CustomCam1Target = {0, 0.45, 0.4};
    car.CustomCam2 = {-1.5, 1.9, -6.02};
    car.CustomCam2Target = {0, 0.7, 0};
    car.ExhaustPos = {0.46, 0.24, -2.76};
    car.TireXFront = 0.82;
    car.TireZFront = 1.58;
    car.Gear = 1;
    PlaceCar({0, 0, 0}, {0, 0, 0});
  }

  void TearDown() override {
    car.ChassisMesh = nullptr;  // the scene owns the meshes
    car.TireMeshes = {};
    rig_.reset();
  }

  // The chassis at a position with rotation angles (degrees); the first
  // tire at its mount point.
  void PlaceCar(const gfx::Vec3& pos, const gfx::Vec3& angles) {
    car.ChassisMesh->SetPosition(pos);
    car.ChassisMesh->SetRotation(angles);
    car.TireMeshes[0]->SetPosition(
        car.ChassisMesh->LocalToWorld({float(car.TireXFront), 0.3f, float(car.TireZFront)}));
  }

  // The point in the car's frame where the camera is now.
  gfx::Vec3 CameraInCarFrame() const {
    const gfx::Mat4 inv = glm::inverse(car.ChassisMesh->GetMatrix());
    return gfx::TransformPoint(inv, TV.MainCamera->GetPosition());
  }
  gfx::Vec3 CarForward() const {
    return glm::normalize(gfx::TransformDirection(car.ChassisMesh->GetMatrix(), {0, 0, 1}));
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) UpdateCamera(car, kStep);
  }

  std::unique_ptr<rig::EngineRig> rig_;
  gfx::Engine* engine = nullptr;
  gfx::Scene* scene = nullptr;
  input::InputEngine* input = nullptr;
  TCarUnit car;
};

inline void ExpectNear(const gfx::Vec3& a, const gfx::Vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
