#pragma once
// The pieces of a frame in which the player drives, shared by every driving
// mode (developer drive, test drive, race, lobby, hydraulics modes) so they
// read the keys, step the simulation and feed the HUD and sounds alike.
// A mode puts them in its own frame around RunDrivingFrame (engine/
// driving_frame.h); what only one mode does stays in that mode.
#include <span>

#include "car/step_cars.h"
#include "common/fixed_step.h"

class TCarUnit;

// The player's keys of this frame: camera keys (and the debug screenshot),
// arrows, gears, handbrake and lights into the car's controls, and the nine
// hydraulic switches when the car has pumps.
void ReadPlayerControls(TCarUnit& player);

// The frame's fixed steps: StepCars for each due step (unless paused) and
// the camera step behind `cameraCar` (also while paused, so the view and
// the orbit keep moving). Returns the steps run.
int RunFixedSteps(TFixedStepper& stepper, double frameMs, std::span<TSteppedCar> cars, TCarUnit& cameraCar,
                  bool paused);

// The radial blur's centre ahead of the player's car (every third frame).
void UpdatePlayerRadialBlur(TCarUnit& player);

// After the steps, once a frame for the player's car: effects (smoke,
// sparks, lights), the radial blur's centre, the engine sounds (started over
// the first two frames, then updated) and the HUD's view of the car.
void UpdatePlayerCarFrame(TCarUnit& player, double frameMs);
