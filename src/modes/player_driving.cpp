/*
 * Connects the player's car with input, fixed-step simulation, camera, effects, sound and HUD.
 * ReadPlayerControls comes before RunFixedSteps so the steps use this frame's keys, and
 * UpdatePlayerCarFrame follows to show the result.
 */
#include "modes/player_driving.h"

#include "car/car_hydraulics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "car/drivetrain.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "engine/hud.h"
#include "engine/post_effects.h"
#include "platform/gfx/mesh.h"
#include "world/camera_unit.h"

void ReadPlayerControls(TCarUnit& player) {
  PollDrivingKeys();
  ReadDrivingKeys(player);
  if (player.PumpCount > 0) ReadHydraulicKeys(player);
}

int RunFixedSteps(TFixedStepper& stepper, double frameMs, std::span<TSteppedCar> cars, TCarUnit& cameraCar,
                  bool paused) {
  // May be 0 on a short frame; then neither the cars nor the camera move.
  const int steps = stepper.Advance(frameMs);
  for (int i = 0; i < steps; ++i) {
    if (!paused && TV.Physics) StepCars(*TV.Physics, cars);
    UpdateCamera(cameraCar, kPhysicsStepMs);
  }
  return steps;
}

void UpdatePlayerRadialBlur(TCarUnit& player) {
  if (!player.Initialised || !player.ChassisMesh) return;
  RadialBlurCar blur;
  blur.Initialised = true;
  blur.ChassisMatrix = player.ChassisMesh->GetMatrix();
  blur.Speed = float(player.Speed);
  // The blur data is rebuilt on each call, so the frame count is kept in the car and reached
  // through a pointer.
  blur.FrameCounter = &player.BlurFrameCounter;
  UpdateRadialBlur(blur);
}

void UpdatePlayerCarFrame(TCarUnit& player, double frameMs) {
  if (!player.Initialised) return;
  player.UpdateCarEffects(frameMs / 1000.0);
  UpdatePlayerRadialBlur(player);
  if (!player.SoundsStarted2) StartCarSounds(player);
  UpdateCarSounds(player);
  Hud.Car = HudCarView(player, player.Steer);
}
