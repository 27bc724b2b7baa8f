#pragma once
// The dance contest's judging, apart from the screen and the sound device:
// the timing window that follows the song, hits and misses of the
// switches, the rating of a hit, the flip rule and the prize. The mode
// calls these in its frame in this order: JudgeDanceSwitches (with the
// window as the previous frame's strip left it), UpdateDanceFlip, then,
// while drawing the strip, UpdateDanceWindow.
#include <array>
#include <string>
#include <vector>

#include "contest_cues.h"
#include "dance_steps.h"

// How far from its time a step is still judged, either side, in ms.
inline constexpr int kDanceWindowMs = 150;
// Rating lines of the language file hydro.txt.
inline constexpr int kDanceRatingFirstLine = 19;

struct TDanceState {
  std::vector<TDanceStep> Steps;  // step i (1-based) is Steps[i - 1]
  std::array<bool, kHydroSwitchCount> KeyHeld{};
  bool SongPlaying = false;
  double SongTime = 0;   // ms since the song was started
  int JudgedStep = -2;   // the step that last drew a miss
  int WindowStep = 0;    // latest step seen in the window, 0 before any
  char WindowKey = 0;    // its key, 0 before any
  int WindowOffset = 0;  // step time - song time when last seen, ms
  int Score = 0;         // may go below zero
  int RatingLine = -1;   // hydro.txt line of the last rating, -1 before any
  double RatingAlpha = 0;
  double FlipTimer = 0;  // 0..1: four seconds upside down fill it
};

// Points for a hit `offsetMs` away from the step: 15 less a point per
// 10 ms (rounded, halves to even), so 0 at the window's edge.
int DanceHitPoints(int offsetMs);
// The rating line for a hit at offset d (negative: the switch came late):
// 19 within 20 ms, 20, 21 and 22 up to 40, 60 and 100 ms, then 23/24 late
// and 25/26 early up to 120 and 150 ms. -1 outside the window.
int DanceRatingLine(int offsetMs);

// The window at the song's time (rounded to whole ms): the last step in
// file order within kDanceWindowMs of it. Nothing is cleared when steps
// leave the window.
void UpdateDanceWindow(TDanceState& state);
// One frame of judging the switches (q, w, e, a, s, d, z, x, c): a switch on
// that is not the window's key is a miss, at most one per window step however
// long it is held (-10); the window's switch freshly pressed is a hit.
void JudgeDanceSwitches(TDanceState& state, const std::array<bool, kHydroSwitchCount>& switches, TSoundCues& cues);
// The frame's start: the rating fades in one second, the song clock runs.
void AdvanceDanceFrame(TDanceState& state, double frameMs);
// The car's roll angle this frame; returns true while the timer is full,
// which stops the song (and so the contest, with no prize).
bool UpdateDanceFlip(TDanceState& state, double rollDeg, double frameMs);

// What the end of the song pays: the score expression the stage multiplies
// by the car's style (score x 1.5, never below 0) and the respect (5). A car
// that ended upside down wins nothing and its style counts as 1.
struct TDanceEnding {
  double ScoreExpression = 0;
  int Respect = 0;
  bool Upright = true;
};
TDanceEnding DanceEnding(int score, double flipTimer);

// Where a step `offsetMs` from now is drawn on the strip, as a fraction of
// the screen width (the target at 0.5; a fifth of the width per second),
// and its opacity (0 from about 1.67 s away).
double DanceStripX(int offsetMs);
double DanceStripAlpha(int offsetMs);
