#pragma once
// The garage, the hub of the career: the current car turns on a turntable
// and a row of buttons leads to the used-car dealer, the test menu (test
// drive, hydraulics test), the track map (street races and the day's
// hydraulics show), the tuning shop, the car list (use or sell a stored
// car), the car sheet with its figures and the pause dialog. Entering it hands out
// the phone messages of the career. The profile is saved before every
// departure.
//
// Construction (garage_loop.cpp), the frame with the main buttons and the
// test menu (garage_frame.cpp), and one file per screen: the track map
// (garage_map.cpp), the car list with the sale (garage_cars.cpp), the
// car sheet (garage_specs.cpp). The rules without drawing are in
// garage_rules.h, the tuning shop's side in garage_shop.h.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "car/step_cars.h"
#include "common/fixed_step.h"
#include "common/state_dump.h"
#include "modes/garage_assets.h"
#include "modes/garage_rules.h"
#include "modes/garage_shop.h"
#include "platform/os/text_list.h"

class TCarUnit;
class TTrackUnit;

class TGarage {
 public:
  // Which screen is open over the turntable (at most one besides the phone).
  enum class Screen { Main, TestMenu, Map, Cars, SellConfirm, Specs, Shop };

  TGarage();
  ~TGarage();
  TGarage(const TGarage&) = delete;
  TGarage& operator=(const TGarage&) = delete;

  void RunFrame(double frameTimeMs);

  Screen OpenScreen() const;
  static const char* ScreenName(Screen screen);
  DayCompetition CompetitionOfDay() const { return competition_; }
  bool CarShown() const { return carShown_; }
  int SelectedSlot() const { return selectedSlot_; }
  int HoveredButton() const { return hoveredButton_; }
  bool Paused() const { return paused_; }

 private:
  // ---- construction (garage_loop.cpp) ----
  void LoadCar();
  void PlaceCameraWithoutCar();
  void RegisterDumpFields();

  // ---- the frame (garage_frame.cpp) ----
  void FixedSteps(double frameTimeMs);
  void TurnTurntable(double frameTimeMs);
  void DrawScene(double frameTimeMs);
  void Draw2D();
  void DrawStatus();
  void DrawMainButtons();
  void DrawTestMenu();
  void DrawCloseButton();
  void DrawTooltip();
  void HandleClick();
  void HandleMainClick(int id);
  void HandleTestMenuClick(int id);
  void CloseScreens();
  void OpenShop();
  void CloseShop();
  void SaveAndLeave(std::uint8_t state);
  // An image button of the current screen: hovering makes it HoveredButton.
  bool Button(int id, const char* texture, float x, float y, float size);
  bool CarHasHydraulics() const;

  // ---- the screens ----
  void DrawMap();                // garage_map.cpp
  void HandleMapClick(int id);
  void MapKeys();
  void DrawCarList();            // garage_cars.cpp
  void DrawSaleConfirmation();
  void HandleCarListClick(int id);
  void DrawSpecs();              // garage_specs.cpp
  void DrawSpecsChart();
  void DrawSpecsTable();

  TModeAssets assets_;  // declared first: freed after the track and the car
  DayCompetition competition_ = DayCompetition::Hop;
  bool mapOpen_ = false, carsOpen_ = false, sellConfirm_ = false, specsOpen_ = false, shopOpen_ = false,
       testMenuOpen_ = false;
  bool paused_ = false;
  int hoveredButton_ = -1, prevHoveredButton_ = -1;
  // Car list: the slot picked (starts at the current car when the list opens).
  int selectedSlot_ = 0;
  bool carShown_ = false;
  bool shopCloseRequested_ = false;
  bool escapeWasDown_ = true;  // Escape still held from the mode before is no press

  os::TextList garageTexts_, trackTexts_, carTexts_;
  std::unique_ptr<TTrackUnit> track_;
  std::unique_ptr<TCarUnit> car_;
  std::array<TSteppedCar, 1> cars_;
  TFixedStepper stepper_;
  std::unique_ptr<TGarageShop, void (*)(TGarageShop*)> shop_{nullptr, CloseGarageShop};
  std::vector<StateDumpField> dump_;
};
