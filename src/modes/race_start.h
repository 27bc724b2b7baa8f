#pragma once
// The pieces the race and the test drive share around the start and the
// drive itself: the race music, the start lights (textures, step, drawing),
// the cars rolling up to the start line under the intro camera, the first
// nudge that wakes a car's body, and the track's bodies a car can hit.
#include <functional>
#include <memory>
#include <string>

#include "car/car_physics.h"

class TAIUnit;
class TCarUnit;
class TTrackUnit;

// A random line of the race playlist ("" when the list is empty).
std::string PickRaceMusic();
// Loads the music (game-music volume, group 0, streamed, looping) and
// starts it; nothing for an empty name or without a sound manager.
void StartRaceMusic(const std::string& music);
void StopRaceMusic(const std::string& music);
// While a leave is asked for, the music fades down and stops.
void FadeRaceMusicOnLeave(const std::string& music);
void UnloadRaceMusic(const std::string& music);

// The four start-light images "startlights0" .. "startlights3" and the
// race state as the countdown starts (ResetRaceState).
void LoadStartLights();
void UnloadStartLights();
// The countdown's step with its beeps (UpdateStartLightState).
void UpdateStartLights(double dtS);
// The light's image at the top middle, growing slowly while it shows.
void DrawStartLights();

// Each frame for each car until the race runs: a car short of the start
// line creeps towards it (1 m/s, 3 m/s after Space) and stops once it
// touches it, which ends the intro camera a second later; Space in the
// intro cuts the intro short; a car at the line is held on the brake
// (with the revs free) until the lights reach "1".
void RollToStartLine(TCarUnit& car, const TTrackUnit& track);

// With HALVEX_AUTOPILOT: a driver for the player's car made into `driver`,
// which takes the wheel at the green light and hands it back at the
// finish, so the roll to the line and the stop run as for a player. Empty
// without the setting or without an AI path for the route.
std::function<void(TCarUnit& car, double stepMs)> RaceAutopilot(std::unique_ptr<TAIUnit>& driver,
                                                                const TTrackUnit& track, const TCarUnit& player);

// Sets the body's velocity to `forwardMs` metres a second along the car's
// own forward axis.
void SetCarForwardVelocity(TCarUnit& car, double forwardMs);
// The physics start of a mode: the world steps 13.3 ms, then each car gets
// 1 m/s forward and the world steps 5 ms, so the bodies wake and settle.
void WakeCarsOnStart(TCarUnit& player, TCarUnit* opponent);

// The track's present objects the car can touch: those with a mass move
// (sparks), those without stand in the street.
TCollisionScene TrackCollisionScene(const TTrackUnit& track, bool raceRunning);
