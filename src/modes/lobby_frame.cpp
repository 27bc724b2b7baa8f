// The lobby's frame: timers, the racer's arrival and drive, the mouse, the
// parked car's physics, the scene, the 2D layer, then the clicks, the
// answer, the pause and the leave.
#include <array>
#include <span>

#include "car/car_physics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/settings.h"
#include "engine/debug_keys.h"
#include "engine/driving_frame.h"
#include "modes/lobby_loop.h"
#include "modes/player_driving.h"
#include "modes/race_frame.h"
#include "modes/race_start.h"
#include "platform/app/key_codes.h"
#include "platform/input/input_engine.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"
#include "world/camera_unit.h"
#include "world/track_unit.h"

namespace {

constexpr const char* kMusic = "Zembrak__elektro_world.mp3";
constexpr int kWindowPage = 8;

bool KeyHeld(int key) { return TV.Input && TV.Input->IsKeyPressed(key); }

}  // namespace

void TLobby::DebugWindowKeys() {
  // I pages the ranking window on by eight; with Left Shift it pages back
  // again, so Shift + I keeps the window where it is.
  const bool down = KeyHeld(app::Dik::I);
  if (down && !windowKeyDown_) {
    TRankingWindow& w = LobbyState.Window;
    w = MoveRankingWindow(w, kWindowPage);
    if (KeyHeld(app::Dik::LShift)) w = MoveRankingWindow(w, -kWindowPage);
  }
  windowKeyDown_ = down;
}

void TLobby::FixedSteps(double frameTimeMs) {
  std::array<TSteppedCar, 2> cars;
  cars[0].Car = player_.get();
  cars[1].Car = opponent_.get();
  RunFixedSteps(stepper_, frameTimeMs, std::span(cars.data(), opponent_ ? 2 : 1), *player_, LobbyState.Paused);
}

void TLobby::HandlePause() {
  TLobbyState& s = LobbyState;
  if (KeyHeld(app::Dik::Escape) && !s.Paused) {
    s.Paused = true;
    DialogState.DialogResume = false;
    if (SoundManager) SoundManager->PlaySound("key.ogg", 0);
    if (opponent_) StopCarSounds(*opponent_);
  }
  if (DialogState.DialogResume && s.Paused) {
    DialogState.DialogResume = false;
    s.Paused = false;
    if (opponent_) StartCarSounds(*opponent_);
  }
}

void TLobby::FadeMusicOnLeave() {
  if (Scheduler.LeaveRequested && SoundManager && SoundManager->IsPlaying(kMusic, 0))
    SoundManager->FadeDown(kMusic, 0, true, 0.1);
}

void TLobby::FinishLeave() {
  // Whichever way the lobby is left, to the race or to the garage, the day
  // is over.
  if (Scheduler.LeaveRequested && Scheduler.FadeOutDone) {
    ++Profile.Day;
    SaveProfileOnLeave();
  }
  LeaveCheck();
}

void TLobby::RunFrame(double frameTimeMs) {
  const double dtS = frameTimeMs * 0.001;
  TLobbyState& s = LobbyState;
  s.PrevHoveredButton = s.HoveredButton;
  StepLobbyTimers(s, dtS);
  ArriveIfDue();
  DriveOpponent(frameTimeMs);

  ReadMouse();
  if (Settings.debug) {
    PollDrivingKeys();
    DebugWindowKeys();
  }
  // The player's car stays parked.
  player_->Controls.HandbrakeKey = true;
  game_camera.Paused = s.Paused;

  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] {
    FixedSteps(frameTimeMs);
    if (!s.Paused && opponent_) {
      CheckCollisions(*opponent_, nullptr, TrackCollisionScene(*track_, false), true);
      UpdateCarSounds(*opponent_);
    }
  };
  frame.TrackPasses = [&] { RunRaceTrackPasses(*track_, *player_, opponent_.get()); };
  frame.CarEffects = [&] {
    if (s.Paused) return;
    if (opponent_) opponent_->UpdateCarEffects(dtS);
    track_->UpdateMarkerSmoke(dtS);
  };
  frame.DebugKeys = [] {
    if (Settings.debug) HandleDebugKeys();
  };
  frame.Scenery = [&] { track_->RenderSlots(); };
  frame.Cars = [&] { DrawRaceCars(*player_, opponent_.get()); };
  frame.FlaresAndParticles = [&] { DrawRaceFlaresAndParticles(*track_, *player_, opponent_.get()); };
  frame.StopLights = [&] { DrawRaceStopLights(*player_, opponent_.get()); };
  frame.Overlay = [&] { DrawOverlay(dtS); };
  RunDrivingFrame(frame);

  if (s.HoveredButton != s.PrevHoveredButton && s.HoveredButton != LobbyButton::None && SoundManager)
    SoundManager->PlaySound("menu_ontop.ogg", 0);
  HandleClick();
  HandleAnswer();

  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  UpdateFade(dtS);
  if (!s.Paused) track_->AnimateSlotEffects(dtS);
  HandlePause();
  FadeMusicOnLeave();
  FinishLeave();
}
