// The garage's car sheet: the engine's torque and power over the
// revs as a chart, and the car's figures beside it.
#include <algorithm>
#include <string>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "modes/garage_loop.h"
#include "modes/garage_rows.h"
#include "platform/gfx/screen2d.h"

namespace {

float W() { return static_cast<float>(Globals.ScreenWidth); }
float H() { return static_cast<float>(Globals.ScreenHeight); }

// The chart, in fractions of the screen: 100 rpm per 0.004 of the width
// (10000 rpm at the right edge), 0.000265 of the height per N m or hp.
constexpr float kLeft = 0.1f, kRight = 0.5f, kBottom = 0.8f, kTop = 0.2f;
constexpr float kPer100Rpm = 0.004f, kPerUnit = 0.000265f;
constexpr int kChartSteps = 100;  // of 100 rpm: the chart ends at 10000 rpm
constexpr int kRpmWordLine = 23, kInchLine = 26;  // samochod.txt

struct ChartPoint {
  float x, y;
};

ChartPoint At(int step, double value) {
  return {(kLeft + static_cast<float>(step) * kPer100Rpm) * W(),
          (kBottom - static_cast<float>(value) * kPerUnit) * H()};
}

}  // namespace

void TGarage::DrawSpecsChart() {
  gfx::Screen2D& s = *TV.Screen2D;
  const gfx::Color frame{1, 1, 1, 0.8f}, grid{1, 1, 1, 0.2f};
  s.DrawLine(kLeft * W(), kBottom * H(), kRight * W(), kBottom * H(), frame);
  s.DrawLine(kLeft * W(), kTop * H(), kLeft * W(), kBottom * H(), frame);
  for (int i = 1; i <= 9; ++i) {
    const float x = (kLeft + i * 0.04f) * W();
    s.DrawLine(x, kTop * H(), x, kBottom * H(), grid);
  }
  for (int i = 1; i <= 6; ++i) {
    const float y = (kBottom - i * 0.1f) * H();
    s.DrawLine(kLeft * W(), y, kRight * W(), y, grid);
  }
  // Above the rev limit: a red band fading out to the right.
  const int steps = std::clamp(car_->MaxRpm / 100, 0, kChartSteps);
  const float limitX = (kLeft + static_cast<float>(steps) * kPer100Rpm) * W();
  if (limitX < kRight * W())
    s.DrawGradientBox(limitX, kTop * H(), kRight * W(), kBottom * H(), {1, 0, 0, 0.4f}, {1, 0, 0, 0},
                      {1, 0, 0, 0.4f}, {1, 0, 0, 0});

  auto curve = [&](double (TCarUnit::*valueAt)(double) const, gfx::Color colour) {
    for (int d = 1; d <= steps; ++d) {
      const ChartPoint p = At(d, (car_.get()->*valueAt)(d * 100.0));
      const bool major = d % 10 == 0;
      colour.a = major ? 0.8f : 0.5f;
      s.DrawFilledCircle(p.x, p.y, major ? 6.0f : 3.0f, 8, colour);
      if (d < steps) {
        const ChartPoint q = At(d + 1, (car_.get()->*valueAt)((d + 1) * 100.0));
        colour.a = 0.8f;
        s.DrawLine(p.x, p.y, q.x, q.y, colour, 2);
      }
    }
  };
  curve(&TCarUnit::TorqueAt, {0, 1, 0, 1});
  curve(&TCarUnit::PowerAt, {1, 0, 0, 1});
}

void TGarage::DrawSpecsTable() {
  const gfx::Color white = gfx::kWhite;
  for (int i = 1; i <= 9; ++i)
    DrawTextCentered(std::to_string(i * 1000), white, 5, (kLeft + i * 0.04f) * W(), 0.82f * H(), false);
  DrawTextCentered(carTexts_[kRpmWordLine], white, 5, kLeft * W(), 0.82f * H(), false);
  DrawTextRight(UnitTexts.PowerUnit + "/" + UnitTexts.TorqueUnit, white, 5, kLeft * W(), 0.18f * H(), false);
  for (int i = 1; i <= 6; ++i)
    DrawTextRight(FormatTorque(i * 375, true), white, 5, kLeft * W(), (kBottom - i * 0.1f) * H(), false);

  const TCarUnit& car = *car_;
  // The name in the title font while it fits between the chart and the
  // screen's edge, else a size smaller.
  const int titleFont = MeasureTextWidth(car.BodyName, 1) <= 0.38f * W() ? 1 : 2;
  DrawTextCentered(car.BodyName, {1, 0.5f, 0, 0.9f}, titleFont, 0.8f * W(), 0.165f * H(), true);
  const std::string rpm = " " + carTexts_[kRpmWordLine];
  auto label = [this](int line) { return carTexts_[static_cast<std::size_t>(line)]; };
  const std::vector<FigureRow> rows = {
      {label(2), car.EngineName, white},
      {label(0), FormatPower(car.MaxPower) + " @ " + std::to_string(car.MaxPowerRpm) + rpm, {1, 0, 0, 1}},
      {label(1), FormatTorque(car.MaxTorque) + " @ " + std::to_string(car.MaxTorqueRpm) + rpm, {0, 1, 0, 1}},
      {label(8), FormatMass(car.BodyMass), white},
      {label(4), car.GearboxName, white},
      {label(3), car.DiffRatioText, white},
      {label(5), car.TireSizeText, white},
      {label(6), car.RimName + " " + std::to_string(car.RimSize) + carTexts_[kInchLine], white},
      {label(7), car.SuspName + " " + car.SuspModName, white},
  };
  DrawFigureRows(rows, {1, 1, 1, 0.7f}, 0.7f * W(), 0.9f * W(), 0.25f * H(), 0.04f * H(), 5);
  for (int i = 0; i < 5; ++i)
    DrawTextRight(car.EngineModNames[static_cast<std::size_t>(i)], white, 5, 0.9f * W(), (0.65f + i * 0.04f) * H(),
                  false);
}

void TGarage::DrawSpecs() {
  TV.Screen2D->BeginBatch();
  DrawImage("blackback", gfx::kWhite, false, 0, 0, W(), H());
  DrawSpecsChart();
  TV.Screen2D->EndBatch();
  DrawSpecsTable();
}
