#pragma once
// The main menu, the game's title screen: the street corner "menu" at night
// with one parked car, seen from a camera that flies to a preset for each
// screen, under a 2D menu of text buttons. From here the player starts,
// continues or deletes a career (the only place where profiles are made,
// chosen and deleted), starts a quick race, changes the options, reads the
// credits or quits.
//
// Reads: Models/menu/, menu/car.ini (the car, in the opponent-list form),
// freeze/premenu.frz and freeze/menu_<ScreenMode>.frz, menu1, menu2, menu4
// (camera presets), Textures/gui/{menutop.png, loga.png, keyboard.dds},
// Textures/intro/logo.dds, the language's cam, menu, opcje, autorzy,
// szybkagra, inne and klawisze texts, sfx/menu.rdi and music/Menu.mp3.
#include <memory>
#include <vector>

#include "car/step_cars.h"
#include "common/fixed_step.h"
#include "common/state_dump.h"
#include "modes/menu_rules.h"
#include "modes/menu_screens.h"
#include "platform/app/key_codes.h"

class TCarUnit;
class TTrackUnit;

class TMenu {
 public:
  TMenu();
  ~TMenu();
  TMenu(const TMenu&) = delete;
  TMenu& operator=(const TMenu&) = delete;

  void RunFrame(double frameTimeMs);

  const TMenuState& State() const { return state_; }
  TCarUnit& Car() { return *car_; }

 private:
  void DrawOverlay();
  void HandleClick();
  void FeedKeyTab();
  void Carry(const TMenuRequest& request);
  void RunQuickRace();
  void ApplySettingsNow();
  void FreeTextures();

  TMenuState state_;
  TMenuTexts texts_;
  std::unique_ptr<TTrackUnit> track_;
  std::unique_ptr<TCarUnit> car_;
  std::array<TSteppedCar, 1> cars_;
  TFixedStepper stepper_;
  std::vector<int> textures_;
  bool musicLoaded_ = false;
  std::vector<StateDumpField> dump_;
  // The keys and the pad as the frame before saw them: the key tab takes
  // only what went down since.
  std::array<bool, app::Dik::Count> keysBefore_{};
  input::PadReading padBefore_{};
};
