/*
 * Puts one car from the profile on a loaded location, runs it there frame by frame on hydraulics
 * and takes everything down again. RunFrame passes control through ContestLogic, Steps and
 * EndFrame; the 2D layer is drawn inside Steps, and the buttons drawn there set HoveredButton,
 * which HandleClicks acts on later in the same frame. Running, Finished and paused_ decide which
 * of these parts do anything. Leaving goes through the shared Scheduler: a request is made first,
 * and the profile is saved once the fade-out is done.
 */
#include "modes/hydro_stage.h"

#include <sstream>

#include "car/car_hydraulics.h"
#include "car/car_physics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/event_clock.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/mouse.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "engine/debug_keys.h"
#include "engine/driving_frame.h"
#include "engine/loading_screen.h"
#include "modes/hydro_panel.h"
#include "modes/hydro_rules.h"
#include "modes/player_driving.h"
#include "modes/race_frame.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"
#include "ui/phone.h"
#include "world/camera_unit.h"
#include "world/track_unit.h"

namespace {

constexpr const char* kSoundList = "sfx/hydro.rdi";
constexpr int kColourKey = -327764;
constexpr double kStageGravity = -9.8;
constexpr int kSettleSteps = 60;  // half a second of the stage's springs

void Play(const std::string& name) {
  if (SoundManager) SoundManager->PlaySound(name, 0);
}

}  // namespace

// Carries the four wheel positions from car space to world space with the chassis matrix and keeps
// only the height, so pitch and roll show as well as lift. A car without a chassis mesh gives four
// zeros.
std::array<double, 4> BodyCornerHeights(const TCarUnit& car) {
  std::array<double, 4> y{};
  if (!car.ChassisMesh) return y;
  const gfx::Mat4& m = car.ChassisMesh->GetMatrix();
  for (std::size_t c = 0; c < 4; ++c) {
    // The index holds both choices: below 2 is the front axle, even is the left side, which has
    // negative x. Corner 2 is therefore rear-left and uses -TireXRear with TireZRear.
    const bool front = c < 2, left = c % 2 == 0;
    const double x = front ? car.TireXFront : car.TireXRear;
    const gfx::Vec4 p(static_cast<float>(left ? -x : x), static_cast<float>(car.TireY),
                      static_cast<float>(front ? car.TireZFront : car.TireZRear), 1.0f);
    y[c] = (m * p).y;
  }
  return y;
}

THydroStage::THydroStage(THydroStageDesc desc, THydroStageHooks hooks)
    : desc_(std::move(desc)), hooks_(std::move(hooks)) {
  // The parameters have been moved from by now, so everything from here on must read desc_ and
  // hooks_.
  os::LogLine("THydroStage : Begin " + desc_.StageName);
  PanelVisible = desc_.PanelVisible;
  StartCountdown = kStartCountdownS;
  DialogState = {};
  // The Scheduler is shared between modes. A request still standing here would make HandleClicks
  // and the Escape check behave as if this stage were already leaving.
  Scheduler.LeaveRequested = false;

  LoadTextures();
  track_ = TTrackUnit::LoadMap(desc_.StageName, -1);

  // 0 is also a valid slot index, so only the slot's Used flag tells a car in slot 0 from no car
  // at all.
  if (Profile.CurrentCar == 0 && !Profile.CarSlots[0].Used)
    throw GameError("hydraulics: the profile has no current car to put on the stage");
  car_ = std::make_unique<TCarUnit>();
  car_->Create(0);
  HydroTexts = LoadLangTexts("hydro.txt");

  // The stage always runs on the base suspension: the ride-height mod of
  // the slot would only fight the cylinders.
  car_->LoadFromCarSlot(Profile.CurrentCar);
  car_->LoadSusp(car_->SuspFile);
  car_->LoadSuspMod("");
  car_->InitCar(0, 0.5, 0, true, 90, false);
  if (car_->ChassisMesh && car_->DriverGroup != kNoGroup) car_->ChassisMesh->EnableGroup(car_->DriverGroup, false);
  // cars_ only borrows the pointer that car_ owns. The same one-element array feeds the settling
  // steps below and the fixed steps of each frame.
  cars_[0].Car = car_.get();
  cars_[0].Hydraulics = true;

  DrivingKeys.CameraMode = CameraModes::ArenaOrbit;
  game_camera.OrbitAngle = -45;
  game_camera.LookYawTarget = 1.3;
  game_camera.CamDistTarget = 0;

  if (SoundManager) {
    if (!desc_.Music.empty()) {
      SoundManager->LoadSound(desc_.Music, Settings.vol_menumusic, 0, true, false, true);
      SoundManager->PlaySound(desc_.Music, 0);
    }
    SoundManager->LoadSoundList(kSoundList);
  }
  RefreshLoadingScreen();
  RefreshLoadingScreen();

  // This needs the body mass and wheel positions of the loaded car, so it follows InitCar. The
  // CarReady hook comes after it and sees the final mass and springs.
  SetUpCarOnStage();
  if (hooks_.CarReady) hooks_.CarReady(*car_);

  OrbitCamera(*car_, true, 0);
  UpdateCarSounds(*car_);
  // Every corner is remounted once on the stage's springs, and the car
  // settles on them before the first frame shows it.
  car_->CornerTarget.fill(-0.001);
  UpdateHydraulics(*car_, 50);
  // The settling steps go straight to StepCars instead of through stepper_, so their number is 60
  // however long loading took.
  if (TV.Physics)
    for (int i = 0; i < kSettleSteps; ++i) StepCars(*TV.Physics, cars_);
  stepper_.Reset();

  if (desc_.Competition) {
    // The event clock is shared, so it is cleared even for a contest without one; otherwise time
    // from an earlier event could remain on it.
    ClearEventClock();
    if (desc_.ClockMinutes > 0 || desc_.ClockSeconds > 0)
      SetEventClock(static_cast<float>(desc_.ClockMinutes), static_cast<float>(desc_.ClockSeconds), 0);
    // An EventFlag of -1 turns into a huge index here, but the sign test below rejects it, so such
    // a stage shows no introduction. A flag past the end of the profile's list is rejected too.
    const auto flag = static_cast<std::size_t>(desc_.EventFlag);
    if (desc_.EventFlag >= 0 && flag < Profile.EventFlags.size() && Profile.EventFlags[flag] == 0) {
      ShowMessage(PhoneMessagePath(desc_.MessageFile));
      // The flag is set and saved at once, so the introduction stays a one-time message even if
      // the contest is given up.
      Profile.EventFlags[flag] = 1;
      SaveProfileOnLeave();
    }
  }

  dump_.emplace_back("PanelVisible", [this] { return nlohmann::json(PanelVisible); });
  dump_.emplace_back("HydroSwitches", [this] { return nlohmann::json(car_->Controls.HydroSwitches); });
  dump_.emplace_back("PumpBusy", [this] { return nlohmann::json(car_->PumpBusy); });
  dump_.emplace_back("CornerLift", [this] { return nlohmann::json(car_->CornerLift); });
  dump_.emplace_back("CornerHeights", [this] { return nlohmann::json(BodyCornerHeights(*car_)); });
  if (desc_.Competition) {
    dump_.emplace_back("Running", [this] { return nlohmann::json(Running); });
    dump_.emplace_back("Finished", [this] { return nlohmann::json(Finished); });
    dump_.emplace_back("StartCountdown", [this] { return nlohmann::json(StartCountdown); });
    dump_.emplace_back("Prize", [this] { return nlohmann::json(Prize); });
    dump_.emplace_back("StyleMultiplier", [this] { return nlohmann::json(StyleMultiplier); });
    dump_.emplace_back("Money", [] { return nlohmann::json(Profile.Money); });
    dump_.emplace_back("Respect", [] { return nlohmann::json(Profile.Respect); });
    dump_.emplace_back("Day", [] { return nlohmann::json(Profile.Day); });
    dump_.emplace_back("PhoneVisible", [] { return nlohmann::json(Phone.PhoneVisible); });
    dump_.emplace_back("Paused", [this] { return nlohmann::json(paused_); });
  }
  StartFadeIn();
  os::LogLine("THydroStage : End");
}

THydroStage::~THydroStage() {
  // The dump callbacks read this object and car_, so they go before anything they look at is
  // released.
  dump_.clear();
  // The physics world is shared, so the stage gravity from SetUpCarOnStage is replaced by the
  // configured one for whatever runs next.
  if (TV.Physics) TV.Physics->SetGravity({0, static_cast<float>(PhysicsSettings.Gravity), 0});
  ReleaseTextures();
  // The sounds are stopped while the car still exists; car_ is reset only further down.
  if (car_) StopCarSounds(*car_);
  if (track_) track_->UnLoadMap();
  track_.reset();
  car_.reset();
  if (SoundManager) {
    if (!desc_.Music.empty()) SoundManager->UnloadSound(desc_.Music, 0);
    SoundManager->UnloadSoundList(kSoundList);
  }
  Phone.PhoneVisible = false;
  os::LogLine("hydrotest unload");
}

void THydroStage::AddDumpField(const std::string& name, StateDumpValue value) {
  dump_.emplace_back(name, std::move(value));
}

bool THydroStage::PhoneOpen() const { return Phone.PhoneVisible; }

// Collects name and file pairs first and loads them in one pass. Each name goes into textures_,
// which is what ReleaseTextures works from.
void THydroStage::LoadTextures() {
  std::vector<std::pair<std::string, std::string>> list;
  for (const auto& t : kHydroPanelTextures) list.emplace_back(t[0], t[1]);
  if (desc_.Competition) {
    list.emplace_back("blackback", "Textures/gui/blackback.png");
    list.emplace_back("phone", "Textures/gui/phone.png");
  }
  for (const auto& t : desc_.ExtraTextures) list.push_back(t);
  // The two loops give four names: but60, but61, but160 and but161, each with a .png of the same
  // name.
  for (const char* n : {"6", "16"})
    for (const char* k : {"0", "1"})
      list.emplace_back(std::string("but") + n + k, std::string("Textures/gui/but") + n + k + ".png");
  if (!TV.TextureFactory) return;
  for (const auto& [name, file] : list) {
    TV.TextureFactory->LoadTexture(os::ProgramDir() + file, name, -1, -1, kColourKey);
    textures_.push_back(name);
  }
}

void THydroStage::ReleaseTextures() {
  if (!TV.TextureFactory) return;
  for (const std::string& name : textures_) {
    // Only names are kept, so the id is looked up again at release. A negative id means there is
    // nothing under that name to release.
    const int id = TV.TextureFactory->GetTexture(name);
    if (id >= 0) TV.TextureFactory->Release(id);
  }
  textures_.clear();
}

// Reworks the car's masses and suspension for the stage, then copies the result into its physics
// body. It changes RimMass and BodyMass in place, so a second call on the same car would add the
// extra weight again.
void THydroStage::SetUpCarOnStage() {
  TCarUnit& car = *car_;
  if (TV.Physics) TV.Physics->SetGravity({0, static_cast<float>(kStageGravity), 0});
  car.CenterOfMassY = 0.3;
  // Places the centre of mass 45% of the way from the rear axle to the front one. With the rear at
  // z 1.0 and the front at -1.0 that is 1.0 - 2.0 * 0.45 = 0.1.
  car.CenterOfMassZ = car.TireZRear - (car.TireZRear - car.TireZFront) * 0.45;
  car.RimMass *= 3;
  // Two pumps and four batteries add 46 + 104 + 50 = 200. StageSuspension below takes the mass
  // with this load included, so the order matters.
  car.BodyMass += 23 * car.PumpCount + 26 * car.BatteryCount + 50;
  const TStageSuspension susp = StageSuspension(car.BodyMass);
  car.SuspSpring = susp.Spring;
  car.SuspShock = susp.Shock;
  car.SuspLength = susp.Length;
  // The car's own fields are already set at this point; without a physics body only the copying is
  // left out.
  if (!TV.Physics || !TV.Physics->BodyExists(car.PhysicsBody)) return;
  physics::World& w = *TV.Physics;
  const float mass = static_cast<float>(car.BodyMass);
  w.SetBodyMass(car.PhysicsBody, mass);
  w.SetBodyCenterOfMass(car.PhysicsBody, {0, static_cast<float>(car.CenterOfMassY), static_cast<float>(car.CenterOfMassZ)});
  w.SetBodyInertia(car.PhysicsBody, {mass, mass, mass});
  w.SetBodyDamping(car.PhysicsBody, 0, 0);
}

// Moves the countdown on and turns its events into sounds and hooks. The early return freezes both
// the countdown and the contest rules, not just one of them.
void THydroStage::ContestLogic(double frameTimeMs) {
  if (!desc_.Competition || paused_ || PhoneOpen() || Finished) return;
  const bool horn = SoundManager && SoundManager->IsPlaying("horn.ogg", 0);
  const TCountdownEvents e = StepStartCountdown(StartCountdown, Running, Finished, horn, frameTimeMs);
  if (e.Cheer) Play("aplaus4.ogg");
  if (e.StartSignal) {
    Play("horn.ogg");
    if (hooks_.StartSignal) hooks_.StartSignal();
  }
  // The test of Running makes Started a single call. Contest follows in the same frame, so
  // whatever Started prepares is ready for it.
  if (e.Run && !Running) {
    Running = true;
    if (hooks_.Started) hooks_.Started();
  }
  if (Running && hooks_.Contest) hooks_.Contest();
}

void THydroStage::EndContest(double score, int respect) {
  // A second call returns here, so the prize and respect are paid only once.
  if (Finished) return;
  Play("horn.ogg");
  if (SoundManager) SoundManager->PlayIfStopped("aplaus.ogg", 0, 100);
  Running = false;
  Finished = true;
  StopEventClock();
  // The leading :: is needed because the member of the same name hides the free function inside
  // the class.
  StyleMultiplier = ::StyleMultiplier(car_->BodyValue, car_->RimValue, car_->HydroValue);
  Prize = ContestPrize(score, StyleMultiplier);
  RespectGained = respect;
  // This changes the profile in memory only; EndFrame saves it when the stage is left.
  Profile.Money += Prize;
  Profile.Respect += respect;
}

// Fills in the parts of a driving frame and lets RunDrivingFrame call them. The callbacks capture
// locals by reference, so they must not be kept after this method returns. While paused, the scene
// is still drawn but the car effects stand still.
void THydroStage::Steps(double frameTimeMs) {
  TCarUnit& car = *car_;
  TTrackUnit& track = *track_;
  const double dtS = frameTimeMs * 0.001;
  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] {
    RunFixedSteps(stepper_, frameTimeMs, cars_, car, paused_);
  };
  frame.TrackPasses = [&] { RunRaceTrackPasses(track, car, nullptr); };
  frame.CarEffects = [&] {
    if (!paused_) car.UpdateCarEffects(dtS);
  };
  frame.DebugKeys = [] { HandleDebugKeys(); };
  frame.Scenery = [&] { track.RenderScenery(); };
  frame.Cars = [&] { DrawRaceCars(car, nullptr); };
  frame.FlaresAndParticles = [&] { DrawRaceFlaresAndParticles(track, car, nullptr); };
  frame.StopLights = [&] { car.UpdateStopLights(); };
  frame.Overlay = [&] { DrawLayer2D(); };
  RunDrivingFrame(frame);
}

void THydroStage::DrawResults() {
  const float w = Globals.ScreenWidthF, h = static_cast<float>(Globals.ScreenHeight);
  const gfx::Color green{0, 1, 0, 1};
  std::ostringstream multiplier;
  multiplier.setf(std::ios::fixed);
  multiplier.precision(2);
  multiplier << "x" << StyleMultiplier;
  const std::string score = hooks_.ScoreText ? hooks_.ScoreText() : std::string();
  // The labels are pointers into HydroTexts, while the values are strings owned by the table,
  // because they are built on the spot.
  const std::pair<const std::string*, std::string> rows[] = {
      {&HydroTexts.Line(9), score},
      {&HydroTexts.Line(10), multiplier.str()},
      {&HydroTexts.Line(11), "+ " + FormatMoney(Prize)},
      {&HydroTexts.Line(12), "+ " + FormatRespect(RespectGained)},
  };
  // Labels stand at 0.2, 0.4, 0.6 and 0.8 of the screen height, each with its value 0.1 below, so
  // the last value ends up at 0.9.
  float y = 0.2f;
  for (const auto& [label, value] : rows) {
    DrawTextCentered(*label, green, 4, 0.5f * w, y * h, false);
    DrawTextCentered(value, gfx::kWhite, 1, 0.5f * w, (y + 0.1f) * h, false);
    y += 0.2f;
  }
}

void THydroStage::DrawLayer2D() {
  const float w = Globals.ScreenWidthF, h = static_cast<float>(Globals.ScreenHeight);
  if (desc_.Competition && (desc_.ClockMinutes > 0 || desc_.ClockSeconds > 0))
    DrawTextCentered(FormatEventClock(), {1, 0.8f, 0, 1}, 6, 0.5f * w, 0.1f * h, true);
  // The free test draws its layer before the panel, since that layer includes a picture over the
  // whole screen. A competition's display is called further down and lies over the panel.
  if (hooks_.Display && !Finished && !desc_.Competition) hooks_.Display();
  if (PanelVisible && !Finished) DrawHydroPanel(desc_.PanelX, *car_);
  if (Finished) {
    DrawResults();
  } else if (desc_.Competition) {
    if (hooks_.Display) hooks_.Display();
  }
  // The button sits at 0.03 of the width in a competition and at 0.072 in the free test, where the
  // mode's own back button takes the first place.
  if (!Finished && !PhoneOpen() && HydroButton("but16", 0.03f * w + (desc_.Competition ? 0 : 0.042f * w),
                                               0.05f * h, HydroTexts.Line(1).c_str()))
    HoveredButton = desc_.PanelButton;
  if (desc_.Competition) {
    DrawPhone();
    if (paused_) HydroLobbyPauseDialog();
  }
  // The cursor is drawn over the phone and the dialog, and the fade over everything in this layer.
  DrawCursor();
  DrawFade();
  // The pause ends during drawing, so EndFrame already ticks the event clock again in this same
  // frame.
  if (DialogState.DialogResume && paused_) {
    DialogState.DialogResume = false;
    paused_ = false;
  }
}

void THydroStage::HandleClicks() {
  // Sounds only when the pointer reaches a different button, which is why RunFrame keeps the
  // previous frame's value.
  if (HoveredButton != PrevHoveredButton && HoveredButton != -1 && SoundManager) Play("menu_ontop.ogg");
  if (desc_.Competition) PhoneCloseClick();
  if (!MouseClicked() || paused_) return;
  if (HoveredButton != -1) Play("menu_click.ogg");
  // Once the results are up, a click anywhere leaves. The LeaveRequested test keeps further clicks
  // during the fade from asking again.
  if (desc_.Competition && Finished && !Scheduler.LeaveRequested) {
    RequestLeave(StateCode::Garage);
    if (SoundManager && !desc_.Music.empty()) SoundManager->FadeDown(desc_.Music, 0, true, 0.1);
  }
  if (HoveredButton == desc_.PanelButton) {
    PanelVisible = !PanelVisible;
  } else if (HoveredButton != -1 && hooks_.Click) {
    hooks_.Click(HoveredButton);
  }
}

void THydroStage::EndFrame(double frameTimeMs) {
  const double dtS = frameTimeMs * 0.001;
  HandleClicks();
  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  if (desc_.Competition) {
    const bool escape = TV.Input && TV.Input->IsKeyPressed(app::Dik::Escape);
    if (escape && !paused_ && !Scheduler.LeaveRequested) {
      paused_ = true;
      // An answer left over from an earlier pause would close the new dialog as soon as it was
      // drawn.
      DialogState.DialogResume = false;
    }
    // The negative step makes the clock run down: a 16 ms frame takes off 0.016 seconds.
    if (!paused_) TickEventClock(-dtS);
  }
  track_->AnimateSlotEffects(dtS);
  // A competition takes a day whether it was won or given up.
  if (desc_.Competition && Scheduler.LeaveRequested && Scheduler.FadeOutDone && !savedOnLeave_) {
    savedOnLeave_ = true;
    Profile.Day += 1;
    SaveProfileOnLeave();
  }
  // From here on only the local dtS and shared state are used, as the mode may be on its way out.
  LeaveCheck();
  UpdateFade(dtS);
}

// The countdown runs first, so the switches respond in the very frame Running becomes true. The
// hover state must be shifted and cleared, and the mouse read, before Steps, because drawing the
// buttons sets it anew.
void THydroStage::RunFrame(double frameTimeMs) {
  ContestLogic(frameTimeMs);
  PrevHoveredButton = HoveredButton;
  HoveredButton = -1;
  ReadMouse();
  TCarUnit& car = *car_;
  if (!desc_.Competition || (Running && !paused_)) ReadHydraulicKeys(car);
  if (hooks_.Switches) hooks_.Switches();
  car.LockAllWheels = true;
  game_camera.Paused = paused_;
  Steps(frameTimeMs);
  EndFrame(frameTimeMs);
}
