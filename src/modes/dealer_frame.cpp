// The used-car lot's frame: the passing car, the fly-in, the simulation, the
// scene and the clicks.
#include <cmath>

#include "car/car_physics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/random.h"
#include "common/settings.h"
#include "common/ui_sounds.h"
#include "engine/debug_keys.h"
#include "engine/driving_frame.h"
#include "modes/dealer_loop.h"
#include "modes/dealer_rules.h"
#include "modes/race_frame.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/particle_system.h"
#include "platform/input/input_engine.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "world/ai_unit.h"
#include "world/camera_unit.h"
#include "world/freeze_files.h"
#include "world/track_unit.h"

namespace {

// The lot's own cars take groups 0 to 4, so the passing car gets the next number.
constexpr int kPassingCarGroup = 5;
constexpr double kPassingX = 98.26, kPassingY = 0.2, kPassingZ = 62.35, kPassingHeading = -180;

bool KeyDown(int key) { return TV.Input && TV.Input->IsKeyPressed(key); }

}  // namespace

// Replaces the passing car with a new random one. The old car's sounds are stopped while it still
// exists, and it is freed before its successor is created under the same group number.
void TUsedCars::SendPassingCar() {
  if (passing_) StopCarSounds(*passing_);
  passing_.reset();
  auto car = std::make_unique<TCarUnit>();
  car->Create(kPassingCarGroup);
  car->LoadRandomCar();
  car->LightsOn = true;
  car->InitCar(kPassingX, kPassingY, kPassingZ, true, kPassingHeading, true);
  passingDriver_->LoadPath("komis" + std::to_string(RandomInt(1, 2)) + ".txt", false);
  // The saved state goes in after InitCar has placed the car and before the driver starts from it,
  // so StartFromCar works from the restored car.
  LoadFreezeCar(*car, os::ProgramDir() + "freeze/komis.frz");
  passingDriver_->StartFromCar(*car);
  // Handed over last: if a load above throws, passing_ is still empty and holds no half-built car.
  passing_ = std::move(car);
}

void TUsedCars::UpdatePassingCar(double frameTimeMs) {
  // Counts down in seconds while the frame time is in milliseconds. The first car comes after 5 s,
  // and later ones 25 s after the one before.
  passingTimer_ = PassingTimerStep(passingTimer_, frameTimeMs);
  if (passingTimer_ <= 0) {
    SendPassingCar();
    passingTimer_ = kPassingCarEveryS;
  }
  if (passing_) passingDriver_->DriveStep(*passing_, frameTimeMs);
}

void TUsedCars::UpdateFlyIn(double frameTimeMs) {
  if (!flyInRunning_) return;
  // MouseState still holds the previous frame's buttons here, because RunFrame calls ReadMouse
  // after this step.
  const bool skip = (KeyDown(app::Dik::Escape) || KeyDown(app::Dik::Space)) && !MouseState.Left;
  flyInProgress_ = FlyInStep(flyInProgress_, frameTimeMs, skip);
  // Progress grows by 0.0002 per millisecond, so an unskipped flight lasts about 5 s. Its end
  // hands the camera to the showroom mode and lets Draw2D show the buttons.
  if (flyInProgress_ >= 1) {
    DrivingKeys.CameraMode = CameraModes::Showroom;
    flyInRunning_ = false;
  }
}

void TUsedCars::FixedSteps(double frameTimeMs) {
  // The list holds plain pointers and is rebuilt on each call, because SendPassingCar may have
  // replaced the passing car since the last one.
  std::vector<TSteppedCar> cars;
  for (auto& car : lot_) cars.push_back({car.get(), {}, false});
  if (passing_) cars.push_back({passing_.get(), {}, false});
  const int steps = stepper_.Advance(frameTimeMs);
  for (int i = 0; i < steps; ++i) {
    if (TV.Physics) StepCars(*TV.Physics, cars);
    // The camera moves with the physics step and not once per frame, so its motion does not depend
    // on the frame rate.
    UpdateCamera(Selected(), kPhysicsStepMs);
  }
}

// Fills in the steps and lets RunDrivingFrame run them. The lambdas refer to this call's locals,
// so the steps must not be kept after it returns.
void TUsedCars::DrawScene(double frameTimeMs) {
  TTrackUnit& track = *track_;
  const double dtS = frameTimeMs / 1000.0;
  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] {
    FixedSteps(frameTimeMs);
    if (passing_) {
      // A newly sent car has no sounds yet; they start here, after its first physics update, and
      // SendPassingCar stops them again.
      if (!passing_->SoundsStarted2) StartCarSounds(*passing_);
      UpdateCarSounds(*passing_);
    }
  };
  frame.TrackPasses = [&] {
    track.RenderCarCubeMap(Selected());
    track.RenderShadowMap(*lot_[0], lot_[1].get(), lot_[2].get(), lot_[3].get(), lot_[4].get(), true);
    if (passing_) track.UpdateLightRays(*passing_, nullptr);
  };
  frame.CarEffects = [&] {
    for (auto& car : lot_) car->UpdateCarEffects(dtS);
    if (passing_) passing_->UpdateCarEffects(dtS);
  };
  if (Settings.debug) frame.DebugKeys = [] { HandleDebugKeys(); };
  frame.Scenery = [&] {
    track.RenderSlotsByAlpha(false);
    track.RenderObjects();
  };
  frame.Cars = [&] {
    for (auto& car : lot_) car->DrawCar(false);
    if (passing_) passing_->DrawCar(true);
    // Glass is drawn in a second pass, after all the car bodies, so that the cars behind a window
    // are already there to show through it.
    for (auto& car : lot_) car->DrawCarGlass();
    if (passing_) passing_->DrawCarGlass();
    // The see-through slots (glass, fences) after the cars behind them.
    track.RenderSlotsByAlpha(true);
  };
  frame.FlaresAndParticles = [&] {
    track.RenderFlares();
    if (TV.PartSystem) TV.PartSystem->Render();
  };
  frame.StopLights = [&] {
    for (auto& car : lot_) car->UpdateStopLights();
    if (passing_) passing_->UpdateStopLights();
  };
  frame.Overlay = [&] { Draw2D(); };
  RunDrivingFrame(frame);
}

void TUsedCars::Buy() {
  // A false result means no garage place was free: the player stays on the lot with the notice and
  // the error sound, and no leave is requested.
  if (!BuyCar(Selected())) {
    noSlotNotice_ = true;
    if (SoundManager) SoundManager->PlaySound("error.ogg", 0);
    return;
  }
  if (SoundManager) SoundManager->PlaySound("buy.ogg", 0);
  assets_.FadeMusicDown();
  SaveProfileOnLeave();
  RequestLeave(StateCode::Garage);
}

void TUsedCars::HandleClick() {
  // Compared with the previous frame so that the hover sound plays once on entering a button and
  // not for as long as the mouse rests there.
  if (hovered_ != prevHovered_ && hovered_ != -1) PlayUiSound("menu_ontop.ogg");
  // Once leaving is requested further clicks are ignored, so a second click during the fade cannot
  // buy the car again.
  if (!MouseClicked() || hovered_ == -1 || Scheduler.LeaveRequested) return;
  PlayUiSound("menu_click.ogg");
  switch (hovered_) {
    case 6:
      assets_.FadeMusicDown();
      RequestLeave(StateCode::Garage);
      break;
    case 7: Buy(); break;
    // Button 8 is the right-hand arrow, yet it steps down: spots 1 to 4 run from x = 9 to x = -9.
    case 8: selectedCar_ = PreviousLotCar(selectedCar_); break;
    case 9: selectedCar_ = NextLotCar(selectedCar_); break;
    default: break;
  }
}

// The buttons are hit-tested while the scene's overlay is drawn, so ReadMouse has to run before
// DrawScene and HandleClick after it. A car picked by an arrow therefore comes into view from the
// next frame on.
void TUsedCars::RunFrame(double frameTimeMs) {
  UpdatePassingCar(frameTimeMs);
  UpdateFlyIn(frameTimeMs);
  ReadMouse();
  if (Settings.debug) {
    PollDrivingKeys();
    // PollDrivingKeys can switch to a driving camera, which has no place on the lot; modes below
    // FlyTo are turned back to the showroom one.
    if (!flyInRunning_ && DrivingKeys.CameraMode < CameraModes::FlyTo) DrivingKeys.CameraMode = CameraModes::Showroom;
  }
  prevHovered_ = hovered_;
  hovered_ = -1;
  noticeClockMs_ += frameTimeMs;

  DrawScene(frameTimeMs);
  HandleClick();

  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  LeaveCheck();
  UpdateFade(frameTimeMs * 0.001);
}
