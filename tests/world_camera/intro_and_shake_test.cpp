// The race intro's phases and its hand-over to the player's camera, the
// race reset, the camera shake, and what a pause holds still.
#include "world_camera/camera_rig.h"

namespace {

// Starts each test at the beginning of the intro. SetUp first gives the angles and the mode other
// values, so the reset has something to undo. RunUntil stops on the first step at or past t, so it
// may overshoot by up to a step, and it would never return while the camera is paused, since the
// intro clock then stands still.
class IntroCamera : public CameraRig {
 protected:
  void SetUp() override {
    CameraRig::SetUp();
    game_camera.OrbitAngle = 30;
    game_camera.LookYaw = 1;
    DrivingKeys.CameraMode = 2;
    ResetRaceCamera();
  }
  // Steps until the intro clock passes t seconds.
  void RunUntil(double t) {
    while (game_camera.IntroTime < t) UpdateCamera(car, kStep);
  }
};

TEST_F(IntroCamera, ResetStartsTheIntroWithTheAnglesAtZero) {
  // The reset replaces mode 2 with 13, the intro's own mode, which stays set until the hand-over.
  EXPECT_EQ(DrivingKeys.CameraMode, 13);
  EXPECT_EQ(game_camera.IntroPhase, 0);
  EXPECT_DOUBLE_EQ(game_camera.IntroTime, 0);
  EXPECT_DOUBLE_EQ(game_camera.OrbitAngle, 0);
  EXPECT_DOUBLE_EQ(game_camera.LookYaw, 0);
}

TEST_F(IntroCamera, PassesAlongTheSideThenTheWheelThenBehindAndFadesIntoTheDefaultCamera) {
  // Mode 1 differs from the chase camera used as the fallback, so the final check shows that the
  // setting itself was read.
  Settings.defcam = 1;
  PlaceCar({0, 0, 0}, {0, 0, 0});
  UpdateCamera(car, kStep);
  EXPECT_EQ(game_camera.IntroPhase, 1);
  // Started ahead of the car beside it, drifting sideways.
  const gfx::Vec3 first = CameraInCarFrame();
  // The first pass begins at twice the chase distance ahead of the car, 2 * 6.86 = 13.72.
  EXPECT_NEAR(first.z, 2 * car.ChaseCam.z, 0.05);
  RunUntil(2.9);
  EXPECT_GT(glm::length(CameraInCarFrame() - first), 2.5f);
  EXPECT_EQ(game_camera.HudLayout, 0);

  RunUntil(3.01);
  EXPECT_EQ(game_camera.IntroPhase, 2);
  // The second phase starts at 3 s, with the eye one unit outside the front wheel: 0.82 + 1 = 1.82
  // sideways and 1.58 forward.
  ExpectNear(CameraInCarFrame(), {float(car.TireXFront + 1), 0, float(car.TireZFront)}, 1e-4f);

  RunUntil(4.51);
  EXPECT_EQ(game_camera.IntroPhase, 5);
  EXPECT_LT(CameraInCarFrame().z, -car.ChaseCam.z);
  RunUntil(6.99);
  EXPECT_FALSE(Scheduler.FadingOut);
  // The fade-out starts at 7 s while the intro still owns the camera. The mode changes only a
  // second later, at the end of the fade.
  RunUntil(7.0);
  EXPECT_TRUE(Scheduler.FadingOut);
  EXPECT_EQ(DrivingKeys.CameraMode, 13);
  RunUntil(8.001);
  EXPECT_EQ(game_camera.IntroPhase, 7);
  EXPECT_EQ(DrivingKeys.CameraMode, 1);
  EXPECT_FALSE(Scheduler.FadingOut);  // the fade-in has begun
  EXPECT_DOUBLE_EQ(Scheduler.FadeAlpha, 1);
}

TEST_F(IntroCamera, SkippingToSevenSecondsRunsTheLastPassAtOnce) {
  UpdateCamera(car, kStep);  // phase 1
  // Moving the clock is all a skip needs: the next update goes from phase 1 straight to 5 and
  // starts the fade, without showing the wheel.
  game_camera.IntroTime = 7;
  UpdateCamera(car, kStep);
  EXPECT_EQ(game_camera.IntroPhase, 5);
  EXPECT_TRUE(Scheduler.FadingOut);
  EXPECT_EQ(DrivingKeys.CameraMode, 13);
  int steps = 0;
  // The step limit ends the loop if the hand-over never comes.
  while (DrivingKeys.CameraMode == 13 && steps < 1000) {
    UpdateCamera(car, kStep);
    ++steps;
  }
  EXPECT_EQ(DrivingKeys.CameraMode, Settings.defcam);
  // The hand-over falls on a whole step and the update above already used one, hence the tolerance
  // of two steps.
  EXPECT_NEAR(steps * kStep, 1000, 2 * kStep);  // one second later
}

TEST_F(IntroCamera, ADefaultCameraThatIsNoDrivingCameraGivesTheChaseCamera) {
  struct Case {
    int defcam, mode;
  };
  // Modes 10 and 13 exist but are the fly-to and the intro, so as a default they fall back to 2,
  // like the out-of-range -1 and 255.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 7}, {9, 9}, {13, 2}, {10, 2}, {-1, 2}, {255, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defcam);
    Settings.defcam = c.defcam;
    // The previous row left a driving mode set, so the intro has to be entered again. Phase 5 with
    // a clock past 8 s then makes the next update hand over.
    ResetRaceCamera();
    game_camera.IntroPhase = 5;
    game_camera.IntroTime = 8.5;
    UpdateCamera(car, kStep);
    EXPECT_EQ(DrivingKeys.CameraMode, c.mode);
  }
}

TEST_F(IntroCamera, APauseHoldsTheIntroAndTheShake) {
  UpdateCamera(car, kStep);
  car.Speed = 120;
  game_camera.Paused = true;
  // The copy is taken after Paused is set, and 200 steps at speed 120 must leave its clock, phase
  // and shake values unchanged.
  const TGameCamera before = game_camera;
  const gfx::Vec3 pos = TV.MainCamera->GetPosition();
  Steps(200);
  EXPECT_DOUBLE_EQ(game_camera.IntroTime, before.IntroTime);
  EXPECT_EQ(game_camera.IntroPhase, before.IntroPhase);
  EXPECT_DOUBLE_EQ(game_camera.ShakeValue, before.ShakeValue);
  EXPECT_DOUBLE_EQ(game_camera.ShakeTimer, before.ShakeTimer);
  game_camera.ShakeValue = 0.5;
  ApplyCameraShake(1);
  ExpectNear(TV.MainCamera->GetPosition(), pos, 0);
  game_camera.Paused = false;
  ApplyCameraShake(1);
  // With a factor of 1 the whole shake value of 0.5 is added to the camera's height once the pause
  // ends.
  EXPECT_NEAR(TV.MainCamera->GetPosition().y - pos.y, 0.5, 1e-4);
}

using CameraShake = CameraRig;

TEST_F(CameraShake, TheNextPickComesSoonerTheFasterTheCar) {
  struct Case {
    double speed, interval;
  };
  // The interval is 20 / |speed|, at most 1 s: 40 gives 0.5, -80 gives 0.25 and 10 would give 2
  // but is capped. A NaN speed counts as standing still.
  const Case cases[] = {{0, 1}, {10, 1}, {20, 1}, {40, 0.5}, {-80, 0.25}, {200, 0.1}, {std::nan(""), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    game_camera = TGameCamera{};
    car.Speed = c.speed;
    UpdateShake(car, kStep);
    // The update that picks the interval also takes its own step off it.
    EXPECT_NEAR(game_camera.ShakeTimer, c.interval - kStep * 0.001, 1e-12);
    EXPECT_LE(std::fabs(game_camera.ShakeTarget), 0.01);
    // The shake value is added to the camera position, so a NaN let through here would spoil the
    // whole view.
    EXPECT_TRUE(std::isfinite(game_camera.ShakeValue));
  }
}

TEST_F(CameraShake, StandingStillThereIsNoShakeAndAtSpeedItFollowsItsTarget) {
  car.Speed = 0;
  game_camera.ShakeTimer = 0;
  for (int i = 0; i < 500; ++i) UpdateShake(car, kStep);
  EXPECT_DOUBLE_EQ(game_camera.ShakeValue, 0);
  car.Speed = 150;
  game_camera.ShakeTimer = 5;  // keep this target
  game_camera.ShakeTarget = 0.008;
  for (int i = 0; i < 200; ++i) UpdateShake(car, kStep);
  EXPECT_NEAR(game_camera.ShakeValue, 0.008, 1e-4);
}

TEST_F(CameraShake, SkiddingWheelsShortenTheIntervalAndRoughenTheTarget) {
  car.Speed = 20;
  car.SkidLevel = {0.95, 0.95, 0.5, 0.9};  // two above the threshold; 0.9 is not
  game_camera.ShakeTimer = 0.5;
  game_camera.ShakeTarget = 0.01;
  UpdateShake(car, kStep);
  // The step is taken off first, then each wheel above 0.9 multiplies the rest by 0.75, so two
  // wheels leave 0.5625 of it.
  EXPECT_NEAR(game_camera.ShakeTimer, (0.5 - kStep * 0.001) * 0.75 * 0.75, 1e-12);
  // Each skidding wheel also scales the target by 1.2, giving 0.0144 here, beyond the 0.01 that
  // bounds a fresh pick.
  EXPECT_NEAR(game_camera.ShakeTarget, 0.01 * 1.2 * 1.2, 1e-12);
}

TEST_F(CameraShake, ModesShakeByTheirFactor) {
  struct Case {
    int mode;
    double factor;
  };
  const Case cases[] = {{0, 0.6}, {1, 0.6}, {3, 0.3}, {7, 0.6}, {8, 0.6}, {5, 0}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DrivingKeys.CameraMode = c.mode;
    game_camera = TGameCamera{};
    // A running timer prevents a new random target, so the two positions differ only by the shake
    // value set between them.
    game_camera.ShakeTimer = 5;
    UpdateCamera(car, kStep);
    const gfx::Vec3 still = TV.MainCamera->GetPosition();
    game_camera.ShakeValue = 0.1;
    UpdateCamera(car, kStep);
    EXPECT_NEAR(glm::length(TV.MainCamera->GetPosition() - still), 0.1 * c.factor, 1e-5);
  }
}

}  // namespace
