// Figures from part files, physics.ini and saves are held to what a car can
// physically have: no signed overflow in the sums, no car that silently
// cannot move, no absurd speeds.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "car/car_fixture.h"
#include "car/car_physics.h"
#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "platform/os/game_error.h"
#include "platform/physics/world.h"

namespace {

using PartRanges = CarDataTest;

// Feeds part files and physics settings with numbers far outside any real car and checks that the
// loaded figures end up within fixed limits. The first two tests expect such values to be pulled
// into range, so that sums over many parts stay positive. The last one expects the opposite
// treatment: a car that could not drive off is loaded without complaint but refused by
// CreateCarBody, with an exact message. PhysicsSettings and TV.Physics are globals, so the tests
// that change them put them back at the end.
const std::string kMax = std::to_string(INT_MAX);
const std::string kMin = std::to_string(INT_MIN);

TEST_F(PartRanges, ExtremeFiguresNeverOverflowTheSums) {
  Write("data/body/b", "[body]\nmass=" + kMax + "\nvalue=" + kMax + "\nshopmod=1e300\n");
  Write("data/body/mod/heavy", "[body\\mod]\nmass=" + kMax + "\nvalue=" + kMax + "\n");
  Write("data/engine/e", "[engine]\nmaxrpm=" + kMax + "\nvalue=" + kMax + "\nobr1=" + kMax + "\n");
  Write("data/engine/mod/m", "[engine\\mod]\nmaxrpm=" + kMax + "\nvalue=" + kMax + "\nobr1=" + kMax +
                                 "\naddtorqueatall%=" + kMax + "\n");
  Write("data/gearbox/g", "[gearbox]\nGr1=3\nvalue=" + kMax + "\n");
  Write("data/diff/d", "[diff]\ndiff_ratio=3.5\nvalue=" + kMax + "\n");
  Write("data/rim/r", "[rim]\nvalue=" + kMax + "\n");
  Write("data/tire/t", "[tire]\nwidth=225\nprofile=60\nvalue=" + kMax + "\n");
  Write("data/susp/s", "[susp]\nvalue=" + kMax + "\n");
  Write("data/hydros/h", "[hydros]\nvalue=" + kMax + "\nbattery=" + kMax + "\npump=2\n");
  TCarUnit car;
  car.LoadBody("b");
  // Filling every slot with the heaviest mod gives the largest sum a car can reach. Two masses of
  // INT_MAX added as plain ints would already overflow.
  for (int slot = 0; slot < kBodyModSlots; ++slot) car.LoadBodyMod(slot, "heavy");
  car.ApplyBodyMods();
  car.LoadEngine("e");
  for (int slot = 0; slot < kEngineModSlots; ++slot) car.LoadEngineMod(slot, "m");
  car.ApplyEngineMods();
  car.LoadGearbox("g");
  car.LoadDiff("d");
  car.LoadTire("t");
  car.LoadSusp("s");
  car.LoadHydros("h");
  // The rim size comes from a save or an opponent list as it stands.
  for (int rimSize : {2000000000, -30, INT_MIN}) {
    SCOPED_TRACE(rimSize);
    // The size is an argument and not a key of the rim file, so limits on file values alone would
    // not catch it. All three sizes must end between 10 and 30.
    car.LoadRim("r", rimSize);
    EXPECT_GE(car.RimSize, 10);
    EXPECT_LE(car.RimSize, 30);
    car.UpdateCarValue();
    car.UpdatePeakTorque();
    car.UpdatePerformance();
    EXPECT_GT(car.CarValue, 0) << "a wrapped sum turns negative";
  }
  EXPECT_GT(car.BodyMass, 0);
  // The bound allows 20000 for the body itself and 20000 for each mod slot.
  EXPECT_LE(car.BodyMass, 20000 * (kBodyModSlots + 1));
  EXPECT_GT(car.EngineValue, 0);
  EXPECT_LE(car.MaxRpm, 30000);
  EXPECT_LE(car.TorqueCurve[1], 10000);
  EXPECT_LE(car.PumpRate, 1.0);
}

TEST_F(PartRanges, SuspensionAndWorldFiguresStayPhysical) {
  // The values break the limits on both sides: length and damping are far too large, spring rate
  // and tire height far too low.
  Write("data/susp/s", "[susp]\nsuslen=1e9\nsusspring=-5\nsusshock=1e300\ntire_y=-1e9\n");
  Write("data/susp/mod/m", "[susp\\mod]\nsuslen=1e9\n");
  TCarUnit car;
  car.LoadSusp("s");
  car.LoadSuspMod("m");
  EXPECT_LE(car.SuspLength, 2);
  EXPECT_GE(car.SuspSpring, 0);
  EXPECT_LE(car.SuspShock, 1e6);
  EXPECT_GE(car.TireY, -10);

  Write("data/global/physics.ini",
        "[general]\nSetGlobalGravity=1e9\n[body]\nlinear_damping=-3\n[vehicle]\nsubsteps=" + kMax +
            "\ndrag_area=1e12\n[materials_chassis_to_road]\nSetMaterialInteractionFriction_Static=1e9\n");
  // The figures go into the global PhysicsSettings, which the checks below read.
  ReadPhysicsSettings((dir_ / "data/global/physics.ini").string());
  // An out-of-range figure lands exactly on the nearest limit instead of falling back to a
  // default: 1e9 becomes 100, and a damping of -3 becomes 0.
  EXPECT_EQ(PhysicsSettings.Gravity, 100);
  EXPECT_EQ(PhysicsSettings.LinearDamping, 0);
  EXPECT_LE(PhysicsSettings.SubSteps, 16);
  EXPECT_LE(PhysicsSettings.DragArea, 100);
  EXPECT_LE(PhysicsSettings.ChassisToRoad.Static, 10);
  // A zero inertia component is an error and is not pulled into range, unlike the figures above.
  Write("data/global/bad.ini", "[body]\ninertia=0,1,1\n");
  EXPECT_THROW(ReadPhysicsSettings((dir_ / "data/global/bad.ini").string()), GameError);
  // Back to the defaults, or later tests in the same program would run with this gravity and
  // friction.
  PhysicsSettings = TPhysicsSettings();
}

// A car that could never move is refused when its body is made, naming the
// file and the key, as a body without mass is.
TEST_F(PartRanges, ACarThatCannotMoveIsRefusedNamingFileAndKey) {
  Write("data/body/b", "[body]\nmass=1200\n");
  Write("data/engine/good", "[engine]\nmaxrpm=5000\nminrpm=800\nobr1=200\nobr2=250\n");
  // The engine's top speed of 700 rpm lies below its lowest of 800, so it has no range to run in.
  Write("data/engine/lowrpm", "[engine]\nmaxrpm=700\nminrpm=800\nobr1=200\n");
  // Torque higher up does not help: obr2 gives 250, but the figure at 1000 rpm, obr1, is zero.
  Write("data/engine/notorque", "[engine]\nmaxrpm=5000\nobr1=0\nobr2=250\n");
  Write("data/gearbox/good", "[gearbox]\nGr1=3\nGr2=2\n");
  Write("data/gearbox/nofirst", "[gearbox]\nGr1=0\nGr2=2\n");
  Write("data/diff/good", "[diff]\ndiff_ratio=3.5\n");
  Write("data/diff/none", "[diff]\ndiff_ratio=-1\n");
  // Each case swaps in one bad part and keeps the others good, so the message can only be about
  // that part. `Names` is the whole expected text.
  const struct {
    const char *Engine, *Gearbox, *Diff, *Names;
  } cases[] = {
      {"lowrpm", "good", "good", "data\\engine\\lowrpm: the engine revs to 700 rpm, not above 800 (key maxrpm)"},
      {"notorque", "good", "good", "data\\engine\\notorque: the engine has no torque at 1000 rpm (key obr1)"},
      {"good", "nofirst", "good", "data\\gearbox\\nofirst: the gearbox has no first gear (key Gr1)"},
      {"good", "good", "none", "data\\diff\\none: the differential has no ratio (key diff_ratio)"},
  };
  physics::World world;
  // The global points at a local object, so it must be cleared before this function returns.
  TV.Physics = &world;
  // The corners of a box 2 wide, 1 high and 4 long, standing on y = 0.
  const std::vector<physics::Vec3> box = {{-1, 0, -2}, {1, 0, -2}, {-1, 1, -2}, {1, 1, -2},
                                          {-1, 0, 2},  {1, 0, 2},  {-1, 1, 2},  {1, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Names);
    TCarUnit car;
    car.LoadBody("b");
    car.LoadEngine(c.Engine);
    car.LoadGearbox(c.Gearbox);
    car.LoadDiff(c.Diff);
    try {
      // The bad part loads without complaint; the refusal comes only here, when the whole car is
      // known.
      CreateCarBody(car, box);
      ADD_FAILURE() << "made a car that cannot move";
    } catch (const GameError& e) {
      EXPECT_EQ(std::string(e.what()), c.Names);
    }
  }
  // The same parts, all good, must pass. Otherwise a check that refused every car would satisfy
  // the cases above.
  TCarUnit car;
  car.LoadBody("b");
  car.LoadEngine("good");
  car.LoadGearbox("good");
  car.LoadDiff("good");
  EXPECT_NO_THROW(CreateCarBody(car, box));
  // The body is taken out while its world still exists and TV.Physics still points to it.
  RemoveCarBody(car);
  TV.Physics = nullptr;
}

}  // namespace
