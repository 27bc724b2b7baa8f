// The shop's screen until the catalogue arrives: the shop's frame and name
// over the car with the back button, so main button 3 opens and closes like the other
// screens. It changes nothing of the car or the career.
#include <string>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/ui_sounds.h"
#include "common/widgets.h"
#include "modes/garage_shop.h"
#include "platform/gfx/screen2d.h"
#include "platform/os/text_list.h"

class TGarageShop {
 public:
  explicit TGarageShop(const TGarageShopHost& host) : host_(host) {}

  void Draw() {
    const float w = static_cast<float>(Globals.ScreenWidth), h = static_cast<float>(Globals.ScreenHeight);
    if (TV.Screen2D) {
      TV.Screen2D->BeginBatch();
      DrawImage("blackbackm", {1, 1, 1, 1}, false, 0, 0, w, h);
      hovered_ = ImageButton("but6", 0.03f * w, 0.05f * h, 0.04f * w);
      TV.Screen2D->EndBatch();
    }
    if (host_.GarageTexts && host_.GarageTexts->Count() > kTitle)
      DrawTextCentered(host_.GarageTexts->Line(kTitle), {1, 1, 1, 1}, 2, 0.5f * w, 0.06f * h, true);
    if (hovered_ && host_.GarageTexts && host_.GarageTexts->Count() > kBackTooltip)
      DrawTextLeft(host_.GarageTexts->Line(kBackTooltip), {1, 1, 1, 1}, 5, static_cast<float>(MouseState.MouseX),
                   static_cast<float>(MouseState.MouseY) + 0.03f * w, true);
    if (hovered_ && !wasHovered_) PlayUiSound("menu_ontop.ogg");
    wasHovered_ = hovered_;
    if (hovered_ && MouseClicked() && !Scheduler.LeaveRequested) {
      PlayUiSound("menu_click.ogg");
      ConsumeClick();
      if (host_.Close) host_.Close();
    }
  }

 private:
  static constexpr std::size_t kTitle = 12;        // garaz.txt: the shop's name
  static constexpr std::size_t kBackTooltip = 29;  // garaz.txt: "Back"
  TGarageShopHost host_;
  bool hovered_ = false, wasHovered_ = false;
};

TGarageShop* OpenGarageShop(const TGarageShopHost& host) { return new TGarageShop(host); }

void FrameGarageShop(TGarageShop&, double) {}

void DrawGarageShop(TGarageShop& shop) { shop.Draw(); }

void CloseGarageShop(TGarageShop* shop) { delete shop; }
