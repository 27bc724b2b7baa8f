// The garage's side of the tuning shop: the shop opened over the car on
// the turntable, its frame pieces in the garage's order, and the close
// back to the garage when the player accepts or reverts.
#include "modes/garage_shop.h"

#include <string>
#include <vector>

#include "car/car_sounds.h"
#include "common/engine_objects.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "modes/shop_car_sounds.h"
#include "modes/tuning_shop.h"
#include "platform/os/text_list.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"

class TGarageShop {
 public:
  explicit TGarageShop(const TGarageShopHost& host)
      : host_(host), carTexts_(LoadLangTexts("samochod.txt")),
        shop_(*host.Car, host.Slot, *host.GarageTexts, carTexts_) {
    shop_.Hooks.PlaySound = [](const std::string& name) {
      if (SoundManager) SoundManager->PlaySound(name, 0);
    };
    shop_.Hooks.StopSound = [](const std::string& name) {
      if (SoundManager) SoundManager->StopSound(name, 0);
    };
    // A few milliseconds of physics let the car sink onto new wheels or
    // springs before the next frame shows it.
    shop_.Hooks.SettlePhysics = [] {
      if (TV.Physics) TV.Physics->Simulate(0.005f);
    };
    shop_.Hooks.BeforeChange = [this] { soundsBefore_ = CarSoundTable(*host_.Car); };
    shop_.Hooks.AfterChange = [this] { FollowCarSounds(*host_.Car, soundsBefore_); };
    shop_.Open();
    dump_ = shop_.DumpFields();
  }

  void Frame(double frameTimeMs) {
    shop_.UpdateScrolling(frameTimeMs);
    Closed(shop_.ClickBeforeScene(ClicksAllowed()));
  }

  void Draw() { Closed(shop_.DrawAndClick(ClicksAllowed())); }

 private:
  bool ClicksAllowed() const {
    return !Scheduler.LeaveRequested && (!host_.ClicksAllowed || host_.ClicksAllowed());
  }
  // Accept and revert end the shop; the garage frees it after this frame.
  void Closed(TTuningShop::Outcome outcome) {
    if (outcome != TTuningShop::Outcome::Open && host_.Close) host_.Close();
  }

  TGarageShopHost host_;
  os::TextList carTexts_;
  TTuningShop shop_;
  std::vector<StateDumpField> dump_;
  std::vector<TCarSoundEntry> soundsBefore_;
};

TGarageShop* OpenGarageShop(const TGarageShopHost& host) { return new TGarageShop(host); }
void FrameGarageShop(TGarageShop& shop, double frameTimeMs) { shop.Frame(frameTimeMs); }
void DrawGarageShop(TGarageShop& shop) { shop.Draw(); }
void CloseGarageShop(TGarageShop* shop) { delete shop; }
