#pragma once
// The developer keys of the driving modes (only with the setting `debug`)
// and the developer overlay drawn over the HUD. The engine-level keys are
// handled here; what needs the cars, the track or the profile is done by the
// mode through the actions it hands in (an empty action does nothing).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/math.h"

struct TDebugState {
  // Developer text and markers over the HUD: ` on, Left Shift + ` off.
  bool DebugOverlay = false;
  // While Tab is held: the physics debug display.
  bool PhysicsDebugDisplay = false;
  // Keys that act once per press remember the last frame's state.
  bool F10Held = false, F11Held = false, SaveHeld = false;
};

extern TDebugState DebugState;

struct DebugKeyActions {
  // Confirms a write-out; the default plays the interface click.
  std::function<void()> Beep;
  // F10: the freeze file "freeze.frz" in the program folder; withCarPose is
  // Left Shift (the car's position and rotation instead of "-" and "-").
  std::function<void(bool withCarPose)> WriteFreezeFile;
  // F11: the player's car as an entry of the opponent list "list1".
  std::function<void()> WriteOpponentEntry;
  // P, every frame while held: the engine resets the player's vehicle.
  std::function<void()> ResetPlayerVehicle;
  // T: the player's car upright (rotation 0, 0, 0) at the camera position.
  std::function<void()> PlaceCarAtCamera;
  // F12: the current track's 200 beaten-opponent flags cleared (false) or,
  // with Left Shift, all set (true).
  std::function<void(bool beaten)> SetBeatenOpponents;
};

// Reads the keys once (call every frame; does nothing unless `debug`).
void HandleDebugKeys(const DebugKeyActions& actions = {});

// Left Shift + R: the render surfaces as "rs1.dds" .. "rs3.dds" (the bloom
// surfaces), "CarCubeMap.dds" and "RoadCubeMap.dds" in `folder` (ending in
// "/"). Surfaces that do not exist are skipped.
void SaveRenderSurfaces(const std::string& folder);

// One line of the overlay: labels each followed by their value.
struct DebugOverlayLine {
  std::vector<std::pair<std::string, double>> Parts;
};

struct DebugOverlayData {
  // World points marked with small circles: the point ahead of the player's
  // car, its velocity, its four wheels.
  std::vector<gfx::Vec3> Markers;
  // Drawn after the first line ("ATE :" frame time, "culled :" count).
  std::vector<DebugOverlayLine> Lines;
};

// A value as the overlay shows it: 6 significant digits.
std::string FormatOverlayValue(double value);
// Draws the overlay when DebugOverlay is on (the HUD calls it last).
void DrawDebugOverlay(const DebugOverlayData& data);
