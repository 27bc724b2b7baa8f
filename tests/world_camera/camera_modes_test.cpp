// What each camera mode tells the rest of the frame (car drawn, HUD, blur,
// lens), the cameras mounted on the car, the developer cameras, and modes
// that have no car to follow.
#include "world_camera/camera_rig.h"

namespace {

using CameraModes = CameraRig;

// Rows are compared after a single UpdateCamera call. Modes 4 and 10 have no row because their
// lens is not fixed by the mode: the free camera zooms with the mouse buttons and the fly-to keeps
// the lens it finds.
TEST_F(CameraModes, EachModeSetsTheViewFlagsAndLens) {
  struct Case {
    int mode;
    bool drawCar;
    int hud;
    bool blur;
    float fov, nearPlane;
  };
  // Orbit lenses with no zoom on a 4:3 screen.
  const Case cases[] = {
      {0, false, 1, true, 75, 0.18f}, {1, true, 3, true, 75, 0.18f},  {2, true, 3, true, 75, 0.18f},
      {3, true, 1, true, 70, 0.18f},  {5, true, 1, false, 70, 0.18f}, {6, true, 3, false, 60, 0.18f},
      {7, true, 3, true, 70, 0.18f},  {8, true, 3, true, 70, 0.18f},  {9, true, 3, true, 70, 0.18f},
      {11, true, 0, false, 70, 0.01f}, {12, true, 0, false, 75, 0.18f}, {13, true, 0, false, 60, 0.18f},
      {14, true, 5, false, 75, 0.18f}, {15, true, 0, false, 70, 0.01f}, {16, true, 0, false, 70, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    game_camera = TGameCamera{};
    // Both flags start as the opposite of what the row expects and the layout as 99, which no row
    // uses, so a mode that forgets to write one of them fails instead of passing on a leftover.
    game_camera.DrawPlayerCar = !c.drawCar;
    game_camera.HudLayout = 99;
    game_camera.RadialBlurActive = !c.blur;
    DrivingKeys.CameraMode = c.mode;
    UpdateCamera(car, kStep);
    EXPECT_EQ(game_camera.DrawPlayerCar, c.drawCar);
    EXPECT_EQ(game_camera.HudLayout, c.hud);
    // The HUD and the post effects hold their own copies, which UpdateCamera has to refresh. They
    // are not reset between rows, so here they still carry the previous mode's values.
    EXPECT_EQ(Hud.HudLayout, c.hud);
    EXPECT_EQ(game_camera.RadialBlurActive, c.blur);
    EXPECT_EQ(PostEffects.RadialBlurActive, c.blur);
    EXPECT_NEAR(TV.MainCamera->FieldOfView(), c.fov, 1e-4);
    EXPECT_NEAR(TV.MainCamera->NearPlane(), c.nearPlane, 1e-6);
    EXPECT_FLOAT_EQ(TV.MainCamera->FarPlane(), 3000);
  }
}

TEST_F(CameraModes, MountedCamerasSitAtTheirPointsAndRollAndPitchWithTheBody) {
  // All three angles are non-zero, so a mount that followed only the yaw would miss its point.
  PlaceCar({5, 0.4f, -3}, {6, 120, 8});  // nose down, turned, rolled
  struct Case {
    int mode;
    gfx::Vec3 pos, look;  // car-local
  };
  const auto v = [](const Vector3& p) { return gfx::Vec3(float(p.x), float(p.y), float(p.z)); };
  // Mode 0 aims 5 ahead and 0.8 down from the bumper point, about 9 degrees below the car's nose
  // line. Modes 1 and 3 aim at a point 0.1 straight ahead, and 7 and 8 at their own target points.
  const Case cases[] = {
      {0, {0, 0.62f, 2.78f}, {0, 0.62f - 0.8f, 2.78f + 5}},
      {1, {0, 1.12f, 0.45f}, {0, 1.12f, 0.55f}},
      {3, v(car.CockpitCam), v(car.CockpitCam) + gfx::Vec3(0, 0, 0.1f)},
      {7, v(car.CustomCam1), v(car.CustomCam1Target)},
      {8, v(car.CustomCam2), v(car.CustomCam2Target)},
  };
  const gfx::Mat4& m = car.ChassisMesh->GetMatrix();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DrivingKeys.CameraMode = c.mode;
    // The shake displaces the eye, so it is cleared before each mode to compare the bare mount
    // point.
    game_camera.ShakeValue = 0;
    UpdateCamera(car, kStep);
    ExpectNear(TV.MainCamera->GetPosition(), car.ChassisMesh->LocalToWorld(c.pos), 1e-4f);
    const gfx::Vec3 want = glm::normalize(gfx::TransformDirection(m, c.look - c.pos));
    // A dot product of 0.9999 allows less than one degree between the two directions.
    EXPECT_GT(glm::dot(TV.MainCamera->GetDirection(), want), 0.9999f);
    // Its up is the body's up seen along the view, so it leans with the roll.
    const gfx::Vec3 bodyUp = gfx::TransformDirection(m, {0, 1, 0});
    // The camera's up is perpendicular to its view, so it cannot equal the body's up when the view
    // is tilted against the body, as in mode 0. The limit of 0.9 leaves about 25 degrees for that.
    EXPECT_GT(glm::dot(TV.MainCamera->GetUp(), bodyUp), 0.9f);
  }
}

TEST_F(CameraModes, BumperAndHoodLookBackOverTheExhaust) {
  PlaceCar({0, 0, 0}, {0, 30, 0});
  DrivingKeys.LeftCtrlHeld = true;
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    DrivingKeys.CameraMode = mode;
    game_camera.ShakeValue = 0;
    UpdateCamera(car, kStep);
    // Both modes share one look-back eye: on the centre line, at hood camera height (1.12) and as
    // far back as the exhaust (-2.76), even when the bumper camera was active.
    ExpectNear(CameraInCarFrame(), {0, float(car.HoodCam.y), float(car.ExhaustPos.z)}, 1e-4f);
    EXPECT_LT(glm::dot(TV.MainCamera->GetDirection(), CarForward()), -0.999f);
    // Looking back overrides the mode's own flags: mode 1 normally draws the car with layout 3,
    // and both modes normally blur.
    EXPECT_FALSE(game_camera.DrawPlayerCar);
    EXPECT_EQ(game_camera.HudLayout, 5);
    EXPECT_FALSE(game_camera.RadialBlurActive);
  }
}

TEST_F(CameraModes, ModeNineIsModeSeven) {
  PlaceCar({1, 0, 2}, {2, 45, -3});
  car.Speed = 60;
  game_camera.ShakeValue = 0.004;
  // The steps in mode 7 change the shake and other camera state, so the whole struct is saved and
  // put back to give mode 9 the same start.
  const TGameCamera start = game_camera;
  DrivingKeys.CameraMode = 7;
  Steps(3);
  const gfx::Vec3 pos7 = TV.MainCamera->GetPosition();
  const gfx::Mat4 rot7 = TV.MainCamera->GetRotationMatrix();
  const double shake7 = game_camera.ShakeValue;
  game_camera = start;
  // This is the seed SetUp used. Without it mode 9 would draw other shake targets and its position
  // would differ.
  SeedRandom(1234);
  DrivingKeys.CameraMode = 9;
  Steps(3);
  ExpectNear(TV.MainCamera->GetPosition(), pos7, 1e-6f);
  for (int c = 0; c < 3; ++c) ExpectNear(gfx::Vec3(TV.MainCamera->GetRotationMatrix()[c]), gfx::Vec3(rot7[c]), 1e-6f);
  EXPECT_DOUBLE_EQ(game_camera.ShakeValue, shake7);
}

TEST_F(CameraModes, ObserverStaysPutAndTurnsToTheCar) {
  DrivingKeys.CameraMode = 6;
  // The observer has no mount point of its own. It keeps whatever position the main camera already
  // has, so the test has to set one first.
  TV.MainCamera->SetPosition({20, 3, 0});
  PlaceCar({0, 0, 10}, {0, 0, 0});
  UpdateCamera(car, kStep);
  ExpectNear(TV.MainCamera->GetPosition(), {20, 3, 0}, 1e-6f);
  const gfx::Vec3 toCar = glm::normalize(gfx::Vec3(0, 0, 10) - gfx::Vec3(20, 3, 0));
  EXPECT_GT(glm::dot(TV.MainCamera->GetDirection(), toCar), 0.9999f);
}

TEST_F(CameraModes, CockpitFreeLookStartsStraightAheadAndFollowsTheMouse) {
  DrivingKeys.CameraMode = 5;
  PlaceCar({0, 0, 0}, {0, 90, 0});
  UpdateCamera(car, kStep);
  ExpectNear(CameraInCarFrame(), {-0.38f, 1.08f, -0.25f}, 1e-4f);
  EXPECT_GT(glm::dot(TV.MainCamera->GetDirection(), CarForward()), 0.999f);
  // The mouse turns the view (its yaw target) and tilts it within a limit.
  MouseState.MoveX = -400;
  // Nothing clears MoveX between steps, so the same movement counts again in each one: 400 *
  // 0.0025 = 1 per step, 40 in all, with a negative MoveX raising the yaw target.
  Steps(40);
  EXPECT_NEAR(game_camera.LookYawTarget, 40 * 400 * 0.0025, 1e-9);
  MouseState.MoveY = 100000;  // pitch stays within its limit
  Steps(3);
  // In this mode OrbitAngle holds the pitch, not an angle round the car, and it stops at -1.52
  // however far the mouse moves.
  EXPECT_DOUBLE_EQ(game_camera.OrbitAngle, -1.52);
}

TEST_F(CameraModes, FreeCameraFliesOnTheKeysAndItsZoomStaysALens) {
  DrivingKeys.CameraMode = 4;
  TV.MainCamera->SetPosition({0, 2, 0});
  UpdateCamera(car, kStep);  // looking along +z
  input->InjectKey(app::Dik::E, true);
  Steps(100);
  // The flight speed is 0.001 per millisecond, one unit per second of held key.
  EXPECT_NEAR(TV.MainCamera->GetPosition().z, 100 * kStep * 0.001, 1e-3);
  input->InjectKey(app::Dik::LControl, true);  // a hundred times faster
  Steps(1);
  EXPECT_NEAR(TV.MainCamera->GetPosition().z, 100 * kStep * 0.001 + kStep * 0.1, 2e-3);
  // Injected keys stay down until released, so E and Ctrl would otherwise go on moving the camera
  // during the roll check.
  input->ReleaseAll();
  input->InjectKey(app::Dik::W, true);
  Steps(10);
  EXPECT_NEAR(TV.MainCamera->GetRotation().z, 10 * kStep * 0.001, 1e-3);
  input->ReleaseAll();

  MouseState.Left = true;  // zooming out for a long time
  Steps(2000);
  // The lens stops at 179 because a perspective view needs an angle below 180 degrees.
  EXPECT_DOUBLE_EQ(game_camera.CurrentFov, 179);
  MouseState.Left = false;
  MouseState.Right = true;
  Steps(1);
  // The first step of zooming in already counts from 179, so the long zoom out stored no excess
  // beyond the limit.
  EXPECT_NEAR(game_camera.CurrentFov, 179 - kStep * 0.1, 1e-9);
  EXPECT_EQ(game_camera.HudLayout, 0);
}

TEST_F(CameraModes, WithoutACarOnlyTheFlyToAndFreeCamerasMove) {
  // This car never gets a chassis mesh, so each camera function has to cope without one and leave
  // the view alone.
  TCarUnit empty;
  const gfx::Vec3 start{1, 2, 3};
  for (int mode = 0; mode <= 17; ++mode) {
    SCOPED_TRACE(mode);
    TV.MainCamera->SetPosition(start);
    DrivingKeys.CameraMode = mode;
    // The target lies away from the start, so the fly-to has somewhere to glide. Both are set
    // again for each mode because the glide changes CamPos.
    game_camera.CamPosTarget = {9, 9, 9};
    game_camera.CamPos = start;
    UpdateCamera(empty, kStep);
    // These three are also called directly, so that they meet the empty car whichever mode is set.
    PlaceChaseCamera(empty, true, 0);
    OrbitCamera(empty, true, kStep);
    ShowroomCamera(empty, true, kStep);
    if (mode != 10 && mode != 4) ExpectNear(TV.MainCamera->GetPosition(), start, 0);
  }
}

TEST_F(CameraModes, LensSetsTheMainCameraAndRemembersTheFieldOfView) {
  // The near plane comes first, then the field of view. The far plane is no argument and stays at
  // 3000.
  SetMainCameraLens(0.25, 45);
  EXPECT_DOUBLE_EQ(game_camera.CurrentFov, 45);
  EXPECT_FLOAT_EQ(TV.MainCamera->FieldOfView(), 45);
  EXPECT_FLOAT_EQ(TV.MainCamera->NearPlane(), 0.25f);
  EXPECT_FLOAT_EQ(TV.MainCamera->FarPlane(), 3000);
}

}  // namespace
