// Whole-car behaviour on the flat test ground with shipped cars: launch and
// gear changes, top speed, braking, the handbrake at rest, a full-lock
// circle, a steer at speed and a burnout. The figures each test measures go
// to its output.
#include <cstdio>

#include "car_physics/driving_fixture.h"

namespace {

using namespace car_physics_test;

class CarBehaviour : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    // The tests never ask for a gear, so they rely on the cars shifting by themselves.
    Settings.alwaysauto = true;
  }
  // Steps with the cars brought back towards the middle of the ground now
  // and then (keeping their motion), so a long run never meets its edge.
  void Drive(double seconds) {
    // Rounds to whole steps at 120 per second, so Drive(20) makes 2400 steps.
    for (int i = 0; i < int(std::lround(seconds * 120)); ++i) {
      Step();
      for (auto& c : cars_) {
        // A car whose body was removed can still be in the list, and there is no position to read
        // or set for it.
        if (!c->PhysicsBody.Valid()) continue;
        physics::Vec3 p = Where(*c);
        // The remainder keeps its sign: 1510 goes to 10 and -1510 to -10, while a coordinate below
        // 1500 stays as it is. The height and the velocity are left alone.
        if (std::fabs(p.z) > 1500 || std::fabs(p.x) > 1500)
          TV.Physics->SetBodyPosition(c->PhysicsBody, {std::fmod(p.x, 1500.0f), p.y, std::fmod(p.z, 1500.0f)});
      }
    }
  }
};

// Both cars run the same course one after the other, and their times are then compared with each
// other as well as with their own limits.
TEST_F(CarBehaviour, FullThrottleShiftsUpAndReachesHundredInATimeThatFitsThePower) {
  struct Case {
    const char *body, *engine;
    double minSeconds, maxSeconds;
  } cases[] = {{"tacana", "tacana_r4", 9, 16}, {"bellamar", "bellamar_v8big", 4.5, 8.5}};
  double times[2];
  int k = 0;
  for (const Case& c : cases) {
    // k counts the finished runs, so the second car starts 20 m beside the place of the first.
    TCarUnit& car = Build(c.body, c.engine, k * 20.0, 0);
    Run(1);
    car.Controls.ThrottleKey = true;
    int highest = car.Gear;
    const double t = RunUntil(30, [&] {
      // Noted on each check of the condition, because the gear at the end of the run need not be
      // the highest one used.
      highest = std::max<int>(highest, car.Gear);
      return car.Speed >= 100;
    });
    std::printf("%s %s: %d hp, %d kg: 0-100 km/h in %.2f s, in gear %d\n", c.body, c.engine, car.MaxPower,
                car.BodyMass, t, int(car.Gear));
    EXPECT_GE(t, c.minSeconds) << c.engine;
    EXPECT_LE(t, c.maxSeconds) << c.engine;
    EXPECT_GE(highest, 2) << "no up-shift on the way to 100";
    // Twenty more seconds at full throttle cover hundreds of metres, so this part needs Drive to
    // stay on the ground.
    Drive(20);
    EXPECT_GE(int(car.Gear), 3) << c.engine;
    // Holds exactly when the gear is not above the top gear.
    EXPECT_EQ(car.Gear, std::min<int>(car.Gear, car.TopGear));
    car.Controls.ThrottleKey = false;
    RemoveCarBody(car);
    times[k++] = t;
  }
  // If the first car takes 12 s, the second has to be under 9 s.
  EXPECT_LT(times[1], times[0] * 0.75) << "the stronger car should be clearly quicker";
}

TEST_F(CarBehaviour, TopSpeedIsReachedAndHeld) {
  TCarUnit& car = Build("tacana", "tacana_r4");
  Run(1);
  car.Controls.ThrottleKey = true;
  Drive(60);
  const double at60 = car.Speed;
  // Ten seconds more at full throttle may change the speed by no more than 1.5 km/h; a car still
  // gaining would fail here.
  Drive(10);
  std::printf("tacana_r4 top speed %.1f km/h in gear %d at %.0f rpm\n", car.Speed, int(car.Gear), car.EngineRpm);
  EXPECT_NEAR(car.Speed, at60, 1.5);
  EXPECT_GT(car.Speed, 130);
  EXPECT_LT(car.Speed, 220);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(CornerWheelStates(car)[i].OnGround);
}

TEST_F(CarBehaviour, BrakingFromHundredStopsInAPlausibleDistance) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  Run(1);
  car.Controls.ThrottleKey = true;
  // Stops the test if 100 km/h is not reached, since a braking distance from another speed would
  // mean nothing.
  ASSERT_GT(RunUntil(30, [&] { return car.Speed >= 100; }), 0);
  car.Controls.ThrottleKey = false;
  car.Controls.BrakeKey = true;
  const physics::Vec3 from = Where(car);
  const double t = RunUntil(15, [&] { return car.Speed < 0.5; });
  const float distance = glm::length(Where(car) - from);
  std::printf("bellamar_v8 brakes from 100 km/h in %.1f m, %.2f s\n", distance, t);
  // 100 km/h is 27.8 m/s, so 30 m and 75 m stand for mean decelerations of about 12.9 and 5.1
  // m/s².
  EXPECT_GT(distance, 30);
  EXPECT_LT(distance, 75);
  const physics::Vec3 stopped = Where(car);
  // The brake key is still down, so these five seconds test whether the brakes hold the car in
  // place.
  Run(5);
  EXPECT_LT(glm::length(Where(car) - stopped), 0.01f) << "the braked car crept after stopping";
  EXPECT_LT(std::fabs(TV.Physics->GetBodyRotation(car.PhysicsBody).y), 5) << "it should stop straight";
}

TEST_F(CarBehaviour, StaysAtRestOnTheHandbrake) {
  TCarUnit& car = Build("solano", "solano_v8");
  Run(2);
  car.Controls.HandbrakeKey = true;
  // One second for the car to settle against the handbrake, so that this movement is not counted
  // as creep.
  Run(1);
  const physics::Vec3 at = Where(car);
  Run(10);
  EXPECT_LT(glm::length(Where(car) - at), 0.005f);
  EXPECT_LT(std::fabs(car.Speed), 0.05);
}

TEST_F(CarBehaviour, FullLockAtFiftyTurnsACircleWithoutFlipping) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  Run(1);
  car.Controls.ThrottleKey = true;
  ASSERT_GT(RunUntil(20, [&] { return car.Speed >= 50; }), 0);
  // The heading jumps at half a turn, so the angle is summed up step by step instead of being
  // taken from start and end.
  double turned = 0, maxRoll = 0, previous = TV.Physics->GetBodyRotation(car.PhysicsBody).y;
  // The limits start inside out, so the first position replaces both.
  physics::Vec3 lo(1e9f), hi(-1e9f);
  car.Controls.SteerRightKey = true;
  // Ends after a full circle or after 20 seconds, whichever comes first.
  for (int i = 0; i < 120 * 20 && turned < 360; ++i) {
    // Throttle on below 50 and off above it holds the speed roughly steady through the turn.
    car.Controls.ThrottleKey = car.Speed < 50;
    Step();
    const physics::Vec3 r = TV.Physics->GetBodyRotation(car.PhysicsBody);
    double d = r.y - previous;
    // Takes the short way across the jump: from 179 to -179 the difference is -358, which becomes
    // 2.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    turned += d;
    previous = r.y;
    maxRoll = std::max(maxRoll, std::fabs(double(r.z)));
    lo = glm::min(lo, Where(car));
    hi = glm::max(hi, Where(car));
  }
  // The larger side of the box around the path is the diameter once the circle is closed.
  const double diameter = std::max(hi.x - lo.x, hi.z - lo.z);
  std::printf("bellamar_v8 at 50 km/h on full lock: circle of %.1f m, roll up to %.1f deg\n", diameter, maxRoll);
  // Heading grows to the right, so a car turning left would sum up below zero and fail.
  EXPECT_GE(turned, 360) << "a right-hand circle at full lock";
  EXPECT_LT(maxRoll, 15);
  EXPECT_GT(diameter, 8);
  EXPECT_LT(diameter, 80);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(CornerWheelStates(car)[i].OnGround) << "wheel " << i;
}

TEST_F(CarBehaviour, ABurnoutSpinsTheDrivenWheelsPastTheGroundSpeed) {
  TCarUnit& car = Build("bellamar", "bellamar_v8big");
  Run(1);
  car.Controls.ThrottleKey = true;
  Run(0.8);
  const double ground = car.WheelSpeed;
  std::printf("bellamar_v8big at 0.8 s: ground %.2f m/s, rear rims %.2f m/s, front rims %.2f m/s\n", ground,
              RimSpeed(car, 2), RimSpeed(car, 0));
  // At 4 m/s over the ground the rear rims must pass 7 m/s. The added 1 keeps the check meaningful
  // when the car has barely moved.
  EXPECT_GT(RimSpeed(car, 2), 1.5 * ground + 1);
  EXPECT_GT(RimSpeed(car, 3), 1.5 * ground + 1);
  // The tolerance grows with the speed: at 4 m/s it is 0.3 m/s.
  EXPECT_NEAR(RimSpeed(car, 0), ground, 0.1 + 0.05 * ground) << "the front wheels just roll";
  EXPECT_GT(car.SkidLevel[2], 0);
}

TEST_F(CarBehaviour, ASteerAtSpeedTurnsTheCarAndItRunsStraightWhenLetGo) {
  struct Case {
    const char *body, *engine;
    double speed;
  } cases[] = {{"tacana", "tacana_r4", 100}, {"esperon", "esperon_v8big", 140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    TCarUnit& car = Build(c.body, c.engine);
    Run(1);
    car.Controls.ThrottleKey = true;
    ASSERT_GT(RunUntil(40, [&] { return car.Speed >= c.speed; }), 0);
    auto heading = [&] { return double(TV.Physics->GetBodyRotation(car.PhysicsBody).y); };
    // Signed turn by the shorter way round, so a heading that crosses half a turn does not read as
    // nearly a full one.
    auto turnedSince = [](double from, double to) {
      double d = to - from;
      return d > 180 ? d - 360 : d < -180 ? d + 360 : d;
    };
    const double start = heading();
    double roll = 0;
    // Keeps the speed near the case's figure and collects the largest roll over all three phases,
    // not just while steering.
    auto hold = [&](double seconds) {
      for (int i = 0; i < int(seconds * 120); ++i) {
        car.Controls.ThrottleKey = car.Speed < c.speed;
        Step();
        roll = std::max(roll, std::fabs(double(TV.Physics->GetBodyRotation(car.PhysicsBody).z)));
      }
    };
    car.Controls.SteerRightKey = true;
    hold(1);
    car.Controls.SteerRightKey = false;
    const double turned = turnedSince(start, heading());
    // Two seconds for the yaw to die away; the drift is then measured over the one second that
    // follows.
    hold(2);
    const double settled = heading();
    hold(1);
    std::printf("%s at %.0f km/h: one second of right steer turns %.1f deg, roll up to %.1f deg\n", c.engine, c.speed,
                turned, roll);
    EXPECT_GT(turned, 5) << "the car should answer the wheel";
    EXPECT_LT(turned, 45) << "it spun";
    EXPECT_LT(std::fabs(turnedSince(settled, heading())), 0.5) << "still yawing two seconds after the wheel came back";
    EXPECT_LT(roll, 10);
    EXPECT_NEAR(car.Speed, c.speed, 10);
    // The body is removed while the car still exists; pop_back then destroys it and leaves the
    // reference dangling. The next car can be built on the same spot.
    RemoveCarBody(car);
    cars_.pop_back();
  }
}

}  // namespace
