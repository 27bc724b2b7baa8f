// The paint and styling panels of the tuning shop: shine and the colour
// picker, the body specials, the window tint, the ride height and the tires.
#include <cstdio>

#include "car/car_unit.h"
#include "common/widgets.h"
#include "modes/paint_rules.h"
#include "modes/tuning_shop.h"
#include "modes/tuning_shop_style.h"

using namespace shop_style;


// ImageButton's result goes straight into Hover with a button id, so drawing and hover detection
// use one rectangle. PickerU and PickerV are overwritten on every call and are −1 while the mouse
// is off the picker, so they hold a usable position only when OnPicker is true for them.
void TTuningShop::DrawPaintPanel() {
  const float w = W(), h = H();
  Hover(ImageButton("but9", 0.85f * w, 0.75f * h, kStepSide * w), ShopButton::Minus);
  Hover(ImageButton("but8", 0.95f * w, 0.75f * h, kStepSide * w), ShopButton::Plus);
  DrawTextCentered(Text(59), kLabelBlue, 5, 0.9f * w, 0.7f * h, true);
  char alpha[16];
  std::snprintf(alpha, sizeof alpha, "%.2f", car_.PaintAlpha);
  DrawTextCentered(alpha, gfx::kWhite, 2, 0.9f * w, 0.75f * h, true);
  const PickerUV uv = ImagePicker("colorpicker", gfx::kWhite, true, 0.5f * w, 0.925f * h, w, 0.15f * h);
  PickerU = uv.u;
  PickerV = uv.v;
  Hover(OnPicker(PickerU, PickerV), ShopButton::Picker);
}

void TTuningShop::DrawSpecialsPanel() {
  const float w = W(), h = H();
  for (int s = kFirstSpecial; s <= kLastSpecial; ++s) {
    // Fills a grid of three columns by three rows, column first: special 5 gives column 4 / 3 = 1
    // and row 4 % 3 = 1. Specials 1 to 3, which exclude each other, thus share the left column.
    const int column = (s - 1) / 3, row = (s - 1) % 3;
    const float x = (0.2f + 0.3f * float(column)) * w;
    const float y = 0.875f * h + float(row) * 0.02f * w;
    // Labels are texts 99 to 107. The button ids are counted on from FirstSpecial, so the nine
    // special buttons must stay consecutive and in this order.
    Hover(OptionItemCentered(Text(98 + s), kGreen, kHoverOrange, x, y, kSelectedWhite, 5, false,
                             !car_.BodyMods[s].empty()),
          ShopButton::FirstSpecial + s - 1);
  }
}

void TTuningShop::DrawTintPanel() {
  const float w = W(), h = H();
  Hover(ImageButton("but9", 0.4f * w, 0.9f * h, kStepSide * w), ShopButton::Minus);
  Hover(ImageButton("but8", 0.6f * w, 0.9f * h, kStepSide * w), ShopButton::Plus);
  DrawTextCentered(Text(61), kLabelBlue, 5, 0.5f * w, 0.85f * h, true);
  // Tint steps 0 to 5 read as 0% to 100%; step 3 shows 60%.
  DrawTextCentered(std::to_string(car_.GlassTint * 20) + "%", gfx::kWhite, 2, 0.5f * w, 0.9f * h, true);
}

void TTuningShop::DrawHeightPanel() {
  const float w = W(), h = H();
  Hover(ImageButton("but9", 0.4f * w, 0.9f * h, kStepSide * w), ShopButton::Minus);
  Hover(ImageButton("but8", 0.6f * w, 0.9f * h, kStepSide * w), ShopButton::Plus);
  // The mod name itself is the text, so an empty name shows no figure, though RideHeightOf reads
  // it as height 0.
  DrawTextCentered(car_.SuspModName, gfx::kWhite, 2, 0.5f * w, 0.9f * h, true);
}

void TTuningShop::DrawTiresPanel() {
  const float w = W(), h = H();
  const float y = 0.9f * h, labelY = 0.85f * h, side = kStepSide * w;
  Hover(ImageButton("but9", 0.1f * w, y, side), ShopButton::Minus);
  DrawTextCentered(Text(62), kLabelBlue, 5, 0.15f * w, labelY, true);
  DrawTextCentered(std::to_string(car_.TireWidth), gfx::kWhite, 2, 0.15f * w, y, true);
  Hover(ImageButton("but8", 0.2f * w, y, side), ShopButton::Plus);
  // Width and profile are both on this panel, so the second pair of buttons needs ids of its own.
  Hover(ImageButton("but9", 0.3f * w, y, side), ShopButton::ProfileMinus);
  DrawTextCentered(Text(63), kLabelBlue, 5, 0.35f * w, labelY, true);
  DrawTextCentered(std::to_string(car_.TireProfile), gfx::kWhite, 2, 0.35f * w, y, true);
  Hover(ImageButton("but8", 0.4f * w, y, side), ShopButton::ProfilePlus);

  DrawTextCentered(Text(64), kLabelBlue, 5, 0.5f * w, labelY, true);
  DrawTextCentered(Text(65), kLabelBlue, 5, 0.75f * w, labelY, true);
  // One loop serves both lists, which works because kStripeCount and kDecalCount are both 4.
  for (int n = 0; n < kStripeCount; ++n) {
    const float rowY = labelY + float(n) * 0.02f * w;
    // Stripes use texts 69 to 72 and tire mod slot 2, decals texts 79 to 82 and slot 3. Comparing
    // the whole name marks at most one row in each list.
    Hover(OptionItemCentered(Text(69 + n), kGreen, kHoverOrange, 0.65f * w, rowY, kSelectedWhite, 5, false,
                             car_.TireMods[2] == StripeModName(n)),
          ShopButton::FirstStripe + n);
    Hover(OptionItemCentered(Text(79 + n), kGreen, kHoverOrange, 0.9f * w, rowY, kSelectedWhite, 5, false,
                             car_.TireMods[3] == DecalModName(n)),
          ShopButton::FirstDecal + n);
  }
}
