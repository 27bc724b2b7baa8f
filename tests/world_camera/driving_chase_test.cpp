// The chase camera behind a shipped car driven by the game's own physics and
// drive-train: whatever the body does in a hard circle, the car stays in the
// middle of the view at the chase distance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "car_physics/driving_fixture.h"
#include "common/driving_keys.h"
#include "common/mouse.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "world/camera_unit.h"

namespace {

class DrivingChase : public car_physics_test::DrivingTest {
 protected:
  void SetUp() override {
    withScene_ = true;
    DrivingTest::SetUp();
  }
  void TearDown() override {
    for (auto& c : cars_) c->ChassisMesh = nullptr;  // the scene's
    DrivingTest::TearDown();
  }
};

TEST_F(DrivingChase, ACarCirclingOnFullLockStaysInTheMiddleOfTheViewAtTheChaseDistance) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  car.ChassisMesh = TV.Scene->CreateMeshBuilder("chassis");
  SyncCarMeshes(car);
  Run(1);
  SyncCarMeshes(car);
  DrivingKeys.CameraMode = 2;
  PlaceChaseCamera(car, true, 0);
  car.Controls.ThrottleKey = true;
  car.Controls.SteerRightKey = true;
  double worstOffCentre = 0, nearest = 1e9, farthest = 0;
  for (int i = 0; i < 120 * 12; ++i) {
    car.Controls.ThrottleKey = car.Speed < 50;
    Step();
    SyncCarMeshes(car);
    UpdateCamera(car, car_physics_test::kStepMs);
    if (i < 120) continue;  // the lag settles in the first second of the turn
    const gfx::Vec3 eye = TV.MainCamera->GetPosition();
    const gfx::Vec3 at = car.ChassisMesh->GetPosition();
    ASSERT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z)) << "step " << i;
    const double flat = std::hypot(eye.x - at.x, eye.z - at.z);
    nearest = std::min(nearest, flat);
    farthest = std::max(farthest, flat);
    EXPECT_GT(eye.y, at.y + 1.0f) << "step " << i;
    float sx = 0, sy = 0;
    ASSERT_TRUE(TV.MainCamera->ProjectNormalised(at, sx, sy)) << "the car went behind the camera at step " << i;
    worstOffCentre = std::max(worstOffCentre, double(std::max(std::fabs(sx), std::fabs(sy))));
  }
  std::printf("chase distance %.2f .. %.2f m, car up to %.2f of the half-screen off centre\n", nearest,
              farthest, worstOffCentre);
  EXPECT_GT(car.Speed, 30);
  EXPECT_GT(nearest, car.ChaseCam.z - 0.5);
  EXPECT_LT(farthest, car.ChaseCam.z + 0.8);
  EXPECT_LT(worstOffCentre, 0.5);
}

}  // namespace
