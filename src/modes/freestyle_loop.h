#pragma once
// The freestyle competition: two minutes to perform named hydraulic tricks.
// The switches pressed are collected into a letter sequence; fixed
// sequences, some finished by holding a switch or by letting the car
// settle, are tricks (modes/freestyle_rules.h), scored much lower when
// shown again. The points become money. A car on its side for four seconds
// ends the contest with the points gathered so far. Everything else
// (countdown, panel, clock, results, leaving) is the hydraulics stage's.
#include <array>
#include <string>

#include "modes/freestyle_rules.h"
#include "modes/hydro_stage.h"

class THydroComp_FreeStyle {
 public:
  THydroComp_FreeStyle();

  void RunFrame(double frameTimeMs);

  THydroStage& Stage() { return stage_; }
  const TFreestyleState& Freestyle() const { return freestyle_; }
  // The name of the last trick scored, " (again)" and the like appended
  // for a repeat; empty before the first.
  std::string TrickText() const;

 private:
  std::array<double, 4> WheelHeights();
  void Contest();
  void Switches();
  void DrawTricks();

  TFreestyleState freestyle_;
  double frameTimeMs_ = 0;
  THydroStage stage_;
};
