#pragma once
// The test drive: the player's current car alone on track 1, route 0. It
// rolls to the start line under the race's intro camera, waits for the
// start lights, and the clock then measures the run to 50, 100, 150 and
// 200 km/h, past three marks along the track and to the finish line. The
// finish time competes for the best time of track 1, route 0, which the
// race there shares. A barrier line sends the car back to its start place
// with the clock running. The profile is saved on leaving.
//
// The best run so far drives alongside as a see-through ghost car that
// nothing collides with (modes/ghost_run.h; setting "ghost").
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "car/step_cars.h"
#include "common/event_clock.h"
#include "common/fixed_step.h"
#include "common/state_dump.h"
#include "modes/ghost_run.h"
#include "modes/race_rules.h"

class TCarUnit;
class TTrackUnit;
class TAIUnit;

class TTestDrive {
 public:
  TTestDrive();
  ~TTestDrive();
  TTestDrive(const TTestDrive&) = delete;
  TTestDrive& operator=(const TTestDrive&) = delete;

  void RunFrame(double frameTimeMs);

  const std::array<TEventClock, kTestDriveSplits>& Splits() const { return splits_; }
  TCarUnit& Car() { return *car_; }
  bool GhostShown() const { return ghostCar_ != nullptr; }

 private:
  void FixedSteps(double frameTimeMs);
  void Finish();
  void DrawOverlay();

  std::string music_;
  std::unique_ptr<TTrackUnit> track_;
  std::unique_ptr<TCarUnit> car_;
  std::unique_ptr<TAIUnit> autopilot_;
  std::array<TSteppedCar, 1> cars_;
  TFixedStepper stepper_;
  std::array<TEventClock, kTestDriveSplits> splits_{};
  TGhostRecorder recorder_;
  std::unique_ptr<TGhostCar> ghostCar_;
  long long ghostStep_ = 0;
  std::vector<StateDumpField> dump_;
};
