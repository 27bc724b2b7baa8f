// The hydraulic switches, the pumps they compete for, the corner motion and
// the wheel mounts that carry the lift into the physics.
#include <gtest/gtest.h>

#include "common/fixed_step.h"

#include <memory>
#include <string>
#include <vector>

#include "car/car_hydraulics.h"
#include "car/car_unit.h"
#include "car_physics/driving_fixture.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"
#include "platform_audio/sound_files.h"
#include "sound/vantor_sound_system.h"

namespace {

// The values index HydroSwitches, row by row across the car from front-left 0 to rear-right 8,
// with All at 4. Reordering them makes the tests press other switches without any compile error,
// since the enum converts to int by itself.
enum Switch { FrontLeft, Front, FrontRight, Left, All, Right, RearLeft, Rear, RearRight };
constexpr double kStep = kPhysicsStepMs;

// A car with just a hydraulics kit, from a kit file written on the spot.
class Hydraulics : public ::testing::Test {
 protected:
  // The base directory has to point at this test's own directory before LoadHydros runs, and paths
  // remembered from an earlier test must go, or the kit could be looked up in the wrong place.
  void SetUp() override {
    os::SetProgramDir(dir.Path() + "/");
    os::ClearPathCache();
  }
  // Paths found under this test's directory must not carry over to the next test, which gets a
  // directory of its own.
  void TearDown() override { os::ClearPathCache(); }

  // Writes the kit and loads it into the current car. The path cache is cleared after the write,
  // so a lookup made before the file existed cannot hide it. The ASSERT returns from Kit alone;
  // the calling test goes on after a failure.
  void Kit(int pumps, int batteries, int cylFront = 10, int cylRear = 12) {
    soundtest::WriteText(dir.Path() + "/data/hydros/kit",
                         "[hydros]\npump=" + std::to_string(pumps) + "\nbattery=" + std::to_string(batteries) +
                             "\ncyl_f=" + std::to_string(cylFront) + "\ncyl_r=" + std::to_string(cylRear) + "\n");
    os::ClearPathCache();
    car->LoadHydros("kit");
    ASSERT_EQ(car->PumpCount, pumps);
  }
  // Replaces the whole switch state and runs exactly one update, so a switch left out of the list
  // counts as released. A row of Hold calls therefore plays out a history of presses and releases.
  void Hold(std::initializer_list<int> switches) {
    car->Controls.HydroSwitches.fill(false);
    for (int s : switches) car->Controls.HydroSwitches[s] = true;
    UpdateHydraulics(*car, kStep);
  }
  // Reads the targets and not the lifts, so the answer is right after a single update, long before
  // a corner has travelled its full way.
  std::array<bool, 4> Raised() const {
    std::array<bool, 4> r{};
    for (int c = 0; c < 4; ++c) r[c] = car->CornerTarget[c] > 0;
    return r;
  }

  soundtest::TempDir dir;
  std::unique_ptr<TCarUnit> car = std::make_unique<TCarUnit>();
};

using Corners = std::array<bool, 4>;  // fl, fr, rl, rr

// Pumps are handed out by what is held when a switch goes down. With four pumps, front-left and
// rear-right leave 2 and 3 free, so All can still lift the other corners; with one pump,
// rear-right has to wait until front-left lets go.
TEST_F(Hydraulics, HeldSwitchesRaiseOnlyWhatTheirPumpsAllow) {
  struct Case {
    const char* what;
    int pumps;
    // The results are compared after the last update alone. An empty list releases all the
    // switches.
    std::vector<std::vector<int>> steps;  // switches held in each update
    Corners raised;
    std::array<bool, 4> busy;
  };
  const std::vector<Case> cases = {
      {"one pump: rear-right waits for front-left", 1, {{FrontLeft}, {FrontLeft, RearRight}}, {1, 0, 0, 0}, {1, 0, 0, 0}},
      {"one pump: the waiting switch gets the pump once it is free", 1,
       {{FrontLeft}, {FrontLeft, RearRight}, {RearRight}, {RearRight}}, {0, 0, 0, 1}, {1, 0, 0, 0}},
      {"two pumps: front-left and rear-right use different pumps", 2, {{FrontLeft}, {FrontLeft, RearRight}},
       {1, 0, 0, 1}, {1, 1, 0, 0}},
      {"four pumps: all takes the free pumps 2 and 3", 4, {{FrontLeft, RearRight}, {FrontLeft, RearRight, All}},
       {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"three pumps: left and right share pump 1, right still lifts on pump 3", 3, {{Left}, {Left, Right}},
       {1, 1, 1, 1}, {1, 1, 1, 0}},
      {"four pumps: front holds 1 and 2, front-right waits", 4, {{Front}, {Front, FrontRight}}, {1, 1, 0, 0},
       {1, 1, 0, 0}},
      {"release frees the pumps and drops the corners", 4, {{All}, {}}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Busy pumps and corner targets last from update to update, so a car used before would bring
    // its state into the next case.
    car = std::make_unique<TCarUnit>();
    Kit(c.pumps, 6);
    // Does the work of Hold by hand, because a vector cannot be passed as an initializer_list.
    for (const auto& step : c.steps) {
      car->Controls.HydroSwitches.fill(false);
      for (int s : step) car->Controls.HydroSwitches[s] = true;
      UpdateHydraulics(*car, kStep);
    }
    EXPECT_EQ(Raised(), c.raised);
    EXPECT_EQ(car->PumpBusy, c.busy);
  }
}

// Cylinder lengths come in inches: 8 gives 0.2032 m for the two front corners, 10 gives 0.254 m
// for the two rear ones. One pump is enough for All to set the four targets.
TEST_F(Hydraulics, TargetsAreTheCylinderLengthsInMetres) {
  Kit(1, 2, 8, 10);
  Hold({All});
  EXPECT_DOUBLE_EQ(car->CornerTarget[0], 8 * 0.0254);
  EXPECT_DOUBLE_EQ(car->CornerTarget[1], 8 * 0.0254);
  EXPECT_DOUBLE_EQ(car->CornerTarget[2], 10 * 0.0254);
  EXPECT_DOUBLE_EQ(car->CornerTarget[3], 10 * 0.0254);
}

TEST_F(Hydraulics, CornersRiseAtThePumpRateAndFallAtTheDropRateWithoutOvershoot) {
  Kit(2, 6, 10, 12);  // 6 batteries over 2 pumps: 0.00102 m per ms
  // Hold has already run one update, so the check below sees exactly one step of travel.
  Hold({FrontLeft});
  EXPECT_NEAR(car->CornerLift[0], 0.00102 * kStep, 1e-12);
  EXPECT_EQ(car->CornerLift[1], 0.0);
  // The full 0.254 m takes about 249 ms at 0.00102 m per ms, and about 339 ms to fall at 0.00075.
  // A hundred steps go well past both, which puts the end stops to the test.
  for (int i = 0; i < 100; ++i) UpdateHydraulics(*car, kStep);
  EXPECT_DOUBLE_EQ(car->CornerLift[0], 10 * 0.0254) << "stops at the cylinder length";
  Hold({});
  // The drop starts in the very update that sees the release, from the full cylinder length.
  EXPECT_NEAR(car->CornerLift[0], 10 * 0.0254 - 0.00075 * kStep, 1e-12);
  for (int i = 0; i < 100; ++i) UpdateHydraulics(*car, kStep);
  EXPECT_EQ(car->CornerLift[0], 0.0) << "stops at rest";
}

TEST_F(Hydraulics, ACarWithoutPumpsNeverMovesACorner) {
  // The kit has batteries and cylinders of the usual length, so the missing pumps alone keep the
  // corners down.
  Kit(0, 4);
  for (int s = 0; s < kHydroSwitchCount; ++s) {
    Hold({s});
    Hold({});
  }
  EXPECT_EQ(car->CornerLift, (std::array<double, 4>{}));
  EXPECT_EQ(car->CornerTarget, (std::array<double, 4>{}));
  EXPECT_EQ(car->PumpBusy, (std::array<bool, 4>{}));
}

// Rear-right never got the one pump, so its release must not free the pump front-left still holds,
// nor drop that corner.
TEST_F(Hydraulics, ReleasingAWaitingSwitchLeavesTheEngagedPumpAlone) {
  Kit(1, 6);
  Hold({FrontLeft});
  Hold({FrontLeft, RearRight});
  Hold({FrontLeft});  // rear-right let go without ever lifting
  EXPECT_TRUE(car->PumpBusy[0]);
  EXPECT_EQ(Raised(), (Corners{1, 0, 0, 0}));
}

TEST_F(Hydraulics, KeysSetTheSwitchesLetterOrKeypad) {
  input::InputEngine input;
  // The global points at a local object, so it has to be reset before the test returns. The checks
  // here are EXPECTs, which never leave early, so the reset at the end is reached.
  TV.Input = &input;
  for (int s = 0; s < kHydroSwitchCount; ++s) {
    for (int key : HydroSwitchKeys(s)) {
      input.InjectKey(key, true);
      ReadHydraulicKeys(*car);
      // Looks at all nine switches, so a key that also set a neighbour would show.
      for (int other = 0; other < kHydroSwitchCount; ++other)
        EXPECT_EQ(car->Controls.HydroSwitches[other], other == s) << "key " << key;
      // Without the release, this key would still count as held when the next one is read.
      input.InjectKey(key, false);
    }
  }
  ReadHydraulicKeys(*car);
  EXPECT_EQ(car->Controls.HydroSwitches, (std::array<bool, 9>{}));
  TV.Input = nullptr;
}

// The pump and drop sounds through the sound manager, group 0.
class HydraulicsSounds : public Hydraulics {
 protected:
  // The base comes first because it sets up the directory. The sound files must then exist before
  // LoadSound asks for them, and two seconds of tone keep them playing while the test looks.
  void SetUp() override {
    Hydraulics::SetUp();
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    os::SetMessageBoxHeadless(true);
    for (const std::string n : {"hydro1", "hydro2", "hydro3", "hydro4", "hydro_down1", "hydro_down2"}) {
      ASSERT_TRUE(soundtest::WriteTone(dir.Path() + "/sfx/" + n + ".ogg", soundtest::FileKind::Ogg, 2.0));
    }
    SoundManager = std::make_unique<TVantorSoundSystem>(dir.Path() + "/", 100);
    for (const std::string n : {"hydro1", "hydro2", "hydro3", "hydro4", "hydro_down1", "hydro_down2"})
      SoundManager->LoadSound(n + ".ogg", 100, 0, false, false, false);
  }
  // The sound system goes before the base tears down, the reverse of the set-up order.
  void TearDown() override {
    SoundManager.reset();
    Hydraulics::TearDown();
  }
  // Counts the numbered variants that are playing in group 0. The test needs no knowledge of which
  // variant was picked: "hydro" with 4 looks at hydro1 to hydro4 and leaves the hydro_down sounds
  // out.
  int Playing(const std::string& prefix, int count) {
    int n = 0;
    for (int i = 1; i <= count; ++i) n += SoundManager->IsPlaying(prefix + std::to_string(i) + ".ogg", 0);
    return n;
  }
};

TEST_F(HydraulicsSounds, APressThatEngagesAPumpHissesAndEveryReleaseDrops) {
  Kit(1, 6);
  Hold({FrontLeft});
  EXPECT_EQ(Playing("hydro", 4), 1);
  // Silences the first hiss, which would otherwise still be playing and be counted for the second
  // press.
  SoundManager->StopAll();
  Hold({FrontLeft, RearRight});
  EXPECT_EQ(Playing("hydro", 4), 0) << "no free pump, no pump sound";
  Hold({FrontLeft});
  EXPECT_EQ(Playing("hydro_down", 2), 1) << "a switch that never lifted still drops";
}

// The lift reaches the physics: the body stands higher on raised wheels.
class HydraulicsRide : public car_physics_test::DrivingTest {};

TEST_F(HydraulicsRide, HeldSwitchesLiftTheBodyAndReleaseLowersIt) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  car.LoadHydros("hydro4_pro");
  ASSERT_EQ(car.PumpCount, 4);
  // Lets the car settle on its suspension first, so that the rest height is not taken in the
  // middle of a bounce.
  Run(3);
  const double rest = Where(car).y;
  // Steps the physics and then the hydraulics, 120 times a second, so three seconds are 360
  // updates of each. The lift set in one pass acts on the body in the next.
  auto run = [&](double seconds) {
    for (int i = 0; i < int(seconds * 120); ++i) {
      Step();
      UpdateHydraulics(car, car_physics_test::kStepMs);
    }
  };
  car.Controls.HydroSwitches[All] = true;
  run(3);
  const double lifted = Where(car).y;
  EXPECT_GT(lifted - rest, 0.2) << "14\" and 16\" cylinders lift the body by a good part of their length";
  const physics::WheelDesc& rearLeft = VehicleOf(car).GetWheelDesc(car.WheelIds[2]);
  // The mount's z shifts by half the corner's lift: at a full 16 inches, 0.4064 m, that is 0.2032
  // m.
  EXPECT_NEAR(rearLeft.MountPoint.z, car.TireZRear + car.CornerLift[2] * 0.5, 1e-5) << "rear wheels move back";
  car.Controls.HydroSwitches[All] = false;
  run(3);
  EXPECT_LT(Where(car).y, lifted - 0.2);
  // Once moved, the mounts carry the kit's oil setting (-0.1 m raises them).
  EXPECT_NEAR(Where(car).y, rest + car.GlobalOil, 0.03);
}

}  // namespace
