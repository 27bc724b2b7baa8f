// The cameras around a standing car: garage, arena and wide-zoom orbits,
// the dealer's showroom, the showcase spin and the menus' fly-to.
#include "world_camera/camera_rig.h"

namespace {

using OrbitModes = CameraRig;

// In the orbit modes LookYawTarget holds the camera height, not an angle. It is clamped to 0.6 ..
// 2 in world units, so with the car at y 10 and a target of 5 the camera still sits at 2, below
// the car.
TEST_F(OrbitModes, OrbitHeightIsAWorldHeightClampedWhateverTheCarStandsOn) {
  struct Case {
    float carY;
    double target, height;
  };
  const Case cases[] = {{0, 5, 2}, {0, -3, 0.6}, {10, 5, 2}, {10, 1.3, 1.3}, {-4, 0.1, 0.6}};
  for (int mode : {11, 15, 16}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " car y " << c.carY << " target " << c.target);
      DrivingKeys.CameraMode = mode;
      PlaceCar({3, c.carY, -2}, {0, 0, 0});
      game_camera.LookYawTarget = c.target;
      OrbitCamera(car, true, kStep);
      EXPECT_NEAR(TV.MainCamera->GetPosition().y, c.height, 1e-5);
    }
  }
}

TEST_F(OrbitModes, CirclesTheCarAtItsRadiusAndZoomsWithTheLens) {
  struct Case {
    int mode;
    bool wide;
    double radius, fovBase;
  };
  // This repeats the rig's ChaseCam.z, from which the orbit radii are scaled. A wide screen gets a
  // closer orbit and a narrower lens in modes 11 and 15.
  const double z = 6.86;
  const Case cases[] = {{11, true, z * 0.76, 60}, {11, false, z * 0.81, 70}, {15, true, z, 60},
                        {15, false, z * 1.05, 70}, {16, false, z * 0.81, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " wide " << c.wide);
    Globals.WideScreen = c.wide;
    DrivingKeys.CameraMode = c.mode;
    PlaceCar({4, 0, 8}, {0, 33, 0});
    game_camera.OrbitAngle = -45;
    game_camera.CamDistTarget = 10;
    OrbitCamera(car, true, kStep);
    const gfx::Vec3 p = TV.MainCamera->GetPosition();
    EXPECT_NEAR(std::hypot(p.x - 4, p.z - 8), c.radius, 1e-4);
    // The angle is measured in the world, so the car's yaw of 33 has no effect. At -45 degrees x
    // and z both grow by 0.707 of the radius.
    EXPECT_NEAR(p.x - 4, std::cos(DegToRad(-45)) * c.radius, 1e-4);
    EXPECT_NEAR(p.z - 8, -std::sin(DegToRad(-45)) * c.radius, 1e-4);
    // The zoom is a narrower lens, taken from this step's field of view on the next.
    OrbitCamera(car, false, kStep);
    // CamDistTarget is a zoom in degrees here, not a distance: 10 turns a base of 60 into 50 and
    // leaves the radius alone.
    EXPECT_NEAR(TV.MainCamera->FieldOfView(), c.fovBase - 10, 1e-4);
  }
}

TEST_F(OrbitModes, ZoomLimitsDependOnTheMode) {
  struct Case {
    int mode;
    double low;
  };
  // A negative zoom widens the lens. Mode 16 goes furthest, to 70 + 40 = 110 degrees on a screen
  // that is not wide, while the upper limit of 40 is the same for the three modes.
  for (const Case c : {Case{11, 0}, Case{15, -20}, Case{16, -40}}) {
    SCOPED_TRACE(c.mode);
    DrivingKeys.CameraMode = c.mode;
    game_camera.CamDistTarget = -100;
    OrbitCamera(car, false, kStep);
    EXPECT_DOUBLE_EQ(game_camera.CamDistTarget, c.low);
    game_camera.CamDistTarget = 100;
    OrbitCamera(car, false, kStep);
    EXPECT_DOUBLE_EQ(game_camera.CamDistTarget, 40);
  }
}

TEST_F(OrbitModes, TheMouseTurnsRaisesAndZoomsOnlyWithItsButtons) {
  DrivingKeys.CameraMode = 11;
  game_camera.LookYawTarget = 1.3;
  MouseState.MoveX = 100;
  MouseState.MoveY = -20;
  UpdateCamera(car, kStep);  // no button: nothing
  EXPECT_DOUBLE_EQ(game_camera.OrbitAngle, 0);
  EXPECT_DOUBLE_EQ(game_camera.LookYawTarget, 1.3);
  MouseState.Right = true;
  UpdateCamera(car, kStep);
  // The orbit turns by -0.015 degrees per unit of mouse movement, so 100 gives -1.5.
  EXPECT_NEAR(game_camera.OrbitAngle, -1.5, 1e-12);
  // The height changes by -0.0035 per unit, so -20 raises it by 0.07, still below the limit of 2.
  EXPECT_NEAR(game_camera.LookYawTarget, 1.3 + 0.07, 1e-12);
  MouseState.Left = true;  // with the left button too, no orbit
  UpdateCamera(car, kStep);
  EXPECT_NEAR(game_camera.OrbitAngle, -1.5, 1e-12);
  // The whole mouse state is cleared so that the right and left buttons do not mix with the middle
  // one.
  MouseState = TMouseState{};
  MouseState.Middle = true;
  MouseState.MoveY = -50;
  UpdateCamera(car, kStep);
  // Zooming uses -0.01 per unit: -50 gives 0.5.
  EXPECT_NEAR(game_camera.CamDistTarget, 0.5, 1e-12);
  // A full turn of orbiting starts again from zero.
  game_camera.OrbitAngle = 361;
  UpdateCamera(car, kStep);
  // Past 360 the angle is set to zero and not reduced by a turn, so 361 does not become 1.
  EXPECT_DOUBLE_EQ(game_camera.OrbitAngle, 0);
}

TEST_F(OrbitModes, GarageSubModesLookAtTheTireOrTheExhaust) {
  PlaceCar({2, 0, 3}, {0, 20, 0});
  struct Case {
    int mode, sub;
    gfx::Vec3 look;
  };
  // The tire mesh already holds a world position, while the exhaust is a point in the car's frame
  // and has to be transformed.
  const gfx::Vec3 tire = car.TireMeshes[0]->GetPosition();
  const gfx::Vec3 exhaust = car.ChassisMesh->LocalToWorld({0.46f, 0.24f, -2.76f});
  const Case cases[] = {{11, 1, tire}, {11, 3, exhaust}, {16, 1, tire}, {16, 3, exhaust}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " sub " << c.sub);
    DrivingKeys.CameraMode = c.mode;
    game_camera.CameraSubMode = std::uint8_t(c.sub);
    OrbitCamera(car, true, kStep);
    const gfx::Vec3 want = glm::normalize(c.look - TV.MainCamera->GetPosition());
    EXPECT_GT(glm::dot(TV.MainCamera->GetDirection(), want), 0.9999f);
  }
  // The arena orbit ignores the sub-mode.
  DrivingKeys.CameraMode = 15;
  // Sub-mode 1 would aim modes 11 and 16 at the tire, so here the view must point elsewhere.
  game_camera.CameraSubMode = 1;
  OrbitCamera(car, true, kStep);
  const gfx::Vec3 toTire = glm::normalize(tire - TV.MainCamera->GetPosition());
  EXPECT_LT(glm::dot(TV.MainCamera->GetDirection(), toTire), 0.9999f);
}

TEST_F(OrbitModes, ShowroomSettlesOnAThreeQuarterViewWhenLetGo) {
  PlaceCar({0, 0, 0}, {0, 30, 0});
  DrivingKeys.CameraMode = 12;
  ShowroomCamera(car, true, kStep);
  // The resting angle is the car's yaw less 120 degrees, so the view keeps the same side of the
  // car however it is parked.
  EXPECT_DOUBLE_EQ(game_camera.OrbitAngle, 30 - 120);
  EXPECT_DOUBLE_EQ(game_camera.LookYawTarget, 1.3);
  ExpectNear(game_camera.CamLook, {0, 0.7f, 0}, 1e-6f);
  // Dragged away and let go, the view glides back.
  MouseState.Right = true;
  MouseState.MoveX = -40;
  Steps(30);
  const double dragged = game_camera.hang;
  MouseState = TMouseState{};
  Steps(3000);
  // This shows that the drag really moved the view. Otherwise the check on the resting angle could
  // pass without any glide back.
  EXPECT_NE(dragged, game_camera.hang);
  EXPECT_NEAR(game_camera.hang, -90, 0.5);
  ExpectNear(game_camera.CamPos, game_camera.CamPosTarget, 0.01f);
}

TEST_F(OrbitModes, ShowcaseSpinsRoundTheCarAtTwentyFiveDegreesASecond) {
  DrivingKeys.CameraMode = 14;
  PlaceCar({0, 0.5f, 0}, {0, 0, 0});
  Steps(120);
  // The spin is 0.025 degrees per millisecond, taken from the step length, so it does not depend
  // on the step rate.
  EXPECT_NEAR(game_camera.OrbitAngle, 120 * kStep * 0.025, 1e-6);
  // Unlike the garage orbits, this height is relative to the car: with the car at y 0.5 the camera
  // is at 2.5 in the world and looks at 1.2, which is 0.7 above the car's origin.
  EXPECT_NEAR(CameraInCarFrame().y, 2.0, 1e-4);
  const gfx::Vec3 want = glm::normalize(gfx::Vec3(0, 1.2f, 0) - TV.MainCamera->GetPosition());
  EXPECT_GT(glm::dot(TV.MainCamera->GetDirection(), want), 0.9999f);
}

TEST_F(OrbitModes, FlyToGlidesToTheTargetsAtItsRateAndLeavesTheLens) {
  DrivingKeys.CameraMode = 10;
  SetMainCameraLens(0.18, 52);
  game_camera.CamPos = {0, 0, 0};
  game_camera.CamPosTarget = {100, 10, -50};
  game_camera.CamLook = {0, 0, 10};
  game_camera.CamLookTarget = {0, 0, 50};
  UpdateCamera(car, kStep);
  // Each step covers this fraction of the distance still left, so the glide starts fast and slows
  // as it nears the target. The default rate is 0.0035 per millisecond.
  const double k = 0.0035 * kStep;
  ExpectNear(game_camera.CamPos, {float(100 * k), float(10 * k), float(-50 * k)}, 1e-4f);
  ExpectNear(TV.MainCamera->GetPosition(), game_camera.CamPos, 0);
  Steps(5000);
  ExpectNear(TV.MainCamera->GetPosition(), {100, 10, -50}, 0.01f);
  // The lens set before the glide must survive it, because this mode writes no field of view of
  // its own.
  EXPECT_FLOAT_EQ(TV.MainCamera->FieldOfView(), 52);
  // The dealer's slower glide.
  game_camera.FlyToRate = 0.00055;
  // Only the start is put back. The target is still at 100, so the first step again shows the rate
  // directly, now more than six times slower.
  game_camera.CamPos = {0, 0, 0};
  UpdateCamera(car, kStep);
  EXPECT_NEAR(game_camera.CamPos.x, 100 * 0.00055 * kStep, 1e-4);
}

}  // namespace
