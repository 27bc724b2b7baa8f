// Cars to and from the profile's car slots, buying, and the dealer's
// made-up cars.
#include <gtest/gtest.h>

#include "car/car_fixture.h"
#include "common/random.h"
#include "platform/os/game_error.h"

namespace {

// Gives every test one complete car, "cruiser", with two engines that reach their other parts in
// different ways. The V8 names a gearbox, which in turn names a differential; the V6 names none,
// so the parts called after the body are used. Some mods that the tests mention, such as intake_a
// and dist-10, have no file here, so they only travel as names.
class CarSlots : public CarDataTest {
 protected:
  void SetUp() override {
    // The base class has to run first, as it creates the folder that Write fills and resets the
    // profile.
    CarDataTest::SetUp();
    Write("data/body/cruiser", "[body]\nname=Cruiser\nmass=1600\nvalue=9000\n");
    Write("data/engine/cruiser_v8", "[engine]\nname=V8\nmaxrpm=5000\nobr1=200\nobr2=250\nobr3=300\nobr4=310\n"
                                    "obr5=280\nvalue=3000\ndef_gearbox=cruiser_4\n");
    Write("data/engine/cruiser_v6", "[engine]\nname=V6\nmaxrpm=5500\nobr1=150\nobr2=200\nobr3=220\nvalue=2000\n");
    Write("data/gearbox/cruiser_4", "[gearbox]\nname=Four\nname2=speed\nGr1=3\nGr2=2\nGr3=1.4\nGr4=1\nvalue=500\n"
                                    "def_diff=cruiser_373\n");
    Write("data/gearbox/cruiser", "[gearbox]\nname=Auto\nGr1=2.5\nGr2=1.5\nGr3=1\nAT=1\n");
    Write("data/diff/cruiser_373", "[diff]\ndiff_ratio=3.73\nvalue=200\n");
    Write("data/diff/cruiser", "[diff]\ndiff_ratio=3.08\n");
    Write("data/rim/cruiser", "[rim]\nname=Steel\nmodel=dish\nsize=15\nvalue=100\n");
    Write("data/tire/cruiser", "[tire]\nwidth=205\nprofile=70\nvalue=50\n");
    Write("data/susp/cruiser", "[susp]\nname=Stock\nvalue=100\n");
    Write("data/hydros/kit1", "[hydros]\nname=Kit\npump=1\nbattery=2\nvalue=1500\n");
    Write("data/tire/mod/225", "[tire\\mod]\nwidth=225\nvalue=30\n");
    Write("data/body/mod/special1", "[body\\mod]\nvalue=800\n");
  }
};

// Defaults are followed from part to part: engine to gearbox, then gearbox to differential, with
// the body's name as the fallback at each step. Mods and hydraulics are put on beforehand to show
// that LoadNamedCar clears what an earlier car left in the same object.
TEST_F(CarSlots, NamedCarTakesDefaultsFromEngineAndGearbox) {
  struct Case {
    std::string engine, gearbox, diff;
  } cases[] = {{"cruiser_v8", "cruiser_4", "cruiser_373"}, {"cruiser_v6", "cruiser", "cruiser"}};
  for (const Case& c : cases) {
    TCarUnit car;
    car.BodyMods[3] = "special3";  // left over from an earlier car
    car.LoadHydros("kit1");
    car.LoadNamedCar("cruiser", c.engine);
    EXPECT_EQ(car.GearboxFile, c.gearbox);
    EXPECT_EQ(car.DiffFile, c.diff);
    EXPECT_EQ(car.RimFile, "cruiser");
    EXPECT_EQ(car.RimSize, 15);
    EXPECT_EQ(car.TireFile, "cruiser");
    EXPECT_EQ(car.SuspFile, "cruiser");
    EXPECT_EQ(car.BodyMods[3], "") << "a stock car has no mods";
    EXPECT_EQ(car.PumpCount, 0) << "and no hydraulics";
    EXPECT_FLOAT_EQ(car.PaintAlpha, 0.1f);
    EXPECT_GE(car.PaintR, 0);
    EXPECT_LE(car.PaintR, 1);
  }
}

// The text file in the body folder must never be drawn as a car. Ten draws from a fixed seed make
// a wrong pick likely to show up, and repeatable if it does.
TEST_F(CarSlots, RandomCarPicksABodyAndOneOfItsEngines) {
  Write("data/body/readme.txt", "not a body");
  SeedRandom(7);
  for (int i = 0; i < 10; ++i) {
    TCarUnit car;
    car.LoadRandomCar();
    EXPECT_EQ(car.BodyFile, "cruiser");
    EXPECT_TRUE(car.EngineFile == "cruiser_v8" || car.EngineFile == "cruiser_v6") << car.EngineFile;
  }
}

TEST_F(CarSlots, StoreAndLoadGiveTheSameCar) {
  TCarUnit car;
  car.LoadNamedCar("cruiser", "cruiser_v8");
  // The arguments run from alpha to red: 0.4 is PaintAlpha, 0.3 PaintB and the last, 0.1, PaintR.
  car.SetPaint(0.4f, 0.3f, 0.2f, 0.1f);
  car.GlassTint = 2;
  car.LoadBodyMod(0, "dist-10");
  car.LoadBodyMod(1, "special1");
  car.LoadEngineMod(2, "intake_a");
  car.LoadTireMod(0, "225");
  car.LoadSuspMod("-40");
  car.LoadHydros("kit1");
  car.ApplyBodyMods();
  StoreToCarSlot(car, 3);
  const TCarSlot& s = Profile.CarSlots[3];
  EXPECT_EQ(s.Used, 1);
  EXPECT_EQ(s.BodyMods[1], "special1");
  EXPECT_EQ(s.EngineMods[2], "intake_a");
  EXPECT_EQ(s.CarValue, car.CarValue);
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the summary and leaves its remaining text open.
  EXPECT_EQ(s.Summary.rfind("Cruiser, V8, Four speed, ", 0), 0u) << s.Summary;

  TCarUnit back;
  back.LoadFromCarSlot(3);
  EXPECT_FLOAT_EQ(back.PaintR, 0.1f);
  EXPECT_FLOAT_EQ(back.PaintB, 0.3f);
  EXPECT_FLOAT_EQ(back.PaintAlpha, 0.4f);
  EXPECT_EQ(back.GlassTint, 2);
  EXPECT_EQ(back.HydroFile, "kit1");
  EXPECT_EQ(back.TireWidth, 225) << "tire mods apply on loading";
  EXPECT_EQ(back.SuspMod, "-40");
  EXPECT_EQ(back.BodyMods[0], "dist-10");
  // Loading a slot brings back the body mods as names only. Their 800 reaches the total once they
  // are applied and the value is then recalculated, in that order.
  back.ApplyBodyMods();
  back.UpdateCarValue();
  EXPECT_EQ(back.CarValue, car.CarValue);

  // The garage's version builds the figures as it loads.
  TCarUnit built;
  built.LoadFromCarSlotAndBuild(3);
  EXPECT_EQ(built.CarValue, car.CarValue);
  EXPECT_GT(built.MaxPower, 0);
  EXPECT_THROW(built.LoadFromCarSlot(256), GameError);
}

// Overlong text is shortened on storing instead of being refused: mod names to 30 characters and
// the summary to 70. A mod name that was cut no longer matches its file when the slot is loaded.
TEST_F(CarSlots, StoredNamesAreCutToTheSlotSize) {
  TCarUnit car;
  car.LoadNamedCar("cruiser", "cruiser_v8");
  car.LoadEngineMod(0, std::string(40, 'x'));
  car.EngineName = std::string(80, 'e');
  StoreToCarSlot(car, 1);
  EXPECT_EQ(Profile.CarSlots[1].EngineMods[0], std::string(30, 'x'));
  EXPECT_EQ(Profile.CarSlots[1].Summary.size(), 70u);
}

// Garage places are slots 1 to 22, and the lowest free one is taken, so 9 wins over 17. A purchase
// pays the car's value and makes the new car the current one.
TEST_F(CarSlots, BuyCarTakesTheFirstFreeGarageSlot) {
  TCarUnit car;
  car.LoadNamedCar("cruiser", "cruiser_v8");
  // The price is taken from CarValue, so it is brought up to date before buying.
  car.UpdateCarValue();
  for (int slot = 1; slot <= 22; ++slot) Profile.CarSlots[slot].Used = 1;
  Profile.Money = 50000;
  Profile.CurrentCar = 4;
  const TSaveGame before = Profile;
  EXPECT_FALSE(BuyCar(car)) << "all 22 places are taken";
  EXPECT_EQ(Profile.Money, 50000);
  EXPECT_EQ(Profile.CurrentCar, 4);
  // Comparing the serialized profiles covers every saved field at once: a refused purchase must
  // leave no trace, not just the same money and current car.
  EXPECT_EQ(SerializeSaveGame(Profile), SerializeSaveGame(before));

  Profile.CarSlots[23].Used = 0;  // beyond the garage: not a place to park
  Profile.CarSlots[9].Used = 0;
  Profile.CarSlots[17].Used = 0;
  ASSERT_TRUE(BuyCar(car));
  EXPECT_EQ(Profile.CurrentCar, 9);
  EXPECT_EQ(Profile.CarSlots[9].Used, 1);
  EXPECT_EQ(Profile.CarSlots[9].BodyFile, "cruiser");
  EXPECT_EQ(Profile.Money, 50000 - car.CarValue);
  EXPECT_EQ(Profile.CarSlots[17].Used, 0);
}

}  // namespace
