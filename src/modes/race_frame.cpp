/*
 * Supplies the steps from which a race frame is assembled, for one car or two. RaceState.Paused is
 * the shared switch: it stops effects, sound updates, the clock and the start lights, while the
 * track passes and drawing carry on. EndRaceFrame closes the frame, and its pause handling sets or
 * clears that switch for the next one.
 */
#include "modes/race_frame.h"

#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "engine/hud.h"
#include "common/event_clock.h"
#include "common/game_state.h"
#include "modes/race_rules.h"
#include "modes/race_start.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/input/input_engine.h"
#include "platform/os/log.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"
#include "world/camera_unit.h"
#include "world/track_unit.h"

namespace {

// Visits the player first and skips a null opponent, so callers need no check of their own.
template <class F>
void ForCars(TCarUnit& player, TCarUnit* opponent, F f) {
  f(player);
  if (opponent) f(*opponent);
}

}  // namespace

void HandleRacePause(TCarUnit& player, TCarUnit* opponent) {
  TRaceState& s = RaceState;
  const bool escape = TV.Input && TV.Input->IsKeyPressed(app::Dik::Escape);
  // Escape does nothing here while already paused, so holding the key neither reopens the pause
  // nor repeats the sound.
  if (escape && !s.Paused && !s.Finished[0]) {
    s.Paused = true;
    // Clears a resume request left from earlier, which would otherwise end the new pause in the
    // same call.
    DialogState.DialogResume = false;
    if (SoundManager) SoundManager->PlaySound("key.ogg", 0);
    ForCars(player, opponent, [](TCarUnit& c) { StopCarSounds(c); });
  }
  if (DialogState.DialogResume && s.Paused) {
    DialogState.DialogResume = false;
    s.Paused = false;
    ForCars(player, opponent, [](TCarUnit& c) { StartCarSounds(c); });
  }
}

void UpdateRaceCarSounds(TCarUnit& player, TCarUnit* opponent) {
  ForCars(player, opponent, [](TCarUnit& c) {
    if (!c.SoundsStarted2) StartCarSounds(c);
  });
  if (RaceState.Paused) return;
  ForCars(player, opponent, [](TCarUnit& c) { UpdateCarSounds(c); });
}

void RunRaceTrackPasses(TTrackUnit& track, TCarUnit& player, TCarUnit* opponent) {
  track.RenderCarCubeMap(player);
  track.RenderRoadReflection(&player, opponent, false);
  track.RenderShadowMap(player, opponent, nullptr, nullptr, nullptr, true);
  track.UpdateLightRays(player, opponent);
}

void UpdateRaceEffects(TTrackUnit& track, TCarUnit& player, TCarUnit* opponent, double dtS) {
  if (RaceState.Paused) return;
  ForCars(player, opponent, [dtS](TCarUnit& c) { c.UpdateCarEffects(dtS); });
  track.UpdateMarkerSmoke(dtS);
}

void DrawRaceCars(TCarUnit& player, TCarUnit* opponent) {
  if (game_camera.DrawPlayerCar) player.DrawCar(true);
  if (opponent) opponent->DrawCar(true);
  // Glass waits until both bodies are drawn, so that the other car can show through it.
  if (game_camera.DrawPlayerCar) player.DrawCarGlass();
  if (opponent) opponent->DrawCarGlass();
}

void DrawRaceFlaresAndParticles(TTrackUnit& track, TCarUnit& player, TCarUnit* opponent) {
  track.RenderFlares();
  if (TV.PartSystem) TV.PartSystem->Render();
  ForCars(player, opponent, [](TCarUnit& c) {
    if (c.LightsOn && c.LightFlare) {
      // The flare is enabled just for its own Render call and switched off again, so it stays
      // disabled between these calls.
      c.LightFlare->Enable(true);
      c.LightFlare->Render();
      c.LightFlare->Enable(false);
    }
  });
}

void DrawRaceStopLights(TCarUnit& player, TCarUnit* opponent) {
  ForCars(player, opponent, [](TCarUnit& c) { c.UpdateStopLights(); });
}

void FillHudCar(TCarUnit& player) { Hud.Car = HudCarView(player, player.Steer); }

void SaveProfileOnLeave() {
  if (Profile.ProfileName.empty()) {
    os::LogLine("race : no profile in play, nothing saved");
    return;
  }
  SaveProfile();
}

void EndRaceFrame(TTrackUnit& track, TCarUnit& player, TCarUnit* opponent, const std::string& music,
                  double frameTimeMs, bool saveOnLeave) {
  const double dtS = frameTimeMs * 0.001;
  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  UpdateFade(dtS);
  if (!RaceState.Paused) {
    track.AnimateSlotEffects(dtS);
    TickEventClock(dtS);
    // With no opponent, the player alone at the line is enough to run the lights.
    if (player.AtStartLine && (!opponent || opponent->AtStartLine)) UpdateStartLights(dtS);
  }
  // Comes after the clock, so the frame in which Escape is pressed still counts towards the race
  // time.
  HandleRacePause(player, opponent);
  if (Scheduler.LeaveRequested) FadeRaceMusicOnLeave(music);
  // The save must come before LeaveCheck, which hands over to the next state. Waiting for
  // FadeOutDone keeps it out of the frames in which the picture is still fading.
  if (Scheduler.LeaveRequested && Scheduler.FadeOutDone && saveOnLeave) SaveProfileOnLeave();
  LeaveCheck();
}
