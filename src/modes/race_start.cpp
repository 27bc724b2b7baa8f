/*
 * Holds the start-up and roll-up steps used by more than one driving mode. RollToStartLine pushes
 * each car to the line by setting its body's velocity, then holds it on the brake according to the
 * countdown timer that UpdateStartLights advances; once RaceState.RaceRunning is set it leaves the
 * controls alone. LoadStartLights has to come before all of this because it also resets RaceState.
 * The sound, texture and physics helpers do nothing when their engine object is absent.
 */
#include "modes/race_start.h"

#include <cmath>

#include <glm/glm.hpp>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/random.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "modes/race_rules.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "world/ai_unit.h"
#include "world/autopilot.h"
#include "world/camera_unit.h"
#include "world/track_unit.h"

namespace {

constexpr int kLights = 4;
// The engine's colour-key argument the start-light images are loaded with.
constexpr int kStartLightColorKey = -327764;
// Serves both as the IntroPhase that counts as over and as the value written to IntroTime to get
// there. The mode loops compare IntroPhase with a bare 7, so they must change with it.
constexpr int kIntroOver = 7;

// DrawStartLights builds the same name from RaceState.StartLight, so the images' numbers must stay
// equal to the lights' texts.
std::string LightTextureName(int n) { return "startlights" + std::to_string(n); }

bool SpaceHeld() { return TV.Input && TV.Input->IsKeyPressed(app::Dik::Space); }

}  // namespace

std::string PickRaceMusic() {
  const os::TextList& list = Globals.RacePlaylist;
  // An empty list must leave here, as the range below would otherwise end at -1.
  if (list.Count() == 0) return "";
  return list.Line(std::size_t(RandomInt(0, int(list.Count()) - 1)));
}

void StartRaceMusic(const std::string& music) {
  if (!SoundManager || music.empty()) return;
  SoundManager->LoadSound(music, Settings.vol_gamemusic, 0, true, false, true);
  SoundManager->PlaySound(music, 0);
}

void StopRaceMusic(const std::string& music) {
  if (SoundManager && !music.empty()) SoundManager->StopSound(music, 0);
}

void FadeRaceMusicOnLeave(const std::string& music) {
  if (!SoundManager || music.empty()) return;
  if (SoundManager->IsPlaying(music, 0)) SoundManager->FadeDown(music, 0, true, 0.1);
}

void UnloadRaceMusic(const std::string& music) {
  if (SoundManager && !music.empty()) SoundManager->UnloadSound(music, 0);
}

void LoadStartLights() {
  if (TV.TextureFactory) {
    for (int n = 0; n < kLights; ++n) {
      const std::string path = os::ProgramDir() + "Textures/2d/sl/" + std::to_string(n) + ".png";
      // Without its images the countdown still runs and is heard.
      try {
        // Each image has its own try, so one that fails is logged and the others still load.
        TV.TextureFactory->LoadTexture(path, LightTextureName(n), -1, -1, kStartLightColorKey);
      } catch (const GameError& e) {
        os::LogLine(std::string("LoadStartLights : ") + e.what());
      }
    }
  }
  // Outside the texture check, so the state is reset even when there is nothing to load images
  // with.
  ResetRaceState(RaceState);
}

void UnloadStartLights() {
  if (!TV.TextureFactory) return;
  for (int n = 0; n < kLights; ++n) {
    const int id = TV.TextureFactory->GetTexture(LightTextureName(n));
    if (id >= 0) TV.TextureFactory->Release(id);
  }
}

void UpdateStartLights(double dtS) {
  const StartLightCue cue = UpdateStartLightState(RaceState, dtS);
  if (!SoundManager || cue == StartLightCue::None) return;
  SoundManager->PlaySound(cue == StartLightCue::Go ? "start1.ogg" : "start0.ogg", 0);
}

void DrawStartLights() {
  const TRaceState& s = RaceState;
  if (!TV.Screen2D || !StartLightsShown(s) || s.StartLight.empty()) return;
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  const float t = float(s.StartLightTimer);
  TV.Screen2D->BeginBatch();
  // Both sides are fractions of the screen width, which keeps the image at 2:1 on any screen
  // shape. It grows from 0.2 x 0.1 of the width at 0 s to 0.325 x 0.1625 at 5 s.
  DrawImage("startlights" + s.StartLight, {1, 1, 1, float(s.StartLightAlpha)}, true, 0.5f * w, 0.3f * h,
            w * (0.2f + 0.025f * t), w * (0.1f + 0.0125f * t));
  TV.Screen2D->EndBatch();
}

void RollToStartLine(TCarUnit& car, const TTrackUnit& track) {
  TRaceState& s = RaceState;
  if (s.RaceRunning) return;
  TCarControls& c = car.Controls;
  if (!car.AtStartLine) {
    // Set anew on each call, so the car keeps its creeping speed whatever slows it between frames.
    SetCarForwardVelocity(car, s.SkipIntro ? 3 : 1);
    if (track.CarOnStartLine(car)) {
      car.AtStartLine = true;
      game_camera.IntroTime = kIntroOver;
    }
    // Clears what the driving keys have just written, so the player can neither brake nor steer on
    // the way to the line. This works only if the keys are read before this call.
    c.BrakeKey = c.SteerLeftKey = c.SteerRightKey = c.HandbrakeKey = false;
    car.HoldRevs = true;
  }
  if (game_camera.IntroPhase < kIntroOver && SpaceHeld()) {
    game_camera.IntroTime = kIntroOver;
    s.SkipIntro = true;
  }
  if (car.AtStartLine) {
    // From -2 to 2 s the brake is always on. After that it is on only while the speed rounds to
    // something other than 0: at 0.4 it is released, at 0.6 it is pressed, so a car cannot creep
    // over the line before the "0" light.
    c.BrakeKey = RoundHalfEven(std::fabs(car.Speed)) > 0 || StartLightsHoldCars(s);
    car.HoldRevs = true;
  }
}

std::function<void(TCarUnit& car, double stepMs)> RaceAutopilot(std::unique_ptr<TAIUnit>& driver,
                                                                const TTrackUnit& track, const TCarUnit& player) {
  if (!AutopilotRequested()) return {};
  // The driver is stored with the caller because the controller made from it is used long after
  // this function has returned.
  driver = std::make_unique<TAIUnit>();
  auto drive = MakeAutopilotController(*driver, track, player);
  if (!drive) return {};
  return [drive](TCarUnit& car, double stepMs) {
    if (RaceState.RaceRunning && !RaceState.Finished[0]) drive(car, stepMs);
  };
}

void SetCarForwardVelocity(TCarUnit& car, double forwardMs) {
  if (!TV.Physics || !car.PhysicsBody.Valid() || !TV.Physics->BodyExists(car.PhysicsBody)) return;
  const physics::Mat4 m = TV.Physics->GetBodyMatrix(car.PhysicsBody);
  // The 0 in the fourth component leaves the body's position out, so only its rotation turns the
  // axis.
  const physics::Vec3 forward = glm::vec3(m * glm::vec4(0, 0, 1, 0));
  // Replaces the whole linear velocity, so any sideways or falling motion the body had is lost
  // too.
  TV.Physics->SetBodyLinearVelocity(car.PhysicsBody, forward * float(forwardMs));
}

void WakeCarsOnStart(TCarUnit& player, TCarUnit* opponent) {
  if (!TV.Physics) return;
  TV.Physics->Simulate(0.013333333f);
  for (TCarUnit* car : {&player, opponent}) {
    if (!car) continue;
    SetCarForwardVelocity(*car, 1);
    // This steps the whole world, so with two cars the player's body also moves during the
    // opponent's step.
    TV.Physics->Simulate(0.005f);
    SyncCarMeshes(*car);
  }
}

TCollisionScene TrackCollisionScene(const TTrackUnit& track, bool raceRunning) {
  TCollisionScene scene;
  scene.RaceRunning = raceRunning;
  for (const TTrackObject& o : track.Objects) {
    // An object without a valid body cannot be hit, so it is left out along with those not loaded.
    if (!o.Loaded || !o.BodyId.Valid()) continue;
    (o.Mass > 0 ? scene.MovableBodies : scene.StreetBodies).push_back(o.BodyId);
  }
  return scene;
}
