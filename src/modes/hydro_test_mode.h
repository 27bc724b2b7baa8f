#pragma once
// The hydraulics test: the player's car alone on the "hydrotest" stage,
// every switch working from the first frame, no countdown, score, clock or
// pause. The panel shows from the start; one button hides it, the other
// goes back to the garage. Nothing is saved and no day passes.
#include "modes/hydro_stage.h"

class TTestHydro {
 public:
  TTestHydro();
  void RunFrame(double frameTimeMs) { stage_.RunFrame(frameTimeMs); }
  THydroStage& Stage() { return stage_; }

 private:
  void DrawLayer();
  THydroStage stage_;
};
