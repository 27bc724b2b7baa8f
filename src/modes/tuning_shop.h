#pragma once
// The tuning shop: a screen of the garage where the player changes the car
// on the turntable part by part. Every choice is fitted at once; the bill
// is the change in the car's value since the shop opened. Accept pays it
// (a negative bill pays back) and keeps the car, revert puts the car back
// as it was. The car's slot in the profile is written only then; slot
// ShopBackupSlot holds the car as it stood at the opening.
//
// The garage opens the shop; every frame while IsOpen() it calls
// UpdateScrolling before the scene and DrawAndClick in its 2D layer: the
// shop draws its whole screen and buttons, plays the interface sounds and
// acts on the click.
#include <string>
#include <vector>

#include "common/state_dump.h"
#include "modes/tuning_catalogue.h"
#include "modes/tuning_fitting.h"
#include "platform/os/text_list.h"

class TCarUnit;

inline constexpr int ShopBackupSlot = 254;

// Button ids of the shop screen (what HoveredButton takes).
namespace ShopButton {
inline constexpr int Revert = 10, Accept = 11;
inline constexpr int FirstCategory = 20;       // + category
inline constexpr int Minus = 50, Plus = 51;    // rim size, shine, tint, height, tire width
inline constexpr int ProfileMinus = 52, ProfilePlus = 53;
inline constexpr int FirstStripe = 60;         // + stripe 0..3
inline constexpr int FirstSpecial = 70;        // + special − 1 (specials 1..9)
inline constexpr int FirstDecal = 70;          // + decal 0..3 (tires panel)
inline constexpr int Picker = 99;
inline constexpr int FirstTile = 100;          // + the entry's file index
}  // namespace ShopButton

class TTuningShop {
 public:
  // The car on the turntable and the profile's car slot it belongs to, with
  // the garage's texts (garaz.txt, samochod.txt); all outlive the shop.
  TTuningShop(TCarUnit& car, int slot, const os::TextList& garageTexts, const os::TextList& carTexts);

  enum class Outcome { Open, Accepted, Reverted };

  // Main button 3: the backup of the car, no category chosen, the bill 0.
  void Open();
  bool IsOpen() const { return ShopOpen; }
  // The strip's scrolling from the cursor, before the scene is drawn.
  void UpdateScrolling(double frameTimeMs);
  // Before the scene: a click on the button the cursor rested on in the
  // last frame is acted on at once, so the car drawn next already shows the
  // change. A cursor that moved is left to DrawAndClick.
  Outcome ClickBeforeScene(bool clicksAllowed = true);
  // The screen, its hover sounds and this frame's click (none when
  // clicksAllowed is false, as while the garage hands over).
  Outcome DrawAndClick(bool clicksAllowed = true);
  // Both, as one frame of the open shop.
  Outcome RunFrame(double frameTimeMs);

  // What a click on a shop button id does, with the bill, warnings and
  // clearance after it (the frame calls this for a clicked id).
  Outcome Click(int id);
  void ChooseCategory(int category);
  void Accept();
  void Revert();
  bool AcceptShown() const;

  // The shop's fields, named as the garage's record names them.
  bool ShopOpen = false;
  int ShopCategory = kNoShopCategory;
  long long ShopCost = 0;
  bool TireWarning = false, ClearanceWarning = false;
  TShopItems ShopItems;
  double ScrollPos = 0, ScrollSpeed = 0;
  float PickerU = -1, PickerV = -1;
  std::string TireWidthText, TireProfileText;
  int HoveredButton = -1, PrevHoveredButton = -1;

  // Fields for the state dump: ShopCategory, ShopCost, the car's parts and
  // paint (registered for the lifetime of the returned handles).
  std::vector<StateDumpField> DumpFields();

  // Engine pieces for the fitting (the frame sets sounds and physics).
  TShopHooks Hooks;

 private:
  void LoadCategory();
  void ActOnCategory(int id);
  void RecheckTires();
  void UpdateBillAndClearance();
  void Draw();
  void DrawHeader();
  void DrawStrip();
  void DrawCategoryPanel();
  void DrawPaintPanel();
  void DrawSpecialsPanel();
  void DrawTintPanel();
  void DrawHeightPanel();
  void DrawTiresPanel();
  void DrawRimSizePanel();
  void DrawGearsPanel(bool differential);
  void DrawHydraulicsPanel();
  void DrawButtons();
  // Records a widget's hover as the frame's hovered id.
  void Hover(bool over, int id);
  const std::string& Text(int line) const;

  Outcome TakeClick(int id);

  TCarUnit& car_;
  int slot_;
  int drawnMouseX_ = -1, drawnMouseY_ = -1;  // where the cursor was at the last draw
  const os::TextList& garageTexts_;
  const os::TextList& carTexts_;
};
