#pragma once
// The rules the hydraulics modes share that need no engine: the start
// countdown, the style multiplier and the prize, the switch panel's layout
// and its pump lamps, the stage's suspension.
#include <array>

// The countdown a competition starts from, in seconds; the start signal
// sounds when less than a second is left.
inline constexpr double kStartCountdownS = 4.0;
// Respect every finished competition pays (the dance may withhold it).
inline constexpr int kContestRespect = 5;

// What one frame of the start countdown asks for.
struct TCountdownEvents {
  bool Cheer = false;        // the crowd's "aplaus4.ogg": the countdown is at its start
  bool StartSignal = false;  // "horn.ogg" and the mode's rest measurements
  bool Run = false;          // the countdown is over: Running := true
};

// One frame of the countdown (only in frames whose contest logic runs):
// the cheer in the first of them, the start signal once under a second is
// left (again if the horn has ended while still waiting), the run at 0.
// `countdown` then goes down by the frame time, never below 0.
TCountdownEvents StepStartCountdown(double& countdown, bool running, bool finished, bool hornPlaying,
                                    double frameMs);

// The car's style: body value / 40000 + rim value / 1000 + hydraulics value
// / 10000, at least 1.
double StyleMultiplier(int bodyValue, int rimValue, int hydroValue);
// score x multiplier, to the nearest whole money with halves to even.
int ContestPrize(double score, double multiplier);

// ---- the switch panel ----------------------------------------------------------------------
struct TPanelOffset {
  float Dx = 0, Dy = 0;  // from the panel's centre, in panel sides
};
// Where switch 0..8 sits on the panel (laid out like the car from above).
TPanelOffset HydroSwitchOffset(int hydroSwitch);

// The panel's side, in screen widths.
inline constexpr float kHydroPanelSide = 0.25f;
// The panel's centre, in screen widths, for a mode that asks for `x`: moved
// in from the edges as far as the whole panel needs to be on screen.
float HydroPanelCentreX(float x);

struct TLampTint {
  float R = 1, G = 1, B = 1, A = 1;
  bool operator==(const TLampTint&) const = default;
};
// Pump lamp 1..4: red while busy, white while free, and grey see-through
// for a pump the kit does not have, whatever its flag says.
TLampTint PumpLampTint(int pump, bool busy, int pumpCount);

// ---- the stage's suspension ----------------------------------------------------------------
// The stage puts every car on the same show springs, hardly damped and
// with the long travel of a hopping set-up, so the body keeps bouncing on
// them and a front switch worked in time with the bounce throws it higher
// each time (dumping at the top of a stroke pulls the wheels off the
// ground). Given per kilogram a wheel carries, so a heavy car bounces at
// the same rhythm as a light one; with the kits' oil offset the car still
// stands at its usual height.
inline constexpr double kStageSpringPerKg = 250;  // N/m per kg: a bounce of about 3 Hz
inline constexpr double kStageShockPerKg = 0.1;   // N s/m per kg: hardly damped
inline constexpr double kStageTravelM = 0.3;      // suspension travel, m
struct TStageSuspension {
  double Spring = 0, Shock = 0;  // N/m and N s/m of one wheel
  double Length = kStageTravelM;
};
TStageSuspension StageSuspension(int bodyMassKg);
