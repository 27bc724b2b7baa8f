/*
 * Runs the contest on top of a THydroStage, which calls back into this class through the hooks
 * given to it in the constructor. A frame first stores the time step and the wheel heights in
 * freestyle_, then hands control to the stage. Its hooks feed the switches to the rules, draw the
 * state they leave behind and end the contest when the event clock stands at zero.
 */
#include "modes/freestyle_loop.h"

#include <cmath>

#include "car/car_unit.h"
#include "common/event_clock.h"
#include "common/game_globals.h"
#include "common/widgets.h"
#include "modes/hydro_rules.h"
#include "platform/gfx/mesh.h"

namespace {

THydroStageDesc FreestyleStage() {
  THydroStageDesc d;
  d.StageName = "hydrocomp_dance";
  d.Music = "lowbeat_h10.ogg";
  d.ClockMinutes = 2;
  d.MessageFile = "hydrofree.txt";
  d.EventFlag = 12;
  d.PanelX = 0.1f;
  return d;
}

}  // namespace

// The hooks capture this and read freestyle_ at the time they are called. freestyle_ is declared
// before stage_, so it already exists while the stage is being built.
THydroComp_FreeStyle::THydroComp_FreeStyle()
    : stage_(FreestyleStage(), THydroStageHooks{
                                   .CarReady = {},
                                   .StartSignal = [this] { TakeFreestyleRest(freestyle_); },
                                   .Started = {},
                                   .Contest = [this] { Contest(); },
                                   .Switches = [this] { Switches(); },
                                   .Display = [this] { DrawTricks(); },
                                   .Click = {},
                                   .ScoreText = [this] { return std::to_string(freestyle_.Points); },
                               }) {
  stage_.AddDumpField("Sequence", [this] { return nlohmann::json(freestyle_.Sequence); });
  stage_.AddDumpField("Points", [this] { return nlohmann::json(freestyle_.Points); });
  stage_.AddDumpField("TrickLine", [this] { return nlohmann::json(freestyle_.TrickLine); });
  stage_.AddDumpField("TrickText", [this] { return nlohmann::json(TrickText()); });
  stage_.AddDumpField("TrickHistory", [this] { return nlohmann::json(freestyle_.TrickHistory); });
  stage_.AddDumpField("HoldTimer", [this] { return nlohmann::json(freestyle_.HoldTimer); });
  stage_.AddDumpField("FlipTimer", [this] { return nlohmann::json(freestyle_.FlipTimer); });
}

std::array<double, 4> THydroComp_FreeStyle::WheelHeights() {
  std::array<double, 4> y{};
  TCarUnit& car = stage_.Car();
  for (std::size_t i = 0; i < 4; ++i)
    if (car.TireMeshes[i]) y[i] = car.TireMeshes[i]->GetPosition().y;
  return y;
}

std::string THydroComp_FreeStyle::TrickText() const {
  // TrickLine is -1 before the first trick, and the cast below would turn that into a huge index.
  if (freestyle_.TrickLine < 0) return {};
  std::string text = stage_.Text(static_cast<std::size_t>(freestyle_.TrickLine));
  if (freestyle_.TrickRepeated) text += stage_.Text(kRepeatTrickLine);
  return text;
}

void THydroComp_FreeStyle::RunFrame(double frameTimeMs) {
  frameTimeMs_ = frameTimeMs;
  // Has to come before the stage's frame: the StartSignal hook copies WheelHeight into the rest
  // heights, and the switch hook compares against them.
  BeginFreestyleFrame(freestyle_, frameTimeMs, WheelHeights());
  stage_.RunFrame(frameTimeMs);
}

void THydroComp_FreeStyle::Contest() {
  StartEventClock();
  if (EventClockAtZero()) stage_.EndContest(freestyle_.Points * 5.0, kContestRespect);
}

void THydroComp_FreeStyle::Switches() {
  TCarUnit& car = stage_.Car();
  RecordFreestyleSequence(freestyle_, car.Controls.HydroSwitches);
  UpdateFreestyleIdle(freestyle_, frameTimeMs_);
  const auto roll = [&] { return car.ChassisMesh ? car.ChassisMesh->GetRotation().z : 0.0f; };
  // Recording comes before scoring, so a letter pressed this frame can complete a trick at once.
  // Tricks count below 90 degrees of roll while the flip check uses 85, so at 87 degrees both are
  // at work.
  if (std::fabs(roll()) < 90) {
    TSoundCues cues;
    ScoreFreestyleTrick(freestyle_, car.Controls.HydroSwitches, frameTimeMs_ * 0.001, cues);
    PlayCues(cues);
  }
  // On its side: the clock runs out at once, and the contest ends with what
  // was scored.
  if (UpdateFreestyleFlip(freestyle_, roll(), frameTimeMs_)) SetEventClock(0, 0, 0);
}

void THydroComp_FreeStyle::DrawTricks() {
  const float w = Globals.ScreenWidthF, h = static_cast<float>(Globals.ScreenHeight);
  DrawTextCentered(freestyle_.Sequence, gfx::kWhite, 1, 0.5f * w, 0.9f * h, false);
  DrawTextCentered(TrickText(), {1, 1, 1, static_cast<float>(freestyle_.TrickTextAlpha)}, 1, 0.5f * w, 0.8f * h, false);
  DrawTextCentered(std::to_string(freestyle_.Points), {0, 1, 0, 1}, 2, 0.5f * w, 0.85f * h, false);
}
