// Start-up and shutdown of the physics, kept apart from the rest of the
// car's physics so the shell links exactly one of each.
#include "car/car_physics.h"
#include "engine/loading_screen.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

void InitPhysics(physics::World& world) {
  os::LogLine("InitPhysics : Begin");
  RefreshLoadingScreen();
  ReadPhysicsSettings(os::GamePath(os::ProgramDir() + "data\\global\\physics.ini"));
  SetUpPhysicsWorld(world);
  RefreshLoadingScreen();
  os::LogLine("InitPhysics : End");
}

void CleanUpPhysics() { PhysicsMaterials = {}; }
