#pragma once
// Per-frame pieces the race and the test drive put together the same way:
// the pause with its sounds, the car sounds once the steps are done, the
// HUD's view of the player's car, the track's render passes and the scene's
// meshes, and the leave with its music fade.
#include <string>

class TCarUnit;
class TTrackUnit;

// Escape opens the pause (not after the finish): "key.ogg", the cars'
// sounds stop. A resume row of the pause dialog closes it again and the
// sounds start over. `opponent` may be null.
void HandleRacePause(TCarUnit& player, TCarUnit* opponent);

// After the fixed steps: sounds started
// again for a car whose loops are not playing (also while paused, at volume
// 0 until the pause ends), then, unless paused, the sounds' update.
void UpdateRaceCarSounds(TCarUnit& player, TCarUnit* opponent);

// The track's passes of the frame: the player's reflection cube, the road
// reflection, the shadow map of the cars and their head-light rays.
void RunRaceTrackPasses(TTrackUnit& track, TCarUnit& player, TCarUnit* opponent);
// Unless paused: the cars' smoke, sparks and lights, the track's markers.
void UpdateRaceEffects(TTrackUnit& track, TCarUnit& player, TCarUnit* opponent, double dtS);
// The cars as the race draws them: the player's only when the camera is not
// inside it, the opponent always, then the glass of both.
void DrawRaceCars(TCarUnit& player, TCarUnit* opponent);
void DrawRaceFlaresAndParticles(TTrackUnit& track, TCarUnit& player, TCarUnit* opponent);
void DrawRaceStopLights(TCarUnit& player, TCarUnit* opponent);

// The HUD's figures of the player's car this frame.
void FillHudCar(TCarUnit& player);

// After the frame is shown: the sound manager's and the fade's step, then,
// unless paused, the track's slot effects, the race clock and (with every
// car at the line) the start lights; the pause keys; while leaving, the
// music's fade, and once the screen is black the profile's save (when
// `saveOnLeave`) and the hand-over. `opponent` may be null.
void EndRaceFrame(TTrackUnit& track, TCarUnit& player, TCarUnit* opponent, const std::string& music,
                  double frameTimeMs, bool saveOnLeave);

// The profile is saved as the mode hands over; without a profile in play
// (no name) there is nowhere to save, which the log notes.
void SaveProfileOnLeave();
