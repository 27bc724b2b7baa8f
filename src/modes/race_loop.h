#pragma once
// The race: the player's car against one opponent driven by the AI on one
// route of a track, for the stake the lobby agreed (or the quick race's).
// Both cars roll up to the start line while the intro camera flies round
// them, the start lights count down, and the first car to touch the finish
// line wins; within one fixed step the player is looked at first. A win
// pays twice the stake and respect, marks the opponent beaten and moves the
// player up the track's ranking; the finish time competes for the track
// and route's best time. Three collision penalties put the player out. A
// career race saves the profile as it hands over; a quick race never does.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "car/step_cars.h"
#include "common/fixed_step.h"
#include "common/state_dump.h"
#include "modes/race_rules.h"
#include "platform/os/text_list.h"

class TAIUnit;
class TCarUnit;
class TTrackUnit;

class TRace {
 public:
  TRace();
  ~TRace();
  TRace(const TRace&) = delete;
  TRace& operator=(const TRace&) = delete;

  void RunFrame(double frameTimeMs);

  TCarUnit& Player() { return *player_; }
  TCarUnit& Opponent() { return *opponent_; }
  TAIUnit& Driver() { return *driver_; }
  TTrackUnit& Track() { return *track_; }

 private:
  void FixedSteps(double frameTimeMs);
  void PlayerFinish();
  void DrawOverlay();
  void DrawResult();
  TRaceTerms Terms() const;

  std::string music_;
  os::TextList texts_;  // wyscig.txt: 0 win, 1 loss, 2 neither
  std::unique_ptr<TTrackUnit> track_;
  std::unique_ptr<TCarUnit> player_, opponent_;
  std::unique_ptr<TAIUnit> driver_, autopilot_;
  std::array<TSteppedCar, 2> cars_;
  TFixedStepper stepper_;
  int position_ = 1;
  std::vector<StateDumpField> dump_;
};
