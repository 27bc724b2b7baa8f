/*
 * Turns switch states into letters, letters into tricks and tricks into points, with everything
 * that lasts between frames kept in TFreestyleState. New presses extend Sequence, which is
 * compared whole with the rows of a fixed table; a match scores at once or after HoldTimer has
 * filled. Scoring empties the sequence, and so does a long enough pause with the car at rest. The
 * rest heights taken at the start signal decide both what counts as settled and what counts as a
 * raised wheel.
 */
#include "freestyle_rules.h"

#include <cmath>
#include <string_view>

#include "common/helpers.h"
#include "common/random.h"
#include "common/unit_texts.h"

namespace {

// The values index the switch array, so their order has to agree with it and with kSwitchLetters.
enum Switch { Q = 0, W, E, A, S, D, Z, X, C };

// What a held trick waits for after its letters.
enum class Hold {
  None,         // scored at once
  SwitchOn,     // HoldSwitch kept on
  SettledOff,   // HoldSwitch kept off, and the car back at its rest height
};

struct Trick {
  std::string_view Sequences[2];  // the second may be empty
  Hold Kind;
  int HoldSwitch;
  double Rate;  // HoldTimer per second
  int Line, New, Repeat;
  bool AlwaysCheer;  // else one time in two
};

// Row 0 of the table, the three-wheel corner stand, looks at no letters.
constexpr int kCornerLine = 44, kCornerNew = 50, kCornerRepeat = 25;
// The hold timer runs from 0 to 1, so a rate of 0.2 per second means five seconds.
constexpr double kCornerRate = 0.2, kCornerRaise = 0.2;

const Trick kTricks[] = {
    {{"swx"}, Hold::None, 0, 0, 29, 10, 2, true},
    {{"sxw"}, Hold::None, 0, 0, 30, 10, 2, true},
    {{"sad"}, Hold::None, 0, 0, 31, 10, 2, false},
    {{"sda"}, Hold::None, 0, 0, 32, 10, 2, false},
    {{"xzq"}, Hold::SwitchOn, Q, 0.75, 33, 30, 5, true},
    {{"xce"}, Hold::SwitchOn, E, 0.75, 34, 30, 5, true},
    {{"sss"}, Hold::SettledOff, S, 1, 35, 10, 1, false},
    {{"ssss"}, Hold::SettledOff, S, 1, 36, 15, 3, false},
    {{"ssssssssss"}, Hold::SettledOff, S, 1, 37, 50, 10, true},
    {{"xwwwww", "wwwwww"}, Hold::None, 0, 0, 38, 20, 3, true},
    {{"wxxxxx", "xxxxxx"}, Hold::None, 0, 0, 39, 20, 3, true},
    {{"adad", "dada"}, Hold::None, 0, 0, 40, 20, 2, false},
    {{"s"}, Hold::SettledOff, S, 1, 41, 5, 0, false},
    {{"sqc"}, Hold::SwitchOn, S, 1, 42, 25, 5, true},
    {{"sez"}, Hold::SwitchOn, S, 1, 43, 25, 5, true},
};

// The whole sequence has to match, so "sss" does not also count as "s". The empty second entry is
// skipped, or an empty sequence would match the rows with one spelling.
bool Matches(const Trick& t, const std::string& sequence) {
  for (std::string_view s : t.Sequences)
    if (!s.empty() && s == sequence) return true;
  return false;
}

bool On(const std::array<bool, kHydroSwitchCount>& switches, int k) { return switches[static_cast<std::size_t>(k)]; }

void Score(TFreestyleState& state, int line, int fresh, int repeat, bool held, bool alwaysCheer, TSoundCues& cues) {
  state.TrickLine = line;
  state.TrickTextAlpha = 1.0;
  // The marks on both sides keep "s" from being found inside "!sss!". Repeats go by letters, not
  // by table row: "xwwwww" and "wwwwww" share a row, yet the first showing of either earns the
  // full 20 points.
  const std::string marker = "!" + state.Sequence + "!";
  state.TrickRepeated = state.TrickHistory.find(marker) != std::string::npos;
  state.Points += state.TrickRepeated ? repeat : fresh;
  state.TrickHistory += marker;
  state.Sequence.clear();
  // A timer left full would complete the next held trick in its first frame.
  if (held) state.HoldTimer = 0;
  if (alwaysCheer || RandomInt(1, 2) == 1) cues.push_back(RandomApplause());
}

}  // namespace

void BeginFreestyleFrame(TFreestyleState& state, double frameMs, const std::array<double, 4>& wheelHeights) {
  StepDown(state.TrickTextAlpha, frameMs * 0.0005);
  state.WheelHeight = wheelHeights;
}

void TakeFreestyleRest(TFreestyleState& state) {
  state.WheelRestHeight = state.WheelHeight;
  state.RestHeight = 0;
  for (double h : state.WheelHeight) state.RestHeight += h / 4;
}

bool WheelsAtRest(const TFreestyleState& state) {
  double mean = 0;
  for (double h : state.WheelHeight) mean += h / 4;
  // The mean is what counts: one wheel 0.3 up with the others at rest shifts it by 0.075 and still
  // passes.
  return InRange(mean, state.RestHeight - 0.1, state.RestHeight + 0.1);
}

void RecordFreestyleSequence(TFreestyleState& state, const std::array<bool, kHydroSwitchCount>& switches) {
  for (int k = 0; k < kHydroSwitchCount; ++k) {
    auto& held = state.KeyHeld[static_cast<std::size_t>(k)];
    if (!On(switches, k)) {
      held = false;
      continue;
    }
    // A letter is added when a switch goes from off to on, so holding it adds no more. Switches
    // pressed in the same frame are added in index order.
    if (!held) state.Sequence += kSwitchLetters[k];
    held = true;
    state.IdleTimer = 0;
  }
}

void UpdateFreestyleIdle(TFreestyleState& state, double frameMs) {
  for (bool held : state.KeyHeld)
    if (held) return;
  StepUp(state.IdleTimer, frameMs * 0.0005);
  // The exact comparison relies on StepUp stopping at 1. If the car is still moving then, the
  // timer stays full and the sequence is dropped in the first frame at rest.
  if (state.IdleTimer == 1.0 && WheelsAtRest(state)) {
    state.IdleTimer = 0;
    state.Sequence.clear();
  }
}

void ScoreFreestyleTrick(TFreestyleState& state, const std::array<bool, kHydroSwitchCount>& switches, double stepS,
                         TSoundCues& cues) {
  // The corner stand: a front corner and the opposite rear one held, a rear
  // wheel well off the ground, for five seconds.
  if ((On(switches, Q) && On(switches, C)) || (On(switches, E) && On(switches, Z))) {
    const bool rearRaised = state.WheelRestHeight[2] + kCornerRaise < state.WheelHeight[2] ||
                            state.WheelRestHeight[3] + kCornerRaise < state.WheelHeight[3];
    // Dropping the rear wheels starts the five seconds again from zero.
    state.HoldTimer = rearRaised ? std::min(1.0, state.HoldTimer + kCornerRate * stepS) : 0.0;
    if (state.HoldTimer == 1.0) Score(state, kCornerLine, kCornerNew, kCornerRepeat, true, true, cues);
  }
  // Score empties the sequence, so the rows after a scored one no longer match, and a corner stand
  // scored above leaves nothing for the table.
  for (const Trick& t : kTricks) {
    if (!Matches(t, state.Sequence)) continue;
    if (t.Kind == Hold::None) {
      Score(state, t.Line, t.New, t.Repeat, false, t.AlwaysCheer, cues);
      continue;
    }
    // For SwitchOn this asks for the switch to be on, for SettledOff to be off. When it fails, the
    // timer keeps its value.
    const bool holding = On(switches, t.HoldSwitch) == (t.Kind == Hold::SwitchOn);
    if (!holding) continue;
    // At a rate of 0.75 the timer is full after about 1.33 seconds. std::min makes it exactly 1.0,
    // which the comparison below depends on.
    state.HoldTimer = std::min(1.0, state.HoldTimer + t.Rate * stepS);
    if (state.HoldTimer == 1.0 && (t.Kind != Hold::SettledOff || WheelsAtRest(state)))
      Score(state, t.Line, t.New, t.Repeat, true, t.AlwaysCheer, cues);
  }
}

bool UpdateFreestyleFlip(TFreestyleState& state, double rollDeg, double frameMs) {
  return UpdateFlipTimer(state.FlipTimer, rollDeg, 85, frameMs);  // on its side
}

int FreestylePrize(int points, double styleMultiplier) {
  // 3 points at a multiplier of 1.5 make 22.5, which becomes 22; 1 point makes 7.5, which becomes
  // 8.
  return static_cast<int>(RoundHalfEven(points * 5 * styleMultiplier));
}
