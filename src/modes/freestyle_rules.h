#pragma once
// The freestyle contest's rules, apart from the screen and the sound
// device: the letters of the switches pressed, the table of tricks they
// make (some finished by holding a switch or by letting the car settle),
// first-time and repeat points, the car on its side and the prize. The mode
// calls, each frame: BeginFreestyleFrame with the wheel heights, then (at
// the switch step) RecordFreestyleSequence, UpdateFreestyleIdle,
// ScoreFreestyleTrick while the car is not on its side, and
// UpdateFreestyleFlip.
#include <array>
#include <string>

#include "contest_cues.h"

// hydro.txt line appended to the name of a trick shown before.
inline constexpr int kRepeatTrickLine = 49;

struct TFreestyleState {
  std::string Sequence;      // letters of the switches pressed since the last reset
  std::string TrickHistory;  // "!" + sequence + "!" per trick scored
  std::array<bool, kHydroSwitchCount> KeyHeld{};
  int Points = 0;
  int TrickLine = -1;         // hydro.txt line of the last trick, -1 before any
  bool TrickRepeated = false;  // it had been shown before (line 49 follows)
  double TrickTextAlpha = 0;
  double FlipTimer = 0, IdleTimer = 0, HoldTimer = 0;  // 0..1
  double RestHeight = 0;                          // mean wheel height at the start signal
  std::array<double, 4> WheelRestHeight{}, WheelHeight{};  // fl, fr, rl, rr
};

// The frame's start: the trick name fades in two seconds; the wheels'
// heights as they stand now.
void BeginFreestyleFrame(TFreestyleState& state, double frameMs, const std::array<double, 4>& wheelHeights);
// At the start signal the current heights become the rest heights.
void TakeFreestyleRest(TFreestyleState& state);
// The four wheels' mean height is within 0.1 m of the rest height.
bool WheelsAtRest(const TFreestyleState& state);

// A freshly pressed switch adds its letter; any switch on stops the idle time.
void RecordFreestyleSequence(TFreestyleState& state, const std::array<bool, kHydroSwitchCount>& switches);
// Two seconds with every switch off, once the car has settled, forget the
// sequence.
void UpdateFreestyleIdle(TFreestyleState& state, double frameMs);
// The trick table against the sequence and the switches, `stepS` seconds
// on; a trick scored empties the sequence and sets TrickLine.
void ScoreFreestyleTrick(TFreestyleState& state, const std::array<bool, kHydroSwitchCount>& switches, double stepS,
                         TSoundCues& cues);
// The car's roll angle this frame; returns true while the timer is full
// (four seconds on the side or roof), which ends the contest.
bool UpdateFreestyleFlip(TFreestyleState& state, double rollDeg, double frameMs);

// Points x 5 x the style multiplier, rounded (halves to even).
int FreestylePrize(int points, double styleMultiplier);
