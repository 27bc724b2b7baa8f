// The cameras that circle a standing car or glide between set views: the
// menus' fly-to, the garage, arena and wide-zoom orbits, the dealer's
// showroom and the showcase spin after a finish.
#include <algorithm>
#include <cmath>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/helpers.h"
#include "common/mouse.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "world/camera_internal.h"
#include "world/camera_unit.h"

namespace camera_detail {

namespace {

void Approach(gfx::Vec3& v, const gfx::Vec3& target, double rate, double step) {
  for (int i = 0; i < 3; ++i) ApproachValue(v[i], true, target[i], rate, rate, step);
}

// An orbit angle that has gone round a whole turn starts again from zero.
void WrapOrbitAngle(double& a) {
  if (a > 360 || a < -360) a = 0;
}

// The orbit height: clamped and eased; it is a world height, not one above
// the car, so the view stays level whatever the car stands on.
void SmoothHeight(TGameCamera& c) {
  c.LookYawTarget = std::clamp(c.LookYawTarget, 0.6, 2.0);
  c.LookYaw += (c.LookYawTarget - c.LookYaw) * 0.05;
}

// The orbit radius from the car's chase distance, a little wider on a 4:3
// screen so the car fits across it.
double Radius(const TCarUnit& car, double factor) {
  double r = car.ChaseCam.z * factor;
  if (!Globals.WideScreen) r += car.ChaseCam.z * 0.05;
  return r;
}

void Ease(TGameCamera& c, double dt) {
  ApproachValue(c.CamDist, true, c.CamDistTarget, 0.004, 0.004, dt);
  ApproachAngle(c.hang, c.hang_t, 0.004, 0.004, dt);
}

// Right button (without the left) turns and raises the view; the middle one zooms.
void OrbitMouse(TGameCamera& c) {
  if (MouseState.Right && !MouseState.Left) {
    c.OrbitAngle += -MouseState.MoveX * 0.015;
    c.LookYawTarget += -MouseState.MoveY * 0.0035;
  }
  if (MouseState.Middle) c.CamDistTarget += -MouseState.MoveY * 0.01;
}

gfx::Vec3 OnCircle(const gfx::Vec3& center, double hangDeg, double r, double height) {
  const double a = DegToRad(hangDeg);
  return {float(center.x + std::cos(a) * r), float(height), float(center.z - std::sin(a) * r)};
}

}  // namespace

void FlyToStep(double step) {
  TGameCamera& c = game_camera;
  c.HudLayout = 0;
  c.RadialBlurActive = false;
  Approach(c.CamPos, c.CamPosTarget, c.FlyToRate, step);
  Approach(c.CamLook, c.CamLookTarget, c.FlyToRate, step);
  TV.MainCamera->SetPosition(c.CamPos);
  TV.MainCamera->SetLookAt(c.CamLook);
}

void OrbitStep(const TCarUnit& car, int mode, bool snap, double dt) {
  TGameCamera& c = game_camera;
  gfx::Camera& cam = *TV.MainCamera;
  SetMainCameraLens(0.01, (Globals.WideScreen ? 60.0 : 70.0) - c.CamDist);
  c.DrawPlayerCar = true;
  c.HudLayout = 0;
  c.RadialBlurActive = false;

  OrbitMouse(c);
  const double zoomLow = mode == 15 ? -20.0 : mode == 16 ? -40.0 : 0.0;
  c.CamDistTarget = std::clamp(c.CamDistTarget, zoomLow, 40.0);
  WrapOrbitAngle(c.OrbitAngle);
  SmoothHeight(c);
  const double r = Radius(car, mode == 15 ? 1.0 : 0.76);
  c.hang_t = WrapDegrees(c.OrbitAngle);
  if (snap) {
    c.hang = c.hang_t;
    c.LookYaw = c.LookYawTarget;
    c.CamDist = c.CamDistTarget;
  }
  Ease(c, dt);

  const gfx::Vec3 p = CarPosition(car);
  cam.SetPosition(OnCircle(p, c.hang, r, c.LookYaw));
  const float lookY = float((mode == 15 ? 0.8 : 0.5) - c.LookYaw * 0.1);
  gfx::Vec3 look{p.x, lookY, p.z};
  if (mode != 16) {
    // Looking a little ahead of the middle from the front, behind it from
    // the back, so the car fills the view from every side.
    look.x = float(p.x - (std::fabs(c.hang) - 90) / 90 * car.ChaseCam.z * 0.25);
  }
  if (mode != 15 && c.CameraSubMode == 1 && car.TireMeshes[0]) look = car.TireMeshes[0]->GetPosition();
  if (mode != 15 && c.CameraSubMode == 3)
    look = CarLocal(car, float(car.ExhaustPos.x), float(car.ExhaustPos.y), float(car.ExhaustPos.z));
  cam.SetLookAt(look);
}

void ShowroomStep(const TCarUnit& car, bool snap, double dt) {
  TGameCamera& c = game_camera;
  gfx::Camera& cam = *TV.MainCamera;
  SetMainCameraLens(0.18, (Globals.WideScreen ? 65.0 : 75.0) - c.CamDist);
  double p = 0.005;
  if (MouseState.Right) {
    p = 0.035;
    c.OrbitAngle += -MouseState.MoveX * 0.015;
    c.LookYawTarget += -MouseState.MoveY * 0.0035;
  } else {
    // Let go, the view settles on a three-quarter front angle.
    c.OrbitAngle = CarAngles(car).y - 120;
    c.LookYawTarget = 1.3;
  }
  if (MouseState.Middle) c.CamDistTarget += -MouseState.MoveY * 0.01;
  c.CamDistTarget = std::clamp(c.CamDistTarget, 0.0, 40.0);
  WrapOrbitAngle(c.OrbitAngle);
  SmoothHeight(c);
  const double r = Radius(car, 0.81);
  c.hang_t = WrapDegrees(c.OrbitAngle);
  if (snap) {
    c.hang = c.hang_t;
    c.LookYaw = c.LookYawTarget;
    c.CamDist = c.CamDistTarget;
  }
  Ease(c, dt);

  const gfx::Vec3 center = CarPosition(car);
  c.CamPosTarget = OnCircle(center, c.hang, r, c.LookYaw);
  c.CamLookTarget = {center.x, 0.7f, center.z};
  if (snap) {
    c.CamPos = c.CamPosTarget;
    c.CamLook = c.CamLookTarget;
  }
  Approach(c.CamPos, c.CamPosTarget, p, dt);
  Approach(c.CamLook, c.CamLookTarget, p, dt);
  cam.SetPosition(c.CamPos);
  cam.SetLookAt(c.CamLook);
  c.DrawPlayerCar = true;
  c.HudLayout = 0;
  c.RadialBlurActive = false;
}

void ShowcaseStep(const TCarUnit& car, double step) {
  TGameCamera& c = game_camera;
  gfx::Camera& cam = *TV.MainCamera;
  SetMainCameraLens(0.18, (Globals.WideScreen ? 65.0 : 75.0) - c.CamDist);
  c.DrawPlayerCar = true;
  c.HudLayout = 5;
  c.RadialBlurActive = false;
  c.OrbitAngle += step * 0.025;  // 25 degrees a second
  WrapOrbitAngle(c.OrbitAngle);
  SmoothHeight(c);
  const double r = Radius(car, 0.81);
  c.hang_t = WrapDegrees((car.Gear >= 0 ? 90.0 : -90.0) + 180 + c.OrbitAngle);
  Ease(c, step);
  const double a = DegToRad(c.hang);
  cam.SetPosition(CarLocal(car, float(std::cos(a) * r), 2.0f, float(std::sin(a) * r)));
  const gfx::Vec3 p = CarPosition(car);
  cam.SetLookAt({p.x, p.y + 0.7f, p.z});
}

}  // namespace camera_detail
