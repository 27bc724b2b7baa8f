// Behaviour of the vehicle model on a flat or tilted ground with a
// hand-built car: standing, driving, spinning, locking, steering, lifting.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/os/game_error.h"
#include "platform/physics/tire_model.h"
#include "platform_physics/test_car.h"

namespace {

using namespace physics_test;

TEST(Vehicle, StandsOnItsSpringsWithTheWholeWeightOnTheWheels) {
  TestCar t;
  t.Settle();
  EXPECT_NEAR(t.TotalLoad(), t.mass * 9.81f, t.mass * 9.81f * 0.01f);
  // Static sag: a quarter of the weight over the spring rate, give or take
  // the centre of mass sitting ahead of the middle.
  float sag = t.mass * 9.81f / 4 / 35000.0f;
  const physics::WheelStateSet wheels = t.Wheels();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(wheels[i].CompressionM, sag, sag * 0.25f) << "wheel " << i;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(wheels[i].OnGround);
  Vec3 before = t.world.GetBodyPosition(t.body);
  t.Run(10);
  Vec3 after = t.world.GetBodyPosition(t.body);
  EXPECT_LT(glm::length(after - before), 0.001f) << "the car moved at rest";
  EXPECT_LT(glm::length(t.world.GetBodyLinearVelocity(t.body)), 0.001f);
}

TEST(Vehicle, HeldOnASlopeOnlyWhileItsWheelsAreLocked) {
  struct Case {
    float slope;
    bool locked;
    bool rolls;
  } cases[] = {{8, true, false}, {15, true, false}, {8, false, true}, {0, false, false}};
  for (const Case& c : cases) {
    TestCar t(c.slope);
    auto lockAll = [&] {
      if (!c.locked) return;
      for (int i = 0; i < 4; ++i) t.commands[i].Lock(0.4f, 18000);
    };
    for (int s = 0; s < 240; ++s) {
      lockAll();
      t.Step();
    }
    Vec3 before = t.world.GetBodyPosition(t.body);
    for (int s = 0; s < 1200; ++s) {
      lockAll();
      t.Step();
    }
    float moved = glm::length(t.world.GetBodyPosition(t.body) - before);
    if (c.rolls)
      EXPECT_GT(moved, 1.0f) << "slope " << c.slope;
    else
      EXPECT_LT(moved, 0.002f) << "slope " << c.slope << " locked " << c.locked;
  }
}

TEST(Vehicle, ModestTorqueRollsTheWheelsWithTheGround) {
  TestCar t;
  t.Settle();
  for (int s = 0; s < 600; ++s) {
    for (int w : {2, 3}) t.commands[w].DriveTorqueNm = 600;
    t.Step();
  }
  float v = t.ForwardSpeed();
  // 2 x 600 N m at 0.32 m pushes 1400 kg at about 2.7 m/s2 less drag.
  EXPECT_NEAR(v, 2.68f * 5, 1.5f);
  EXPECT_NEAR(t.RimSpeed(2), v, 0.05f * v);
  EXPECT_NEAR(t.RimSpeed(0), v, 0.05f * v);
  EXPECT_FALSE(t.Wheels()[2].Sliding);
}

TEST(Vehicle, TorqueBeyondTheTiresGripSpinsTheDrivenWheels) {
  TestCar t;
  t.Settle();
  for (int s = 0; s < 120; ++s) {
    for (int w : {2, 3}) t.commands[w].DriveTorqueNm = 4000;
    t.Step();
  }
  float v = t.ForwardSpeed();
  EXPECT_GT(v, 0.5f);
  EXPECT_GT(t.RimSpeed(2), 2 * v) << "the driven wheels should spin faster than the ground";
  EXPECT_TRUE(t.Wheels()[2].Sliding);
  EXPECT_NEAR(t.RimSpeed(0), v, 0.1f + 0.05f * v) << "the free front wheels roll";
  // Sliding tires push with kinetic friction: at most mu_s of the rear load.
  EXPECT_LT(v, 1.0f * 9.81f * 1.0f + 0.5f);
}

TEST(Vehicle, BrakesLockTheWheelsAndStopTheCarInAPlausibleDistance) {
  TestCar t;
  t.Settle();
  t.world.SetBodyLinearVelocity(t.body, {0, 0, 27.78f});  // 100 km/h
  for (int i = 0; i < 4; ++i) {
    // Rolling wheels to match the speed, as they would be.
    for (int s = 0; s < 2; ++s) t.world.Simulate(kStep);
  }
  float z0 = t.world.GetBodyPosition(t.body).z;
  bool locked = false;
  int steps = 0;
  while (t.ForwardSpeed() > 0.05f && steps < 120 * 20) {
    for (int w : {0, 1}) t.commands[w].BrakeDecelRadS2 = 40, t.commands[w].BrakeTorqueNm = t.mass * 2160 * 0.002f;
    for (int w : {2, 3}) t.commands[w].BrakeDecelRadS2 = 30, t.commands[w].BrakeTorqueNm = t.mass * 1560 * 0.002f;
    t.Step();
    ++steps;
    if (t.ForwardSpeed() > 5 && std::fabs(t.RimSpeed(0)) < 0.01f) locked = true;
  }
  float distance = t.world.GetBodyPosition(t.body).z - z0;
  EXPECT_TRUE(locked) << "the front wheels should lock before the car stops";
  // Between full static grip and kinetic sliding (1.0 and 0.7 here).
  EXPECT_GT(distance, 27.78f * 27.78f / (2 * 1.0f * 9.81f));
  EXPECT_LT(distance, 27.78f * 27.78f / (2 * 0.7f * 9.81f) + 8);
  t.Run(3);
  EXPECT_LT(std::fabs(t.ForwardSpeed()), 0.01f) << "the car creeps after the stop";
}

TEST(Vehicle, SteeringRightTurnsTheHeadingRightAndLeftTurnsItLeft) {
  for (float steer : {20.0f, -20.0f}) {
    TestCar t;
    t.Settle();
    for (int s = 0; s < 240; ++s) {
      for (int w : {2, 3}) t.commands[w].DriveTorqueNm = 500;
      t.Step();
    }
    float heading0 = t.world.GetBodyRotation(t.body).y;
    for (int s = 0; s < 120; ++s) {
      for (int w : {0, 1}) t.commands[w].SteerDeg = steer;
      for (int w : {2, 3}) t.commands[w].DriveTorqueNm = 300;
      t.Step();
    }
    float turned = t.world.GetBodyRotation(t.body).y - heading0;
    EXPECT_GT(turned * steer, 10.0f) << "steer " << steer << " turned " << turned;
    EXPECT_NEAR(t.Wheels()[0].SteerDeg, steer, 0.01f);
  }
}

TEST(Vehicle, SteeringDampingEasesTheWheelTowardsItsAngle) {
  TestCar t;
  t.commands[0].SteerDeg = 30;
  t.commands[0].SteerDamping = 0.5f;
  t.Step();
  EXPECT_NEAR(t.Wheels()[0].SteerDeg, 15, 0.01f);
  t.world.Simulate(kStep);  // no new command: the wheel keeps its angle to follow
  EXPECT_NEAR(t.Wheels()[0].SteerDeg, 22.5f, 0.01f);
}

TEST(Vehicle, AirDragLimitsTopSpeedByPower) {
  // Twice the drag area: top speed falls by the cube root of two.
  float top[2];
  for (int k = 0; k < 2; ++k) {
    TestCar t;
    t.Car().SetAerodynamics(0.6f * (k + 1), 1.2f);
    t.Settle();
    for (int s = 0; s < 120 * 90; ++s) {
      // Constant power of 60 kW at the rear wheels.
      const physics::WheelStateSet wheels = t.Wheels();
      for (int w : {2, 3}) t.commands[w].DriveTorqueNm = 30000.0f / std::max(15.0f, wheels[w].SpinRadS);
      t.Step();
      // Back to the middle of the ground now and then, keeping the motion.
      Vec3 p = t.world.GetBodyPosition(t.body);
      if (p.z > 500) t.world.SetBodyPosition(t.body, {p.x, p.y, p.z - 1000});
    }
    top[k] = t.ForwardSpeed();
  }
  EXPECT_NEAR(top[0] / top[1], std::cbrt(2.0f), 0.08f);
  // 60 kW against 0.36 v^3 and the rolling loss: a little under 55 m/s.
  EXPECT_NEAR(top[0], 52.0f, 3.0f);
}

TEST(Vehicle, ALoweredMountPointLiftsTheBodyAndAFastLiftThrowsItUp) {
  struct Case {
    float liftSpeed;  // m/s the mount moves down
    bool airborne;
  } cases[] = {{0.1f, false}, {2.0f, true}};
  for (const Case& c : cases) {
    TestCar t;
    t.Settle();
    float y0 = t.world.GetBodyPosition(t.body).y;
    bool left = false;
    float lift = 0;
    for (int s = 0; s < 480; ++s) {
      lift = std::min(0.35f, lift + c.liftSpeed * kStep);
      for (int i = 0; i < 4; ++i) {
        physics::WheelDesc d = t.Car().GetWheelDesc(WheelId(i));
        d.MountPoint.y = 0.4f - lift;
        t.Car().RemoveWheel(WheelId(i));
        EXPECT_EQ(t.Car().AddWheel(d), WheelId(i));
      }
      t.Step();
      bool anyDown = false;
      for (const physics::WheelState& w : t.Wheels()) anyDown |= w.OnGround;
      if (!anyDown) left = true;
    }
    EXPECT_NEAR(t.world.GetBodyPosition(t.body).y - y0, 0.35f, 0.03f) << "lift speed " << c.liftSpeed;
    EXPECT_EQ(left, c.airborne) << "lift speed " << c.liftSpeed;
  }
}

TEST(Vehicle, AWheelReAddedInTheSameStepKeepsItsSpin) {
  TestCar t;
  t.Settle();
  t.world.SetBodyLinearVelocity(t.body, {0, 0, 10});
  t.Run(0.5f);
  float spin = t.Wheels()[1].SpinRadS;
  EXPECT_GT(spin, 20);
  physics::WheelDesc d = t.Car().GetWheelDesc(WheelId(1));
  t.Car().RemoveWheel(WheelId(1));
  EXPECT_FALSE(t.Car().HasWheel(WheelId(1)));
  EXPECT_EQ(t.Car().AddWheel(d), WheelId(1));
  EXPECT_FLOAT_EQ(t.Wheels()[1].SpinRadS, spin);
  // Removed and left out for a step, the wheel is gone; a new one starts still.
  t.Car().RemoveWheel(WheelId(1));
  t.world.Simulate(kStep);
  EXPECT_EQ(t.Car().WheelCount(), 3);
  EXPECT_EQ(t.Car().AddWheel(d), WheelId(1));
  EXPECT_FLOAT_EQ(t.Wheels()[1].SpinRadS, 0);
  EXPECT_THROW(t.Car().AddWheel(d), GameError);
  EXPECT_THROW(t.Car().GetWheelDesc(WheelId(7)), GameError);
}

TEST(Vehicle, ResetStopsTheWheelsAndDropsTheCommands) {
  TestCar t;
  t.Settle();
  t.commands[2].DriveTorqueNm = 3000;
  t.Step();
  EXPECT_GT(t.Wheels()[2].SpinRadS, 1);
  t.commands[2].DriveTorqueNm = 3000;
  t.world.SetWheelCommands(t.vehicle, t.commands);
  t.Car().Reset();
  t.world.Simulate(kStep);
  EXPECT_LT(std::fabs(t.Wheels()[2].SpinRadS), 0.5f);
}

TEST(Vehicle, CommandsAndStatesGoBySlotAndSkipAnEmptySlot) {
  TestCar t;
  t.Settle();
  physics::WheelDesc d = t.Car().GetWheelDesc(WheelId(3));
  t.Car().RemoveWheel(WheelId(3));
  t.Step();
  // A command for the empty slot is dropped; the other slots take theirs.
  t.commands[3].DriveTorqueNm = 3000;
  t.commands[2].DriveTorqueNm = 3000;
  t.Step();
  physics::WheelStateSet wheels = t.Wheels();
  EXPECT_FALSE(wheels[3].Exists);
  EXPECT_EQ(wheels[3].SpinRadS, 0);
  EXPECT_TRUE(wheels[2].Exists);
  EXPECT_GT(wheels[2].SpinRadS, 1);
  EXPECT_EQ(t.Car().AddWheel(d), WheelId(3));
  EXPECT_TRUE(t.Wheels()[3].Exists);
  EXPECT_EQ(t.Wheels()[3].SpinRadS, 0) << "the torque for the empty slot was not kept";
}

TEST(WheelCommand, ASecondLockKeepsTheLargerTorqueAndTheLaterFriction) {
  physics::WheelCommand c;
  c.Lock(0.4f, 18000);
  c.Lock(0.04f, -1200);
  EXPECT_TRUE(c.Locked);
  EXPECT_EQ(c.LockTorqueNm, 18000);
  EXPECT_EQ(c.LockFriction, 0.04f);
  c.SteerDeg = 10;
  c.Tire.SideStaticMps = 2;
  c.DriveInertiaKgM2 = 1;
  c.ClearStepCommands();
  EXPECT_FALSE(c.Locked);
  EXPECT_EQ(c.LockTorqueNm, 0);
  EXPECT_EQ(c.SteerDeg, 10) << "steering, tire values and inertia last";
  EXPECT_EQ(c.Tire.SideStaticMps, 2);
  EXPECT_EQ(c.DriveInertiaKgM2, 1);
}

TEST(Vehicle, WheelMatrixFollowsSteerAndSuspension) {
  TestCar t;
  t.Settle();
  t.commands[1].SteerDeg = 90;
  t.Step();
  physics::Mat4 m = t.Car().GetWheelMatrix(WheelId(1));
  // Right front wheel, yawed 90 degrees to the right: its x axis now points back.
  EXPECT_NEAR(m[0].z, -1.0f, 0.02f);
  Vec3 centre(m[3]);
  Vec3 expected = t.world.BodyPointToWorld(
      t.body, {0.8f, 0.4f - (0.2f - t.Wheels()[1].CompressionM), 1.4f});
  EXPECT_NEAR(glm::length(centre - expected), 0, 0.01f);
  EXPECT_NEAR(centre.y, 0.32f, 0.01f) << "the wheel centre stands one radius above the ground";
}

TEST(TireModel, GripsUpToTheStaticSlipThenFadesTowardsKinetic) {
  struct Case {
    float slip, s, k;
    float friction;
    bool sliding;
  } cases[] = {
      {0.0f, 0, 0, 1.0f, false},       // at rest with zeros handed: still grips
      {0.49f, 0, 0, 1.0f, false},      // under the floor
      {2.0f, 3, 1, 1.0f, false},       // under the static slip
      {-2.0f, 3, 1, 1.0f, false},      // either direction
      {4.0f, 3, 1, 0.6f + 0.4f * std::exp(-1.0f), true},
      {50.0f, 3, 1, 0.6f, true},       // far past: kinetic
  };
  for (const Case& c : cases) {
    physics::TireGrip g = physics::TireFriction(c.slip, c.s, c.k, 1.0f, 0.6f);
    EXPECT_NEAR(g.Friction, c.friction, 1e-4f) << "slip " << c.slip;
    EXPECT_EQ(g.Sliding, c.sliding) << "slip " << c.slip;
  }
}

}  // namespace
