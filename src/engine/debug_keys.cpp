/*
 * Polls the developer keys, performing engine-level actions itself and handing the others to the
 * mode's callbacks, and draws the diagnostic overlay. DebugState connects the two halves: key
 * handling sets the overlay flag and the drawing code reads it. Some keys act once per press
 * through a remembered held flag, while others act in every frame they are down.
 */
#include "engine/debug_keys.h"

#include <cstdio>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "common/ui_sounds.h"
#include "engine/render_resources.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

TDebugState DebugState;

namespace {

constexpr int kF10 = 68, kF11 = 87, kF12 = 88, kTab = 15, kP = 25, kT = 20, kR = 19, kGrave = 41, kV = 47,
              kLeftShift = 42;

bool Down(int key) { return TV.Input && TV.Input->IsKeyPressed(key); }

// True on the frame the key goes down.
bool Pressed(int key, bool& held) {
  // The flag is overwritten on each call, so every key needs its own flag and one call per frame.
  // The sequence up, down, down, up yields false, true, false, false.
  bool down = Down(key);
  bool pressed = down && !held;
  held = down;
  return pressed;
}

void Beep(const DebugKeyActions& a) {
  if (a.Beep) a.Beep();
  else PlayUiSound("menu_click.ogg");
}

}  // namespace

void HandleDebugKeys(const DebugKeyActions& actions) {
  if (!Settings.debug) return;
  TDebugState& d = DebugState;
  bool shift = Down(kLeftShift);
  // Write-outs act once per press, so a held key neither beeps on and on
  // nor rewrites the files every frame.
  if (Pressed(kF10, d.F10Held)) {
    Beep(actions);
    if (actions.WriteFreezeFile) actions.WriteFreezeFile(shift);
  }
  if (Pressed(kF11, d.F11Held)) {
    Beep(actions);
    if (actions.WriteOpponentEntry) actions.WriteOpponentEntry();
  }
  d.PhysicsDebugDisplay = Down(kTab);
  if (Down(kP) && actions.ResetPlayerVehicle) actions.ResetPlayerVehicle();
  if (Down(kT) && actions.PlaceCarAtCamera) actions.PlaceCarAtCamera();
  // Pressed stands before the shift test so that its flag is updated even without Shift. Pressing
  // Shift while R is already down therefore does not count as a new press.
  if (Pressed(kR, d.SaveHeld) && shift) {
    try {
      SaveRenderSurfaces(os::WriteDir());
    } catch (const GameError& e) {
      // A failed save is logged and the game goes on.
      os::LogLine(std::string("HandleDebugKeys : ") + e.what());
    }
  }
  // Assigned rather than toggled, so holding the key does not make the overlay flicker.
  if (Down(kGrave)) d.DebugOverlay = !shift;
  if (Down(kF12) && actions.SetBeatenOpponents) actions.SetBeatenOpponents(shift);
  if (Down(kV) && TV.Engine) {
    // The frame-rate display.
    TV.Engine->ShowFPS(shift);
  }
}

void SaveRenderSurfaces(const std::string& folder) {
  const TRenderResources& r = RenderResources;
  const std::pair<gfx::RenderSurface*, const char*> files[] = {
      {r.SceneSurface, "rs1.dds"},          {r.HBlurSurface, "rs2.dds"},
      {r.FinalBlurSurface, "rs3.dds"},      {r.CarCubeMap, "CarCubeMap.dds"},     {r.RoadCubeMap, "RoadCubeMap.dds"}};
  for (const auto& [surface, name] : files)
    if (surface) surface->SaveTexture(folder + name);
}

std::string FormatOverlayValue(double value) {
  // Six significant digits with sign and exponent fit easily; 1234567 becomes "1.23457e+06".
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

void DrawDebugOverlay(const DebugOverlayData& data) {
  if (!DebugState.DebugOverlay || !TV.Engine || !TV.Screen2D) return;
  const gfx::Color red{1, 0, 0, 1};
  if (TV.MainCamera) {
    TV.Screen2D->BeginBatch();
    for (const gfx::Vec3& p : data.Markers) {
      float x = 0, y = 0;
      // Markers that cannot be projected are skipped.
      if (TV.MainCamera->ProjectToScreen(p, Globals.ScreenWidth, Globals.ScreenHeight, x, y))
        TV.Screen2D->DrawCircle(x, y, 5, 8, red);
    }
    TV.Screen2D->EndBatch();
  }
  if (!TV.Text2D) return;
  std::vector<std::string> lines;
  lines.push_back("ATE :" + FormatOverlayValue(Globals.FrameTime) + " culled :" +
                  FormatOverlayValue(TV.Scene ? TV.Scene->CulledCount() : 0));
  for (const DebugOverlayLine& l : data.Lines) {
    std::string text;
    for (const auto& [label, value] : l.Parts) text += label + FormatOverlayValue(value);
    lines.push_back(text);
  }
  // Column by column from the top left, as many lines as fit.
  float lineHeight = std::max(10.0f, float(Globals.ScreenWidth) / 100.0f * 1.4f);
  // At 1280 by 720 a line is 17.92 pixels high, so 39 lines fit before the next column starts 384
  // pixels further right. The minimum height of 10 applies to screens narrower than about 715
  // pixels.
  float x = 8, y = 8;
  for (const std::string& text : lines) {
    if (y + lineHeight > float(Globals.ScreenHeight)) {
      y = 8;
      x += float(Globals.ScreenWidth) * 0.3f;
    }
    TV.Text2D->DrawText(text, x, y, red, "5");
    y += lineHeight;
  }
}
