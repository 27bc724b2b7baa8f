// The tuning shop's screen: category buttons, header, catalogue strip, the
// mechanical categories' panels, revert and accept, the warnings. The paint
// and styling panels are in paint_panels.cpp.
#include <cmath>
#include <cstdio>

#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/mouse.h"
#include "common/ui_sounds.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "modes/tuning_shop.h"
#include "modes/tuning_shop_style.h"
#include "platform/gfx/screen2d.h"

using namespace shop_style;

// HoveredButton is written only on a true hover, so when widgets overlap the one drawn last wins.
// The reset to -1 is left to DrawAndClick.
void TTuningShop::Hover(bool over, int id) {
  if (over) HoveredButton = id;
}

// Only the speed is worked out here. DrawStrip adds it to ScrollPos when it draws, so this has to
// run before the draw for the cursor to count in the same frame.
void TTuningShop::UpdateScrolling(double frameTimeMs) {
  const double w = Globals.ScreenWidth, h = Globals.ScreenHeight;
  const double x = MouseState.MouseX;
  // Coasting takes 0.01 per millisecond off the speed, 0.16 for a 16 ms frame, and the clamp at
  // zero keeps it from turning the strip around.
  double speed = ScrollSpeed;
  // Coasts to a stop; pointing into the strip's left or right fifth pushes it.
  if (speed > 0) speed = std::max(0.0, speed - frameTimeMs * 0.01);
  else speed = std::min(0.0, speed + frameTimeMs * 0.01);
  if (MouseState.MouseY > 0.8 * h) {
    // The push grows with the distance past the edge of the zone. On a screen 1000 wide, x = 900
    // gives (900 - 800) / 1000 * 20 = 2, and x = 100 gives -2 below, so the sign is the direction.
    if (x > 0.8 * w) speed = (x - 0.8 * w) / w * 20;
    if (x < 0.2 * w) speed = (x - 0.2 * w) / w * 20;
  }
  ScrollSpeed = speed;
}

// An accept or revert taken early ends the frame without drawing the shop again. Any other early
// click returns Open and the screen is drawn with the change in it.
TTuningShop::Outcome TTuningShop::RunFrame(double frameTimeMs) {
  UpdateScrolling(frameTimeMs);
  const Outcome early = ClickBeforeScene();
  if (early != Outcome::Open) return early;
  return DrawAndClick();
}

TTuningShop::Outcome TTuningShop::TakeClick(int id) {
  // The click is consumed before it is acted on, because ClickBeforeScene and DrawAndClick both
  // test for one within the same frame.
  ConsumeClick();
  PlayUiSound("menu_click.ogg");
  return Click(id);
}

TTuningShop::Outcome TTuningShop::ClickBeforeScene(bool clicksAllowed) {
  // HoveredButton dates from the last draw, so it can be trusted only while the cursor is exactly
  // where that draw saw it.
  const bool rested = MouseState.MouseX == drawnMouseX_ && MouseState.MouseY == drawnMouseY_;
  // Open here also means that nothing was clicked, so the caller simply goes on with the frame.
  if (!ShopOpen || !clicksAllowed || !rested || HoveredButton < 0 || !MouseClicked()) return Outcome::Open;
  return TakeClick(HoveredButton);
}

TTuningShop::Outcome TTuningShop::DrawAndClick(bool clicksAllowed) {
  if (!ShopOpen) return Outcome::Open;
  // The old id is kept for the sound test and the new one cleared before Draw, since a frame with
  // nothing under the cursor never writes HoveredButton.
  PrevHoveredButton = HoveredButton;
  HoveredButton = -1;
  Draw();
  // The position is stored together with the ids Draw has just found; ClickBeforeScene compares
  // against it in the next frame.
  drawnMouseX_ = MouseState.MouseX;
  drawnMouseY_ = MouseState.MouseY;
  // The sound marks a change of button: going from id 10 to 11 plays it, resting on 11 or leaving
  // to -1 does not.
  if (HoveredButton >= 0 && HoveredButton != PrevHoveredButton) PlayUiSound("menu_ontop.ogg");
  if (!clicksAllowed || HoveredButton < 0 || !MouseClicked()) return Outcome::Open;
  return TakeClick(HoveredButton);
}

void TTuningShop::Draw() {
  // Without a 2D screen no widget reports a hover, so DrawAndClick finds -1 and takes no click.
  if (TV.Screen2D == nullptr) return;
  const float w = W(), h = H();
  TV.Screen2D->BeginBatch();
  DrawImage("blackbackm", gfx::kWhite, true, 0.5f * w, 0.5f * h, w, h);
  for (int i = 0; i < kShopCategoryCount; ++i) {
    // Categories fill columns of three from top to bottom: i = 4 is column 1, row 1, at x = 0.4 w.
    // The row step is a fraction of the width, not the height.
    const float x = (0.3f + 0.1f * float(i / 3)) * w;
    const float y = 0.025f * h + float(i % 3) * 0.02f * w;
    Hover(OptionItemCentered(Text(ShopCategoryLabelLine(i)), kGreen, kHoverOrange, x, y, kSelectedWhite, 5, false,
                             i == ShopCategory),
          ShopButton::FirstCategory + i);
  }
  DrawCategoryPanel();
  DrawHeader();
  // Drawn after the panel, so revert and accept win the hover over anything beneath them.
  DrawButtons();
  if (TireWarning) DrawTextCentered(Text(89), kWarningRed, 2, 0.5f * w, 0.75f * h, true);
  if (ClearanceWarning) DrawTextCentered(Text(91), kWarningRed, 2, 0.5f * w, 0.75f * h, true);
  TV.Screen2D->EndBatch();
}

void TTuningShop::DrawHeader() {
  const float w = W(), h = H();
  const float x = 0.98f * w;
  const std::string& rpm = carTexts_.Line(23);
  DrawTextRight(Text(0) + " " + FormatMoney(Profile.Money), {1, 1, 1, 0.75f}, 5, x, 0.025f * h, true);
  DrawTextRight(FormatPower(car_.MaxPower) + " @ " + std::to_string(car_.MaxPowerRpm) + " " + rpm, {1, 0, 0, 1}, 5,
                x, 0.05f * h, true);
  DrawTextRight(FormatTorque(car_.MaxTorque) + " @ " + std::to_string(car_.MaxTorqueRpm) + " " + rpm, {0, 1, 0, 1},
                5, x, 0.075f * h, true);
  // The bill turns red only when it exceeds the money; an exact match stays white.
  DrawTextRight(Text(6) + " " + FormatMoney(ShopCost), Profile.Money >= ShopCost ? gfx::kWhite : kWarningRed, 5, x,
                0.1f * h, true);
}

void TTuningShop::DrawButtons() {
  const float w = W(), h = H();
  auto at = [w](double k) { return float(0.03 * w + k * 0.042 * w); };
  const float y = 0.05f * h, side = 0.04f * w;
  Hover(ImageButton("but6", at(0), y, side), ShopButton::Revert);
  // Accept reports a hover only while it is shown, so a hidden button cannot be clicked.
  if (AcceptShown()) Hover(ImageButton("but7", at(1), y, side), ShopButton::Accept);
  // This has to follow both Hover calls, which decide in this very frame whether a tip is due.
  const int tip = HoveredButton == ShopButton::Revert ? 34 : HoveredButton == ShopButton::Accept ? 35 : -1;
  if (tip >= 0)
    DrawTextLeft(Text(tip), gfx::kWhite, 5, float(MouseState.MouseX), float(MouseState.MouseY) + 0.03f * w, true);
}

void TTuningShop::DrawCategoryPanel() {
  // The cases that return fill the panel without a catalogue strip. Those that break, and the
  // default, go on to the strip below, so a new category must choose between the two.
  switch (ShopCategory) {
    case ShopCat::Paint:
      return DrawPaintPanel();
    case ShopCat::Specials:
      return DrawSpecialsPanel();
    case ShopCat::Tint:
      return DrawTintPanel();
    case ShopCat::Height:
      return DrawHeightPanel();
    case ShopCat::Tires:
      return DrawTiresPanel();
    case ShopCat::Rims:
      DrawRimSizePanel();
      break;
    case ShopCat::Gearbox:
      DrawGearsPanel(false);
      break;
    case ShopCat::Diff:
      DrawGearsPanel(true);
      break;
    case ShopCat::Hydraulics:
      DrawHydraulicsPanel();
      break;
    default:
      break;
  }
  if (ShopCategory != kNoShopCategory) DrawStrip();
}

void TTuningShop::DrawStrip() {
  const float w = W(), h = H();
  // Clamped right after the step, so the tile positions below never use a position beyond the
  // ends.
  ScrollPos = ClampScrollPos(ScrollPos + ScrollSpeed, ShopItems.Entries(), Globals.ScreenWidth);
  const std::string fitted = FittedShopFile(ShopCategory, car_);
  const float y = 0.9f * h, side = 0.045f * w;
  for (int i = 0; i < ShopItems.Entries(); ++i) {
    const float x = float(ShopTileX(i, ScrollPos, Globals.ScreenWidth));
    if (x < -side || x > w + side) continue;  // off the strip's ends
    // Names and prices go by strip position i, files by the index stored for it. The button id
    // carries the file index, so a click does not depend on the strip's order.
    const int file = ShopItems.FileIndex[i];
    Hover(ImageButtonTinted("shoptemplate", gfx::kWhite, kHoverOrange, x, y, side, side, true),
          ShopButton::FirstTile + file);
    const gfx::Color colour = ShopItems.Files[file] == fitted ? kGreen : gfx::kWhite;
    TTileName name{ShopItems.Names[i], ShopItems.Names2[i]};
    // Only a name without a second line of its own is split, and only if it is wider than 95% of
    // the distance between tiles, where it would crowd its neighbour.
    if (name.Second.empty() && MeasureTextWidth(name.First, 5) > 0.95 * ShopStripPitch(Globals.ScreenWidth))
      name = SplitTileName(name.First);
    if (name.Second.empty()) {
      DrawTextCentered(name.First, colour, 5, x, y - 0.0315f * w, false);
    } else {
      DrawTextCentered(name.First, colour, 5, x, y - 0.045f * w, false);
      DrawTextCentered(name.Second, colour, 5, x, y - 0.0315f * w, false);
    }
    if (!ShopItems.Prices[i].empty()) DrawTextCentered(ShopItems.Prices[i], colour, 8, x, y + 0.03375f * w, false);
  }
}

void TTuningShop::DrawRimSizePanel() {
  const float w = W(), h = H();
  Hover(ImageButton("but9", 0.85f * w, 0.75f * h, kStepSide * w), ShopButton::Minus);
  Hover(ImageButton("but8", 0.95f * w, 0.75f * h, kStepSide * w), ShopButton::Plus);
  DrawTextCentered(Text(60), kLabelBlue, 5, 0.9f * w, 0.7f * h, true);
  DrawTextCentered(std::to_string(car_.RimSize), gfx::kWhite, 2, 0.9f * w, 0.75f * h, true);
}

void TTuningShop::DrawGearsPanel(bool differential) {
  const float w = W(), h = H();
  DrawTextCentered(Text(differential ? 68 : 67), kLabelBlue, 5, 0.85f * w, 0.6f * h, true);
  const float speedX = (differential ? 0.9f : 0.925f) * w;
  char text[32];
  // Gears count from 1, with slot 0 skipped; the kGearSlots bound limits the index whatever
  // TopGear holds.
  for (int n = 1; n <= car_.TopGear && n < kGearSlots; ++n) {
    const float y = (0.65f + float(n - 1) * 0.025f) * h;
    DrawTextLeft(std::to_string(n) + " : ", gfx::kWhite, 5, 0.8f * w, y, true);
    if (!differential) {
      std::snprintf(text, sizeof text, "%.2f", car_.GearRatios[n]);
      DrawTextRight(text, gfx::kWhite, 5, 0.85f * w, y, true);
    }
    // Speed at top revs in km/h: 6000 rpm, final drive 4, gear ratio 1 and radius 0.3 give a
    // divisor of 240, about 157 rad/s at the wheel, 47.1 m/s, shown as 170. A divisor of zero or
    // less shows 0 instead of dividing.
    const double divisor = car_.DiffRatio * car_.GearRatios[n] * 60;
    const double kmh = divisor > 0 ? car_.MaxRpm * 2 * M_PI / divisor * car_.TireRadius * 3.6 : 0;
    DrawTextRight(FormatSpeed(RoundHalfEven(kmh)), gfx::kWhite, 5, speedX, y, true);
  }
  if (!differential) {
    // Reverse takes the row after the last gear: with five gears they end at 0.75 h and R stands
    // at 0.775 h.
    const float y = (0.65f + float(car_.TopGear) * 0.025f) * h;
    DrawTextLeft("R : ", gfx::kWhite, 5, 0.8f * w, y, true);
    std::snprintf(text, sizeof text, "%.2f", car_.ReverseRatio);
    DrawTextRight(text, gfx::kWhite, 5, 0.85f * w, y, true);
  }
}

void TTuningShop::DrawHydraulicsPanel() {
  const float w = W(), h = H();
  DrawTextCentered(Text(109), kLabelBlue, 5, 0.85f * w, 0.6f * h, true);
  const std::string inch = carTexts_.Line(26);
  const std::string values[4] = {std::to_string(car_.PumpCount), std::to_string(car_.BatteryCount),
                                 std::to_string(RoundHalfEven(car_.CylFront)) + inch,
                                 std::to_string(RoundHalfEven(car_.CylRear)) + inch};
  for (int i = 1; i <= 4; ++i) {
    const float y = (0.65f + float(i - 1) * 0.025f) * h - 0.004f * w;
    DrawTextRight(Text(109 + i), kLabelBlue, 5, (0.85f - 0.004f) * w, y, true);
    DrawTextLeft(values[i - 1], gfx::kWhite, 5, (0.85f + 0.004f) * w, y, true);
  }
}
