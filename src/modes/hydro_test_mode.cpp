/*
 * Runs the shared stage without a contest and adds a screen frame and a back button. DrawLayer,
 * called by the stage as its Display hook, marks the back button as hovered; the stage then passes
 * a click on it to the Click hook, which asks for the garage.
 */
#include "modes/hydro_test_mode.h"

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/widgets.h"
#include "modes/hydro_panel.h"
#include "platform/gfx/screen2d.h"

namespace {

// The stage uses -1 for no button, so the indices start at 0 and must differ from each other.
constexpr int kLeaveButton = 0;
constexpr int kPanelButton = 1;

THydroStageDesc TestStage() {
  THydroStageDesc d;
  d.StageName = "hydrotest";
  d.Competition = false;
  d.PanelX = 0.1f;
  d.PanelVisible = true;
  d.PanelButton = kPanelButton;
  d.ExtraTextures = {{"usedcarstop", "Textures/gui/usedcarstop.png"}, {"helper", "Textures/gui/helper.png"}};
  return d;
}

}  // namespace

TTestHydro::TTestHydro()
    : stage_(TestStage(), THydroStageHooks{
                              .CarReady = {},
                              .StartSignal = {},
                              .Started = {},
                              .Contest = {},
                              .Switches = {},
                              .Display = [this] { DrawLayer(); },
                              .Click =
                                  [](int button) {
                                    // Clicks can still arrive during the fade-out, so a leave
                                    // already under way is not requested again.
                                    if (button == kLeaveButton && !Scheduler.LeaveRequested)
                                      RequestLeave(StateCode::Garage);
                                  },
                              .ScoreText = {},
                          }) {}

void TTestHydro::DrawLayer() {
  const float w = Globals.ScreenWidthF, h = static_cast<float>(Globals.ScreenHeight);
  if (TV.Screen2D) {
    TV.Screen2D->BeginBatch();
    DrawImage("usedcarstop", gfx::kWhite, true, 0.5f * w, 0.5f * h, w, h);
    // On a screen 1000 pixels wide this is a 50 pixel square centred at 975, 25, flush with the
    // top right corner.
    DrawImage("helper", {1, 1, 1, 0.5f}, true, w - 0.025f * w, 0.025f * w, 0.05f * w, 0.05f * w);
    TV.Screen2D->EndBatch();
  }
  if (HydroButton("but6", 0.03f * w, 0.05f * h, stage_.Text(0).c_str())) stage_.HoveredButton = kLeaveButton;
}
