// Every route of every shipped race track can be driven by the AI: a car
// starting at its car place reaches the finish line within a time set from
// the length of the route's AI path, and is put back on the road at most
// once on the way. Runs the headless race of tools/racesim with one car.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "car/car_unit.h"
#include "platform/os/ini_file.h"
#include "platform/os/paths.h"
#include "race_sim.h"
#include "rig/engine_rig.h"
#include "world/ai_unit.h"
#include "world/track_unit.h"

namespace {

// Where the route's AI path begins and ends as the driver reads it (a
// reversed route's file backwards), against the car place and the finish.
std::string PathReport(const TTrackUnit& track, const TAIUnit& driver) {
  const PathPoint& first = driver.Points[0];
  const PathPoint& last = driver.Points[std::size_t(driver.LastPoint)];
  const Vector3 place = track.CarPlace[0];
  const double fx = (track.FinishLine[0].x + track.FinishLine[1].x) / 2;
  const double fz = (track.FinishLine[0].z + track.FinishLine[1].z) / 2;
  char text[320];
  std::snprintf(text, sizeof text,
                "ai/%s read %s has %d points, the first %.0f m from car place 1, the last %.0f m from the "
                "finish line's middle",
                track.AIPathName.c_str(), track.Reversed ? "backwards (reversed=1)" : "forwards", driver.LastPoint + 1,
                std::hypot(first.x - place.x, first.z - place.z), std::hypot(last.x - fx, last.z - fz));
  return text;
}

TEST(ShippedRoutes, AnAICarDrivesEveryRouteOfEveryRaceTrackToItsFinishLine) {
  const std::string game = HALVEX_GAME_DIR;
  if (!os::DirectoryExists(game + "/Models/trasa1"))
    GTEST_SKIP() << "the race tracks are not in the runtime folder yet (no " << game << "/Models/trasa1)";
  int driven = 0;
  for (int number = 1; number <= 4; ++number) {
    const std::string name = "trasa" + std::to_string(number);
    if (!os::DirectoryExists(game + "/Models/" + name)) continue;
    os::SetProgramDir(game + "/");
    os::ClearPathCache();
    const os::IniFile start(game + "/Models/" + name + "/start.ini");
    EXPECT_GT(CountTrackRoutes(number), 0) << name << " has no route";
    for (int route = 0; route < 21; ++route) {
      if (!start.SectionExists(std::to_string(route))) continue;
      rig::RigDesc desc;
      desc.Physics = true;
      desc.RenderResources = true;
      rig::EngineRig rig(desc);
      racesim::TRaceSimOptions options;
      options.Track = name;
      options.Route = route;
      options.Cars = 1;
      std::unique_ptr<racesim::TRaceSim> race;
      try {
        race = std::make_unique<racesim::TRaceSim>(options);
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << " route " << route << ": " << e.what();
        continue;
      }
      race->Run();
      const racesim::TRaceSimCar& car = race->Result(0);
      std::printf("%s route %d: %.0f m of path, %s after %.1f s (limit %.0f s), recovered %d, barrier %d\n",
                  name.c_str(), route, race->PathLengthM(), car.Finished ? "finished" : "NOT finished",
                  car.Finished ? car.FinishTimeS : race->SimulatedS(), race->TimeLimitS(), car.Recoveries,
                  car.Barriers);
      EXPECT_TRUE(car.Finished) << name << " route " << route << ": " << PathReport(race->Track(), race->Driver(0))
                                << "; the car ended at " << race->Car(0).Position.x << ","
                                << race->Car(0).Position.z << " aiming at point " << race->Driver(0).TargetPoint
                                << (car.DriverStopped ? ", stopped at an end point" : "");
      EXPECT_LE(car.Recoveries, 1) << name << " route " << route;
      EXPECT_EQ(car.Barriers, 0) << name << " route " << route;
      ++driven;
    }
  }
  EXPECT_GT(driven, 0);
}

}  // namespace
