/*
 * Draws the switch panel with its pump lamps, and a hover button, using the car's state and the
 * layout and tint rules from hydro_rules. Neither function changes the car.
 */
#include "modes/hydro_panel.h"

#include "car/car_hydraulics.h"
#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/mouse.h"
#include "common/widgets.h"
#include "modes/hydro_rules.h"
#include "platform/gfx/screen2d.h"

void DrawHydroPanel(float x, const TCarUnit& car) {
  if (!TV.Screen2D) return;
  const float w = Globals.ScreenWidthF, h = static_cast<float>(Globals.ScreenHeight);
  // The centre is moved in before scaling: an x of 0.05 becomes 0.125, half the panel's side, so
  // its left edge touches the screen's.
  const float s = kHydroPanelSide * w, cx = HydroPanelCentreX(x) * w, cy = 0.75f * h;
  TV.Screen2D->BeginBatch();
  DrawImage("hydropanel", gfx::kWhite, true, cx, cy, s, s);
  for (int i = 0; i < kHydroSwitchCount; ++i) {
    const TPanelOffset o = HydroSwitchOffset(i);
    DrawImage(car.Controls.HydroSwitches[static_cast<std::size_t>(i)] ? "hydroswitch1" : "hydroswitch0",
              gfx::kWhite, true, cx + o.Dx * s, cy + o.Dy * s, s * 0.25f, s * 0.25f);
  }
  // Counts down so that lamp 1 is drawn last and lies on top where neighbours overlap: at 1600 x
  // 900 the lamps are 128 pixels high but only 54 apart.
  for (int pump = 4; pump >= 1; --pump) {
    const TLampTint t = PumpLampTint(pump, car.PumpBusy[static_cast<std::size_t>(pump - 1)], car.PumpCount);
    DrawImage("pump", {t.R, t.G, t.B, t.A}, true, 0.95f * w, 0.6f * h + static_cast<float>(pump) * 0.06f * h,
              0.08f * w, 0.08f * w);
  }
  TV.Screen2D->EndBatch();
}

// Only reports hovering; acting on a click is left to the caller. A null tooltip draws no text.
bool HydroButton(const char* baseName, float cx, float cy, const char* tooltip) {
  if (!TV.Screen2D) return false;
  const float w = Globals.ScreenWidthF;
  TV.Screen2D->BeginBatch();
  const bool hovered = ImageButton(baseName, cx, cy, 0.04f * w);
  TV.Screen2D->EndBatch();
  if (hovered && tooltip)
    DrawTextLeft(tooltip, gfx::kWhite, 5, static_cast<float>(MouseState.MouseX),
                 static_cast<float>(MouseState.MouseY) + 0.03f * w, true);
  return hovered;
}
