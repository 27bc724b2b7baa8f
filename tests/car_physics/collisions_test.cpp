// CheckCollisions: the touch flag, the penalty for touching the other car
// while the race runs (once per cooldown, at most three) and the sparks at
// the contact with a movable object.
#include "car_physics/driving_fixture.h"
#include "platform/gfx/particle_system.h"

namespace {

using namespace car_physics_test;

class Collisions : public DrivingTest {
 protected:
  // Set in the constructor because gtest runs it before SetUp, so the flag is already there when
  // the fixture is built up.
  Collisions() { withScene_ = true; }
};

TEST_F(Collisions, TouchingTheOtherCarCostsAPenaltyOncePerCooldown) {
  struct Case {
    const char* what;
    // Below zero the cars overlap, which makes the touch: -0.2 pushes them 20 cm into each other.
    double gap;  // metres between the two cars' sides
    bool raceRunning;
    double cooldown;
    int count;
    bool touched;
    int countAfter;
    double cooldownAfter;
  } cases[] = {
      {"a touch in the race", -0.2, true, 0, 0, true, 1, 1.25},
      {"within the cooldown", -0.2, true, 0.5, 1, true, 1, 0.5},
      {"the third is the last", -0.2, true, 0, 2, true, 3, 1.25},
      {"no fourth", -0.2, true, 0, 3, true, 3, 0},
      {"before the start", -0.2, false, 0, 0, true, 0, 0},
      {"apart", 3, true, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two cars are added per case, so the pairs stand 40 m apart and cannot touch those of earlier
    // cases.
    const double z = 20.0 * cars_.size();
    TCarUnit& car = Build("bellamar", "bellamar_v8", 0, z);
    // Twice the wider half-track plus 0.1 m of body on either side.
    const double width = 2 * std::max(car.TireXFront, car.TireXRear) + 0.2;
    TCarUnit& other = Build("bellamar", "bellamar_v8", width + c.gap, z);
    // One physics step has to run before the contact can be checked. The penalty figures are set
    // after it, so the check starts from exactly those values.
    Step();
    car.PenaltyCooldown = c.cooldown;
    car.PenaltyCount = c.count;
    TCollisionScene scene;
    scene.RaceRunning = c.raceRunning;
    EXPECT_EQ(CheckCollisions(car, &other, scene, false), c.touched);
    EXPECT_EQ(car.CollidedFlag, c.touched);
    EXPECT_EQ(car.PenaltyCount, c.countAfter);
    EXPECT_DOUBLE_EQ(car.PenaltyCooldown, c.cooldownAfter);
    // The cars still overlap here, but without the other car passed in there is nothing to count.
    EXPECT_FALSE(CheckCollisions(car, nullptr, scene, false)) << "the flag is cleared on every check";
  }
}

TEST_F(Collisions, AMovableObjectThrowsSparksWhereItTouches) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  car.Sparks = TV.PartSystem->CreateEmitter(1, 10);
  // Parked far below the ground, so that a move to the contact is plain to see.
  TV.PartSystem->MoveEmitter(car.Sparks, {0, -20, 0});
  // A crate leaning on the car's right side.
  const float side = float(std::max(car.TireXFront, car.TireXRear) + 0.1);
  // The corners start at x = 0, so the body's position is the middle of its lower edge on the
  // car's side. Placed at side - 0.05, the crate reaches 5 cm into the car.
  std::vector<physics::Vec3> box;
  for (float x : {0.0f, 0.6f})
    for (float y : {0.0f, 0.6f})
      for (float z : {-0.3f, 0.3f}) box.push_back({x, y, z});
  const physics::BodyId crate = TV.Physics->CreateDynamicBody(box, 20, physics::BodyShape::Box);
  TV.Physics->SetBodyPosition(crate, {side - 0.05f, 0.5f, 0});
  Step();
  TCollisionScene scene;
  scene.MovableBodies = {crate};
  scene.StreetBodies = {crate};
  // A timer at zero lets the sparks fly at once; the touch then sets it to 0.25.
  car.SparksTimer = 0;
  EXPECT_TRUE(CheckCollisions(car, nullptr, scene, false));
  const gfx::Emitter* sparks = TV.PartSystem->Get(car.Sparks);
  ASSERT_NE(sparks, nullptr);
  EXPECT_GT(sparks->Position.y, -1) << "moved to the contact";
  EXPECT_NEAR(sparks->Position.x, side, 0.5);
  EXPECT_EQ(sparks->Direction, gfx::Vec3(0.5f, 0.1f, 0.5f));
  EXPECT_FLOAT_EQ(car.SparksTimer, 0.25f);

  // Street objects count only when asked and with the setting on; they throw no sparks.
  scene.MovableBodies.clear();
  // The crate is now in the street list alone and no further step is run, so the three cases judge
  // the same contact and differ in the two switches only.
  struct Case {
    bool asked, useobj, touched;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    Settings.useobj = c.useobj;
    car.SparksTimer = 0;
    EXPECT_EQ(CheckCollisions(car, nullptr, scene, c.asked), c.touched) << c.asked << c.useobj;
    EXPECT_EQ(car.SparksTimer, 0);
  }
}

}  // namespace
