// The AI driver's developer overlay: where it is heading and why.
#include <cstdio>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "engine/debug_keys.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "world/ai_unit.h"

namespace {

constexpr gfx::Color kBlue{0, 0, 1, 1};
constexpr gfx::Color kBlueHalf{0, 0, 1, 0.5f};
constexpr gfx::Color kRed{1, 0, 0, 1};
constexpr gfx::Color kSky{0, 0.5f, 1, 1};
constexpr gfx::Color kWhite{1, 1, 1, 1};
constexpr gfx::Color kWhiteFaint{1, 1, 1, 0.3f};
constexpr const char* kFont = "5";

// A path point at the car's height on screen; false behind the camera.
bool OnScreen(const PathPoint& p, const TCarUnit& car, float& x, float& y) {
  // Loaded path points keep y at 0, so the car's own height stands in for theirs; otherwise the
  // markers would drift off the road wherever it lies above or below 0.
  return TV.MainCamera->ProjectToScreen({float(p.x), float(car.Position.y), float(p.z)}, Globals.ScreenWidth,
                                        Globals.ScreenHeight, x, y);
}

}  // namespace

// Shows what the last DriveStep left behind. That step measures the angles before it may advance
// TargetPoint, so they can belong to the point before the one marked here.
void TAIUnit::DrawAIDebug(const TCarUnit& car) const {
  if (!PathLoaded || !DebugState.DebugOverlay || !TV.Screen2D || !TV.MainCamera) return;
  // Without the font the circles are still drawn; only the labels and figures drop out.
  const bool text = TV.Text2D && TV.Text2D->HasFont(kFont);
  gfx::Screen2D& screen = *TV.Screen2D;
  const PathPoint& target = Points[std::size_t(TargetPoint)];
  screen.BeginBatch();
  float x = 0, y = 0;
  if (OnScreen(target, car, x, y)) {
    screen.DrawFilledCircle(x, y, 5, 8, kBlue);
    if (text) {
      TV.Text2D->DrawText(std::to_string(TargetPoint), x, y - 20, kWhiteFaint, kFont);
      if (target.maxspeed != 0) TV.Text2D->DrawText(FormatOverlayValue(target.maxspeed), x, y - 60, kWhite, kFont);
    }
  }
  // At the last point there is no next one: with LastPoint 4 and TargetPoint 4, 5 <= 4 fails and
  // no stale array entry is drawn.
  if (TargetPoint + 1 <= LastPoint && OnScreen(Points[std::size_t(TargetPoint + 1)], car, x, y))
    screen.DrawCircle(x, y, 5, 8, kBlueHalf);
  // DriveStep makes a held end point the target too, so the wider ring keeps both marks visible
  // around the same spot.
  if (EndPoint != -1 && OnScreen(Points[std::size_t(EndPoint)], car, x, y)) screen.DrawCircle(x, y, 15, 8, kRed);
  if (MustReachPoint != -1 && OnScreen(Points[std::size_t(MustReachPoint)], car, x, y))
    screen.DrawCircle(x, y, 15, 8, kSky);
  if (text) {
    char angle[32];
    // With the target 30 degrees off the heading and the wheels at 10, this reads 20.00.
    std::snprintf(angle, sizeof angle, "%.2f", ang_diff);
    const std::pair<float, std::string> lines[] = {
        {20.0f, "target point : " + std::to_string(TargetPoint)},
        {30.0f, "dist_to_target " + FormatOverlayValue(dist_to_target)},
        {40.0f, "point_ang_to_target " + FormatOverlayValue(point_ang_to_target)},
        {50.0f, "car_ang_to_target " + FormatOverlayValue(car_ang_to_target)},
        {70.0f, "maxspeed " + FormatOverlayValue(target.maxspeed)},
        {80.0f, std::string("ang_diff ") + angle},
    };
    for (const auto& [lineY, line] : lines) TV.Text2D->DrawText(line, 300, lineY, kRed, kFont);
  }
  screen.EndBatch();
}
