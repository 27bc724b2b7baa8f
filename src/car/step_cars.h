#pragma once
// One fixed step of the world and the cars on it, the same in every driving
// mode: the world advances by 1/120 s, then each car in the order given runs
// its controller (the AI fills the controls here; keyboard controls are
// filled once a frame before the steps), its hydraulics when asked, then
// UpdateControls and UpdateDrivetrain. The order is fixed so that a run
// with the same inputs gives the same result.
#include <functional>
#include <span>

class TCarUnit;
namespace physics {
class World;
}

struct TSteppedCar {
  TCarUnit* Car = nullptr;
  // Called first in each step with the step in ms, to fill Car->Controls
  // (the AI driver). Unset: the controls stay as the frame left them.
  std::function<void(TCarUnit& car, double stepMs)> Controller;
  // UpdateHydraulics before the controls (the hydraulics modes' car).
  bool Hydraulics = false;
};

void StepCars(physics::World& world, std::span<TSteppedCar> cars);
