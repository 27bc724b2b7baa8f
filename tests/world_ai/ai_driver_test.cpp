// The AI driver: its path files, its rules step by step on a car held where
// the test puts it, and whole drives on the real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai_rig.h"
#include "common/game_globals.h"
#include "platform/os/game_error.h"
#include "world/autopilot.h"

namespace {

using world_ai_test::AiRig;
constexpr double kStepMs = car_physics_test::kStepMs;

// Adds helpers for tests that need no physics: a path set directly in the driver, and a car whose
// position and speed are given by hand. One DriveStep then reads that state and leaves its
// decision in the car's controls, gear and steering, where the test checks it.
class AiDriver : public AiRig {
 protected:
  // A path of points along the given (x, z), ordinary and without caps.
  void SetPath(TAIUnit& ai, std::initializer_list<std::pair<double, double>> points) {
    int i = 0;
    for (auto [x, z] : points) ai.Points[std::size_t(i++)] = {x, 0, z, 0, 0};
    // LastPoint is an index, not a count: three points give 2.
    ai.LastPoint = i - 1;
    ai.TargetPoint = 0;
    ai.PathLoaded = true;
  }
  // A car held still at (x, z) facing +z (or headingDeg), at speed km/h.
  TCarUnit& Held(double x, double z, double speed = 0, float headingDeg = 0) {
    TCarUnit& car = MeshCar({float(x), 0, float(z)}, headingDeg);
    car.Speed = speed;
    car.ShiftTimer = 1;
    car.AutoGearbox = true;
    car.Gear = 1;
    return car;
  }
  void MoveTo(TCarUnit& car, double x, double z) {
    // Position and mesh are moved together, so they agree whichever of them is read.
    car.Position = {x, 0, z};
    car.ChassisMesh->SetPosition({float(x), 0, float(z)});
  }
};

TEST_F(AiDriver, PedalsKeepToThePointsCapAndSlowDownForATargetBehind) {
  // A cap of 0 means none. Below the limit the driver accelerates, a little above it the car
  // coasts, further above it brakes: with a cap of 50 that is 45, 53 and 56 km/h. A target behind
  // the car sets a limit of 30 of its own, so 25, 33 and 36 fall the same way.
  struct Case {
    const char* What;
    double Cap;
    double TargetZ;  // ahead when positive
    double Speed;
    bool Throttle, Brake;
  } cases[] = {
      {"under the cap", 50, 100, 45, true, false},
      {"3 over the cap: coasting", 50, 100, 53, false, false},
      {"6 over the cap: braking", 50, 100, 56, false, true},
      {"target behind, 25 km/h", 0, -100, 25, true, false},
      {"target behind, 33 km/h: coasting", 0, -100, 33, false, false},
      {"target behind, 36 km/h: braking", 0, -100, 36, false, true},
      {"target ahead, no cap at 200 km/h", 0, 100, 200, true, false},
  };
  for (const Case& c : cases) {
    TAIUnit ai;
    // The second point lies in the same direction, so the aim would not change if the target moved
    // on.
    SetPath(ai, {{0, c.TargetZ}, {0, c.TargetZ * 2}});
    ai.Points[0].maxspeed = c.Cap;
    TCarUnit& car = Held(0, 0, c.Speed);
    ai.DriveStep(car, kStepMs);
    EXPECT_EQ(car.Controls.ThrottleKey, c.Throttle) << c.What;
    EXPECT_EQ(car.Controls.BrakeKey, c.Brake) << c.What;
    // 999 stands for no corner limit.
    EXPECT_EQ(ai.CornerSpeed, c.TargetZ < 0 ? 30 : 999) << c.What;
    EXPECT_TRUE(car.KeepSteer) << c.What;
  }
}

TEST_F(AiDriver, TheLookAheadReachesFifteenMetresPlusOneForEveryTenKmh) {
  // The reach is 15 + speed / 10 metres: 20 m at 50 km/h, 25 m at 100. A target nearer than that
  // gives way to the next, so at 100 km/h 24.9 m advances and 25.1 m does not.
  struct Case {
    double Speed, Distance;
    bool Advances;
  } cases[] = {
      {0, 14.9, true}, {0, 15.1, false}, {50, 19.9, true}, {100, 24.9, true}, {100, 25.1, false},
  };
  for (const Case& c : cases) {
    TAIUnit ai;
    SetPath(ai, {{0, c.Distance}, {0, c.Distance + 50}, {0, c.Distance + 100}});
    TCarUnit& car = Held(0, 0, c.Speed);
    ai.DriveStep(car, kStepMs);
    EXPECT_EQ(ai.TargetPoint, c.Advances ? 1 : 0) << c.Speed << " km/h, " << c.Distance << " m";
    // The distance is the one to the point aimed at when the step began, even if the target has
    // just moved on.
    EXPECT_NEAR(ai.dist_to_target, c.Distance, 1e-6);
  }
  // One point a step, never past the last.
  TAIUnit ai;
  // Both points are within reach from the start; ten steps must still end on index 1.
  SetPath(ai, {{0, 1}, {0, 2}});
  TCarUnit& car = Held(0, 0);
  for (int i = 0; i < 10; ++i) ai.DriveStep(car, kStepMs);
  EXPECT_EQ(ai.LastPoint, 1);
  EXPECT_EQ(ai.TargetPoint, 1);
}

TEST_F(AiDriver, TargetAnglesArePositiveToTheRightLikeTheSteering) {
  // The angle is the target's bearing less the car's heading, brought back into the half turn to
  // either side. Heading 90 with a target at (10, -10), bearing 135, gives 45. Heading 170 with
  // bearing -170 gives -340, which wraps to 20, the short way round.
  struct Case {
    float Heading;
    double X, Z;
    double Angle;
  } cases[] = {
      {0, 10, 10, 45},   {0, -10, 10, -45},  {0, 0, -10, 180},
      {90, 10, -10, 45}, {90, 0, 10, -90},   {-90, 0, 10, 90},
      {180, 0, -10, 0},  {170, -17.3648, -98.4808, 20}, {-170, 17.3648, -98.4808, -20},
  };
  for (const Case& c : cases) {
    TAIUnit ai;
    SetPath(ai, {{c.X * 10, c.Z * 10}});  // far enough that the look-ahead stays put
    TCarUnit& car = Held(0, 0, 0, c.Heading);
    ai.DriveStep(car, kStepMs);
    EXPECT_NEAR(ai.car_ang_to_target, c.Angle, 1e-3) << "heading " << c.Heading << " target " << c.X << "," << c.Z;
    // Straight ahead and straight behind have no side to steer to.
    if (std::fabs(c.Angle) > 0.01 && std::fabs(c.Angle) < 179) {
      EXPECT_EQ(car.Steer > 0, c.Angle > 0) << "steers towards it";
    }
  }
  // The steering turns at 0.1 degree per millisecond, within the car's limit.
  TAIUnit ai;
  SetPath(ai, {{1000, 1000}});
  TCarUnit& car = Held(0, 0);
  // The target is 45 degrees to the right, more than the limit of 20 allows: the steering is at 10
  // after the first 100 ms, at 20 after the second, and stays there.
  car.SteerLimit = 20;
  ai.DriveStep(car, 100);
  EXPECT_NEAR(car.Steer, 10, 1e-9);
  ai.DriveStep(car, 100);
  EXPECT_NEAR(car.Steer, 20, 1e-9);
  ai.DriveStep(car, 100);
  EXPECT_NEAR(car.Steer, 20, 1e-9);
}

TEST_F(AiDriver, AMustReachPointIsHeldUntilTheCarIsWithinTwoMetres) {
  TAIUnit ai;
  SetPath(ai, {{0, 10}, {0, 20}, {0, 30}, {0, 60}});
  // Type 2 marks a must-reach point.
  ai.Points[1].type = 2;
  TCarUnit& car = Held(0, 0);
  struct Case {
    double Z;
    int Target, Held;
  } drive[] = {
      {0, 1, 1},    // the look-ahead reaches point 1: it is held
      {10, 1, 1},   // the look-ahead would pass it
      {17, 1, 1},   // 3 m short
      {18, 2, 1},   // exactly 2 m: not released, not held back
      {18.5, 3, -1},  // within 2 m: released
  };
  // One driver goes through the rows in order, each building on the one before. At 18.5 the point
  // is released with 1.5 m to go, and the same step moves on from point 2 to 3, because point 2 is
  // 11.5 m away and the reach is 15.
  for (const Case& c : drive) {
    MoveTo(car, 0, c.Z);
    ai.DriveStep(car, kStepMs);
    EXPECT_EQ(ai.TargetPoint, c.Target) << "at z " << c.Z;
    EXPECT_EQ(ai.MustReachPoint, c.Held) << "at z " << c.Z;
  }
}

TEST_F(AiDriver, AtItsEndPointTheCarBrakesForGood) {
  TAIUnit ai;
  SetPath(ai, {{0, 10}, {0, 20}, {0, 40}});
  // Type 1 marks the end point; the point after it, at z 40, must not become the target.
  ai.Points[1].type = 1;
  TCarUnit& car = Held(0, 0);
  // Point 0 is 10 m away and within reach, so the target moves to the end point, which at 20 m is
  // still too far off to stop for.
  ai.DriveStep(car, kStepMs);
  EXPECT_EQ(ai.EndPoint, 1);
  EXPECT_EQ(ai.TargetPoint, 1);
  EXPECT_FALSE(ai.Stopped);
  EXPECT_TRUE(car.Controls.ThrottleKey);

  // 3.5 m short of the end point, near enough to count as arrived.
  MoveTo(car, 0, 16.5);
  ai.DriveStep(car, kStepMs);
  EXPECT_TRUE(ai.Stopped);
  EXPECT_TRUE(car.Controls.BrakeKey);
  EXPECT_FALSE(car.Controls.ThrottleKey);

  // Wherever it is afterwards, it only brakes, aiming at the end point.
  for (double z : {30.0, 0.0, -50.0}) {
    // Past the point, then back at the start, then far behind it: once stopped, the driver no
    // longer goes by the distance.
    MoveTo(car, 0, z);
    ai.DriveStep(car, kStepMs);
    EXPECT_TRUE(car.Controls.BrakeKey) << z;
    EXPECT_FALSE(car.Controls.ThrottleKey) << z;
    EXPECT_EQ(ai.TargetPoint, 1) << z;
  }
}

TEST_F(AiDriver, StuckAtFullThrottleForTwoSecondsItBacksOutForTwoWithMirroredSteering) {
  TAIUnit ai;
  SetPath(ai, {{100, 100}});  // ahead to the right
  TCarUnit& car = Held(0, 0);
  // Being stuck takes full throttle, a closed clutch and no speed; the held car supplies the last
  // by itself.
  car.Throttle = 1;
  car.ClutchOpen = 0;
  int steps = 0;
  // The step limit keeps a driver that never reverses from looping forever. Two seconds are about
  // 240 steps at 120 a second.
  while (!ai.Reversing && steps < 1000) {
    ai.DriveStep(car, kStepMs);
    ++steps;
  }
  EXPECT_NEAR(steps * kStepMs / 1000, 2.0, 0.01);
  EXPECT_EQ(car.Gear, -1);
  EXPECT_GT(car.Steer, 30) << "steering right before backing out";
  EXPECT_TRUE(car.Controls.ThrottleKey) << "the throttle stays down in reverse";

  double lowest = car.Steer;
  int reversing = 0;
  while (ai.Reversing && reversing < 1000) {
    // No physics runs here, so the backward speed is set by hand in each step.
    car.Speed = -5;
    ai.DriveStep(car, kStepMs);
    // From 35 right to 35 left is 70 degrees, 700 ms at 0.1 degree a millisecond, well within the
    // two seconds; the extreme reached is kept for the check below.
    lowest = std::min(lowest, car.Steer);
    ++reversing;
    if (ai.Reversing) {
      EXPECT_EQ(car.Gear, -1);
    }
  }
  EXPECT_NEAR(reversing * kStepMs / 1000, 2.0, 0.01);
  EXPECT_NEAR(lowest, -35, 1e-6) << "mirrored: full left while backing";
  EXPECT_EQ(car.Gear, 1) << "first gear again";

  // Moving, or with the clutch open, is not stuck.
  TAIUnit moving;
  SetPath(moving, {{100, 100}});
  TCarUnit& rolling = Held(10, 0, 3);
  rolling.Throttle = 1;
  // 300 steps are 2.5 s, longer than the two seconds that would count as stuck, but 3 km/h keeps
  // the timer at 0.
  for (int i = 0; i < 300; ++i) moving.DriveStep(rolling, kStepMs);
  EXPECT_FALSE(moving.Reversing);
  EXPECT_DOUBLE_EQ(moving.StuckTime, 0);
}

TEST_F(AiDriver, AManualGearboxIsShiftedByTheRevs) {
  // Against a maximum of 6000, 5700 (95 %) shifts up and 5500 (about 92 %) does not; 2000 (a
  // third) shifts down from second, while in first gear no lower one is requested.
  struct Case {
    double WheelRpm;
    int Gear;
    bool Up, Down;
  } cases[] = {
      {5700, 2, true, false}, {5500, 2, false, false}, {2000, 2, false, true}, {2000, 1, false, false},
  };
  for (const Case& c : cases) {
    TAIUnit ai;
    SetPath(ai, {{0, 100}});
    TCarUnit& car = Held(0, 0, 50);
    car.AutoGearbox = false;
    car.MaxRpm = 6000;
    car.WheelRpm = c.WheelRpm;
    car.Gear = std::int8_t(c.Gear);
    ai.DriveStep(car, kStepMs);
    EXPECT_EQ(car.Controls.GearUpRequest, c.Up) << c.WheelRpm;
    EXPECT_EQ(car.Controls.GearDownRequest, c.Down) << c.WheelRpm;
  }
}

// ---- path files ---------------------------------------------------------------------------

TEST_F(AiDriver, PathFilesReadForwardsAndBackwardsSkippingComments) {
  // A line holds x, z, speed cap and type, with a comma, x, * or ; between them. A line that
  // begins with ; after any blanks is a comment, and empty lines are skipped, so these seven lines
  // give four points.
  Write("ai/loop.txt",
        "; a test loop\n"
        "1,2,0,0\n"
        "\n"
        "3x4x50x0\n"
        "  ; indented comment\n"
        "5*6*0*1.6\n"
        "7;8;30;1\n");
  TAIUnit ai;
  ai.LoadPath("loop.txt", false);
  EXPECT_TRUE(ai.PathLoaded);
  ASSERT_EQ(ai.LastPoint, 3);
  EXPECT_EQ(ai.Points[0].x, 1);
  EXPECT_EQ(ai.Points[0].z, 2);
  EXPECT_EQ(ai.Points[1].maxspeed, 50);
  EXPECT_EQ(ai.Points[2].type, 2) << "the type is rounded";
  EXPECT_EQ(ai.Points[3].x, 7);
  EXPECT_EQ(ai.Points[3].type, 1);
  EXPECT_EQ(ai.Points[4].x, 0) << "cleared after the last";

  // Leftovers from a drive, which loading has to clear.
  ai.Stopped = true;
  ai.TargetPoint = 3;
  ai.LoadPath("loop.txt", true);
  EXPECT_FALSE(ai.Stopped);
  EXPECT_EQ(ai.TargetPoint, 0);
  ASSERT_EQ(ai.LastPoint, 3);
  EXPECT_EQ(ai.Points[0].x, 7) << "reversed: starts at the last line";
  EXPECT_EQ(ai.Points[3].x, 1);

  // The point after the nearest one; the nearest last point stays the target.
  TCarUnit& car = Held(5.2, 6.1);
  // Reversed, the path runs (7, 8), (5, 6), (3, 4), (1, 2). The car at (5.2, 6.1) is nearest to
  // index 1 and so starts towards 2; at (1, 2) the nearest is index 3, which has no successor.
  EXPECT_EQ(ai.NearestPoint(car), 1);
  ai.StartFromCar(car);
  EXPECT_EQ(ai.TargetPoint, 2);
  MoveTo(car, 1, 2);
  ai.StartFromCar(car);
  EXPECT_EQ(ai.TargetPoint, 3);
  MoveTo(car, 20000, 0);
  EXPECT_EQ(ai.NearestPoint(car), -1) << "nothing within 9999 m";
  ai.StartFromCar(car);
  // With no nearest point the drive starts from the first.
  EXPECT_EQ(ai.TargetPoint, 0);
}

TEST_F(AiDriver, AtMost1001PointsAMissingFileChangesNothingABadNumberNamesItsLine) {
  std::string many;
  for (int i = 0; i < 1100; ++i) many += std::to_string(i) + ",0,0,0\n";
  Write("ai/many.txt", many);
  TAIUnit ai;
  ai.LoadPath("many.txt", false);
  // Indices 0 to 1000 make 1001 points; the 99 lines left over are dropped.
  EXPECT_EQ(ai.LastPoint, 1000);
  EXPECT_EQ(ai.Points[1000].x, 1000);
  ai.LoadPath("many.txt", true);
  EXPECT_EQ(ai.Points[0].x, 1099);
  // Reversing comes before the cut: index 1000 holds 1099 - 1000 = 99, so here the beginning of
  // the file is dropped and not its end.
  EXPECT_EQ(ai.Points[1000].x, 99);

  ai.LoadPath("missing.txt", false);
  // Still the reversed path from the load before.
  EXPECT_EQ(ai.LastPoint, 1000);
  EXPECT_EQ(ai.Points[0].x, 1099);

  Write("ai/empty.txt", "; nothing here\n");
  ai.LoadPath("empty.txt", false);
  EXPECT_EQ(ai.LastPoint, 0) << "one point at the origin, like a new driver";
  EXPECT_EQ(ai.Points[0].x, 0);

  Write("ai/bad.txt", "1,2,0,0\n;\n3,four,0,0\n");
  try {
    ai.LoadPath("bad.txt", false);
    // Reached only when LoadPath returned without throwing.
    ADD_FAILURE() << "a bad number was read";
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find("ai/bad.txt: line 3"), std::string::npos) << e.what();
  }
}

// ---- whole drives on the physics --------------------------------------------------------------

TEST_F(AiDriver, ACarDrivesAFixturePathRoundBothWaysAndStopsAtItsEndPoint) {
  // The caps fall from 40 through 20 to 10 ahead of the end point, and the last point, 40 m beyond
  // it, must not be driven to.
  Write("ai/fixture.txt",
        "; right, then left, slowing into the end point\n"
        "0,25,0,0\n0,50,0,0\n15,75,0,0\n40,90,0,0\n70,95,0,0\n95,110,0,0\n105,135,0,0\n"
        "105,160,40,0\n105,175,20,0\n105,185,10,0\n105,190,10,1\n105,230,0,0\n");
  TAIUnit ai;
  ai.LoadPath("fixture.txt", false);
  TCarUnit& car = BuildCar();
  ai.StartFromCar(car);
  // StepCars calls the driver for this car with the step's length. The lambda refers to ai, which
  // therefore has to outlive the list.
  std::vector<TSteppedCar> stepped{{&car, [&](TCarUnit& c, double ms) { ai.DriveStep(c, ms); }, false}};
  double farthestOff = 0, topSpeed = 0;
  int step = 0;
  // At most 60 s at 120 steps a second; the loop ends early once the driver has stopped and the
  // car nearly stands.
  for (; step < 120 * 60 && !(ai.Stopped && std::fabs(car.Speed) < 0.5); ++step) {
    StepCars(*TV.Physics, stepped);
    topSpeed = std::max(topSpeed, car.Speed);
    farthestOff = std::max(farthestOff, std::fabs(car.Position.x - std::clamp(car.Position.x, -5.0, 110.0)));
  }
  ASSERT_TRUE(ai.Stopped) << "never reached its end point; at " << car.Position.x << "," << car.Position.z;
  std::printf("end point reached after %.1f s, top speed %.0f km/h\n", step / 120.0, topSpeed);
  EXPECT_GT(topSpeed, 40);
  const double fromEnd = std::hypot(car.Position.x - 105, car.Position.z - 190);
  EXPECT_LT(fromEnd, 4) << "stopped at " << car.Position.x << "," << car.Position.z;
  Run(5);
  StepCars(*TV.Physics, stepped);
  EXPECT_LT(std::fabs(car.Speed), 0.5) << "it drove off again";
  EXPECT_NEAR(std::hypot(car.Position.x - 105, car.Position.z - 190), fromEnd, 0.3);
}

TEST_F(AiDriver, ACarPinnedAgainstAWallBacksOutAndDrivesOn) {
  // A wall across the road 10 m ahead, the path's target beyond it and
  // to the side: the car drives into the wall, backs out and gets round.
  const std::vector<physics::Vec3> wall = {{-6, 0, 12}, {6, 0, 12}, {6, 3, 12}, {-6, 3, 12}};
  // Two triangles make a wall 12 m wide and 3 m high.
  const physics::BodyId body = TV.Physics->CreateStaticMeshBody(wall, {0, 1, 2, 0, 2, 3}, false);
  TV.Physics->SetBodyMaterial(body, PhysicsMaterials.Terrain);
  TAIUnit ai;
  SetPath(ai, {{15, 40}, {30, 80}});
  TCarUnit& car = BuildCar();
  std::vector<TSteppedCar> stepped{{&car, [&](TCarUnit& c, double ms) { ai.DriveStep(c, ms); }, false}};
  bool backedOut = false;
  int step = 0;
  // Ends when the target moves on to the second point, that is, when the car has come within reach
  // of the first one behind the wall, or after 40 s.
  for (; step < 120 * 40 && ai.TargetPoint < 1; ++step) {
    StepCars(*TV.Physics, stepped);
    // Latched, because Reversing may be false again by the time the loop ends.
    backedOut = backedOut || ai.Reversing;
  }
  EXPECT_TRUE(backedOut);
  EXPECT_EQ(ai.TargetPoint, 1) << "stuck at " << car.Position.x << "," << car.Position.z;
}

TEST_F(AiDriver, TheAutopilotDrivesThePlayersCarAlongTheRoutesPath) {
  EXPECT_FALSE(AutopilotRequested());
  Globals.Autopilot = true;
  EXPECT_TRUE(AutopilotRequested());
  Write("ai/ring.txt", "0,30,0,0\n0,60,0,0\n0,90,0,0\n");
  TTrackUnit& track = LoadTrack("0,0,0\n", "[0]\npos1=-5,0,10\npos2=5,0,10\nshow1=0,0,0\nshow2=3,0,0\n"
                                            "end_p1=5,0,100\nend_p2=-5,0,100\naipath=ring.txt\n");
  TCarUnit& car = BuildCar();
  TAIUnit driver;
  std::vector<TSteppedCar> stepped{{&car, MakeAutopilotController(driver, track, car), false}};
  ASSERT_TRUE(stepped[0].Controller);
  // Point 0, at z 30, is the nearest to the newly built car.
  EXPECT_EQ(driver.TargetPoint, 1) << "the point after the nearest one";
  for (int i = 0; i < 120 * 4; ++i) StepCars(*TV.Physics, stepped);
  EXPECT_GT(car.Speed, 20);
  EXPECT_GT(car.Position.z, 15);

  // The name is looked up when the controller is made, so changing it after the track was loaded
  // takes effect; a file that does not exist gives an empty controller.
  track.AIPathName = "none.txt";
  TAIUnit other;
  EXPECT_FALSE(MakeAutopilotController(other, track, car)) << "no path: the player drives";
}

}  // namespace
