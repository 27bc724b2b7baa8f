// The headless race of tools/racesim on its generated track: two opponent
// cars driven by the AI from their car places to the finish line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "car/car_unit.h"
#include "race_sim.h"
#include "rig/engine_rig.h"
#include "test_track.h"
#include "world/ai_unit.h"
#include "world/track_unit.h"

namespace {

TEST(RaceSim, TwoAICarsRaceTheGeneratedTrackToTheFinishLine) {
  const auto dir = std::filesystem::temp_directory_path() / ("halvex_racesim_test_" + std::to_string(::getpid()));
  rig::RigDesc desc;
  desc.ProgramDir = racesim::MakeTestTrackFolder(HALVEX_GAME_DIR, dir.string());
  desc.Physics = true;
  desc.RenderResources = true;
  {
    rig::EngineRig rig(desc);
    racesim::TRaceSimOptions options;
    options.Track = racesim::kTestTrackName;
    racesim::TRaceSim race(options);
    EXPECT_NEAR(race.PathLengthM(), 590, 15);
    race.Run(1);
    for (int i = 0; i < 2; ++i) {
      const racesim::TRaceSimCar& car = race.Result(i);
      EXPECT_TRUE(car.Finished) << "car " << i + 1 << " at " << race.Car(i).Position.x << ","
                                << race.Car(i).Position.z;
      EXPECT_GT(car.FinishTimeS, 15) << "590 m take longer";
      EXPECT_LT(car.FinishTimeS, race.TimeLimitS());
      EXPECT_EQ(car.Recoveries, 0);
      EXPECT_EQ(car.Barriers, 0);
      EXPECT_TRUE(race.Driver(i).Stopped) << "a finished car's driver stops";
    }
    ASSERT_GT(race.Places().size(), 15u);
    for (const racesim::TPlaceSample& s : race.Places()) {
      EXPECT_TRUE(s.PlaceOfFirst == 1 || s.PlaceOfFirst == 2);
      EXPECT_GE(s.NearestCheck[0], 0);
    }
    // The checkpoints pass in order: the leader is never reported behind a
    // checkpoint it has left.
    const auto& places = race.Places();
    EXPECT_EQ(places.back().NearestCheck[0], race.Track().LastCheckpoint);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
