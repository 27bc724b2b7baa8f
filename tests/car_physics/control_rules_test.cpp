// The rules between the driver's controls and the wheels, one table each:
// which wheels the drive type drives, the wheel locks, the velocity damping,
// the slide's steering offset, the automatic's shift points with the
// throttle cut of a shift, and the grip and skid figures of each wheel.
#include "car_physics/driving_fixture.h"

namespace {

using namespace car_physics_test;

// One drive-train step of a car hanging in the air, so that nothing but the
// motor turns its wheels.
void DriveInTheAir(TCarUnit& car) {
  // Set again before each step: first gear, full throttle, clutch closed and no shift under way,
  // so the motor's drive reaches the wheels.
  car.Gear = 1;
  car.Throttle = 1;
  car.ClutchOpen = 0;
  car.ShiftTimer = 1;
  UpdateDrivetrain(car, kStepMs);
  // Simulate takes seconds, while the step is given in milliseconds.
  TV.Physics->Simulate(float(kStepMs / 1000));
}

TEST_F(DrivingTest, TheDriveTypeChoosesTheDrivenWheels) {
  struct Case {
    int driveType;
    std::array<bool, 4> driven;
  } cases[] = {
      {0, {true, true, false, false}},  // front
      {1, {false, false, true, true}},  // rear
      {2, {true, true, true, true}},    // all four
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driveType);
    TCarUnit& car = Build("bellamar", "bellamar_v8", 10.0 * c.driveType, 0);
    car.DriveType = c.driveType;
    // Twenty metres up, the car is still falling after the six steps, so the ground turns no
    // wheel.
    PlaceCarBody(car, 10.0 * c.driveType, 20, 0, 0);
    for (int i = 0; i < 6; ++i) DriveInTheAir(car);
    // The wheel the others are compared with: the front left when the front is driven, otherwise
    // the rear left.
    const int first = c.driven[0] ? 0 : 2;
    const std::array<physics::WheelState, 4> wheels = CornerWheelStates(car);
    const double firstSpin = wheels[first].SpinRadS;
    for (int w = 0; w < 4; ++w) {
      const double spin = wheels[w].SpinRadS;
      if (c.driven[w]) {
        EXPECT_GT(spin, 1.0) << "wheel " << w;
        EXPECT_NEAR(spin, firstSpin, 1e-3) << "wheel " << w << ": the driven wheels share alike";
      } else {
        EXPECT_NEAR(spin, 0.0, 1e-3) << "wheel " << w;
      }
    }
  }
}

TEST_F(DrivingTest, HandbrakeLocksTheRearWheelsAndLockAllWheelsAllFour) {
  struct Case {
    bool handbrake, lockAll;
    std::array<bool, 4> locked;
  } cases[] = {
      {false, false, {false, false, false, false}},
      {true, false, {false, false, true, true}},
      {false, true, {true, true, true, true}},
  };
  Settings.alwaysauto = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.handbrake << c.lockAll);
    // Earlier cars stay in the list, so each case gets a place 10 m further along.
    TCarUnit& car = Build("bellamar", "bellamar_v8", 10.0 * cars_.size(), 0);
    Run(0.5);
    // Pushed by hand to 8 m/s after settling, so the free wheels have a speed to roll at and the
    // locked ones something to resist.
    TV.Physics->SetBodyLinearVelocity(car.PhysicsBody, {0, 0, 8});
    car.Controls.HandbrakeKey = c.handbrake;
    car.LockAllWheels = c.lockAll;
    Run(0.25);
    for (int w = 0; w < 4; ++w) {
      // The limits leave a wide space between them: a locked rim stays below 0.05 m/s, a rolling
      // one above 3.
      const double rim = std::fabs(RimSpeed(car, w));
      if (c.locked[w])
        EXPECT_LT(rim, 0.05) << "wheel " << w;
      else
        EXPECT_GT(rim, 3) << "wheel " << w;
    }
    RemoveCarBody(car);
    // The car remains in the list after its body is gone, so its flag is cleared along with it.
    car.Initialised = false;
  }
}

// One call scales the whole velocity by 0.99: 10 becomes 9.9 and the sideways 2 becomes 1.98. No
// simulation step follows, so gravity and tyres have no part in the result.
TEST_F(DrivingTest, VelocityDampingTakesOnePercentPerStep) {
  for (bool damping : {false, true}) {
    TCarUnit& car = Build("bellamar", "bellamar_v8", damping ? 10 : 0, 0);
    PlaceCarBody(car, damping ? 10 : 0, 20, 0, 0);
    TV.Physics->SetBodyLinearVelocity(car.PhysicsBody, {2, 0, 10});
    car.VelocityDamping = damping;
    UpdateDrivetrain(car, kStepMs);
    const physics::Vec3 v = TV.Physics->GetBodyLinearVelocity(car.PhysicsBody);
    EXPECT_FLOAT_EQ(v.z, damping ? 9.9f : 10.0f) << damping;
    EXPECT_FLOAT_EQ(v.x, damping ? 1.98f : 2.0f) << damping;
  }
}

TEST_F(DrivingTest, ASlideSteersAgainstItselfHarderForOpponents) {
  struct Case {
    int group;
    double sideSpeed, offset;
  } cases[] = {
      {0, 6, 0.54}, {0, -6, -0.54}, {0, 5, 0}, {0, -5, 0}, {0, 2, 0},
      {1, 6, 0.9},  {3, -10, -1.5},
  };
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  for (const Case& c : cases) {
    car.CarGroup = static_cast<std::uint8_t>(c.group);
    car.SideSpeed = c.sideSpeed;
    // A leftover value that matches no case, so an expected 0 proves the offset was written and
    // not just left alone.
    car.SteerOffset = 99;
    UpdateControls(car, kStepMs);
    EXPECT_NEAR(car.SteerOffset, c.offset, 1e-12) << "group " << c.group << " side speed " << c.sideSpeed;
  }
}

// The two modes treat the clutch differently. The automatic box waits for it before going up but
// not before going down, while always-auto on a manual box waits before going down too.
TEST_F(DrivingTest, ShiftPointsOfTheAutomaticAndOfAlwaysAuto) {
  struct Case {
    const char* what;
    bool autoGearbox, alwaysauto;
    // Share of MaxRpm that the wheels' rpm is set to; the shift points are shares of the same
    // figure.
    double rpmShare, clutch;
    int gear, gearAfter;
  } cases[] = {
      {"auto up past 95 %", true, false, 0.96, 0, 2, 3},
      {"auto holds at 94 %", true, false, 0.94, 0, 2, 2},
      {"auto never above top gear", true, false, 0.99, 0, 4, 4},
      {"auto up waits for the clutch", true, false, 0.99, 0.5, 2, 2},
      {"auto down below 45 %", true, false, 0.44, 0, 3, 2},
      {"auto down with the clutch still open", true, false, 0.44, 0.5, 3, 2},
      {"auto holds at 46 %", true, false, 0.46, 0, 3, 3},
      {"auto never down from first", true, false, 0.2, 0, 1, 1},
      {"always-auto up past 90 %", false, true, 0.91, 0, 2, 3},
      {"always-auto holds at 89 %", false, true, 0.89, 0, 2, 2},
      {"always-auto down needs the clutch in", false, true, 0.44, 0.5, 3, 3},
      {"always-auto down", false, true, 0.44, 0, 3, 2},
      {"manual never shifts by itself", false, false, 0.99, 0, 2, 2},
  };
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car.LoadGearbox(c.autoGearbox ? "bellamar_4a" : "bellamar_4m");
    ASSERT_EQ(car.AutoGearbox, c.autoGearbox);
    ASSERT_EQ(car.TopGear, 4);
    Settings.alwaysauto = c.alwaysauto;
    // Clears requests and keys from the case before, so that nothing but the rpm can call for a
    // shift.
    car.Controls = {};
    car.Controls.ThrottleKey = true;
    car.Gear = static_cast<std::int8_t>(c.gear);
    car.WheelRpm = c.rpmShare * car.MaxRpm;
    car.ClutchOpen = c.clutch;
    // At 1 the last shift counts as finished; below that the throttle would be held shut.
    car.ShiftTimer = 1;
    car.Throttle = 0.8;
    UpdateControls(car, kStepMs);
    EXPECT_EQ(car.Gear, c.gearAfter);
    // Every shift here starts with the clutch not fully open: it cuts the throttle.
    const bool shifted = car.Gear != c.gear;
    // Without a shift the pedal adds 0.01 per millisecond to the 0.8; with one the throttle is
    // zero in the same update.
    EXPECT_DOUBLE_EQ(car.Throttle, shifted ? 0.0 : 0.8 + 0.01 * kStepMs);
    // A shift opens the clutch fully at once, even from 0.5. In the cases that hold the gear it
    // must not reach 1.
    EXPECT_EQ(car.ClutchOpen == 1, shifted);
  }
}

// Goes through a shift update by update. The manual box keeps the throttle shut for about 16
// steps, the automatic for about 2.
TEST_F(DrivingTest, TheThrottleStaysShutUntilTheShiftIsDone) {
  struct Case {
    bool autoGearbox;
    int steps;  // steps until the shift timer is back at 1 (one more for rounding)
  } cases[] = {{true, 2}, {false, 16}};
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  Settings.alwaysauto = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoGearbox);
    car.LoadGearbox(c.autoGearbox ? "bellamar_4a" : "bellamar_4m");
    car.Controls = {};
    car.Controls.ThrottleKey = true;
    car.Controls.GearUpRequest = true;
    car.Gear = 1;
    // Half the top rpm lies between the automatic's two shift points, so the request is the one
    // cause for a shift.
    car.WheelRpm = 0.5 * car.MaxRpm;
    car.ClutchOpen = 0;
    car.ShiftTimer = 1;
    car.Throttle = 1;
    UpdateControls(car, kStepMs);
    ASSERT_EQ(car.Gear, 2);
    EXPECT_EQ(car.GearChangeSound, !c.autoGearbox) << "only a manual box clunks";
    car.GearChangeSound = false;
    // The update that started the shift is already the first step.
    int steps = 1;
    // The limit of 100 keeps a timer that never gets back to 1 from hanging the test.
    while (car.ShiftTimer < 1 && steps < 100) {
      EXPECT_EQ(car.Throttle, 0) << "step " << steps;
      UpdateControls(car, kStepMs);
      ++steps;
    }
    EXPECT_GE(steps, c.steps);
    EXPECT_LE(steps, c.steps + 1);
    // The timer may reach 1 at the end of an update that still held the throttle shut, so one more
    // is run before the pedal is checked.
    UpdateControls(car, kStepMs);
    EXPECT_GT(car.Throttle, 0) << "the pedal comes back once the shift is done";
  }
}

TEST_F(DrivingTest, GripFollowsTheWheelSpeedAndSkidsBuildWhileSliding) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  Run(0.5);
  // Front, rear and drive get different factors, so a mix-up between them would change the
  // figures.
  car.GripSlideFront = 0.5;
  car.GripSlideRear = 0.25;
  car.GripSlip = 2;
  // Spinning wheels on the ground: every wheel's grip is set from its own
  // rim speed u as (8us, 4us, up, 4up).
  TV.Physics->SetBodyLinearVelocity(car.PhysicsBody, {0, 0, 5});
  Run(0.2);
  car.SkidLevel = {0.5, 0.5, 0.5, 0.5};
  // Wheels 0 and 2 enter as sliding before, 1 and 3 as not, which puts both sides of the
  // second-step rule into one update.
  car.WasSliding = {true, false, true, false};
  const std::array<physics::WheelState, 4> wheels = CornerWheelStates(car);
  std::array<bool, 4> sliding{};
  for (int w = 0; w < 4; ++w) sliding[w] = wheels[w].Sliding;
  UpdateWheelGrip(car, wheels, 10);
  // The grip has to be handed to the physics before it can be read back from the wheel states.
  SendWheelCommands(car);
  const std::array<physics::WheelState, 4> handed = CornerWheelStates(car);
  for (int w = 0; w < 4; ++w) {
    SCOPED_TRACE(w);
    // A slide counts from its second step on.
    const bool rising = sliding[w] && (w == 0 || w == 2);
    // The level moves by 0.002 per millisecond, so 10 ms take 0.5 up to 0.52 or down to 0.48.
    EXPECT_DOUBLE_EQ(car.SkidLevel[w], rising ? 0.52 : 0.48);
    EXPECT_EQ(car.WasSliding[w], sliding[w]);
    EXPECT_GT(car.WheelLoad[w], 0.1) << "standing on its wheels";
    const double u = std::fabs(RimSpeed(car, w));
    // With a rim near standstill the four expected figures would all be close to zero and prove
    // little.
    ASSERT_GT(u, 3);
    // At u = 5 a front wheel gets 20 and 10 for the side and 10 and 40 for the drive; a rear wheel
    // gets half the side figures.
    const double s = w < 2 ? 0.5 : 0.25, p = 2;
    const physics::TireSlipSpeeds& grip = handed[w].Tire;
    EXPECT_FLOAT_EQ(grip.SideStaticMps, float(8 * u * s));
    EXPECT_FLOAT_EQ(grip.SideKineticMps, float(4 * u * s));
    EXPECT_FLOAT_EQ(grip.DriveStaticMps, float(u * p));
    EXPECT_FLOAT_EQ(grip.DriveKineticMps, float(4 * u * p));
  }
  // The skid level stays within 0..1 however long the state lasts.
  car.SkidLevel = {0.999, 0.001, 0, 1};
  car.WasSliding = {true, true, true, true};
  // A full second would move the level by 2, twice its whole range, so both ends have to be
  // clamped.
  UpdateWheelGrip(car, CornerWheelStates(car), 1000);
  for (double s : car.SkidLevel) {
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 1);
  }
}

}  // namespace
