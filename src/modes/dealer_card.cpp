// The used-car lot's 2D layer: the top bar and arrows, the card of the car
// the camera rests on (figures, stars, price, the buy button), the tooltips,
// the status line and the notice of a full garage.
#include <cmath>
#include <string>

#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "modes/dealer_loop.h"
#include "modes/dealer_rules.h"
#include "modes/garage_rows.h"
#include "platform/gfx/screen2d.h"
#include "world/camera_unit.h"

namespace {

float W() { return static_cast<float>(Globals.ScreenWidth); }
float H() { return static_cast<float>(Globals.ScreenHeight); }

constexpr int kRpmWordLine = 23, kInchLine = 26;  // samochod.txt
constexpr int kFullGarageLine = 9;                // komis.txt
constexpr gfx::Color kLabel{0, 0, 0, 0.7f}, kValue{0, 0, 0, 1};

double Distance(const gfx::Vec3& a, const gfx::Vec3& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// Gates both the card and the buy button. Holding the right mouse button hides them, and so does
// picking another car, until the camera is again within 0.1 of its target.
bool TUsedCars::CardShown() const {
  // Only once the camera has come to rest on the car, so the card never
  // names one car while another is in view.
  return !flyInRunning_ && !Scheduler.LeaveRequested && !MouseState.Right &&
         Distance(game_camera.CamPos, game_camera.CamPosTarget) < 0.1;
}

// Drawing and hit testing happen together: the button under the mouse leaves its id in hovered_,
// which RunFrame has reset to -1 beforehand and HandleClick reads afterwards.
void TUsedCars::DrawButtons() {
  auto button = [this](int id, float x, float y, float size) {
    if (ImageButton("but" + std::to_string(id), x, y, size)) hovered_ = id;
  };
  button(6, 0.03f * W(), 0.05f * H(), 0.04f * W());
  button(8, 0.95f * W(), 0.5f * H(), 0.06f * W());
  button(9, 0.05f * W(), 0.5f * H(), 0.06f * W());
  // A button that is not drawn cannot be hovered, so this test is also what keeps HandleClick from
  // calling Buy when the money is short. selectedCar_ counts from 1, lot_ from 0.
  if (CardShown() && BuyOffered(Profile.Money, lot_[static_cast<std::size_t>(selectedCar_ - 1)]->CarValue))
    button(7, 0.072f * W(), 0.05f * H(), 0.04f * W());
}

void TUsedCars::DrawCard() {
  const TCarUnit& car = *lot_[static_cast<std::size_t>(selectedCar_ - 1)];
  TV.Screen2D->BeginBatch();
  DrawImage("usedcarsinfo", gfx::kWhite, true, 0.8f * W(), 0.5f * H(), 0.25f * W(), 0.9f * H());
  const int stars = LotCarStars(car.MaxPower, car.BodyMass);
  // Counting from 1 shifts the first star one width to the right: on a screen 1000 wide the stars
  // stand at 715, 730, 745 and so on, edge to edge.
  for (int k = 1; k <= stars; ++k)
    DrawImage("star", {1, 1, 0, 1}, true, 0.7f * W() + k * 0.015f * W(), 0.23f * H(), 0.015f * W(), 0.015f * W());
  TV.Screen2D->EndBatch();

  DrawTextCentered(FitText(car.BodyName, 2, 0.23f * W()), gfx::kWhite, 2, 0.8f * W(), 0.195f * H(), false);
  const std::string rpm = " " + carTexts_[kRpmWordLine];
  auto label = [this](int line) { return carTexts_[static_cast<std::size_t>(line)]; };
  const std::vector<FigureRow> rows = {
      {label(2), car.EngineName, kValue},
      {label(0), FormatPower(car.MaxPower) + " @ " + std::to_string(car.MaxPowerRpm) + rpm, kValue},
      {label(1), FormatTorque(car.MaxTorque) + " @ " + std::to_string(car.MaxTorqueRpm) + rpm, kValue},
      {label(8), FormatMass(car.BodyMass), kValue},
      {label(4), car.GearboxName, kValue},
      {label(3), car.DiffName, kValue},
      {label(5), car.TireName, kValue},
      {label(6), car.RimName + " " + std::to_string(car.RimSize) + carTexts_[kInchLine], kValue},
  };
  DrawFigureRows(rows, kLabel, 0.7f * W(), 0.9f * W(), 0.32f * H(), 0.04f * H(), 5);
  // The same rule as for the buy button, so a green price and an offered purchase go together;
  // money equal to the price counts as enough.
  const gfx::Color price = BuyOffered(Profile.Money, car.CarValue) ? gfx::Color{0, 1, 0, 1} : gfx::Color{1, 0, 0, 1};
  DrawTextCentered(FormatMoney(car.CarValue, true), price, 4, 0.8f * W(), 0.8f * H(), false);
  DrawTextCentered(UnitTexts.MoneyUnit, price, 5, 0.8f * W(), 0.86f * H(), false);
}

void TUsedCars::DrawTooltip() {
  const int line = hovered_ == 6 ? 0 : hovered_ == 7 ? 1 : -1;
  if (line < 0) return;
  DrawTextLeft(dealerTexts_[static_cast<std::size_t>(line)], gfx::kWhite, 5, static_cast<float>(MouseState.MouseX),
               static_cast<float>(MouseState.MouseY) + 0.03f * W(), true);
}

void TUsedCars::DrawStatus() {
  const std::string status = garageTexts_[0] + " " + FormatMoney(Profile.Money) + ", " + garageTexts_[1] + " " +
                             std::to_string(Profile.Day) + ", " + garageTexts_[2] + " " +
                             std::to_string(Profile.Respect);
  DrawTextRight(status, gfx::kWhite, 5, 0.98f * W(), 0.97f * H(), true);
}

void TUsedCars::DrawNotice() {
  // The absolute value keeps alpha within 0..1 and doubles the blink rate: one pulse lasts pi /
  // 0.005, about 628 ms. The clock runs from the start of the visit, so the notice may appear at
  // any point of a pulse.
  const float alpha = static_cast<float>(std::fabs(std::sin(noticeClockMs_ * 0.005)));
  DrawTextCentered(dealerTexts_[kFullGarageLine], {1, 0, 0, alpha}, 3, 0.5f * W(), 0.05f * H(), false);
}

// During the fly-in no buttons are drawn, so hovered_ stays -1 and clicks do nothing. The cursor
// comes after the card and texts to lie on top of them, and the fade comes last to cover the
// cursor as well.
void TUsedCars::Draw2D() {
  if (!TV.Screen2D) return;
  if (!flyInRunning_) {
    TV.Screen2D->BeginBatch();
    DrawImage("usedcarstop", gfx::kWhite, false, 0, 0, W(), H());
    DrawButtons();
    TV.Screen2D->EndBatch();
    // DrawCard opens a batch of its own, so the batch of the top bar and buttons has to be closed
    // before it.
    if (CardShown()) DrawCard();
    DrawTooltip();
    DrawStatus();
  }
  // Buy sets this flag and nothing in the class clears it, so the notice stays up for the rest of
  // the visit.
  if (noSlotNotice_) DrawNotice();
  TV.Screen2D->BeginBatch();
  DrawCursor();
  TV.Screen2D->EndBatch();
  DrawFade();
}
