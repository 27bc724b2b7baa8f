#pragma once
// Developer drive: the player's car on a flat generated test ground with a
// simple follow camera, for trying the physics and the drive-train by hand.
// Reached with HALVEX_DEV_DRIVE set and the test-drive state (40); the car
// is the profile's current car, or "body,engine" from the variable's value
// ("1" takes a stock Castor Bellamar). Escape goes back to the menu.
#include <memory>
#include <string>

class TCarUnit;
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

  void RunFrame(double frameTime);

 private:
  void Draw();
  std::unique_ptr<TCarUnit> car_;
  gfx::Mesh* ground_ = nullptr;
  int groundBody_ = -1;
};
