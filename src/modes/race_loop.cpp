/*
 * Runs one race from loading to teardown. The constructor loads the track, builds both cars at
 * their places and gives the opponent a driver. Each RunFrame reads the input, overrides the
 * controls for the roll-up and the finish, then hands a set of callbacks to RunDrivingFrame; the
 * physics callback goes through FixedSteps, which moves the cars and detects the finish line. The
 * outcome is kept in the process-wide RaceState, which the overlay and the opponent's controller
 * read back, so two races cannot run side by side.
 */
#include "modes/race_loop.h"

#include "car/car_physics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "car/drivetrain.h"
#include "car/opponents.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/mouse.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "engine/debug_keys.h"
#include "engine/driving_frame.h"
#include "engine/hud.h"
#include "engine/loading_screen.h"
#include "modes/player_driving.h"
#include "modes/race_dump.h"
#include "modes/race_frame.h"
#include "modes/race_start.h"
#include "platform/gfx/screen2d.h"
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

constexpr const char* kSoundList = "sfx/race.rdi";
// The opponent's car is read from the same Profile.CarSlots as the player's own. The error text in
// the constructor spells this number out, so change both together.
constexpr int kOpponentSlot = 255;

const gfx::Color kWinColour{0, 1, 0, 1};
const gfx::Color kLossColour{1, 0, 0, 1};
const gfx::Color kWhite{1, 1, 1, 1};

void BuildCar(TCarUnit& car, int group, int slot, const TTrackUnit& track, int place) {
  car.Create(group);
  car.LightsOn = true;
  car.LoadFromCarSlot(slot);
  const Vector3 p = track.GetCarPlace(place);
  car.InitCar(p.x, p.y, p.z, true, track.GetCarHeading(place), false);
}

}  // namespace

// The order matters: LoadStartLights resets RaceState before a controller can read it, the track
// is loaded before BuildCar asks it for places, and both cars exist before the drivers are pointed
// at them. The controller and the dump fields capture `this`, so the object has to stay where it
// was built.
TRace::TRace() {
  os::LogLine("TRace : Begin");
  music_ = PickRaceMusic();
  texts_ = LoadLangTexts("wyscig.txt");
  StartRaceMusic(music_);
  ClearEventClock();
  LoadStartLights();  // Finished, the winners and Paused back to the start

  track_ = TTrackUnit::LoadMap("trasa" + std::to_string(Globals.SelectedTrack), Globals.SelectedRoute);
  // The lobby leaves the track's ladder loaded; a race started without it
  // (a test, a tool) reads it here, so the win marks the right opponent.
  LoadOpponentList("list" + std::to_string(Globals.SelectedTrack), !Globals.QuickRace, false);

  // Slot 0 is also a real slot, so a CurrentCar of 0 means "no car" only when that slot is unused.
  if (Profile.CurrentCar == 0 && !Profile.CarSlots[0].Used)
    throw GameError("race: the profile has no current car to race");
  if (!Profile.CarSlots[kOpponentSlot].Used) throw GameError("race: no opponent's car in car slot 255");
  player_ = std::make_unique<TCarUnit>();
  opponent_ = std::make_unique<TCarUnit>();
  BuildCar(*player_, 0, Profile.CurrentCar, *track_, 1);
  BuildCar(*opponent_, 1, kOpponentSlot, *track_, 2);

  ResetRaceCamera();
  if (SoundManager) SoundManager->LoadSoundList(kSoundList);
  PlaceChaseCamera(*player_, true, 0);
  RefreshLoadingScreen();
  RefreshLoadingScreen();
  StartFadeIn();

  driver_ = std::make_unique<TAIUnit>();
  driver_->LoadPath(track_->AIPathName, track_->Reversed);
  driver_->StartFromCar(*opponent_);

  cars_[0].Car = player_.get();
  cars_[1].Car = opponent_.get();
  // The AI steps the opponent between the player's car and its own
  // controls, from the "3" light on.
  cars_[1].Controller = [this](TCarUnit& car, double stepMs) {
    if (RaceState.AIActive) driver_->DriveStep(car, stepMs);
  };
  // RaceAutopilot fills autopilot_ through the reference, which is why its Rival can only be set
  // further down, and only if a driver was made.
  cars_[0].Controller = RaceAutopilot(autopilot_, *track_, *player_);
  // Each driver passes the other car rather than running into it.
  driver_->Rival = player_.get();
  if (autopilot_) autopilot_->Rival = opponent_.get();

  WakeCarsOnStart(*player_, opponent_.get());
  stepper_.Reset();
  for (TCarUnit* car : {player_.get(), opponent_.get()}) {
    UpdateCarSounds(*car);
    StopCarSounds(*car);
  }
  dump_ = RaceDumpFields(*player_, nullptr);
  dump_.emplace_back("RacePosition", [this] { return nlohmann::json(position_); });
  dump_.emplace_back("OpponentPosition", [this] {
    const Vector3& p = opponent_->Position;
    return nlohmann::json::array({p.x, p.y, p.z});
  });
  os::LogLine("TRace : End");
}

// The dump fields go first because they read the cars through `this`, and the drivers go before
// the cars because their Rival pointers refer to them. The track object is released after both
// cars.
TRace::~TRace() {
  dump_.clear();
  driver_.reset();
  autopilot_.reset();
  texts_.Clear();
  UnloadStartLights();
  if (track_) track_->UnLoadMap();
  for (TCarUnit* car : {player_.get(), opponent_.get()})
    if (car) StopCarSounds(*car);
  player_.reset();
  opponent_.reset();
  track_.reset();
  UnloadRaceMusic(music_);
  if (SoundManager) SoundManager->UnloadSoundList(kSoundList);
}

TRaceTerms TRace::Terms() const {
  TRaceTerms t;
  t.Stake = Globals.RaceStake;
  t.Track = Globals.SelectedTrack;
  t.Route = Globals.SelectedRoute;
  t.QuickRace = Globals.QuickRace;
  const int entry = Globals.ChosenOpponent;
  // Opponent entries count from 1. A choice outside the list gives section 0, which has no beaten
  // flag, so a win then marks nobody.
  t.OpponentSection = entry >= 1 && entry <= kOpponentEntries ? Opponents[std::size_t(entry)].Section : 0;
  return t;
}

void TRace::PlayerFinish() {
  StopEventClock();
  // PlayerFinishes stands before the SoundManager test on purpose: it records the result and pays
  // out, and must run even when there is no sound.
  if (PlayerFinishes(RaceState, Profile, Terms(), EventClock, OpponentTable) && SoundManager) {
    SoundManager->PlaySound("buy.ogg", 0);
    SoundManager->PlayIfStopped("win.ogg", 0, 100);
  }
  StopRaceMusic(music_);
}

// Turns the frame's time into whole physics steps, so the finish is tested after each step and not
// once a frame. While paused the steps are still taken from the stepper but move no car, so no
// backlog is driven off when the pause ends; the camera keeps updating throughout.
void TRace::FixedSteps(double frameTimeMs) {
  TRaceState& rs = RaceState;
  const int steps = stepper_.Advance(frameTimeMs);
  for (int i = 0; i < steps; ++i) {
    if (!rs.Paused && TV.Physics) {
      StepCars(*TV.Physics, cars_);
      // The player first: both on the line in the same step is the player's win.
      if (track_->CarOnFinishLine(*player_) && !rs.Finished[0]) PlayerFinish();
      // OpponentFinishes returns true only on the first touch, so the driver is told to stop once
      // although the car may stay on the line for many steps.
      if (track_->CarOnFinishLine(*opponent_) && OpponentFinishes(rs)) driver_->Stopped = true;
    }
    UpdateCamera(*player_, kPhysicsStepMs);
  }
}

// PlayerWon and OpponentWon cannot both be set, as each needs the other car not to have finished.
// With neither set, as after a disqualification ahead of the opponent's finish, the third text is
// shown.
void TRace::DrawResult() {
  if (!TV.Screen2D) return;
  const TRaceState& rs = RaceState;
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  const bool quick = Globals.QuickRace;
  auto text = [this](std::size_t line) { return line < texts_.Count() ? texts_.Line(line) : std::string(); };
  TV.Screen2D->BeginBatch();
  if (rs.PlayerWon) {
    DrawTextCentered(text(0), kWinColour, 4, 0.5f * w, 0.4f * h, true);
    if (!quick) {
      DrawTextCentered("+ " + FormatMoney(Globals.RaceStake), kWhite, 1, 0.5f * w, 0.6f * h, true);
      // Has to match the respect PlayerFinishes adds: a win on track 3 shows and pays 30.
      DrawTextCentered("+ " + FormatRespect(Globals.SelectedTrack * 10), kWhite, 1, 0.5f * w, 0.675f * h, true);
    }
  } else if (rs.OpponentWon) {
    DrawTextCentered(text(1), kLossColour, 4, 0.5f * w, 0.4f * h, true);
    if (!quick) DrawTextCentered("- " + FormatMoney(Globals.RaceStake), kWhite, 1, 0.5f * w, 0.5f * h, true);
  } else {
    DrawTextCentered(text(2), kLossColour, 4, 0.5f * w, 0.4f * h, true);
  }
  TV.Screen2D->EndBatch();
}

void TRace::DrawOverlay() {
  const TRaceState& rs = RaceState;
  if (!rs.Paused) {
    // The modulo keeps both indices inside the table whatever track and route are selected.
    Hud.BestTime = Profile.BestTimes[std::size_t(Globals.SelectedTrack) % Profile.BestTimes.size()]
                                    [std::size_t(Globals.SelectedRoute) % Profile.BestTimes[0].size()];
    Hud.PlayerFinished = rs.Finished[0];
    Hud.RacePosition = position_;
    Hud.OpponentPosition = opponent_->Position;
    DrawHud(0);
    DrawStartLights();
  }
  if (rs.Finished[0]) {
    if (Disqualified(player_->PenaltyCount))
      DisqualifiedDialog();
    else if (Globals.QuickRace)
      QuickRaceEndDialog();
    else
      CareerRaceEndDialog();
    DrawResult();
  }
  // The fade covers the HUD and the end dialogs, while the pause dialog is drawn after it and
  // stays readable.
  DrawFade();
  if (rs.Paused) {
    if (Globals.QuickRace)
      RaceGaragePauseDialog();
    else
      CareerRacePauseDialog();
  }
  if (DebugState.DebugOverlay) driver_->DrawAIDebug(*opponent_);
}

// Later writes to the controls win: the keys are read first, RollToStartLine may then replace
// them, and the finish handling has the last word. The callbacks capture locals by reference, so
// RunDrivingFrame must be called before this method returns.
void TRace::RunFrame(double frameTimeMs) {
  const double dtS = frameTimeMs * 0.001;
  TRaceState& rs = RaceState;
  TCarUnit& player = *player_;
  TCarUnit& opponent = *opponent_;
  TTrackUnit& track = *track_;

  ReadMouse();
  if (game_camera.IntroPhase == 7) PollDrivingKeys();
  if (rs.RaceRunning && !rs.Paused) StartEventClock();
  if (!rs.Paused) ReadDrivingKeys(player);
  opponent.Controls.HandbrakeKey = false;
  opponent.HoldRevs = false;
  RollToStartLine(player, track);
  RollToStartLine(opponent, track);
  if (rs.Finished[0]) {
    player.Controls.ThrottleKey = false;
    // A finished car brakes while its speed is above 10 and has its wheels locked from 10 down, so
    // it comes to rest without the player.
    if (player.Speed > 10)
      player.Controls.BrakeKey = true;
    else
      player.LockAllWheels = true;
    DrivingKeys.CameraMode = CameraModes::Showcase;
  }
  game_camera.Paused = rs.Paused;

  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] {
    FixedSteps(frameTimeMs);
    position_ = track.CompareRacePositions(player, opponent, rs.Finished);
    TRecoveryRules rules;
    rules.Finished = rs.Finished[0];
    rules.RaceRunning = rs.RaceRunning;
    ApplyRecoveryRules(track, player, rules);
    UpdatePlayerRadialBlur(player);
    // The hits found here are what the car sounds play this frame.
    CheckCollisions(player, &opponent, TrackCollisionScene(track, rs.RaceRunning && !rs.Finished[0]), true);
    UpdateRaceCarSounds(player, &opponent);
    // Being put out sets Finished[0] but not PlayerWon. From then on FixedSteps no longer calls
    // PlayerFinish, so nothing is paid, and an opponent that touches the line later is not given
    // the win either.
    if (Disqualified(player.PenaltyCount) && !rs.Finished[0]) {
      driver_->Stopped = true;
      StopEventClock();
      rs.Finished[0] = true;
    }
    // Clamped at zero: 0.010 s left minus a 0.016 s frame gives 0, not a negative cooldown.
    player.PenaltyCooldown = std::max(0.0, player.PenaltyCooldown - dtS);
    FillHudCar(player);
  };
  frame.TrackPasses = [&] { RunRaceTrackPasses(track, player, &opponent); };
  frame.CarEffects = [&] { UpdateRaceEffects(track, player, &opponent, dtS); };
  frame.DebugKeys = [] { HandleDebugKeys(); };
  frame.Scenery = [&] { track.RenderScenery(); };
  frame.Cars = [&] { DrawRaceCars(player, &opponent); };
  frame.FlaresAndParticles = [&] { DrawRaceFlaresAndParticles(track, player, &opponent); };
  frame.StopLights = [&] { DrawRaceStopLights(player, &opponent); };
  frame.Overlay = [&] { DrawOverlay(); };
  RunDrivingFrame(frame);

  EndRaceFrame(track, player, &opponent, music_, frameTimeMs, !Globals.QuickRace);
}
