// The garage's car list: the stored cars of the first 22 slots, the one to
// drive from now on, and selling one after a confirmation with the offer.
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/unit_texts.h"
#include "common/widgets.h"
#include "modes/garage_loop.h"
#include "modes/race_frame.h"
#include "platform/gfx/screen2d.h"
#include "sound/vantor_sound_system.h"

namespace {

float W() { return static_cast<float>(Globals.ScreenWidth); }
float H() { return static_cast<float>(Globals.ScreenHeight); }

// Slot 3 becomes item 23. The offset keeps the list entries apart from button ids 10 to 14, which
// go through the same hoveredButton_.
constexpr int kSlotItemId = 20;        // + the slot number
constexpr int kSaleQuestionLine = 90;  // garaz.txt
constexpr gfx::Color kSelected{0, 1, 0, 1}, kUnderCursor{1, 0.5f, 0, 1};

}  // namespace

void TGarage::DrawCarList() {
  TV.Screen2D->BeginBatch();
  DrawImage("blackbackh", gfx::kWhite, false, 0, 0, W(), H());
  const float y = 0.05f * H(), side = 0.04f * W();
  // The question's two buttons replace the list's own, so while it is open neither driving nor
  // selling another car can be picked.
  if (!sellConfirm_) {
    if (selectedSlot_ != Profile.CurrentCar) Button(11, "but4", 0.072f * W(), y, side);
    Button(12, "but14", 0.114f * W(), y, side);
  } else {
    Button(13, "but14", 0.725f * W(), 0.575f * H(), side);
    Button(14, "but6", 0.775f * W(), 0.575f * H(), side);
  }
  TV.Screen2D->EndBatch();

  for (int slot : ListedCarSlots(Profile)) {
    const TCarSlot& stored = Profile.CarSlots[static_cast<std::size_t>(slot)];
    // Rows are placed by slot number, not by position in the list, so a slot left out leaves its
    // row blank. On a 1600 by 900 screen slot 3 stands at 90 + 96 = 186.
    const bool over = OptionItemLeft(stored.Summary, gfx::kWhite, kUnderCursor, 0.05f * W(),
                                     0.1f * H() + static_cast<float>(slot) * 0.02f * W(), kSelected, 5, false,
                                     slot == selectedSlot_);
    if (over && !sellConfirm_ && !paused_) hoveredButton_ = kSlotItemId + slot;
  }
}

void TGarage::DrawSaleConfirmation() {
  // Keeps the index below within the listed slots.
  if (selectedSlot_ < kFirstListedSlot || selectedSlot_ > kLastListedSlot) return;
  const TCarSlot& stored = Profile.CarSlots[static_cast<std::size_t>(selectedSlot_)];
  DrawTextCentered(garageTexts_[kSaleQuestionLine], gfx::kWhite, 2, 0.75f * W(), 0.45f * H(), true);
  DrawTextCentered(FormatMoney(SaleOffer(stored.CarValue)), {0, 1, 0, 1}, 2, 0.75f * W(), 0.5f * H(), true);
}

void TGarage::HandleCarListClick(int id) {
  // While the question is open it takes the clicks, and ids other than 13 and 14 do nothing.
  if (sellConfirm_) {
    if (id == 14) {
      sellConfirm_ = false;
    } else if (id == 13) {
      if (SoundManager) SoundManager->PlaySound("buy.ogg", 0);
      // The sale comes before the save, so the saved profile holds its result. SellCar also says
      // which slot to select next, since the old selection is gone.
      const SaleResult sale = SellCar(Profile, selectedSlot_);
      selectedSlot_ = sale.SelectedSlot;
      SaveProfileOnLeave();
      sellConfirm_ = false;
      // The car on the turntable is gone: the garage loads again with the
      // next one, or empty.
      if (sale.ReloadGarage) RequestLeave(StateCode::Garage);
    }
    return;
  }
  if (id == 10) {
    CloseScreens();
  } else if (id == 11 && selectedSlot_ != Profile.CurrentCar) {
    // Set before saving, and the garage state is entered again so that the chosen car is the one
    // loaded.
    Profile.CurrentCar = static_cast<std::uint8_t>(selectedSlot_);
    carsOpen_ = false;
    SaveAndLeave(StateCode::Garage);
  } else if (id == 12) {
    // A sale needs a listed slot with a car in it; the confirmation and SellCar both work from
    // selectedSlot_.
    if (selectedSlot_ >= kFirstListedSlot && selectedSlot_ <= kLastListedSlot &&
        Profile.CarSlots[static_cast<std::size_t>(selectedSlot_)].Used != 0)
      sellConfirm_ = true;
  } else if (id > kSlotItemId && id <= kSlotItemId + kLastListedSlot) {
    selectedSlot_ = id - kSlotItemId;
  }
}
