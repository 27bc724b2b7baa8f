/*
 * Turns the AI driver into a controller for the player's car: load the route's path, aim from the
 * car's place, then forward each step to DriveStep.
 */
#include "world/autopilot.h"

#include "common/game_globals.h"
#include "platform/os/log.h"
#include "world/ai_unit.h"
#include "world/track_unit.h"

bool AutopilotRequested() { return Globals.Autopilot; }

std::function<void(TCarUnit& car, double stepMs)> MakeAutopilotController(TAIUnit& driver, const TTrackUnit& track,
                                                                          const TCarUnit& player) {
  // LoadPath leaves this flag alone when it finds no file, so a path from an earlier route would
  // otherwise pass the check below.
  driver.PathLoaded = false;
  driver.LoadPath(track.AIPathName, track.Reversed);
  if (!driver.PathLoaded) {
    os::LogLine("autopilot : no AI path \"" + track.AIPathName + "\" for this route, the player drives");
    return {};
  }
  driver.StartFromCar(player);
  return [&driver](TCarUnit& car, double stepMs) { driver.DriveStep(car, stepMs); };
}
