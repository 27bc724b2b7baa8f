/*
 * Judges the dance on a TDanceState the caller owns, without drawing or playing anything itself.
 * UpdateDanceWindow records the step near the song's time, JudgeDanceSwitches turns the switches
 * into hits or misses against that record, and the sounds go back as cues.
 */
#include "dance_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/helpers.h"
#include "common/unit_texts.h"
#include "modes/hydro_rules.h"

int DanceHitPoints(int offsetMs) {
  // 25 ms gives 2.5, rounded to 2, so 13 points; 35 ms gives 3.5, rounded to 4, so 11.
  const long long a = RoundHalfEven(std::abs(offsetMs) / 10.0);
  return static_cast<int>(15 - a);
}

int DanceRatingLine(int d) {
  // Inclusive ranges in this order, a later match replacing an earlier one,
  // so a shared edge goes to the closer rating.
  struct Range {
    int Low, High, Line;
  };
  static constexpr Range kRanges[] = {{-120, -100, 23}, {-150, -120, 24}, {100, 120, 25}, {120, 150, 26},
                                      {-100, -60, 22},  {60, 100, 22},    {-60, -40, 21}, {40, 60, 21},
                                      {-40, -20, 20},   {20, 40, 20},     {-20, 20, 19}};
  int line = -1;
  for (const Range& r : kRanges)
    if (InRange(d, r.Low, r.High)) line = r.Line;
  return line;
}

// Where windows overlap, the later step in the list wins: with steps at 1000 and 1200 and the
// clock at 1050, the second is taken at offset 150.
void UpdateDanceWindow(TDanceState& state) {
  const long long t = RoundHalfEven(state.SongTime);
  for (std::size_t i = 0; i < state.Steps.size(); ++i) {
    const long long d = state.Steps[i].Time - t;
    if (d < -kDanceWindowMs || d > kDanceWindowMs) continue;
    state.WindowStep = static_cast<int>(i + 1);
    state.WindowKey = state.Steps[i].Key;
    state.WindowOffset = static_cast<int>(d);
  }
}

namespace {

void Miss(TDanceState& state, TSoundCues& cues) {
  // JudgedStep starts at -2, so a switch turned on before any step has been seen also costs 10,
  // once.
  if (state.JudgedStep == state.WindowStep) return;
  cues.push_back({"no.ogg"});
  state.Score -= 10;
  state.JudgedStep = state.WindowStep;
}

void Hit(TDanceState& state, TSoundCues& cues) {
  cues.push_back({"ok.ogg"});
  const int b = DanceHitPoints(state.WindowOffset);
  state.Score += b;
  if (b > 4) cues.push_back(RandomApplause());
  // Full points need an offset of at most 5 ms, and then both cheers are asked for.
  if (b == 15) cues.push_back({"aplaus.ogg", true});
  const int line = DanceRatingLine(state.WindowOffset);
  if (line >= 0) state.RatingLine = line;
  state.RatingAlpha = 1.0;
}

}  // namespace

void JudgeDanceSwitches(TDanceState& state, const std::array<bool, kHydroSwitchCount>& switches, TSoundCues& cues) {
  for (int k = 0; k < kHydroSwitchCount; ++k) {
    auto& held = state.KeyHeld[static_cast<std::size_t>(k)];
    if (!switches[static_cast<std::size_t>(k)]) {
      held = false;
      continue;
    }
    if (state.WindowKey != kSwitchLetters[k]) Miss(state, cues);
    else if (!held) Hit(state, cues);
    // Set after a miss too, so a switch kept on from an earlier step must be let go before it can
    // hit.
    held = true;
  }
}

void AdvanceDanceFrame(TDanceState& state, double frameMs) {
  StepDown(state.RatingAlpha, frameMs * 0.001);
  if (state.SongPlaying) state.SongTime += frameMs;
}

bool UpdateDanceFlip(TDanceState& state, double rollDeg, double frameMs) {
  return UpdateFlipTimer(state.FlipTimer, rollDeg, 90, frameMs);  // upside down
}

TDanceEnding DanceEnding(int score, double flipTimer) {
  TDanceEnding e;
  e.Upright = flipTimer < 1.0;
  // 40 points give 60, while -30 gives 0.
  e.ScoreExpression = e.Upright ? std::max(0.0, score * 1.5) : 0.0;
  e.Respect = e.Upright ? kContestRespect : 0;
  return e;
}

double DanceStripX(int offsetMs) { return offsetMs * 0.0002 + 0.5; }

double DanceStripAlpha(int offsetMs) { return std::max(0.0, 1.0 - 3.0 * std::fabs(DanceStripX(offsetMs) - 0.5)); }
