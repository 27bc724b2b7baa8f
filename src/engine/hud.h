#pragma once
// The driving HUD: the player's instruments (speedometer and tachometer with
// needles, rev limit mark, boost gauge, gear, steering wheel, pedal bars),
// the information panel with times and race figures, one card per collision
// penalty, and the developer overlay over all of it. Drawn once per frame
// after the post effects.
//
// The HUD sits below the car and the modes, so it reads the player's car
// through a small view the mode fills each frame (HudCarView does it from a
// TCarUnit) and the race or test-drive figures from Hud, which the mode
// keeps up to date. Layout values are fractions of the screen, so the HUD
// looks the same at every resolution.
#include <array>
#include <cstdint>
#include <string>

#include "common/event_clock.h"
#include "common/parsers.h"
#include "engine/debug_keys.h"

// What the HUD reads of the player's car.
struct THudCar {
  double Speed = 0;          // km/h; negative while reversing
  double DisplayRpm = 0;     // the needle's revs
  double MaxRpm = 0;         // the limiter mark
  double BoostLevel = 0;     // 0..1
  bool HasTurbo = false;
  int Gear = 0;              // -1 reverse, 0 neutral
  double ClutchOpen = 0, Brake = 0, Throttle = 0;  // 0..1, the pedal bars
  double WheelSteerDeg = 0;  // front-left wheel's steering angle as the physics reports it
  int PenaltyCount = 0;
  Vector3 Position;          // metres, for the distance to the opponent
};

// HudLayout values: which instruments the camera shows.
enum : std::uint8_t {
  kHudNone = 0,        // no instruments at all (penalties still show)
  kHudDials = 1,       // both dials at the bottom centre, bars, wheel, panel
  kHudCornerTacho = 3, // tachometer and speed number bottom right, panel
  kHudPanelOnly = 5,   // the information panel alone
};

struct THudState {
  // Set by the camera modes.
  std::uint8_t HudLayout = kHudDials;
  // The player's car this frame.
  THudCar Car;
  // Race panel: the race time is EventClock; the best time of the current
  // track and route comes from the profile.
  TEventClock BestTime;
  bool PlayerFinished = false;
  int RacePosition = 1;
  Vector3 OpponentPosition;
  // Test-drive panel: the eight timers (acceleration runs and splits).
  std::array<TEventClock, 8> TestTimers{};
  // What the developer overlay shows when it is on.
  DebugOverlayData Debug;
};

extern THudState Hud;

// panelKind 0: race panel; 1: test-drive timer panel. Draws the HUD of
// Hud.HudLayout for Hud.Car, the penalty cards and the developer overlay.
// Opens its own 2D batches, so call it outside one.
void DrawHud(int panelKind);
// The information panel alone (texts only; may be called anywhere).
void DrawInfoPanel(int panelKind);

// Needle angles, degrees clockwise from straight up, as the dial faces are
// drawn. A speed that is not a number reads as 0.
double HudSpeedAngle(double kmh);
double HudRpmAngle(double rpm);
double HudBoostAngle(double level);
// How far the steering-wheel icon turns for the road wheel's angle: 1080
// degrees per radian, about the ratio of a real steering box.
double HudSteerIconAngle(double wheelSteerDeg);
// A timer as the panel writes it: "mm:ss.mmm"; with blankWhenZero an unset
// timer (all parts 0) is empty.
std::string HudTimeText(const TEventClock& time, bool blankWhenZero);

// The view of a car for the HUD. Takes any car record with the fields of
// TCarUnit (the HUD cannot include the car). The HUD never shows a reverse
// speed: a negative Speed is set to 0 on the car itself, which the next
// physics step computes again.
template <class Car>
THudCar HudCarView(Car& car, double wheelSteerDeg) {
  if (car.Speed < 0) car.Speed = 0;
  THudCar v;
  v.Speed = car.Speed;
  v.DisplayRpm = car.DisplayRpm;
  v.MaxRpm = car.MaxRpm;
  v.BoostLevel = car.BoostLevel;
  v.HasTurbo = car.HasTurbo;
  v.Gear = car.Gear;
  v.ClutchOpen = car.ClutchOpen;
  v.Brake = car.Brake;
  v.Throttle = car.Throttle;
  v.WheelSteerDeg = wheelSteerDeg;
  v.PenaltyCount = car.PenaltyCount;
  v.Position = car.Position;
  return v;
}
