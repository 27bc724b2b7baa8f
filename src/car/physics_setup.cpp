// Start-up and shutdown of the physics, kept apart from the rest of the
// car's physics so the shell links exactly one of each.
#include "car/car_physics.h"
#include "car/car_unit.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

void InitPhysics() {
  os::LogLine("InitPhysics : Begin");
  if (CarHooks.RefreshLoadingScreen) CarHooks.RefreshLoadingScreen();
  ReadPhysicsSettings(os::GamePath(os::ProgramDir() + "data\\global\\physics.ini"));
  ReleasePhysicsWorld();
  SetUpPhysicsWorld(PhysicsWorld());
  InstallCarPhysicsHooks();
  if (CarHooks.RefreshLoadingScreen) CarHooks.RefreshLoadingScreen();
  os::LogLine("InitPhysics : End");
}

void CleanUpPhysics() {
  CarHooks.CreateBody = nullptr;
  CarHooks.AttachWheels = nullptr;
  CarHooks.PlaceBody = nullptr;
  CarHooks.RemoveBody = nullptr;
  ReleasePhysicsWorld();
}
