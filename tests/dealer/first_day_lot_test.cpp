// The first day's lot from the shipped part files: every car of it must be
// within reach of a new career's money, or the career cannot start.
#include <gtest/gtest.h>

#include <memory>

#include "car/car_unit.h"
#include "career/profiles.h"
#include "modes/dealer_rules.h"
#include "platform/os/paths.h"

TEST(FirstDayLot, EveryCarIsAffordableWithTheStartingMoney) {
  os::SetProgramDir(std::string(HALVEX_GAME_DIR) + "/");
  os::ClearPathCache();
  auto career = std::make_unique<TSaveGame>();
  NewProfile(*career);
  for (const LotCarChoice& choice : kFirstDayLot) {
    TCarUnit car;
    car.LoadNamedCar(choice.Body, choice.Engine);
    car.UpdateCarValue();
    EXPECT_EQ(car.BodyFile, choice.Body);
    EXPECT_NE(car.EngineName, "-") << choice.Engine << " is a shipped engine";
    EXPECT_GT(car.CarValue, 0) << choice.Body;
    EXPECT_LE(car.CarValue, career->Money) << choice.Body << " with " << choice.Engine;
  }
}
