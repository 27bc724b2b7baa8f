#pragma once
// The used-car lot: five cars stand in a row, the camera flies in over the
// street and then rests on one car at a time; the arrows browse the row, the
// card beside the car gives its figures and price, and the buy button (shown
// only when the money covers the price) stores the car in the first free
// garage place and goes back to the garage. Every 25 s a car driven by the
// AI passes along the street.
//
// Construction (dealer_loop.cpp), the frame (dealer_frame.cpp), the car card
// (dealer_card.cpp); the rules without drawing are in dealer_rules.h.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "car/step_cars.h"
#include "common/fixed_step.h"
#include "common/state_dump.h"
#include "modes/garage_assets.h"
#include "platform/os/text_list.h"

class TAIUnit;
class TCarUnit;
class TTrackUnit;

class TUsedCars {
 public:
  TUsedCars();
  ~TUsedCars();
  TUsedCars(const TUsedCars&) = delete;
  TUsedCars& operator=(const TUsedCars&) = delete;

  void RunFrame(double frameTimeMs);

  int SelectedCar() const { return selectedCar_; }
  bool FlyInRunning() const { return flyInRunning_; }
  bool NoSlotNotice() const { return noSlotNotice_; }
  TCarUnit& LotCar(int index) { return *lot_[static_cast<std::size_t>(index)]; }

 private:
  // ---- construction (dealer_loop.cpp) ----
  void FillLot();
  void RegisterDumpFields();

  // ---- the frame (dealer_frame.cpp) ----
  void UpdatePassingCar(double frameTimeMs);
  void SendPassingCar();
  void UpdateFlyIn(double frameTimeMs);
  void FixedSteps(double frameTimeMs);
  void DrawScene(double frameTimeMs);
  void HandleClick();
  void Buy();
  TCarUnit& Selected() { return LotCar(selectedCar_ - 1); }

  // ---- the 2D layer (dealer_card.cpp) ----
  void Draw2D();
  void DrawButtons();
  bool CardShown() const;
  void DrawCard();
  void DrawStatus();
  void DrawNotice();
  void DrawTooltip();

  TModeAssets assets_;  // declared first: freed after the track and the cars
  int selectedCar_ = 4;  // 1..5
  int hovered_ = -1, prevHovered_ = -1;
  bool noSlotNotice_ = false;
  bool flyInRunning_ = true;
  double flyInProgress_ = 0;
  double passingTimer_ = 0;
  double noticeClockMs_ = 0;  // blinks the notice

  os::TextList garageTexts_, dealerTexts_, carTexts_;
  std::unique_ptr<TTrackUnit> track_;
  std::array<std::unique_ptr<TCarUnit>, 5> lot_;
  std::unique_ptr<TCarUnit> passing_;
  std::unique_ptr<TAIUnit> passingDriver_;
  TFixedStepper stepper_;
  std::vector<StateDumpField> dump_;
};
