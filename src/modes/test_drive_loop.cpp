/*
 * Runs a solo drive against the clock on one fixed track and route. It follows the same path as a
 * race: the constructor loads and places the car, RunFrame reads the input and fills the
 * callbacks, and FixedSteps moves the car and calls Finish at the line. Along the way it collects
 * splits and records a pose for each running step; a best time turns those poses into a saved
 * ghost, which a later drive replays step by step. Progress is shared through RaceState and
 * EventClock.
 */
#include "modes/test_drive_loop.h"

#include "car/car_physics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "car/drivetrain.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/settings.h"
#include "engine/debug_keys.h"
#include "engine/driving_frame.h"
#include "engine/hud.h"
#include "engine/loading_screen.h"
#include "modes/player_driving.h"
#include "modes/race_dump.h"
#include "modes/race_frame.h"
#include "modes/race_start.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"
#include "world/ai_unit.h"
#include "world/camera_unit.h"
#include "world/car_recovery.h"
#include "world/track_unit.h"

namespace {

// Track and route are fixed here and also used directly as indices into Profile.BestTimes, so they
// must stay inside that table.
constexpr int kTrack = 1;
constexpr int kRoute = 0;
constexpr const char* kSoundList = "sfx/race.rdi";

}  // namespace

TTestDrive::TTestDrive() {
  os::LogLine("TTestDrive : Begin");
  music_ = PickRaceMusic();
  // Written to the globals as well, replacing whatever track and route were selected before the
  // drive.
  Globals.SelectedTrack = kTrack;
  Globals.SelectedRoute = kRoute;
  ClearEventClock();
  for (TEventClock& s : splits_) ClearEventClock(s);
  LoadStartLights();  // Finished, Paused and the lights back to the start

  track_ = TTrackUnit::LoadMap("trasa" + std::to_string(kTrack), kRoute);

  if (Profile.CurrentCar == 0 && !Profile.CarSlots[0].Used)
    throw GameError("test drive: the profile has no current car to drive");
  car_ = std::make_unique<TCarUnit>();
  car_->Create(0);
  car_->LightsOn = true;
  car_->LoadFromCarSlot(Profile.CurrentCar);
  const Vector3 place = track_->GetCarPlace(1);
  car_->InitCar(place.x, place.y, place.z, true, track_->GetCarHeading(1), false);
  cars_[0].Car = car_.get();
  // Empty when no autopilot is asked for; the car is then driven by the player's keys alone.
  cars_[0].Controller = RaceAutopilot(autopilot_, *track_, *car_);

  ResetRaceCamera();
  StartRaceMusic(music_);
  if (SoundManager) SoundManager->LoadSoundList(kSoundList);
  PlaceChaseCamera(*car_, true, 0);
  RefreshLoadingScreen();
  RefreshLoadingScreen();

  // A ghost needs a profile name because its file is found by that name. When none can be loaded
  // ghostCar_ stays null, and the drive goes on without it.
  if (Settings.ghost && !Profile.ProfileName.empty()) {
    if (auto ghost = LoadGhost(GhostFilePath(Profile.ProfileName), kTrack, kRoute))
      ghostCar_ = std::make_unique<TGhostCar>(std::move(*ghost));
  }

  os::LogLine("sim");
  // There is no opponent to wake, and WakeCarsOnStart skips the null.
  WakeCarsOnStart(*car_, nullptr);
  stepper_.Reset();
  StartFadeIn();
  UpdateCarSounds(*car_);
  StopCarSounds(*car_);

  dump_ = RaceDumpFields(*car_, &splits_);
  dump_.emplace_back("GhostShown", [this] { return nlohmann::json(GhostShown()); });
  os::LogLine("done");
}

// The dump fields go first, as they read the car, the splits and the ghost through this object.
TTestDrive::~TTestDrive() {
  dump_.clear();
  ghostCar_.reset();
  UnloadStartLights();
  if (car_) StopCarSounds(*car_);
  car_.reset();
  if (track_) track_->UnLoadMap();
  track_.reset();
  UnloadRaceMusic(music_);
  if (SoundManager) SoundManager->UnloadSoundList(kSoundList);
}

// Runs once per drive, because FixedSteps calls it only while Finished[0] is false and it sets
// that flag itself. The last split is taken from the running clock before it is stopped.
void TTestDrive::Finish() {
  CaptureSplit(splits_[7], EventClock);
  const bool best = StoreBestTime(Profile, kTrack, kRoute, EventClock);
  RaceState.Finished[0] = true;
  StopRaceMusic(music_);
  if (SoundManager) SoundManager->PlayIfStopped("intro.ogg", 0, 100);
  StopEventClock();
  // The ghost is written only along with a new best time, so the saved run belongs to the time in
  // the profile. StoreBestTime also accepts an equal time, which therefore replaces the ghost too.
  if (best && Settings.ghost && !Profile.ProfileName.empty()) {
    TGhostRecording ghost;
    ghost.Track = kTrack;
    ghost.Route = kRoute;
    ghost.TimeMs = ClockTotalMs(EventClock);
    ghost.BodyFile = car_->BodyFile;
    ghost.EngineFile = car_->EngineFile;
    ghost.Poses = recorder_.Poses();
    SaveGhost(GhostFilePath(Profile.ProfileName), ghost);
  }
}

void TTestDrive::FixedSteps(double frameTimeMs) {
  TRaceState& rs = RaceState;
  TCarUnit& car = *car_;
  const int steps = stepper_.Advance(frameTimeMs);
  for (int i = 0; i < steps; ++i) {
    if (!rs.Paused && TV.Physics) {
      StepCars(*TV.Physics, cars_);
      // Recording and replay both advance one pose per physics step, starting with the first step
      // after the "0" light. Step n of the ghost thus matches step n of this drive at any frame
      // rate, and a pause holds both.
      if (rs.RaceRunning && !rs.Finished[0]) {
        recorder_.Record(car);
        if (ghostCar_) ghostCar_->ShowStep(ghostStep_++);
      }
      // Tested after the recording, so the pose that touched the line is already in the ghost when
      // Finish saves it.
      if (track_->CarOnFinishLine(car) && !rs.Finished[0]) Finish();
    }
    UpdateCamera(car, kPhysicsStepMs);
  }
}

void TTestDrive::DrawOverlay() {
  TRaceState& rs = RaceState;
  if (!rs.Paused) {
    Hud.TestTimers = splits_;
    Hud.BestTime = Profile.BestTimes[kTrack][kRoute];
    DrawHud(1);
    DrawStartLights();
  }
  if (rs.Finished[0]) TestDriveEndDialog();
  // Drawn over the HUD and the end dialog but under the pause dialog, which must stay visible
  // during a fade.
  DrawFade();
  if (rs.Paused) TestDrivePauseDialog();
}

void TTestDrive::RunFrame(double frameTimeMs) {
  const double dtS = frameTimeMs / 1000.0;
  TRaceState& rs = RaceState;
  TCarUnit& car = *car_;
  TTrackUnit& track = *track_;

  ReadMouse();
  if (game_camera.IntroPhase == 7) PollDrivingKeys();
  if (rs.RaceRunning && !rs.Paused) StartEventClock();
  // Uses the speed and position left by the previous frame, as this frame's physics runs only
  // later in the callback.
  CaptureTestDriveSplits(splits_, EventClock, car.Speed, car.Position.z);
  if (!rs.Paused) ReadDrivingKeys(car);
  // Has to follow ReadDrivingKeys, whose controls it overrides until the race runs.
  RollToStartLine(car, track);
  if (rs.Finished[0]) {
    // Above a speed of 5 the finished car is slowed with the brake; from 5 down the handbrake
    // holds it.
    if (car.Speed > 5)
      car.Controls.BrakeKey = true;
    else
      car.Controls.HandbrakeKey = true;
    DrivingKeys.CameraMode = CameraModes::Showcase;
  }
  game_camera.Paused = rs.Paused;

  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] {
    FixedSteps(frameTimeMs);
    // A barrier line puts the car back at its place, also after the finish.
    TRecoveryRules rules;
    // Set after FixedSteps, so a finish reached in this very frame already counts for the recovery
    // rules.
    rules.Finished = rs.Finished[0];
    rules.RaceRunning = rs.RaceRunning;
    rules.SafePoints = false;
    rules.BarrierAfterFinish = true;
    ApplyRecoveryRules(track, car, rules);
    UpdatePlayerRadialBlur(car);
    CheckCollisions(car, nullptr, TrackCollisionScene(track, rs.RaceRunning), true);
    UpdateRaceCarSounds(car, nullptr);
    FillHudCar(car);
  };
  frame.TrackPasses = [&] { RunRaceTrackPasses(track, car, nullptr); };
  frame.CarEffects = [&] { UpdateRaceEffects(track, car, nullptr, dtS); };
  frame.DebugKeys = [] { HandleDebugKeys(); };
  frame.Scenery = [&] { track.RenderScenery(); };
  frame.Cars = [&] {
    // The camera decides whether the player's own car is drawn; the ghost is drawn whenever one
    // was loaded.
    if (game_camera.DrawPlayerCar) car.DrawCarWhole();
    if (ghostCar_) ghostCar_->Draw();
  };
  frame.FlaresAndParticles = [&] { DrawRaceFlaresAndParticles(track, car, nullptr); };
  frame.StopLights = [&] { DrawRaceStopLights(car, nullptr); };
  frame.Overlay = [&] { DrawOverlay(); };
  RunDrivingFrame(frame);

  EndRaceFrame(track, car, nullptr, music_, frameTimeMs, true);
}
