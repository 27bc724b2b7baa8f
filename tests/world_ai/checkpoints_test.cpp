// Checkpoints, race places, the route's lines and putting a fallen car back.
#include <gtest/gtest.h>

#include <cmath>

#include "ai_rig.h"
#include "car/car_physics.h"
#include "world/car_recovery.h"

namespace {

using world_ai_test::AiRig;

// A straight road along +z: checkpoints every 50 m (the third number of a
// check.ini line is the height), a finish line across z = 170.
constexpr const char* kStraightChecks = "0,0,0\n0,50,7\n0,100,0\n0,150,0\n";
// All four barrier points coincide 10 km away, so the barriers have no length and no car near the
// road can touch them. The route's points are written x, height, z, unlike the x, z, height of a
// check.ini line.
constexpr const char* kStraightRoute =
    "[bounds]\npos1=-10000,0,-10000\npos2=-10000,0,-10000\npos3=-10000,0,-10000\npos4=-10000,0,-10000\n"
    "[0]\npos1=-10,0,10\npos2=10,0,10\nshow1=-3,0,0\nshow2=3,0,0\nrot1=0\nrot2=0\n"
    "end_p1=10,0,170\nend_p2=-10,0,170\naipath=ring.txt\n";

class Checkpoints : public AiRig {};

// At z = 25 both checkpoints are 25 m away and index 0 wins; at 25.01 checkpoint 1 is nearer by 2
// cm. A car with no checkpoint within the limit gets -1, here at 10050 m, so callers must expect
// an index that is not a checkpoint.
TEST_F(Checkpoints, NearestCheckpointTiesToTheLowerIndexIgnoresHeightsAndHasALimit) {
  TTrackUnit& track = LoadTrack(kStraightChecks, kStraightRoute);
  struct Case {
    gfx::Vec3 At;
    int Nearest;
  } cases[] = {
      {{0, 0, 25}, 0},       // halfway between 0 and 1
      {{0, 0, 25.01f}, 1},
      {{3, 40, 50}, 1},      // far above checkpoint 1, which lies at height 7
      {{0, 0, 10200}, -1},   // 10050 m from the last one
  };
  for (const Case& c : cases) {
    TCarUnit& car = MeshCar(c.At);
    EXPECT_EQ(track.GetNearestCheck(car), c.Nearest) << c.At.z;
  }
  TCarUnit& car = MeshCar({3, 0, 54});
  // The car is 3 m aside and 4 m past checkpoint 1, which gives 5; counting the 7 m of height
  // would give about 8.6.
  EXPECT_DOUBLE_EQ(track.CheckDistance2D(car, 1), 5);
  EXPECT_TRUE(std::isinf(track.CheckDistance2D(car, 4))) << "there is no checkpoint 4";
}

// Cars at the same checkpoint are ranked by their distance to the next one in driving direction.
// At z = 55 and 45 both are nearest to checkpoint 1 and have 45 and 55 m left to checkpoint 2, so
// the first leads. Reversed, 95 and 105 are measured to checkpoint 1 instead. After the last
// checkpoint the finish line at z = 170 takes over: 10 m against 30 m.
TEST_F(Checkpoints, RacePlacesFollowTheCheckpointsInDrivingOrder) {
  TTrackUnit& track = LoadTrack(kStraightChecks, kStraightRoute);
  struct Case {
    const char* What;
    bool Reversed;
    gfx::Vec3 Player, Opponent;
    // Index 0 is the player and index 1 the opponent; a finish by either one outranks checkpoints
    // and distances.
    std::array<bool, 2> Finished;
    // The player's place, 1 or 2. An exact tie gives 2.
    int Place;
  } cases[] = {
      {"player a checkpoint further", false, {0, 0, 60}, {0, 0, 10}, {}, 1},
      {"opponent a checkpoint further", false, {0, 0, 10}, {0, 0, 60}, {}, 2},
      {"reversed: the lower checkpoint is ahead", true, {0, 0, 10}, {0, 0, 60}, {}, 1},
      {"reversed: the higher checkpoint is behind", true, {0, 0, 60}, {0, 0, 10}, {}, 2},
      {"same checkpoint, player nearer the next", false, {0, 0, 55}, {0, 0, 45}, {}, 1},
      {"same checkpoint, opponent nearer the next", false, {0, 0, 45}, {0, 0, 55}, {}, 2},
      {"same checkpoint, exactly as near: player second", false, {-2, 0, 50}, {2, 0, 50}, {}, 2},
      {"reversed, same checkpoint: nearer the lower one", true, {0, 0, 95}, {0, 0, 105}, {}, 1},
      {"last checkpoint: nearer the finish line", false, {0, 0, 160}, {0, 0, 140}, {}, 1},
      {"last checkpoint: farther from the finish line", false, {0, 0, 140}, {0, 0, 160}, {}, 2},
      {"player finished, though behind", false, {0, 0, 10}, {0, 0, 60}, {true, false}, 1},
      {"opponent finished, though behind", false, {0, 0, 60}, {0, 0, 10}, {false, true}, 2},
  };
  for (const Case& c : cases) {
    track.Reversed = c.Reversed;
    TCarUnit& player = MeshCar(c.Player);
    TCarUnit& opponent = MeshCar(c.Opponent);
    EXPECT_EQ(track.CompareRacePositions(player, opponent, c.Finished), c.Place) << c.What;
    // The comparison itself must have refreshed both fields, since nothing else here sets them on
    // a new mesh car.
    EXPECT_EQ(player.nearest_check, track.GetNearestCheck(player)) << c.What;
    EXPECT_DOUBLE_EQ(player.nearest_check_dist, track.CheckDistance2D(player, player.nearest_check)) << c.What;
  }
}

// The upper edge of the band lies between 0.7 and 0.8 m above the car's origin, and a chassis
// whose top is 0.8 m below the origin is missed as well.
TEST_F(Checkpoints, LinesTouchTheChassisInABandAroundItsOriginWhateverTheirPointsHeights) {
  TTrackUnit& track = LoadTrack(kStraightChecks, kStraightRoute);
  struct Case {
    const char* What;
    float Bottom, Top;  // the chassis box, above its origin
    bool Touches;
  } cases[] = {
      {"chassis across the band", 0.3f, 1.35f, true},
      {"chassis starting just under the band's top", 0.7f, 1.35f, true},
      {"chassis wholly above the band", 0.8f, 1.35f, false},
      {"chassis wholly below the band", -1.5f, -0.8f, false},
  };
  for (const Case& c : cases) {
    // With the car at height 20, the sloping line would pass over its middle at height 50, so a
    // touch shows that the line is tested at the car's own height.
    TCarUnit& car = MeshCar({0, 20, 30}, 0, c.Bottom, c.Top);
    // The line's points lie 20 m below and 80 m above the car.
    EXPECT_EQ(track.LineTouchesCar({-5, 0, 30}, {5, 100, 30}, car), c.Touches) << c.What;
  }
  // The box reaches from z = 38 to 42, well clear of the line at z = 30.
  TCarUnit& aside = MeshCar({0, 0, 40});
  EXPECT_FALSE(track.LineTouchesCar({-5, 0, 30}, {5, 0, 30}, aside));
  // Turned by 90 degrees, the box covers x from -2 to 2 and z from 29 to 31, so the line runs
  // through it lengthwise, entering and leaving by its ends.
  TCarUnit& turned = MeshCar({0, 0, 30}, 90);  // lying along the line
  EXPECT_TRUE(track.LineTouchesCar({-5, 0, 30}, {5, 0, 30}, turned));
}

TEST_F(Checkpoints, FinishAndBarrierLinesAreTestedOnlyNearTheirFirstPointTheStartLineEverywhere) {
  TTrackUnit& track = LoadTrack(kStraightChecks, kStraightRoute);
  // The first point is the one at x = 100. A car at x = 30 is 70 m from it and counts; one at x =
  // -90 stands on the line too but is 190 m away and does not.
  track.FinishLine = {Vector3{100, 0, 30}, Vector3{-100, 0, 30}};
  // Each pair of points is a barrier of its own, with its own first point: x = -100 for the one at
  // z = 300, x = 100 for the one at z = 400.
  track.BoundLines = {Vector3{-100, 0, 300}, Vector3{100, 0, 300}, Vector3{100, 0, 400}, Vector3{-100, 0, 400}};
  // The car at x = 95 is 195 m from this line's first point and must still count.
  track.StartLine = {Vector3{-100, 0, 500}, Vector3{100, 0, 500}};
  struct Case {
    const char* What;
    gfx::Vec3 At;
    bool Finish, Bound, Start;
  } cases[] = {
      {"finish, near its first point", {80, 0, 30}, true, false, false},
      {"finish, 70 m from its first point", {30, 0, 30}, true, false, false},
      {"finish, far end of the line", {-90, 0, 30}, false, false, false},
      {"barrier 1, near its first point", {-80, 0, 300}, false, true, false},
      {"barrier 1, far end", {80, 0, 300}, false, false, false},
      {"barrier 2, near its first point", {90, 0, 400}, false, true, false},
      {"start line, far end", {95, 0, 500}, false, false, true},
      {"nowhere", {0, 0, 200}, false, false, false},
  };
  for (const Case& c : cases) {
    TCarUnit& car = MeshCar(c.At, 90);
    EXPECT_EQ(track.CarOnFinishLine(car), c.Finish) << c.What;
    EXPECT_EQ(track.CarOnBoundLine(car), c.Bound) << c.What;
    EXPECT_EQ(track.CarOnStartLine(car), c.Start) << c.What;
  }
  // A route without a finish line (its first point at x = 0) never finishes.
  track.FinishLine = {Vector3{0, 0, 30}, Vector3{-100, 0, 30}};
  // The car lies on the line and 2 m from its first point, so only the zero x can make this false.
  EXPECT_FALSE(track.CarOnFinishLine(MeshCar({-2, 0, 30}, 90)));
}

TEST_F(Checkpoints, CarPlacesAndHeadingsComeFromTheRoute) {
  TTrackUnit& track = LoadTrack(kStraightChecks,
                                "[0]\npos1=0,0,0\npos2=1,0,0\nshow1=-3,0.5,2\nshow2=3,0,4\nrot1=90\nrot2=-45\n"
                                "end_p1=1,0,1\nend_p2=2,0,2\n");
  // Car places count from 1, and the height of the route's point is kept.
  EXPECT_EQ(track.GetCarPlace(1), (Vector3{-3, 0.5, 2}));
  EXPECT_EQ(track.GetCarPlace(2), (Vector3{3, 0, 4}));
  EXPECT_DOUBLE_EQ(track.GetCarHeading(1), 90);
  EXPECT_DOUBLE_EQ(track.GetCarHeading(2), -45);
}

// ---- the safe point and recovery, on the real physics ------------------------------------

class Recovery : public AiRig {
 protected:
  TRecoveryRules Running() {
    TRecoveryRules r;
    r.RaceRunning = true;
    return r;
  }
  // Settled on its wheels at (x, z), its nearest checkpoint refreshed.
  void Stand(TTrackUnit& track, TCarUnit& car, double x, double z, double headingDeg = 0) {
    // The car has to settle before its wheels can be relied on to touch, and the nearest
    // checkpoint is refreshed last so that it matches where the car came to rest.
    Put(car, x, GroundY(car), z, headingDeg);
    Run(1);
    track.RefreshNearestCheck(car);
  }
};

TEST_F(Recovery, ASafePointIsSavedOncePerCheckpointOnFourWheelsWhileTheRaceRuns) {
  TTrackUnit& track = LoadTrack(kStraightChecks, kStraightRoute);
  TCarUnit& car = BuildCar();
  // -1 means that nothing has been saved yet.
  EXPECT_EQ(car.last_good_saved_check, -1);
  Stand(track, car, 0, 48);
  ASSERT_TRUE(AllWheelsOnGround(car));

  TRecoveryRules notYet;
  EXPECT_FALSE(ApplyRecoveryRules(track, car, notYet).Saved) << "before the start";
  EXPECT_TRUE(ApplyRecoveryRules(track, car, Running()).Saved);
  EXPECT_EQ(car.last_good_saved_check, 1);
  // The safe point is a metre above the chassis origin along the car's own up axis, so a car put
  // back there drops onto its wheels.
  const gfx::Vec3 above = car.ChassisMesh->LocalToWorld({0, 1, 0});
  EXPECT_NEAR(car.last_good_saved_pos.y, above.y, 1e-4);
  EXPECT_NEAR(car.last_good_saved_pos.z, above.z, 1e-4);
  EXPECT_FALSE(ApplyRecoveryRules(track, car, Running()).Saved) << "the same checkpoint again";

  // More than 25 m from the nearest checkpoint: nothing new.
  Stand(track, car, 0, 74);
  EXPECT_FALSE(ApplyRecoveryRules(track, car, Running()).Saved);
  EXPECT_EQ(car.last_good_saved_check, 1);
}

// The fall happens near checkpoint 2, which has not been saved, so only the wheels being off the
// ground keeps a bad safe point from replacing the good one.
TEST_F(Recovery, AFallingCarSavesNothingAndIsPutBackOnceItIs50BelowTheSafeHeight) {
  TTrackUnit& track = LoadTrack(kStraightChecks, kStraightRoute);
  TCarUnit& car = BuildCar();
  Stand(track, car, 2, 50, 40);
  ASSERT_TRUE(ApplyRecoveryRules(track, car, Running()).Saved);
  EXPECT_NEAR(car.last_good_saved_rot.y, 40, 0.5);
  const Vector3 saved = car.last_good_saved_pos;

  // Dropped below the road near checkpoint 2: it falls through the air.
  Put(car, 0, saved.y - 45, 100);
  // The car starts 45 below the saved height, so it must fall about 5 more before the rule
  // applies; the loop gives up after 600 steps.
  bool recovered = false;
  for (int step = 0; step < 120 * 5 && !recovered; ++step) {
    Step();
    track.RefreshNearestCheck(car);
    // Measured before the rules run, because a recovery moves the car. The comparison below then
    // pins the limit to the very step on which 50 is passed.
    const double below = saved.y - car.Position.y;
    const TRecoveryResult r = ApplyRecoveryRules(track, car, Running());
    EXPECT_FALSE(r.Saved) << "saved while falling at step " << step;
    recovered = r.Recovered;
    EXPECT_EQ(recovered, below > 50) << below << " m below at step " << step;
  }
  ASSERT_TRUE(recovered);
  // The car returns to the checkpoint of its last save, not to checkpoint 2, which was nearest
  // during the fall.
  EXPECT_EQ(car.last_restore_check, 1);
  // The save was made at x = 2 while the checkpoint is at x = 0, so the two places can be told
  // apart.
  EXPECT_NEAR(car.Position.x, 0, 0.05) << "set down on the checkpoint, not where it was saved";
  EXPECT_NEAR(car.Position.z, 50, 0.05);
  // The height comes from the save; the checkpoint's own height of 7 is not used.
  EXPECT_NEAR(car.Position.y, saved.y, 0.1);
  EXPECT_NEAR(CarHeadingDeg(car), 40, 0.5) << "turned as it was saved";
  EXPECT_EQ(car.Gear, 1);
  // The speed gained in the fall must be cleared, or the car would hit the road with it.
  EXPECT_LT(glm::length(TV.Physics->GetBodyLinearVelocity(car.PhysicsBody)), 0.2f);
  // And it lands and drives on.
  Run(2);
  EXPECT_TRUE(AllWheelsOnGround(car));
}

TEST_F(Recovery, NoRecoveryWithOneCheckpointOrNoneOrBeforeTheFirstSave) {
  struct Case {
    const char* What;
    const char* Checks;
    bool Save;
  } cases[] = {
      {"one checkpoint", "0,50,0\n", true},
      {"no checkpoint file lines", "", true},
      {"never saved", kStraightChecks, false},
  };
  for (const Case& c : cases) {
    TTrackUnit& track = LoadTrack(c.Checks, kStraightRoute);
    // The car is built once and reused by the later cases, while the track is loaded anew for
    // each.
    TCarUnit& car = cars_.empty() ? BuildCar() : *cars_.front();
    // Clears what an earlier case saved; otherwise the case without a save would still have a
    // place to return to.
    car.last_good_saved_check = -1;
    car.last_good_saved_pos = {};
    Stand(track, car, 0, 50);
    if (c.Save) ApplyRecoveryRules(track, car, Running());
    // At -80 the car is far beyond the 50 limit, so depth is not what prevents the recovery.
    Put(car, 0, -80, 50);
    Step();
    track.RefreshNearestCheck(car);
    EXPECT_FALSE(ApplyRecoveryRules(track, car, Running()).Recovered) << c.What;
    // The direct call must refuse as well, and the height check after it shows that neither call
    // moved the car.
    EXPECT_FALSE(RecoverCar(track, car)) << c.What;
    EXPECT_LT(car.Position.y, -70) << c.What;
  }
}

TEST_F(Recovery, TouchingABarrierSendsTheCarBackToItsStartPlace) {
  TTrackUnit& track = LoadTrack(kStraightChecks,
                                "[bounds]\npos1=-20,0,80\npos2=20,0,80\n"
                                "[0]\npos1=-10,0,10\npos2=10,0,10\nshow1=-3,0,5\nshow2=3,0,5\nrot1=30\nrot2=0\n"
                                "end_p1=10,0,170\nend_p2=-10,0,170\n");
  TCarUnit& car = BuildCar();
  // The car stands on the barrier, 20 m from its first point and so near enough to be tested.
  Stand(track, car, 0, 80);
  TRecoveryRules rules;  // the barrier holds before the start too
  EXPECT_TRUE(ApplyRecoveryRules(track, car, rules).Barrier);
  EXPECT_NEAR(car.Position.x, -3, 1e-3);
  EXPECT_NEAR(car.Position.z, 5, 1e-3);
  EXPECT_NEAR(CarHeadingDeg(car), 30, 0.01);

  // The previous call moved the car to its start place, so it is put on the barrier again.
  Stand(track, car, 0, 80);
  rules.Finished = true;
  // Nothing moves the car here, so it is still on the barrier for the last check.
  EXPECT_FALSE(ApplyRecoveryRules(track, car, rules).Barrier) << "the race leaves a finished car alone";
  rules.BarrierAfterFinish = true;
  EXPECT_TRUE(ApplyRecoveryRules(track, car, rules).Barrier) << "the test drive does not";
}

}  // namespace
