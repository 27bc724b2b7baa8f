/*
 * Advances the shared world once and then updates the cars one after another, so each car's update
 * works from the state this step has just produced.
 */
#include "car/step_cars.h"

#include "car/car_hydraulics.h"
#include "car/car_unit.h"
#include "car/drivetrain.h"
#include "common/fixed_step.h"
#include "platform/physics/world.h"

void StepCars(physics::World& world, std::span<TSteppedCar> cars) {
  world.Simulate(kPhysicsStepS);
  for (TSteppedCar& entry : cars) {
    // An entry without a car is skipped whole, its controller included.
    if (!entry.Car) continue;
    TCarUnit& car = *entry.Car;
    if (entry.Controller) entry.Controller(car, kPhysicsStepMs);
    if (entry.Hydraulics) UpdateHydraulics(car, kPhysicsStepMs);
    UpdateControls(car, kPhysicsStepMs);
    UpdateDrivetrain(car, kPhysicsStepMs);
  }
}
