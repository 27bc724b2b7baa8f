// Part files into car fields: defaults, derived figures, mods applied once,
// and the errors a modder sees for a broken file.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "car/car_unit.h"
#include "car/car_fixture.h"
#include "platform/os/game_error.h"

namespace {

using CarParts = CarDataTest;

// A point from 7 to 9 that the file leaves out gets 70% of the point before it, rounded to a whole
// number, and the next point starts from that rounded figure. With obr6=100 this gives 70, 49 and
// then 34 (34.3 rounded). A key that is present breaks the chain and restarts it: obr8=60 leaves
// point 7 at 70 but makes point 9 equal to 42.
TEST_F(CarParts, EngineCurveFallsOffPastSixThousandWhenLeftOut) {
  struct Case {
    std::string keys;
    double p7, p8, p9;
  } cases[] = {
      {"obr6=100\n", 70, 49, 34},
      {"obr6=100\nobr8=60\n", 70, 60, 42},
      {"obr6=0\n", 0, 0, 0},
      {"obr6=101\n", 71, 50, 35},  // 70.7 -> 71, 49.7 -> 50, 35 -> 35
  };
  for (const Case& c : cases) {
    Write("data/engine/e", "[engine]\nobr1=50\n" + c.keys);
    TCarUnit car;
    car.LoadEngine("e");
    EXPECT_EQ(car.TorqueCurve[7], c.p7) << c.keys;
    EXPECT_EQ(car.TorqueCurve[8], c.p8) << c.keys;
    EXPECT_EQ(car.TorqueCurve[9], c.p9) << c.keys;
    EXPECT_EQ(car.TorqueCurve[0], 50) << "flat from 0 to 1000 rpm";
    // No key sets point 10 here, so the curve ends at zero torque at 10000 rpm, and the
    // interpolation past 9000 rpm runs down to it.
    EXPECT_EQ(car.TorqueCurve[10], 0);
  }
}

// The name is built from name and name2, each trimmed and joined by one space, so the stray blanks
// in the file must not reach EngineName. Keys absent from the file, such as the idle speed and the
// exhaust sound and model, fall back to defaults.
TEST_F(CarParts, EngineKeysAndDefaults) {
  Write("data/engine/v8", "[engine]\nname=  Thunder \nname2=V8 \nsound=v8\nexcount=2\nmaxrpm=5500\nclass=2\n"
                          "value=4200\ndef_gearbox=box4\n");
  TCarUnit car;
  car.LoadEngine("v8");
  EXPECT_EQ(car.EngineName, "Thunder V8");
  EXPECT_EQ(car.EngineSound, "v8");
  EXPECT_EQ(car.ExhaustSound, "ex1");
  EXPECT_EQ(car.ExhaustCount, 2);
  EXPECT_EQ(car.MaxRpm, 5500);
  EXPECT_EQ(car.MinRpm, 850);
  EXPECT_EQ(car.EngineClass, 2);
  EXPECT_EQ(car.EngineValue, 4200);
  EXPECT_EQ(car.DefGearbox, "box4");
  EXPECT_EQ(car.ExhaustModel, "1");

  // A part file that does not exist is no error: the car keeps the requested file name and gets
  // placeholder values. MaxRpm becomes 0 in that case, so code that divides by the rev range or
  // scans it must cope with zero.
  TCarUnit missing;
  missing.LoadEngine("nosuchengine");
  EXPECT_EQ(missing.EngineFile, "nosuchengine");
  EXPECT_EQ(missing.EngineName, "-");
  EXPECT_EQ(missing.EngineSound, "r4");
  EXPECT_EQ(missing.MaxRpm, 0);
}

// TopGear counts ratios from Gr1 upwards and stops at the first that is absent or zero. In the
// third case Gr4=0 ends the count at 3, although Gr5 has a usable ratio.
TEST_F(CarParts, TopGearEndsBeforeTheFirstMissingRatio) {
  struct Case {
    std::string ratios;
    int top;
  } cases[] = {
      {"Gr1=3\nGr2=2\nGr3=1.5\nGr4=1\nGr5=0.8\nGr6=0.7\n", 6},
      {"Gr1=3\nGr2=2\nGr3=1.5\nGr4=1\n", 4},
      {"Gr1=3\nGr2=2\nGr3=1.5\nGr4=0\nGr5=0.8\n", 3},
      {"", 0},
  };
  for (const Case& c : cases) {
    Write("data/gearbox/g", "[gearbox]\nGrR=3.2\nAT=1\n" + c.ratios);
    TCarUnit car;
    car.LoadGearbox("g");
    EXPECT_EQ(car.TopGear, c.top) << c.ratios;
    // Entry 0 repeats first gear instead of holding the reverse ratio, which has its own field.
    // This holds for the file without ratios too.
    EXPECT_EQ(car.GearRatios[0], car.GearRatios[1]);
    EXPECT_EQ(car.ReverseRatio, 3.2);
    EXPECT_TRUE(car.AutoGearbox);
  }
}

// The size is chosen in three steps: a nonzero size from the part list, then the file's size key,
// then 14. A list size of 0 therefore means "not given". The mass key in r17 is there to show that
// it has no effect on RimMass.
TEST_F(CarParts, RimSizeFromThePartListWinsOverTheFile) {
  Write("data/rim/r17", "[rim]\nname=Star\nmodel=star\nsize=17\nmass=40\n");
  Write("data/rim/plain", "[rim]\nmodel=dish\n");
  struct Case {
    std::string file;
    int listSize, size;
  } cases[] = {{"r17", 0, 17}, {"r17", 15, 15}, {"plain", 0, 14}};
  for (const Case& c : cases) {
    TCarUnit car;
    car.LoadRim(c.file, c.listSize);
    EXPECT_EQ(car.RimSize, c.size) << c.file << " " << c.listSize;
    EXPECT_EQ(car.RimMass, 5) << "rims always weigh the same";
  }
  TCarUnit car;
  car.LoadRim("plain", 0);
  EXPECT_EQ(car.RimMaterialFile, "dish") << "the material file defaults to the model";
}

// Inches and millimetres both end up as metres. A 15 inch rim is 15 x 0.0254 = 0.381 across, the
// sidewall is 55% of the 0.205 width, which is 0.11275, and the radius is half the rim plus one
// sidewall: 0.1905 + 0.11275 = 0.30325.
TEST_F(CarParts, WheelGeometryFromTireAndRim) {
  Write("data/rim/r", "[rim]\nsize=15\n");
  Write("data/tire/t", "[tire]\nwidth=205\nprofile=55\n");
  TCarUnit car;
  car.LoadRim("r", 0);
  car.LoadTire("t");
  EXPECT_NEAR(car.RimDiameter, 0.381, 1e-12);
  EXPECT_NEAR(car.SidewallHeight, 0.11275, 1e-12);
  EXPECT_NEAR(car.TireRadius, 0.30325, 1e-12);
  EXPECT_NEAR(car.TireWidthM, 0.205, 1e-12);
  EXPECT_EQ(car.TireSizeText, "205/55");
  EXPECT_EQ(car.TireValue, 100);
}

// Tire mods take effect as they are loaded, with no separate apply step. Width, profile and
// texture replace the tire's own, while grip and value are added to it: 1 + 0.25 and 80 + 40. A
// key that a mod leaves out keeps its current figure, so the width from slot 0 survives the
// profile change in slot 1.
TEST_F(CarParts, TireModsReplaceSizeAndAddGrip) {
  Write("data/rim/r", "[rim]\nsize=14\n");
  Write("data/tire/t", "[tire]\nwidth=205\nprofile=55\ngripslidf=1\ntex=plain.png\nvalue=80\n");
  Write("data/tire/mod/225", "[tire\\mod]\nwidth=225\nvalue=40\ngripslidf=0.25\n");
  Write("data/tire/mod/_60", "[tire\\mod]\nprofile=60\n");
  Write("data/tire/mod/stripe2", "[tire\\mod]\ntex=white2.png\n");
  TCarUnit car;
  car.LoadRim("r", 0);
  car.LoadTire("t");
  car.LoadTireMod(0, "225");
  car.LoadTireMod(1, "_60");
  car.LoadTireMod(2, "stripe2");
  EXPECT_EQ(car.TireWidth, 225);
  EXPECT_EQ(car.TireProfile, 60);
  EXPECT_EQ(car.TireTexture, "white2.png");
  EXPECT_DOUBLE_EQ(car.GripSlideFront, 1.25);
  EXPECT_EQ(car.TireValue, 120);
  EXPECT_EQ(car.TireSizeText, "225/60");
  // The derived geometry has to follow the mods as well: 0.1778 for half the rim plus 0.135 for
  // the new sidewall, not the 205/55 figures from LoadTire.
  EXPECT_NEAR(car.TireRadius, 14 * 0.0254 / 2 + 0.225 * 0.6, 1e-12);
  // The change is the original width minus the present one, 205 - 225, so a wider tire gives a
  // negative number.
  EXPECT_EQ(car.TireWidthChange(), -20);
  EXPECT_THROW(car.LoadTireMod(5, "225"), GameError);
}

// A base curve of 100 N m from 1000 to 9000 rpm.
const char* kFlatEngine = "[engine]\nmaxrpm=6000\nclass=1\nvalue=1000\n"
                          "obr1=100\nobr2=100\nobr3=100\nobr4=100\nobr5=100\nobr6=100\nobr7=100\nobr8=100\nobr9=100\n";

// Two mods of 10% give 100 + 10 + 10 = 120. Were the second taken from the already raised curve,
// the result would be 121, and the order of the slots would start to matter.
TEST_F(CarParts, EngineModPercentagesReferToTheBaseCurve) {
  Write("data/engine/flat", kFlatEngine);
  Write("data/engine/mod/tenpct", "[engine\\mod]\naddtorqueatall%=10\n");
  TCarUnit car;
  car.LoadEngine("flat");
  car.LoadEngineMod(0, "tenpct");
  car.LoadEngineMod(1, "tenpct");
  car.ApplyEngineMods();
  for (int i = 0; i <= 9; ++i) EXPECT_DOUBLE_EQ(car.TorqueCurve[i], 120) << "point " << i;
  EXPECT_EQ(car.TorqueCurve[10], 0);
  // Applying again (InitCar after the garage built the car) starts from the file.
  car.ApplyEngineMods();
  EXPECT_DOUBLE_EQ(car.TorqueCurve[5], 120);
}

// Flat gains and percentages for the same point are summed. Point 3 gets 100 + 5 + 50% of 100 =
// 155, and point 1 gets 100 + 5 + 10 = 115. The mod's maxrpm is a gain on the engine's 6000,
// whereas its exhaust model replaces the one in use.
TEST_F(CarParts, EngineModKeys) {
  Write("data/engine/flat", kFlatEngine);
  Write("data/engine/mod/m", "[engine\\mod]\nname=Cam\nname2=Stage 1\naddtorqueatall=5\nobr1=10\nobr3%=50\n"
                             "maxrpm=400\nexhaustmodel=3\n");
  TCarUnit car;
  car.LoadEngine("flat");
  car.LoadEngineMod(0, "m");
  car.ApplyEngineMods();
  EXPECT_DOUBLE_EQ(car.TorqueCurve[0], 115) << "obr1 also lifts point 0";
  EXPECT_DOUBLE_EQ(car.TorqueCurve[1], 115);
  EXPECT_DOUBLE_EQ(car.TorqueCurve[2], 105);
  EXPECT_DOUBLE_EQ(car.TorqueCurve[3], 155);
  EXPECT_EQ(car.MaxRpm, 6400);
  EXPECT_EQ(car.ExhaustModel, "3");
  EXPECT_EQ(car.EngineModNames[0], "Cam Stage 1");
  EXPECT_EQ(car.EngineModNames[1], "");
}

// The "pick" keys count from the highest point of the engine's own curve, and each percentage is
// taken from the base torque of the point it lands on. With the peak at point 3, the +1 key turns
// 150 into 180 and the +3 key doubles point 6 from 100 to 200.
TEST_F(CarParts, PickKeysLiftThePointsFromTheBasePeakOn) {
  struct Case {
    const char* what;
    const char* engine;
    const char* mods;  // one mod file per slot, separated by "|"
    std::array<double, 10> curve;
  } cases[] = {
      {"peak at 3000: points 3 to 6",
       "obr1=100\nobr2=150\nobr3=200\nobr4=150\nobr5=100\nobr6=100\nobr7=100\nobr8=100\nobr9=100\n",
       "addtorqueatpick%=10\naddtorqueatpick+1%=20\naddtorqueatpick+2%=50\naddtorqueatpick+3%=100\n",
       {100, 100, 150, 220, 180, 150, 200, 100, 100, 100}},
      {"peak at 8000: what lies past point 9 is dropped",
       "obr1=100\nobr2=100\nobr3=100\nobr4=100\nobr5=100\nobr6=100\nobr7=100\nobr8=300\nobr9=100\n",
       "addtorqueatpick%=10\naddtorqueatpick+1%=10\naddtorqueatpick+2%=10\naddtorqueatpick+3%=10\n",
       {100, 100, 100, 100, 100, 100, 100, 100, 330, 110}},
      {"a later mod still aims at the base curve's peak",
       "obr1=100\nobr2=150\nobr3=200\nobr4=150\nobr5=100\nobr6=100\nobr7=100\nobr8=100\nobr9=100\n",
       "obr6=500\n|addtorqueatpick%=50\n", {100, 100, 150, 300, 150, 100, 600, 100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("data/engine/e", std::string("[engine]\nmaxrpm=9000\n") + c.engine);
    TCarUnit car;
    car.LoadEngine("e");
    std::string mods = c.mods;
    // Each pass cuts one mod text off the front and loads it into the next slot. Without a bar
    // left, substr takes the whole remainder and the string is emptied, which ends the loop.
    for (int slot = 0; !mods.empty(); ++slot) {
      const std::size_t bar = mods.find('|');
      const std::string name = "m" + std::to_string(slot);
      Write("data/engine/mod/" + name, "[engine\\mod]\n" + mods.substr(0, bar));
      car.LoadEngineMod(slot, name);
      mods = bar == std::string::npos ? "" : mods.substr(bar + 1);
    }
    car.ApplyEngineMods();
    for (int i = 0; i <= 9; ++i) EXPECT_DOUBLE_EQ(car.TorqueCurve[i], c.curve[i]) << "point " << i;
  }
}

// Only slot 2 depends on the class: the price of 3000 is divided by 3 for class 1, by 2 for class
// 2 and by 1 from class 3 on. Slot 0 charges the full price in class 1. The body's shopmod then
// scales the result, as in 3000 x 1.5 = 4500.
TEST_F(CarParts, EngineModPriceDependsOnSlotAndClass) {
  Write("data/engine/mod/pricey", "[engine\\mod]\nvalue=3000\n");
  struct Case {
    int engineClass, slot;
    double shopMod;
    int added;
  } cases[] = {
      {1, 2, 1.0, 1000}, {1, 0, 1.0, 3000}, {2, 2, 1.0, 1500}, {3, 2, 1.0, 3000}, {1, 0, 1.5, 4500},
      {4, 2, 1.0, 3000},  // a class past 3 is priced as class 3, not divided by zero
  };
  for (const Case& c : cases) {
    Write("data/engine/e", "[engine]\nmaxrpm=6000\nvalue=1000\nclass=" + std::to_string(c.engineClass) + "\n");
    Write("data/body/b", "[body]\nshopmod=" + std::to_string(c.shopMod) + "\n");
    TCarUnit car;
    // The body comes before ApplyEngineMods because the price factor for the mods is read from the
    // body file, not from the engine or the mod.
    car.LoadBody("b");
    car.LoadEngine("e");
    car.LoadEngineMod(c.slot, "pricey");
    car.ApplyEngineMods();
    EXPECT_EQ(car.EngineValue - 1000, c.added) << "class " << c.engineClass << " slot " << c.slot;
  }
}

// BoostTorque holds just what the forced_intake mod adds, with losses clamped to zero, while
// TorqueCurve holds the sum of all mods. Point 5 is thus 60 in the boost curve but 100 + 10 + 60 =
// 170 in the torque curve. The value 2 marks a turbo and 1 a supercharger.
TEST_F(CarParts, ForcedIntakeGivesTheBoostCurveOfThatModAlone) {
  Write("data/engine/flat", kFlatEngine);
  Write("data/engine/mod/cam", "[engine\\mod]\naddtorqueatall=10\n");
  Write("data/engine/mod/turbo", "[engine\\mod]\nobr4=40\nobr5=60\nobr2=-20\nforced_intake=2\n");
  Write("data/engine/mod/blower", "[engine\\mod]\naddtorqueatall=30\nforced_intake=1\n");
  TCarUnit car;
  car.LoadEngine("flat");
  car.LoadEngineMod(0, "cam");
  car.LoadEngineMod(2, "turbo");
  car.ApplyEngineMods();
  EXPECT_TRUE(car.HasTurbo);
  EXPECT_FALSE(car.HasSupercharger);
  EXPECT_DOUBLE_EQ(car.MaxBoostTorque, 60);
  EXPECT_DOUBLE_EQ(car.BoostTorque[5], 60);
  EXPECT_DOUBLE_EQ(car.BoostTorque[4], 40);
  EXPECT_DOUBLE_EQ(car.BoostTorque[2], 0) << "losses are not boost";
  EXPECT_DOUBLE_EQ(car.BoostTorque[1], 0) << "the camshaft's gain is not the turbo's";
  // Boost is interpolated like torque: halfway between the 40 at 4000 rpm and the 60 at 5000 rpm.
  EXPECT_DOUBLE_EQ(car.BoostTorqueAt(4500), 50);
  EXPECT_DOUBLE_EQ(car.TorqueCurve[5], 170);

  // Swapping the turbo for a supercharger on a fresh engine leaves no turbo.
  car.LoadEngine("flat");
  car.LoadEngineMod(2, "blower");
  car.ApplyEngineMods();
  EXPECT_FALSE(car.HasTurbo);
  EXPECT_TRUE(car.HasSupercharger);
  EXPECT_DOUBLE_EQ(car.MaxBoostTorque, 30);
}

// Points lie 1000 rpm apart with straight lines between them, so 9500 rpm is halfway from 80 to
// the closing 0. Speeds outside the curve use its nearest end, which keeps a negative rpm from
// indexing before point 0.
TEST_F(CarParts, TorqueAtInterpolatesAndStaysInsideTheCurve) {
  Write("data/engine/e", "[engine]\nobr1=100\nobr2=200\nobr9=80\n");
  TCarUnit car;
  car.LoadEngine("e");
  struct Case {
    double rpm, torque;
  } cases[] = {{0, 100}, {500, 100}, {1000, 100}, {1500, 150}, {9000, 80},
               {9500, 40}, {10000, 0}, {12000, 0}, {-50, 100}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(car.TorqueAt(c.rpm), c.torque) << c.rpm;
  // Torque is stored in N m, while the horsepower formula rpm x torque / 5252 needs pound-feet,
  // hence the division by 1.3557.
  EXPECT_NEAR(car.PowerAt(1500), 1500 * (150 / 1.3557483731019522777) / 5252, 1e-9);
}

TEST_F(CarParts, PeakScansFindTheFirstHighestPoint) {
  Write("data/engine/e", "[engine]\nmaxrpm=6000\nobr1=100\nobr2=150\nobr3=200\nobr4=200\nobr5=180\nobr6=150\n");
  Write("data/body/b", "[body]\nmass=1000\n");
  TCarUnit car;
  car.LoadBody("b");
  car.LoadEngine("e");
  car.UpdatePeakTorque();
  car.UpdatePerformance();
  EXPECT_EQ(car.MaxTorque, 200);
  EXPECT_EQ(car.MaxTorqueRpm, 3000) << "the plateau's first rpm";
  double best = 0;
  int bestRpm = 0;
  // An independent scan in steps of 10 rpm gives the expected power peak. The strict comparison
  // keeps the first of equal values, the same rule the torque plateau is checked for.
  for (int rpm = 500; rpm <= 6000; rpm += 10)
    if (car.PowerAt(rpm) > best) best = car.PowerAt(rpm), bestRpm = rpm;
  EXPECT_EQ(car.MaxPowerRpm, bestRpm);
  EXPECT_EQ(car.MaxPower, static_cast<int>(std::lround(best)));
  EXPECT_DOUBLE_EQ(car.PowerToMass, car.MaxPower / 1000.0);

  // Below 500 rpm of rev range there is nothing to scan.
  car.MaxRpm = 494;
  car.UpdatePeakTorque();
  EXPECT_EQ(car.MaxTorque, 0);
  EXPECT_EQ(car.MaxTorqueRpm, 0);
  // A body without a mass has no power-to-mass ratio instead of infinity.
  car.MaxRpm = 6000;
  car.BodyMass = 0;
  car.UpdatePerformance();
  EXPECT_EQ(car.PowerToMass, 0);

  // Past the curve's end the torque is flat: a mistyped rev range finds the
  // same peaks as the curve itself, and power still climbs on a flat tail.
  car.BodyMass = 1000;
  for (int tail : {0, 50}) {
    SCOPED_TRACE(tail);
    // Point 10 is set directly, as the loaded curve ends at zero there. With a tail of 0 no power
    // is made past 10000 rpm; with 50 the torque stays constant, so power grows in step with rpm
    // and peaks at the very top.
    car.TorqueCurve[10] = tail;
    car.MaxRpm = 10000;
    car.UpdatePeakTorque();
    car.UpdatePerformance();
    const int torque = car.MaxTorque, torqueRpm = car.MaxTorqueRpm, power = car.MaxPower, powerRpm = car.MaxPowerRpm;
    // At this limit a scan in small steps over the whole range would take far too long, so the
    // peak search has to treat the flat part beyond the curve without walking through it.
    car.MaxRpm = 2000000000;
    car.UpdatePeakTorque();
    car.UpdatePerformance();
    EXPECT_EQ(car.MaxTorque, torque);
    EXPECT_EQ(car.MaxTorqueRpm, torqueRpm);
    if (tail == 0) {
      EXPECT_EQ(car.MaxPower, power);
      EXPECT_EQ(car.MaxPowerRpm, powerRpm);
    } else {
      EXPECT_EQ(car.MaxPowerRpm, 2000000000);
      EXPECT_EQ(car.MaxPower, static_cast<int>(std::lround(car.PowerAt(2000000000))));
    }
  }
}

// LoadBodyMod records a name, and ApplyBodyMods adds the figures. Applying twice must not count a
// mod twice: the mass is 1500 + 12 = 1512 after both calls. The chasecam line also shows that a
// vector's numbers may be separated by semicolons or asterisks as well as commas.
TEST_F(CarParts, BodyModsAddToTheBodyOnce) {
  Write("data/body/b", "[body]\nname=Coupe\nmass=1500\nvalue=9000\ntire_x_front=0.8\ntire_x_rear=0.78\n"
                       "exhaustpos=0.4,0.25,-2.5\nchasecam=0;2.5*-6\n");
  Write("data/body/mod/dist-10", "[body\\mod]\ntire_x_front=0.01\ntire_x_rear=0.01\n");
  Write("data/body/mod/special1", "[body\\mod]\nvalue=2500\nmass=12\n");
  TCarUnit car;
  car.LoadBody("b");
  car.LoadBodyMod(0, "dist-10");
  car.LoadBodyMod(1, "special1");
  EXPECT_EQ(car.BodyMass, 1500) << "names only until applied";
  car.ApplyBodyMods();
  car.ApplyBodyMods();
  EXPECT_EQ(car.BodyMass, 1512);
  EXPECT_EQ(car.BodyValue, 11500);
  EXPECT_DOUBLE_EQ(car.TireXFront, 0.81);
  EXPECT_DOUBLE_EQ(car.ExhaustPos.z, -2.5);
  EXPECT_DOUBLE_EQ(car.ChaseCam.y, 2.5);
  EXPECT_DOUBLE_EQ(car.ChaseCam.z, -6);
  EXPECT_DOUBLE_EQ(car.MaxSteerAngle, 35);
  EXPECT_DOUBLE_EQ(car.MaxTireSize, 0.305);
}

// A vector key that is present has to hold valid numbers: a word, a gap between commas and an
// empty value each stop the load. This is stricter than leaving a key out, which just gives the
// default.
TEST_F(CarParts, MalformedVectorNamesFileAndKey) {
  struct Case {
    std::string line, key;
  } cases[] = {{"exhaustpos=0.4,abc,1", "exhaustpos"}, {"hoodcam=1,,2", "hoodcam"}, {"chasecam=", "chasecam"}};
  for (const Case& c : cases) {
    Write("data/body/broken", "[body]\n" + c.line + "\n");
    TCarUnit car;
    try {
      car.LoadBody("broken");
      // Reached only if the load returns normally; without it, a malformed vector that was
      // silently accepted would let the case pass.
      ADD_FAILURE() << c.line << " loaded";
    } catch (const GameError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("data/body/broken"), std::string::npos) << m;
      EXPECT_NE(m.find(c.key), std::string::npos) << m;
    }
  }
}

// Unlike body mods, a suspension mod changes the car the moment it is loaded: -0.05 + 0.04 gives a
// tire_y of -0.01, and 300 + 100 the value. To get the stock figures back, the suspension itself
// has to be loaded anew.
TEST_F(CarParts, SuspensionModsAndHydraulics) {
  Write("data/susp/s", "[susp]\nname=Stock\nsuslen=0.2\nsusspring=30\nsusshock=3\ntire_y=-0.05\ntiretrick=0\nvalue=300\n");
  Write("data/susp/mod/-40", "[susp\\mod]\nname=-40 mm\ntire_y=0.04\nvalue=100\n");
  Write("data/hydros/kit2", "[hydros]\nname=Street\nname2=2 pumps\nvalue=2500\npump=2\nbattery=6\ncyl_f=8\ncyl_r=10\n");
  Write("data/hydros/kit9", "[hydros]\npump=9\nbattery=9\n");
  TCarUnit car;
  car.LoadSusp("s");
  EXPECT_FALSE(car.TireTrick);
  car.LoadSuspMod("-40");
  EXPECT_TRUE(car.TireTrick) << "a mod without the key switches the trick on";
  EXPECT_NEAR(car.TireY, -0.01, 1e-12);
  EXPECT_EQ(car.SuspValue, 400);
  EXPECT_EQ(car.SuspModName, "-40 mm");
  car.LoadSuspMod("");
  EXPECT_EQ(car.SuspMod, "");
  EXPECT_NEAR(car.TireY, -0.01, 1e-12) << "clearing the slot only clears the name";

  car.LoadHydros("kit2");
  EXPECT_EQ(car.PumpCount, 2);
  EXPECT_DOUBLE_EQ(car.CylRear, 10);
  EXPECT_DOUBLE_EQ(car.GlobalOil, -0.1);
  EXPECT_NEAR(car.PumpRate, 0.00102, 1e-12);
  EXPECT_EQ(car.PumpSets[1][3], 3) << "two pumps: the left switch uses pumps 1 and 2";
  // An empty hydraulics name removes the kit along with its pump figures, whereas an empty
  // suspension mod name leaves the figures in place.
  car.LoadHydros("");
  EXPECT_EQ(car.PumpCount, 0);
  EXPECT_EQ(car.PumpRate, 0);
  car.LoadHydros("kit9");
  EXPECT_EQ(car.PumpCount, 4) << "the switches know four pumps at most";
}

// A tire's value is a base price that is scaled by half the rim size, so the total depends on the
// rim as well as on the tire file. The other parts count at their own value.
TEST_F(CarParts, CarValueAddsEveryPart) {
  Write("data/body/b", "[body]\nvalue=10000\n");
  Write("data/engine/e", "[engine]\nvalue=2000\n");
  Write("data/gearbox/g", "[gearbox]\nvalue=300\n");
  Write("data/rim/r", "[rim]\nsize=15\nvalue=400\n");
  Write("data/tire/t", "[tire]\nvalue=25\n");
  Write("data/susp/s", "[susp]\nvalue=60\n");
  Write("data/hydros/h", "[hydros]\nvalue=700\npump=1\n");
  TCarUnit car;
  car.LoadBody("b");
  car.LoadEngine("e");
  car.LoadGearbox("g");
  car.LoadDiff("nodiff");  // missing file: value 50
  car.LoadRim("r", 0);
  car.LoadTire("t");
  car.LoadSusp("s");
  car.LoadHydros("h");
  // Glass tint adds to the price without a part file: level 3 accounts for the second 300 in the
  // sum, 100 for each level.
  car.GlassTint = 3;
  car.UpdateCarValue();
  // 25 x 15 x 0.5 = 187.5 rounds to the even 188.
  EXPECT_EQ(car.CarValue, 188 + 10000 + 2000 + 300 + 50 + 400 + 60 + 300 + 700);
  EXPECT_EQ(car.DiffRatioText, "0.000");
}

}  // namespace
