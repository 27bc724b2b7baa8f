#pragma once
// The hop competition: one minute to throw the front of the car as high as
// it goes on its hydraulics. The game holds the rear fully raised; the
// player works the switches, and the best height the front wheels reach
// above where they stood at the start signal pays out, times the car's
// style. Everything else (countdown, panel, results, leaving) is the
// hydraulics stage's (modes/hydro_stage.h).
#include <string>

#include "modes/hydro_stage.h"

// ---- the hop's rules ---------------------------------------------------------------------------
// Money per metre of the best height, before the style multiplier.
inline constexpr double kHopPrizePerMetre = 500;
// The crowd's big cheer once the best passes this height (m).
inline constexpr double kHopBigCheerHeight = 0.5;

struct THopFrame {
  bool NewBest = false;
  bool BigCheer = false;  // "aplaus.ogg", unless already playing
  bool Cheer = false;     // one of "aplaus2.ogg" .. "aplaus5.ogg", unless playing
};
// One frame of the contest: `current` is the front's height above its
// start; a height above the best becomes the best (a drop below the start
// never does). The crowd cheers while the front is near its best.
THopFrame HopFrame(double current, double& best);
// How loud the crowd cheers a hop of `height` m: a lift gets a murmur, a
// real jump the full roar (percent, 35 .. 100).
int HopCheerVolume(double height);
// The results line: "0.43 m".
std::string HopScoreText(double best, const std::string& lengthUnit);

class THydroComp_Jump {
 public:
  THydroComp_Jump();
  void RunFrame(double frameTimeMs) { stage_.RunFrame(frameTimeMs); }

  THydroStage& Stage() { return stage_; }
  // Mean height of the two front wheels (m, world).
  double FrontWheelHeight();

  double BaseHeight = 0;
  double BestHeight = 0;
  double CurrentHeight = 0;

 private:
  void StartSignal();
  void Contest();
  void DrawGauge();
  void PlaceMeasuringObject(TCarUnit& car);

  THydroStage stage_;
};
