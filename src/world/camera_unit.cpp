#include "world/camera_unit.h"

#include <algorithm>
#include <cmath>

#include "car/car_unit.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_state.h"
#include "common/helpers.h"
#include "common/random.h"
#include "common/settings.h"
#include "engine/hud.h"
#include "engine/post_effects.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "world/camera_internal.h"

TGameCamera game_camera;

namespace camera_detail {

bool HasChassis(const TCarUnit& car) { return car.ChassisMesh != nullptr; }

gfx::Vec3 CarLocal(const TCarUnit& car, float x, float y, float z) {
  return car.ChassisMesh->LocalToWorld({x, y, z});
}

gfx::Vec3 CarPosition(const TCarUnit& car) { return car.ChassisMesh->GetPosition(); }
gfx::Vec3 CarAngles(const TCarUnit& car) { return car.ChassisMesh->GetRotation(); }

gfx::Mat4 CarRotation(const TCarUnit& car) {
  const gfx::Mat4& m = car.ChassisMesh->GetMatrix();
  gfx::Mat4 r(1.0f);
  for (int c = 0; c < 3; ++c) {
    const gfx::Vec3 axis(m[c]);
    const float len = glm::length(axis);
    r[c] = gfx::Vec4(len > 0 ? axis / len : axis, 0);
  }
  return r;
}

double WrapDegrees(double a) {
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a + 180.0, 360.0);
  if (a < 0) a += 360.0;
  return a - 180.0;
}

namespace {

// Rotation that turns +z onto `dir` with +y up (no roll), as SetLookAt does.
gfx::Mat4 LookRotation(const gfx::Vec3& dir) {
  const float len = glm::length(dir);
  if (len <= 1e-6f) return gfx::Mat4(1.0f);
  const gfx::Vec3 d = dir / len;
  const float yaw = std::atan2(d.x, d.z);
  const float pitch = std::asin(std::clamp(-d.y, -1.0f, 1.0f));
  return gfx::RotationMatrix({glm::degrees(pitch), glm::degrees(yaw), 0});
}

}  // namespace

void PlaceMounted(gfx::Camera& cam, const TCarUnit& car, const gfx::Vec3& localPos,
                  const gfx::Vec3& localLook) {
  // The look direction is taken in the car's own frame and then turned with
  // the body, so the view keeps its aim at the car-local target and also
  // rolls and pitches as the body does.
  cam.SetPosition(CarLocal(car, localPos.x, localPos.y, localPos.z));
  cam.SetRotationMatrix(CarRotation(car) * LookRotation(localLook - localPos));
}

void PlaceLookBack(gfx::Camera& cam, const TCarUnit& car, const gfx::Vec3& localPos) {
  cam.SetPosition(CarLocal(car, localPos.x, localPos.y, localPos.z));
  cam.SetRotationMatrix(CarRotation(car) * gfx::RotationMatrix({0, 180, 0}));
}

}  // namespace camera_detail

using namespace camera_detail;

void ResetRaceCamera() {
  game_camera.IntroPhase = 0;
  game_camera.IntroTime = 0;
  DrivingKeys.CameraMode = CameraModes::RaceIntro;
  game_camera.LastCarYaw = 0;
  game_camera.LookPitch = 0;
  game_camera.OrbitAngle = 0;
  game_camera.LookYaw = 0;
  game_camera.LookYawTarget = 0;
}

void SetMainCameraLens(double nearPlane, double fov) {
  game_camera.CurrentFov = fov;
  if (TV.MainCamera) TV.MainCamera->SetViewFrustum(float(fov), 3000.0f, float(nearPlane));
}

void ApplyCameraShake(double factor) {
  if (game_camera.Paused || !TV.MainCamera) return;
  TV.MainCamera->MoveRelative(0, float(game_camera.ShakeValue * factor), 0);
}

void UpdateShake(const TCarUnit& car, double stepMs) {
  TGameCamera& c = game_camera;
  if (c.Paused) return;
  // A speed that is not a number (a car thrown out of the world) counts as
  // standing still rather than shaking the view into nowhere.
  const double speed = std::isfinite(car.Speed) ? std::fabs(car.Speed) : 0.0;
  if (c.ShakeTimer <= 0) {
    c.ShakeTarget = RandomReal(-0.01, 0.01);
    // Standing still the next pick is a second away (20 / 0 as infinite).
    c.ShakeTimer = speed > 0 ? std::min(1.0, 20.0 / speed) : 1.0;
  }
  StepDown(c.ShakeTimer, stepMs * 0.001);
  ApproachValue(c.ShakeValue, true, c.ShakeTarget, speed * 0.0001, speed * 0.0001, stepMs);
  for (double skid : car.SkidLevel) {
    if (skid > 0.9) {
      c.ShakeTimer *= 0.75;
      c.ShakeTarget *= 1.2;
    }
  }
}

void UpdateCamera(TCarUnit& car, double stepMs) {
  if (!TV.MainCamera) return;
  const bool withCar = HasChassis(car);
  switch (DrivingKeys.CameraMode) {
    case CameraModes::Bumper: if (withCar) BumperStep(car); break;
    case CameraModes::Hood: if (withCar) HoodStep(car); break;
    case CameraModes::Chase: if (withCar) ChaseStep(car, false, stepMs); break;
    case CameraModes::Cockpit: if (withCar) CockpitStep(car); break;
    case CameraModes::Free: FreeStep(stepMs); break;
    case CameraModes::CockpitLook: if (withCar) CockpitLookStep(car); break;
    case CameraModes::Observer: if (withCar) ObserverStep(car); break;
    case CameraModes::Custom1:
    case CameraModes::Custom1Too: if (withCar) CustomStep(car, false); break;
    case CameraModes::Custom2: if (withCar) CustomStep(car, true); break;
    case CameraModes::FlyTo: FlyToStep(stepMs); break;
    case CameraModes::GarageOrbit:
    case CameraModes::ArenaOrbit:
    case CameraModes::WideZoomOrbit: if (withCar) OrbitStep(car, DrivingKeys.CameraMode, false, stepMs); break;
    case CameraModes::Showroom: if (withCar) ShowroomStep(car, false, stepMs); break;
    case CameraModes::RaceIntro: if (withCar) IntroStep(car, stepMs); break;
    case CameraModes::Showcase: if (withCar) ShowcaseStep(car, stepMs); break;
    default: break;  // an unknown mode leaves the view where it is
  }
  UpdateShake(car, stepMs);
  // The post effects and the HUD sit below this unit and read their own copies.
  PostEffects.RadialBlurActive = game_camera.RadialBlurActive;
  Hud.HudLayout = game_camera.HudLayout;
}

void OrbitCamera(TCarUnit& car, bool snap, double stepMs) {
  if (!TV.MainCamera || !HasChassis(car)) return;
  int mode = DrivingKeys.CameraMode;
  if (mode != 15 && mode != 16) mode = 11;
  OrbitStep(car, mode, snap, stepMs);
}

void ShowroomCamera(TCarUnit& car, bool snap, double stepMs) {
  if (!TV.MainCamera || !HasChassis(car)) return;
  ShowroomStep(car, snap, stepMs);
}
