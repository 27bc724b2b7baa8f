// The driving cameras: mounted on the car (bumper, hood, cockpit, custom
// points), the chase camera behind it, and the developer's free, free-look
// and observer cameras.
#include <algorithm>
#include <cmath>

#include "car/car_unit.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/helpers.h"
#include "common/mouse.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/input/input_engine.h"
#include "world/camera_internal.h"
#include "world/camera_unit.h"

namespace camera_detail {

namespace {

gfx::Vec3 V(const Vector3& v) { return {float(v.x), float(v.y), float(v.z)}; }

void SetView(bool drawCar, int hud, bool blur) {
  game_camera.DrawPlayerCar = drawCar;
  game_camera.HudLayout = std::uint8_t(hud);
  game_camera.RadialBlurActive = blur;
}

// The bumper's and the hood's look back: from above the exhaust, facing
// the way the car came, with the panel-only HUD and no blur.
void LookBack(const TCarUnit& car) {
  PlaceLookBack(*TV.MainCamera, car, {0, float(car.HoodCam.y), float(car.ExhaustPos.z)});
  game_camera.RadialBlurActive = false;
  game_camera.HudLayout = 5;
}

bool Key(int key) { return TV.Input && TV.Input->IsKeyPressed(key); }

// The chase computation shared by the chase mode and the placement at a
// race's construction (`placing`: fixed lens, the yaw lag eased instead of
// set, no look-back widening, no height smoothing, no roll).
void Chase(const TCarUnit& car, bool snap, double dt, bool placing) {
  TGameCamera& c = game_camera;
  gfx::Camera& cam = *TV.MainCamera;
  SetMainCameraLens(0.18, placing ? 75.0 : 75.0 + car.Speed * 0.03);
  SetView(true, 3, true);

  // The camera lags behind a turning car: the yaw change of this step,
  // magnified. A jump of 45 degrees or more (a wrap through 180, a car put
  // back on the road) is no turn and leaves the lag alone.
  const double y = CarAngles(car).y;
  const double turn = y - c.LastCarYaw;
  if (std::fabs(turn) < 45) {
    if (placing)
      ApproachValue(c.OrbitAngle, false, turn * 50, 0.4, 0.4, dt);
    else
      c.OrbitAngle = turn * 50;
  }
  if (DrivingKeys.QHeld) c.OrbitAngle = 45;
  if (DrivingKeys.WHeld) c.OrbitAngle = -45;
  if (c.OrbitAngle > 360 || c.OrbitAngle < -360) c.OrbitAngle = 0;

  c.CamDistTarget = car.ChaseCam.z + std::max(-0.15, car.Acceleration * 0.1);
  if (MouseState.Right) c.CamDistTarget = car.ChaseCam.z;
  if (snap) c.CamDist = c.CamDistTarget;
  ApproachValue(c.CamDist, true, c.CamDistTarget, 0.004, 0.004, dt);
  c.LastCarYaw = y;

  // Behind the car, or in front of it while reversing.
  c.hang_t = WrapDegrees((car.Gear >= 0 ? -90.0 : 90.0) + c.OrbitAngle);
  if (snap) c.hang = c.hang_t;
  ApproachAngle(c.hang, c.hang_t, 0.002, 0.002, dt);

  double angle = c.hang, dist = c.CamDist;
  if (DrivingKeys.LeftCtrlHeld) {
    c.RadialBlurActive = false;
    c.HudLayout = 5;
    angle += 180;
    if (!placing) dist += 0.5;
  }
  const double rad = DegToRad(angle);
  const float ox = float(std::cos(rad) * dist), oz = float(std::sin(rad) * dist);
  c.CamPosTarget = CarLocal(car, ox, float(car.ChaseCam.y), oz);
  if (placing) {
    c.CamPos = c.CamPosTarget;
  } else {
    c.CamPos.x = c.CamPosTarget.x;
    c.CamPos.z = c.CamPosTarget.z;
    // Height from the higher of the car's two ends, so a car on a slope or
    // nose-up on its hydraulics never hides the road behind it.
    const float h = std::max(CarLocal(car, 0, 0, -2).y, CarLocal(car, 0, 0, 2).y) +
                    float(car.ChaseCam.y * 1.1);
    c.CamPosTarget.y = h;
    if (snap) c.CamPos = c.CamPosTarget;
    ApproachValue(c.CamPos.y, true, h, 0.3, 0.3, dt);
  }
  cam.SetPosition(c.CamPos);
  c.CamLook = CarLocal(car, 0, float(car.ChaseCam.y * 0.75), 0);
  cam.SetLookAt(c.CamLook + gfx::Vec3(0, float(c.ShakeValue), 0));
  if (!placing) {
    // Half the body's roll, a little lean into the bends.
    const double roll = std::clamp(WrapDegrees(CarAngles(car).z) * 0.5, -5.0, 5.0);
    cam.SetRotationMatrix(cam.GetRotationMatrix() * gfx::RotationMatrix({0, 0, float(roll)}));
  }
  ApplyCameraShake(0.25);
}

}  // namespace

void BumperStep(const TCarUnit& car) {
  SetMainCameraLens(0.18, 75);
  SetView(false, 1, true);
  const float y = float(car.BumperCam.y), z = float(car.BumperCam.z);
  if (DrivingKeys.LeftCtrlHeld)
    LookBack(car);
  else
    PlaceMounted(*TV.MainCamera, car, {0, y, z}, {0, y - 0.8f, z + 5.0f});
  ApplyCameraShake(0.6);
}

void HoodStep(const TCarUnit& car) {
  SetMainCameraLens(0.18, 75);
  SetView(true, 3, true);
  const float y = float(car.HoodCam.y), z = float(car.HoodCam.z);
  if (DrivingKeys.LeftCtrlHeld) {
    LookBack(car);
    game_camera.DrawPlayerCar = false;
  } else {
    PlaceMounted(*TV.MainCamera, car, {0, y, z}, {0, y, z + 0.1f});
  }
  ApplyCameraShake(0.6);
}

void ChaseStep(const TCarUnit& car, bool snap, double stepMs) { Chase(car, snap, stepMs, false); }

void CockpitStep(const TCarUnit& car) {
  SetMainCameraLens(0.18, 70);
  SetView(true, 1, true);
  const gfx::Vec3 p = V(car.CockpitCam);
  PlaceMounted(*TV.MainCamera, car, p, p + gfx::Vec3(0, 0, 0.1f));
  ApplyCameraShake(0.3);
}

void FreeStep(double step) {
  TGameCamera& c = game_camera;
  gfx::Camera& cam = *TV.MainCamera;
  // The zoom stays inside what a lens can show, so letting go of the button
  // after a long hold answers at once.
  double fov = c.CurrentFov;
  if (MouseState.Left) fov += step * 0.1;
  if (MouseState.Right) fov -= step * 0.1;
  SetMainCameraLens(0.18, std::clamp(fov, 1.0, 179.0));
  SetView(true, 0, false);

  c.LookYawTarget += step * (-MouseState.MoveX * 0.0003);
  c.OrbitAngle = std::clamp(c.OrbitAngle + step * (-MouseState.MoveY * 0.0003), -1.52, 1.52);
  c.LookPitch += step * (c.OrbitAngle - c.LookPitch) * 0.004;
  c.LookYaw += step * (c.LookYawTarget - c.LookYaw) * 0.004;

  namespace Dik = app::Dik;
  double s = 0.001;
  if (Key(Dik::LShift)) s = 0.01;
  if (Key(Dik::LControl)) s = 0.1;
  const float d = float(s * step);
  if (Key(Dik::E)) cam.MoveRelative(d, 0, 0);
  if (Key(Dik::D)) cam.MoveRelative(-d, 0, 0);
  if (Key(Dik::S)) cam.MoveRelative(0, 0, -d);
  if (Key(Dik::F)) cam.MoveRelative(0, 0, d);
  if (Key(Dik::W)) c.FreeRoll += d;
  if (Key(Dik::X)) c.FreeRoll -= d;
  c.FreeRoll = WrapDegrees(c.FreeRoll);

  const gfx::Vec3 pos = cam.GetPosition();
  cam.SetLookAt(pos + gfx::Vec3(float(std::sin(c.LookYaw)), float(std::sin(c.LookPitch)),
                                float(std::cos(c.LookYaw))));
  if (c.FreeRoll != 0)
    cam.SetRotationMatrix(cam.GetRotationMatrix() * gfx::RotationMatrix({0, 0, float(c.FreeRoll)}));
}

void CockpitLookStep(const TCarUnit& car) {
  TGameCamera& c = game_camera;
  gfx::Camera& cam = *TV.MainCamera;
  SetMainCameraLens(0.18, 70);
  SetView(true, 1, false);
  const gfx::Vec3 p = V(car.CockpitCam);
  cam.SetPosition(CarLocal(car, p.x, p.y, p.z));
  c.LookYawTarget += -MouseState.MoveX * 0.0025;
  c.OrbitAngle = std::clamp(c.OrbitAngle - MouseState.MoveY * 0.0025, -1.52, 1.52);
  c.LookPitch += (c.OrbitAngle - c.LookPitch) * 0.1;
  c.LookYaw += (c.LookYawTarget - c.LookYaw) * 0.1;
  // The look turns with the car: yaw 0 is straight ahead through the screen.
  const double a = c.LookYaw + DegToRad(CarAngles(car).y);
  cam.SetLookAt(cam.GetPosition() +
                gfx::Vec3(float(std::sin(a)), float(std::sin(c.LookPitch)), float(std::cos(a))));
}

void ObserverStep(const TCarUnit& car) {
  SetMainCameraLens(0.18, 60);
  SetView(true, 3, false);
  TV.MainCamera->SetLookAt(CarPosition(car));
}

void CustomStep(const TCarUnit& car, bool second) {
  SetMainCameraLens(0.18, 70);
  SetView(true, 3, true);
  if (second)
    PlaceMounted(*TV.MainCamera, car, V(car.CustomCam2), V(car.CustomCam2Target));
  else
    PlaceMounted(*TV.MainCamera, car, V(car.CustomCam1), V(car.CustomCam1Target));
  ApplyCameraShake(0.6);
}

}  // namespace camera_detail

void PlaceChaseCamera(TCarUnit& car, bool snap, double stepMs) {
  if (!TV.MainCamera || !camera_detail::HasChassis(car)) return;
  camera_detail::Chase(car, snap, stepMs, true);
}
