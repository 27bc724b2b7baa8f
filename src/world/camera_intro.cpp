// The fly-around that opens a race and a test drive: a slow pass along the
// car's side from the front, a look at the front wheel, a pass behind the
// car, then a fade through black into the player's default camera.
#include "car/car_unit.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_state.h"
#include "common/settings.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "world/camera_internal.h"
#include "world/camera_unit.h"

namespace camera_detail {

namespace {

constexpr int kDefaultCamera = 2;

// The driving camera the race continues with. A hand-edited defcam outside
// the driving cameras (the intro itself, a menu camera, a number of no mode)
// would leave the race in the intro behind a black screen, so it gives the
// chase camera instead.
int DrivingCameraAfterIntro() {
  const int cam = Settings.defcam;
  return cam >= 0 && cam <= 9 ? cam : kDefaultCamera;
}

void PlaceAt(gfx::Camera& cam, const TCarUnit& car, float z) {
  cam.SetPosition(CarLocal(car, 2, 0.75f, z));
  cam.SetLookAt(CarLocal(car, 2, 0.75f, 0));
}

}  // namespace

void IntroStep(const TCarUnit& car, double step) {
  TGameCamera& c = game_camera;
  if (c.Paused) return;
  gfx::Camera& cam = *TV.MainCamera;
  SetMainCameraLens(0.18, 60);
  c.HudLayout = 0;
  c.DrawPlayerCar = true;
  c.RadialBlurActive = false;
  c.IntroTime += step * 0.001;
  const float chaseZ = float(car.ChaseCam.z);

  // The phases run one after another within a step, so a clock moved on by
  // the race start (to 7 s) goes straight to the last pass and its fade.
  if (c.IntroPhase == 0) {
    PlaceAt(cam, car, 2 * chaseZ);
    c.IntroPhase = 1;
  }
  if (c.IntroPhase == 1) {
    if (c.IntroTime >= 0 && c.IntroTime <= 3) cam.MoveRelative(0, 0, 0.008f);
    if (c.IntroTime > 3) c.IntroPhase = 2;
  }
  if (c.IntroPhase == 2) {
    cam.SetPosition(CarLocal(car, float(car.TireXFront + 1), 0, float(car.TireZFront)));
    cam.SetLookAt(car.TireMeshes[0] ? car.TireMeshes[0]->GetPosition()
                                    : CarLocal(car, float(car.TireXFront), 0, float(car.TireZFront)));
    if (c.IntroTime > 4.5) c.IntroPhase = 4;
  }
  if (c.IntroPhase == 4) {
    PlaceAt(cam, car, -2 * chaseZ);
    c.IntroPhase = 5;
  }
  if (c.IntroPhase == 5) {
    if (c.IntroTime >= 4.5 && c.IntroTime <= 8) {
      if (c.IntroTime >= 7) StartFadeOut();
      cam.MoveRelative(0, 0, -0.008f);
    }
    if (c.IntroTime > 8) c.IntroPhase = 7;
  }
  if (c.IntroPhase == 7) {
    StartFadeIn();
    DrivingKeys.CameraMode = DrivingCameraAfterIntro();
  }
}

}  // namespace camera_detail
