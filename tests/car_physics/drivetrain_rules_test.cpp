// The control and drive-train rules on a shipped car: gear keys, neutral,
// rev limiter, reverse, the hold at walking pace and the steering limit.
#include "car_physics/driving_fixture.h"

namespace {

using namespace car_physics_test;

// Each test builds a car and then works at one of two depths. Some write the car's fields and call
// ReadDrivingKeys, UpdateControls or UpdateDrivetrain directly, so that a single rule shows
// without the rest of the step; others hold a control and Run whole steps. Build leaves the car in
// first gear with the clutch open, so a test that depends on gear, clutch or shift state writes it
// just before the call it checks.
TEST_F(DrivingTest, AutomaticGearKeysOnlyActNearAStandstill) {
  struct Case {
    int key;
    double speed;
    int startGear, gear;
  } cases[] = {
      {30, 5, -1, 1},     // A at 5 km/h: first gear
      {30, 20, -1, -1},   // at 20 km/h nothing happens
      {44, 5, 1, -1},     // Z at 5 km/h: reverse
      {44, 20, 1, 1},
      {30, -5, -1, 1},    // rolling back slowly counts as near a standstill
      {30, -30, -1, 1},   // so does rolling back fast: first gear stops the car
      {44, -30, 1, -1},
      {44, 9.9, 1, -1},
      {30, 10, -1, -1},   // 10 km/h forwards is already too fast
  };
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  Settings.alwaysauto = true;
  for (const Case& c : cases) {
    car.Speed = c.speed;
    car.Gear = c.startGear;
    Key(c.key, true);
    ReadDrivingKeys(car);
    // The release is read as well, so the next case's press of the same key counts as a new one
    // and not as a key still held.
    Key(c.key, false);
    ReadDrivingKeys(car);
    EXPECT_EQ(car.Gear, c.gear) << "key " << c.key << " at " << c.speed;
    // Under the automatic rules the key sets Gear itself; a request left standing here would cause
    // a shift later on.
    EXPECT_FALSE(car.Controls.GearUpRequest);
    EXPECT_FALSE(car.Controls.GearDownRequest);
  }
}

TEST_F(DrivingTest, ManualGearKeysRequestOneShiftPerPress) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  car.LoadGearbox("bellamar_4m");
  ASSERT_FALSE(car.AutoGearbox);
  Settings.alwaysauto = false;
  // Set beforehand so that the check below shows the up-shift press clearing it.
  car.HoldRevs = true;
  Key(30, true);
  ReadDrivingKeys(car);
  EXPECT_TRUE(car.Controls.GearUpRequest);
  EXPECT_FALSE(car.HoldRevs);
  // Cleared by hand, so that the next read would have to raise it anew for the check to fail.
  car.Controls.GearUpRequest = false;
  ReadDrivingKeys(car);  // still held: no second request
  EXPECT_FALSE(car.Controls.GearUpRequest);
  Key(30, false);
  ReadDrivingKeys(car);
  Key(44, true);
  ReadDrivingKeys(car);
  EXPECT_TRUE(car.Controls.GearDownRequest);
  Key(44, false);
  // A request above top gear is dropped instead of waiting for a later chance.
  car.Gear = static_cast<std::int8_t>(car.TopGear);
  car.Controls.GearUpRequest = true;
  car.Controls.GearDownRequest = false;
  car.ShiftTimer = 1;
  UpdateControls(car, kStepMs);
  EXPECT_EQ(car.Gear, car.TopGear);
  EXPECT_FALSE(car.Controls.GearUpRequest);
}

TEST_F(DrivingTest, InNeutralTheRevsFollowTheThrottleAndNoWheelIsDriven) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  // Build places the body 0.5 m above its resting height, so it needs a second to drop and settle.
  Run(1);
  for (double throttle : {0.25, 0.5, 1.0}) {
    car.Gear = 0;
    // Starts closed, so the value 1 checked after the loop shows that the drive-train opened the
    // clutch itself in neutral.
    car.ClutchOpen = 0;
    car.ShiftTimer = 1;
    // 240 steps are two seconds, time for the revs to reach their target. The loop calls the
    // physics and the drive-train itself instead of Step, so the throttle written here is the one
    // UpdateDrivetrain sees.
    for (int i = 0; i < 240; ++i) {
      car.Throttle = throttle;  // held, as the pedal would be
      TV.Physics->Simulate(kPhysicsStepS);
      UpdateDrivetrain(car, kStepMs);
    }
    EXPECT_EQ(car.ClutchOpen, 1);
    EXPECT_NEAR(car.EngineRpm, car.MaxRpm * throttle, 1.0) << "throttle " << throttle;
    EXPECT_NEAR(car.DisplayRpm, car.MaxRpm * throttle, car.MaxRpm * 0.01) << "throttle " << throttle;
    EXPECT_LT(std::fabs(RimSpeed(car, 2)), 0.01) << "a driven wheel turned in neutral";
    EXPECT_LT(std::fabs(car.Speed), 0.1);
  }
}

TEST_F(DrivingTest, TheRevLimiterCutsTheTorqueOncePastMaxRpm) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  Run(1);
  const double g = car.GearRatios[1];
  // Revs divided by the overall gearing give the wheel's turning rate in rad/s, and the tyre
  // radius makes that m/s. With 6000 rpm, a final drive of 3, a first gear of 2.5 and a 0.3 m
  // tyre: 6000 / (9.55 x 7.5) = 83.8 rad/s, or 25.1 m/s.
  const double limitSpeed = car.MaxRpm / (60 / (2 * 3.14159265358979) * car.DiffRatio * g) * car.TireRadius;
  struct Case {
    double share;  // of the speed at which first gear reaches MaxRpm
    bool cut;
  } cases[] = {{0.9, false}, {1.05, true}};
  for (const Case& c : cases) {
    // No physics step runs between this and UpdateDrivetrain, so the revs must come from the speed
    // just set.
    TV.Physics->SetBodyLinearVelocity(car.PhysicsBody, {0, 0, float(limitSpeed * c.share)});
    car.Gear = 1;
    car.Throttle = 1;
    car.ClutchOpen = 0;
    car.ShiftTimer = 1;
    UpdateDrivetrain(car, kStepMs);
    if (c.cut) {
      EXPECT_EQ(car.DriveTorque, 0);
      // At 1.05 times the limit speed the plain figure would be 1.05 x MaxRpm; equality shows that
      // it is clamped.
      EXPECT_EQ(car.WheelRpm, car.MaxRpm);
    } else {
      EXPECT_GT(car.DriveTorque, 0);
      EXPECT_LT(car.WheelRpm, car.MaxRpm);
    }
  }
}

TEST_F(DrivingTest, ReverseUsesTheReverseRatioAndDrivesBackwards) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  Settings.alwaysauto = true;
  Run(1);
  car.Gear = -1;
  car.Controls.ThrottleKey = true;
  Run(3);
  EXPECT_EQ(car.Gear, -1);
  EXPECT_LT(car.Speed, -8) << "the car should roll backwards";
  EXPECT_LT(Where(car).z, -1);
  const double k = 60 / (2 * 3.14159265358979);
  // The spin is taken without its sign, so the revs stay positive in reverse while the rim speed
  // below is negative.
  EXPECT_NEAR(car.WheelRpm, std::fabs(car.GroundWheelSpin) * car.DiffRatio * car.ReverseRatio * k, 1.0);
  EXPECT_LT(RimSpeed(car, 2), 0);
}

TEST_F(DrivingTest, ABrakedCarBelowWalkingPaceIsHeldByItsRearWheels) {
  for (bool braking : {true, false}) {
    // The first car stays in the world, so the second is built 20 m to its side, out of its way.
    TCarUnit& car = Build("bellamar", "bellamar_v8", braking ? 0 : 20, 0);
    Run(1);
    car.ClutchOpen = 1;
    TV.Physics->SetBodyLinearVelocity(car.PhysicsBody, {0, 0, 0.4f});
    car.Controls.BrakeKey = braking;
    Run(0.5);
    // Measured only after half a second, so the slowing down from 0.4 m/s is not counted as creep.
    // Rolling freely at that speed for five seconds would cover 2 m, well above the 0.3 m asked of
    // the unbraked car.
    const physics::Vec3 at = Where(car);
    Run(5);
    const float moved = glm::length(Where(car) - at);
    if (braking)
      EXPECT_LT(moved, 0.005f) << "a held car crept";
    else
      EXPECT_GT(moved, 0.3f) << "an unbraked car should roll on";
    car.Controls.BrakeKey = false;
  }
}

TEST_F(DrivingTest, SteerLimitNarrowsWithSpeedDownToFifteenDegrees) {
  struct Case {
    double speed, limit;
  } cases[] = {{100, 15}, {50, 25}, {0, 35}, {200, 15}, {75, 20}};
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  ASSERT_EQ(car.MaxSteerAngle, 35);
  for (const Case& c : cases) {
    car.Speed = c.speed;
    UpdateControls(car, kStepMs);
    EXPECT_NEAR(car.SteerLimit, c.limit, 1e-9) << "at " << c.speed << " km/h";
  }
}

TEST_F(DrivingTest, HeldSteeringStopsAtTheLimitAndReturnsToCentreWhenLetGo) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  Run(0.5);
  car.Controls.SteerRightKey = true;
  Run(1);
  EXPECT_NEAR(car.Steer, car.SteerLimit, 1e-9);
  EXPECT_NEAR(CornerWheelStates(car)[0].SteerDeg, car.SteerLimit, 0.5);
  car.Controls.SteerRightKey = false;
  Run(2);
  // Exactly zero: the return has to land on the centre, not step past it and swing about.
  EXPECT_EQ(car.Steer, 0);
  car.KeepSteer = true;
  car.Steer = -12;
  Run(0.5);
  EXPECT_EQ(car.Steer, -12) << "KeepSteer holds what the AI wrote";
}

TEST_F(DrivingTest, PlacementAndBodyFollowTheCarsFigures) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  // The centre of mass lies 52 % of the wheelbase ahead of the rear axle. With the rear at -1.3
  // and the front at 1.4 that is -1.3 + 2.7 x 0.52 = 0.104.
  const double zExpected = car.TireZRear + (std::fabs(car.TireZRear) + car.TireZFront) * 0.52;
  EXPECT_NEAR(car.CenterOfMassZ, zExpected, 1e-6) << "the centre of mass z is written back";
  physics::World& w = *TV.Physics;
  EXPECT_NEAR(w.GetBodyCenterOfMass(car.PhysicsBody).z, zExpected, 1e-5);
  EXPECT_NEAR(w.GetBodyMass(car.PhysicsBody), car.BodyMass, 1e-3);
  // The inertia setting is a factor per kilogram, so it is multiplied by the body mass.
  EXPECT_NEAR(w.GetBodyInertia(car.PhysicsBody).y, car.BodyMass * PhysicsSettings.Inertia.y, 1);
  const physics::WheelDesc rear = VehicleOf(car).GetWheelDesc(car.WheelIds[3]);
  const physics::WheelDesc front = VehicleOf(car).GetWheelDesc(car.WheelIds[0]);
  // The normal mount gives the rear springs 0.9 of the car's figure; the hydraulic remount below
  // uses the full figure.
  EXPECT_NEAR(rear.SuspensionSpring, car.SuspSpring * 0.9, 1e-2);
  EXPECT_NEAR(front.MountPoint.x, -car.TireXFront, 1e-6);
  EXPECT_EQ(front.RotationDeg.y, 180);
  // A remount for the hydraulics: no rear factor, lowered by the lift.
  const physics::WheelDesc lifted = CarWheelDesc(car, 3, true, 0.2);
  EXPECT_NEAR(lifted.SuspensionSpring, car.SuspSpring, 1e-2);
  EXPECT_NEAR(front.MountPoint.y, car.TireY + car.SuspLength * 0.5, 1e-6) << "the wheel rests at mid-travel";
  EXPECT_NEAR(lifted.MountPoint.y, car.TireY + car.SuspLength * 0.5 - 0.2 - car.GlobalOil, 1e-6);
  EXPECT_NEAR(lifted.MountPoint.z, car.TireZRear + 0.1, 1e-6);
  // The shares add up to 1 only once the car has dropped and settled, hence the two seconds.
  Run(2);
  double load = 0;
  for (int i = 0; i < 4; ++i) load += car.WheelLoad[i];
  EXPECT_NEAR(load, 1.0, 0.01) << "the four WheelLoad shares add up to the car's weight";
  EXPECT_NEAR(car.Position.y, w.GetBodyPosition(car.PhysicsBody).y, 1e-6);
}

}  // namespace
