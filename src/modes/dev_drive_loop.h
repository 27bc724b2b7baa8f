#pragma once
// Developer drive: the player's car on the test drive's street (trasa1,
// route 0's first car place) or, with "flat", on a flat generated test
// ground, driven through the same pieces as the driving modes (keys, fixed
// steps, cameras, sounds, HUD, the track's passes), for trying the physics
// and the drive-train by hand. Reached with HALVEX_DEV_DRIVE set and the
// test-drive state (40); the car is the profile's current car, or
// "body,engine" from the variable's value ("1" takes a stock Castor
// Bellamar; "flat", "flat,body,engine" the test ground). P puts the car back
// at its start, Escape goes back to the menu.
#include <array>
#include <memory>
#include <string>

#include "car/step_cars.h"
#include "common/fixed_step.h"
#include "platform/physics/physics_ids.h"

class TCarUnit;
class TTrackUnit;
namespace gfx {
class Mesh;
}

// Whether HALVEX_DEV_DRIVE asks for the developer drive.
bool DevDriveRequested();

class TDevDriveLoop {
 public:
  TDevDriveLoop();
  ~TDevDriveLoop();
  TDevDriveLoop(const TDevDriveLoop&) = delete;
  TDevDriveLoop& operator=(const TDevDriveLoop&) = delete;

  void RunFrame(double frameTimeMs);

 private:
  std::unique_ptr<TCarUnit> car_;
  std::array<TSteppedCar, 1> cars_;
  TFixedStepper stepper_;
  std::unique_ptr<TTrackUnit> track_;
  struct { double x = 0, y = 0, z = 0; } start_;  // the car's start place and heading (degrees)
  double startHeading_ = 0;
  gfx::Mesh* ground_ = nullptr;
  physics::BodyId groundBody_;
};
