// The car's sounds after a shop change: which ones a new engine stops
// using and which ones it needs loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "car/car_unit.h"
#include "modes/shop_car_sounds.h"

namespace {

std::vector<std::string> Names(const std::vector<TCarSoundEntry>& entries) {
  std::vector<std::string> out;
  for (const TCarSoundEntry& e : entries) out.push_back(e.Name);
  return out;
}

TEST(ShopCarSounds, OnlyTheEngineAndExhaustLoopsThatChangedAreSwapped) {
  // An engine name stands for the loops name_0 and name_1, an exhaust name for name and name_i, so
  // changing one of the two swaps two files: r4 to v8 drops r4_0 and r4_1 and adds v8_0 and v8_1.
  struct Case {
    std::string engine, exhaust;
    std::vector<std::string> gone, added;
  } cases[] = {
      {"r4", "ex1", {}, {}},
      {"v8", "ex1", {"r4_0.ogg", "r4_1.ogg"}, {"v8_0.ogg", "v8_1.ogg"}},
      {"r4", "ex2", {"ex1.ogg", "ex1_i.ogg"}, {"ex2.ogg", "ex2_i.ogg"}},
  };
  for (const Case& c : cases) {
    TCarUnit car;  // the player's car: group 0, engine "r4", exhaust "ex1"
    // Taken before the names change; the comparison needs the old table.
    const std::vector<TCarSoundEntry> before = CarSoundTable(car);
    car.EngineSound = c.engine;
    car.ExhaustSound = c.exhaust;
    const TCarSoundChange change = CarSoundChange(before, CarSoundTable(car));
    EXPECT_EQ(Names(change.Gone), c.gone) << c.engine << " " << c.exhaust;
    EXPECT_EQ(Names(change.Added), c.added) << c.engine << " " << c.exhaust;
  }
}

TEST(ShopCarSounds, ANewEngineRestartsTheLoopsWithoutASoundDevice) {
  TCarUnit car;
  car.SoundsStarted1 = car.SoundsStarted2 = true;
  const std::vector<TCarSoundEntry> before = CarSoundTable(car);
  // The table still matches the car here, so the loops must not be restarted.
  FollowCarSounds(car, before);
  EXPECT_TRUE(car.SoundsStarted2) << "the same sounds keep playing";
  car.EngineSound = "v8";
  // The table passed is the one from before the engine changed, and the difference clears both
  // started flags.
  FollowCarSounds(car, before);
  EXPECT_FALSE(car.SoundsStarted1);
  EXPECT_FALSE(car.SoundsStarted2) << "the frame starts the new engine's loops";
}

}  // namespace
