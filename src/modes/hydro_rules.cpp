/*
 * Plain calculations for the hydraulics modes, with no engine calls and no state kept between
 * calls; the countdown belongs to the caller and is passed in by reference.
 */
#include "modes/hydro_rules.h"

#include <algorithm>
#include <cmath>

TCountdownEvents StepStartCountdown(double& countdown, bool running, bool finished, bool hornPlaying,
                                    double frameMs) {
  TCountdownEvents e;
  // The countdown is set to exactly its start and only goes down, so this
  // holds in the first frame that counts and never again.
  e.Cheer = countdown == kStartCountdownS;
  e.StartSignal = countdown < 1.0 && !hornPlaying && !running;
  // The events are judged on the value before this frame's time comes off. max() stops at exactly
  // 0, so the comparison holds from the next frame on, until the contest is finished.
  e.Run = countdown == 0 && !finished;
  countdown = std::max(0.0, countdown - frameMs * 0.001);
  return e;
}

// Values of 60000, 200 and 3000 give 1.5 + 0.2 + 0.3 = 2.0.
double StyleMultiplier(int bodyValue, int rimValue, int hydroValue) {
  const double m = bodyValue / 40000.0 + rimValue / 1000.0 + hydroValue / 10000.0;
  return m < 1.0 ? 1.0 : m;
}

int ContestPrize(double score, double multiplier) {
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<int>(std::nearbyint(score * multiplier));
}

// Negative Dy is up. An index outside 0..8 gives the panel's centre.
TPanelOffset HydroSwitchOffset(int hydroSwitch) {
  static constexpr std::array<TPanelOffset, 9> kOffsets{{{-0.25f, -0.24f},
                                                         {0, -0.4f},
                                                         {0.25f, -0.24f},
                                                         {-0.25f, 0},
                                                         {0, 0.1f},
                                                         {0.25f, 0},
                                                         {-0.25f, 0.24f},
                                                         {0, 0.4f},
                                                         {0.25f, 0.24f}}};
  if (hydroSwitch < 0 || hydroSwitch >= 9) return {};
  return kOffsets[static_cast<std::size_t>(hydroSwitch)];
}

float HydroPanelCentreX(float x) {
  return std::clamp(x, 0.5f * kHydroPanelSide, 1 - 0.5f * kHydroPanelSide);
}

// The missing pump is tested first, so its busy flag cannot turn the lamp red.
TLampTint PumpLampTint(int pump, bool busy, int pumpCount) {
  if (pump > pumpCount) return {0.7f, 0.7f, 0.7f, 0.3f};
  if (busy) return {1, 0, 0, 1};
  return {};
}

// A 1200 kg car puts 300 kg on a wheel: spring 75000, shock 30. A mass of 0 or less counts as 1
// kg, which keeps both above zero.
TStageSuspension StageSuspension(int bodyMassKg) {
  const double perWheel = std::max(1, bodyMassKg) / 4.0;
  return {kStageSpringPerKg * perWheel, kStageShockPerKg * perWheel, kStageTravelM};
}
