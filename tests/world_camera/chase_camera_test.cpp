// The chase camera: where it sits behind the car, how it lags in a turn,
// the Q/W swings, reverse and the look-back, and the placement the race
// makes at construction.
#include "world_camera/camera_rig.h"

namespace {

class ChaseCamera : public CameraRig {
 protected:
  void SetUp() override {
    CameraRig::SetUp();
    DrivingKeys.CameraMode = 2;
  }
};

TEST_F(ChaseCamera, SitsBehindTheCarAtItsChaseDistanceAndLooksAtIt) {
  PlaceCar({10, 0, 20}, {0, 90, 0});  // facing +x
  PlaceChaseCamera(car, true, 0);
  Steps(400);
  const gfx::Vec3 local = CameraInCarFrame();
  EXPECT_NEAR(local.x, 0, 0.05);
  EXPECT_NEAR(local.z, -car.ChaseCam.z, 0.05);
  EXPECT_NEAR(TV.MainCamera->GetPosition().y, car.ChaseCam.y * 1.1, 0.05);
  // Aimed along the car's heading, slightly down at the roof.
  const gfx::Vec3 dir = TV.MainCamera->GetDirection();
  EXPECT_GT(glm::dot(dir, CarForward()), 0.95f);
  EXPECT_LT(dir.y, 0);
  EXPECT_TRUE(game_camera.DrawPlayerCar);
  EXPECT_EQ(game_camera.HudLayout, 3);
  EXPECT_TRUE(PostEffects.RadialBlurActive);
}

TEST_F(ChaseCamera, HeldKeysSwingTheCameraAndWWinsOverQ) {
  struct Case {
    bool q, w;
    double lag;
  };
  const Case cases[] = {{false, false, 0}, {true, false, 45}, {false, true, -45}, {true, true, -45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Q " << c.q << " W " << c.w);
    game_camera = TGameCamera{};
    DrivingKeys.QHeld = c.q;
    DrivingKeys.WHeld = c.w;
    UpdateCamera(car, kStep);
    EXPECT_DOUBLE_EQ(game_camera.OrbitAngle, c.lag);
    EXPECT_DOUBLE_EQ(game_camera.hang_t, -90 + c.lag);
  }
}

TEST_F(ChaseCamera, ATurnMagnifiesIntoTheYawLagButAJumpOfFortyFiveDegreesDoesNot) {
  PlaceCar({0, 0, 0}, {0, 10, 0});
  Steps(1);  // LastCarYaw := 10
  PlaceCar({0, 0, 0}, {0, 11, 0});
  Steps(1);
  EXPECT_NEAR(game_camera.OrbitAngle, 50, 1e-3);
  // A car put back facing the other way is no turn: the lag stays.
  PlaceCar({0, 0, 0}, {0, 70, 0});
  Steps(1);
  EXPECT_NEAR(game_camera.OrbitAngle, 50, 1e-3);
  EXPECT_NEAR(game_camera.LastCarYaw, 70, 1e-3);
  // Through the wrap at 180 degrees a small turn reads as almost 360: unchanged too.
  PlaceCar({0, 0, 0}, {0, 179, 0});
  Steps(1);
  game_camera.OrbitAngle = 7;
  PlaceCar({0, 0, 0}, {0, -179, 0});
  Steps(1);
  EXPECT_DOUBLE_EQ(game_camera.OrbitAngle, 7);
}

TEST_F(ChaseCamera, InReverseTheCameraSwingsRoundToTheFront) {
  car.Gear = -1;
  PlaceChaseCamera(car, true, 0);
  Steps(1);
  EXPECT_DOUBLE_EQ(game_camera.hang_t, 90);
  EXPECT_NEAR(CameraInCarFrame().z, car.ChaseCam.z, 0.05);
  EXPECT_LT(glm::dot(TV.MainCamera->GetDirection(), CarForward()), -0.9f);
}

TEST_F(ChaseCamera, LookBackTurnsTheViewAroundAndDropsTheBlur) {
  PlaceChaseCamera(car, true, 0);
  DrivingKeys.LeftCtrlHeld = true;
  Steps(1);
  const gfx::Vec3 local = CameraInCarFrame();
  EXPECT_NEAR(local.z, car.ChaseCam.z + 0.5, 0.05);  // in front, a little farther
  EXPECT_EQ(game_camera.HudLayout, 5);
  EXPECT_FALSE(game_camera.RadialBlurActive);
  EXPECT_FALSE(PostEffects.RadialBlurActive);
}

TEST_F(ChaseCamera, AccelerationPullsTheCameraBackButBrakingOnlyALittle) {
  struct Case {
    double acceleration, extra;
  };
  for (const Case c : {Case{5, 0.5}, Case{-5, -0.15}, Case{0, 0}}) {
    car.Acceleration = c.acceleration;
    UpdateCamera(car, kStep);
    EXPECT_NEAR(game_camera.CamDistTarget, car.ChaseCam.z + c.extra, 1e-9);
  }
  MouseState.Right = true;  // orbiting: the plain distance
  car.Acceleration = 5;
  UpdateCamera(car, kStep);
  EXPECT_DOUBLE_EQ(game_camera.CamDistTarget, car.ChaseCam.z);
}

TEST_F(ChaseCamera, FieldOfViewWidensWithSpeedExceptInThePlacement) {
  car.Speed = 100;
  UpdateCamera(car, kStep);
  EXPECT_NEAR(TV.MainCamera->FieldOfView(), 78, 1e-4);
  PlaceChaseCamera(car, true, 0);
  EXPECT_NEAR(TV.MainCamera->FieldOfView(), 75, 1e-4);
  EXPECT_DOUBLE_EQ(game_camera.CurrentFov, 75);
}

TEST_F(ChaseCamera, RollsWithHalfTheBodyRollUpToFiveDegrees) {
  struct Case {
    float bodyRoll, cameraRoll;
  };
  for (const Case c : {Case{4, 2}, Case{-4, -2}, Case{30, 5}, Case{-30, -5}}) {
    SCOPED_TRACE(c.bodyRoll);
    PlaceCar({0, 0, 0}, {0, 0, c.bodyRoll});
    PlaceChaseCamera(car, true, 0);
    UpdateCamera(car, kStep);
    EXPECT_NEAR(TV.MainCamera->GetRotation().z, c.cameraRoll, 0.05);
  }
}

}  // namespace
