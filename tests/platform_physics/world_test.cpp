// Bodies, materials and queries of the physics world.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "platform/os/game_error.h"
#include "platform/physics/vehicle.h"
#include "platform/physics/world.h"

namespace {

using physics::Vec3;
// Ground::Run turns seconds into steps with a factor of 120, so the two must change together.
constexpr float kStep = 1.0f / 120.0f;

// Lists the eight corners of a cube centred on the body origin. half is half the edge: Cube(0.5f)
// is 1 m wide, so such a box lying on the ground has its origin at y = 0.5.
std::vector<Vec3> Cube(float half) {
  std::vector<Vec3> p;
  for (float x : {-half, half})
    for (float y : {-half, half})
      for (float z : {-half, half}) p.push_back({x, y, z});
  return p;
}

// A world with gravity and a flat 100 m square at y = 0. world must stay declared before terrain,
// because members initialise in declaration order and terrain is created through it.
struct Ground {
  physics::World world;
  physics::MaterialId terrain = world.CreateMaterial("Terrain");
  physics::BodyId ground;
  Ground() {
    world.SetGravity({0, -9.81f, 0});
    // The index order decides which way the surface faces: for 0, 2, 1 the cross product of the
    // edges points to +y. The segment test relies on that when it expects a normal of +1 in y.
    ground = world.CreateStaticMeshBody({{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2}, true);
    world.SetBodyMaterial(ground, terrain);
  }
  // The cast drops any fraction of a step, so Run(3) makes 360 steps.
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 120); ++i) world.Simulate(kStep);
  }
};

TEST(PhysicsWorld, MaterialsAreNamedAndTheirInteractionsSymmetric) {
  physics::World w;
  EXPECT_EQ(w.GetMaterial("Default"), physics::kDefaultMaterial);
  physics::MaterialId a = w.CreateMaterial("Terrain"), b = w.CreateMaterial("Chassis");
  // Creating a name a second time must hand back the existing id, not a new material.
  EXPECT_EQ(w.CreateMaterial("Terrain"), a);
  EXPECT_FALSE(w.GetMaterial("Tire").Valid());
  // Written as (b, a) but read back below as (a, b), which shows that one entry serves both
  // orders.
  w.SetMaterialInteractionFriction(b, a, 0.8f, 0.6f);
  w.SetMaterialInteractionBounciness(a, b, 0.3f);
  w.SetMaterialInteractionSoftness(a, b, 2.0f);  // clamped
  const auto& m = w.Materials().Get(a, b);
  EXPECT_FLOAT_EQ(m.StaticFriction, 0.8f);
  EXPECT_FLOAT_EQ(m.KineticFriction, 0.6f);
  EXPECT_FLOAT_EQ(m.Bounciness, 0.3f);
  EXPECT_FLOAT_EQ(m.Softness, 1.0f);
  // Two materials were created here, so id 9 belongs to none and the lookup must throw.
  EXPECT_THROW(w.Materials().Get(a, physics::MaterialId(9)), GameError);
}

// The ball starts with its centre at 5.5, 5 m above its resting height of 0.5. An ideal bounce
// returns the square of the bounciness: 0.9 gives 0.81 x 5 = 4.05 m, inside the 3.0 to 5.2 range.
// The fall takes about 1 s and the rise 0.9 s, so 360 steps (3 s) cover the peak.
TEST(PhysicsWorld, BouncinessAndTheCollisionSwitchOfAPair) {
  struct Case {
    float bounciness;
    bool collide;
    float minTop, maxTop;  // highest point after the first bounce
  } cases[] = {{0.0f, true, 0.0f, 0.6f}, {0.9f, true, 3.0f, 5.2f}, {0.5f, false, -1e9f, -1.0f}};
  for (const Case& c : cases) {
    Ground g;
    physics::BodyId ball = g.world.CreateDynamicBody(Cube(0.5f), 10, physics::BodyShape::Sphere);
    g.world.SetBodyPosition(ball, {0, 5.5f, 0});
    g.world.SetMaterialInteractionBounciness(physics::kDefaultMaterial, g.terrain, c.bounciness);
    g.world.SetMaterialInteractionCollides(physics::kDefaultMaterial, g.terrain, c.collide);
    bool falling = true;
    float top = -1e9f;
    for (int i = 0; i < 360; ++i) {
      g.world.Simulate(kStep);
      float vy = g.world.GetBodyLinearVelocity(ball).y;
      // The first upward velocity marks the bounce. Heights before it are not counted, or the 5 m
      // start would pass for the top.
      if (falling && vy > 0) falling = false;
      if (!falling) top = std::max(top, g.world.GetBodyPosition(ball).y - 0.5f);
    }
    // Without a collision the ball never rises and top would keep its start value. The final
    // height is used instead: 3 s of free fall end near y = -39, far below the limit of -1.
    if (!c.collide) top = g.world.GetBodyPosition(ball).y;
    EXPECT_GE(top, c.minTop) << "bounciness " << c.bounciness;
    EXPECT_LE(top, c.maxTop) << "bounciness " << c.bounciness;
  }
}

TEST(PhysicsWorld, BodyFrameStaysPutWhenTheCentreOfMassMoves) {
  physics::World w;
  physics::BodyId b = w.CreateDynamicBody(Cube(1), 100, physics::BodyShape::ConvexHull);
  w.SetBodyPosition(b, {1, 2, 3});
  w.SetBodyRotation(b, {10, 30, -5});
  // Set after the pose on purpose: position and rotation describe the body's own frame, so moving
  // the centre of mass must not shift what they return.
  w.SetBodyCenterOfMass(b, {0, -0.4f, 0.7f});
  EXPECT_NEAR(glm::length(w.GetBodyPosition(b) - Vec3(1, 2, 3)), 0, 1e-5f);
  Vec3 r = w.GetBodyRotation(b);
  EXPECT_NEAR(r.x, 10, 1e-3f);
  EXPECT_NEAR(r.y, 30, 1e-3f);
  EXPECT_NEAR(r.z, -5, 1e-3f);
  EXPECT_NEAR(glm::length(w.GetBodyCenterOfMass(b) - Vec3(0, -0.4f, 0.7f)), 0, 1e-6f);
  w.SetBodyInertia(b, {100, 200, 300});
  EXPECT_NEAR(w.GetBodyInertia(b).y, 200, 1e-3f);
}

TEST(PhysicsWorld, LocalVelocityIsInTheBodysOwnAxes) {
  physics::World w;
  w.SetGravity({0, 0, 0});
  physics::BodyId b = w.CreateDynamicBody(Cube(1), 100, physics::BodyShape::Box);
  w.SetBodyRotation(b, {0, 90, 0});  // facing +x
  w.SetBodyLinearVelocity(b, {5, 0, 0});
  Vec3 local = w.GetBodyLinearVelocityLocal(b);
  EXPECT_NEAR(local.z, 5, 1e-4f);
  EXPECT_NEAR(local.x, 0, 1e-4f);
  // One long step of a whole second without gravity: 5 m/s along x must give 5 m.
  w.Simulate(1.0f);
  EXPECT_NEAR(w.GetBodyPosition(b).x, 5, 1e-3f);
  w.AddBodyForce(b, {0, 0, 100});
  EXPECT_NEAR(w.GetBodyForce(b).z, 100, 1e-4f);
  w.ClearBodyForces(b);
  EXPECT_NEAR(glm::length(w.GetBodyForce(b)), 0, 1e-6f);
}

TEST(PhysicsWorld, TouchTestsReportContactPointsBetweenTheTwoBodies) {
  Ground g;
  physics::BodyId a = g.world.CreateDynamicBody(Cube(0.5f), 10, physics::BodyShape::Box);
  physics::BodyId b = g.world.CreateDynamicBody(Cube(0.5f), 10, physics::BodyShape::Box);
  g.world.SetBodyPosition(a, {0, 0.5f, 0});
  g.world.SetBodyPosition(b, {3, 0.5f, 0});
  // With half widths of 0.5 the boxes are 2 m apart. No step is simulated in this test, so the
  // answers must come from the current positions.
  EXPECT_FALSE(g.world.BodiesTouch(a, b));
  // The facing sides now lie at x = 0.5 and x = 0.49. The 1 cm overlap explains the expected
  // contact x and the positive depth.
  g.world.SetBodyPosition(b, {0.99f, 0.5f, 0});
  std::vector<physics::ContactPoint> points;
  ASSERT_TRUE(g.world.BodiesTouch(a, b, &points));
  ASSERT_FALSE(points.empty());
  for (const auto& p : points) {
    EXPECT_NEAR(p.Position.x, 0.5f, 0.02f);
    EXPECT_GT(p.Depth, 0);
  }
  // The box bottom lies exactly at y = 0, and this bare contact must count as touching.
  EXPECT_TRUE(g.world.BodiesTouch(a, g.ground));
}

TEST(PhysicsWorld, SegmentsFindTheNearestBodyAndSkipTheIgnoredOne) {
  Ground g;
  physics::BodyId box = g.world.CreateDynamicBody(Cube(0.5f), 10, physics::BodyShape::Box);
  g.world.SetBodyPosition(box, {0, 2, 0});
  physics::RayHit hit;
  ASSERT_TRUE(g.world.CastSegment({0, 10, 0}, {0, -10, 0}, &hit));
  EXPECT_EQ(hit.Body, box);
  // The box centre is at y = 2, so its top is at 2.5, which is 7.5 m below the start of the
  // segment.
  EXPECT_NEAR(hit.Point.y, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.Distance, 7.5f, 1e-3f);
  ASSERT_TRUE(g.world.CastSegment({0, 10, 0}, {0, -10, 0}, &hit, box));
  EXPECT_EQ(hit.Body, g.ground);
  EXPECT_NEAR(hit.Normal.y, 1, 1e-4f);
  // The segment ends at y = 5, above the box, so nothing may be hit beyond its end. The hit result
  // may be left out.
  EXPECT_FALSE(g.world.CastSegment({0, 10, 0}, {0, 5, 0}));
}

TEST(PhysicsWorld, StaticMeshesDropDegenerateTrianglesAndRefuseBadOnes) {
  physics::World w;
  std::vector<Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}};
  // The first triangle repeats vertex 0 and the second lies along the x axis. Dropping both leaves
  // an empty mesh, which is an error.
  EXPECT_THROW(w.CreateStaticMeshBody(v, {0, 0, 1, 0, 1, 3}, false), GameError);  // repeated and collinear
  EXPECT_THROW(w.CreateStaticMeshBody(v, {0, 1, 9}, false), GameError);
  // One usable triangle is enough: 0, 0, 1 is dropped and 0, 2, 1 remains.
  physics::BodyId ok = w.CreateStaticMeshBody(v, {0, 0, 1, 0, 2, 1}, true);
  EXPECT_TRUE(w.BodyExists(ok));
  EXPECT_FLOAT_EQ(w.GetBodyMass(ok), 0);
  EXPECT_THROW(w.CreateDynamicBody({}, 10, physics::BodyShape::Box), GameError);
  EXPECT_THROW(w.CreateDynamicBody(Cube(1), 0, physics::BodyShape::Box), GameError);
  // A vehicle needs a dynamic body; this one is static and reports a mass of 0.
  EXPECT_THROW(w.CreateVehicle(ok), GameError);
  w.DestroyBody(ok);
  EXPECT_FALSE(w.BodyExists(ok));
  EXPECT_THROW(w.GetBodyPosition(ok), GameError);
}

TEST(PhysicsWorld, RestingBodiesFallAsleepByTheirRule) {
  Ground g;
  physics::BodyId box = g.world.CreateDynamicBody(Cube(0.5f), 10, physics::BodyShape::Box);
  g.world.SetBodyPosition(box, {0, 0.6f, 0});
  // The box drops 0.1 m first, so the 360 steps below must cover landing, settling and three quiet
  // steps in a row.
  g.world.SetBodySleepRule(box, {.Enabled = true, .LinearSpeedMps = 0.1f, .AngularSpeedRadS = 0.1f, .QuietSteps = 3});
  g.Run(3);
  EXPECT_TRUE(g.world.IsBodySleeping(box));
  EXPECT_NEAR(g.world.GetBodyPosition(box).y, 0.5f, 0.02f);
  // Giving a sleeping body a velocity must wake it at once, without a step in between.
  g.world.SetBodyLinearVelocity(box, {0, 3, 0});
  EXPECT_FALSE(g.world.IsBodySleeping(box));
}

TEST(PhysicsWorld, IdsOfOneKindDoNotPassForAnother) {
  // These rules are checked by the compiler, so a new implicit conversion breaks the build before
  // any test runs.
  static_assert(!std::is_convertible_v<physics::BodyId, physics::VehicleId>);
  static_assert(!std::is_convertible_v<physics::WheelId, physics::MaterialId>);
  static_assert(!std::is_convertible_v<int, physics::BodyId>, "construction is explicit");
  static_assert(!std::is_convertible_v<physics::BodyId, int>);
  EXPECT_FALSE(physics::BodyId().Valid());
  EXPECT_EQ(physics::BodyId(3), physics::BodyId(3));
  EXPECT_NE(physics::BodyId(3), physics::BodyId());
  physics::World w;
  // Existence queries accept an invalid id and answer false, while reading a body through one
  // throws.
  EXPECT_FALSE(w.BodyExists(physics::BodyId()));
  EXPECT_FALSE(w.VehicleExists(physics::VehicleId()));
  EXPECT_THROW(w.GetBodyPosition(physics::BodyId()), GameError);
}

TEST(PhysicsWorld, DebugLinesCoverBodiesAndWheels) {
  Ground g;
  physics::BodyId box = g.world.CreateDynamicBody(Cube(0.5f), 10, physics::BodyShape::Box);
  g.world.SetBodyPosition(box, {0, 3, 0});
  size_t bodiesOnly = g.world.DebugLines().size();
  // A box has 12 edges, so drawing those alone would not be enough to pass.
  EXPECT_GT(bodiesOnly, 12u);
  physics::VehicleId v = g.world.CreateVehicle(box);
  g.world.GetVehicle(v).AddWheel({});
  EXPECT_GT(g.world.DebugLines().size(), bodiesOnly);
}

}  // namespace
