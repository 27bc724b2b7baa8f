/*
 * Stores a car's pose near a checkpoint and later puts the car back there. ApplyRecoveryRules is
 * the per-frame entry: it deals with the barrier first, then lets SaveLastGood store the pose,
 * then compares the car's height with the stored one and calls RecoverCar when they differ too
 * much. The last_good_saved fields on the car carry the state between frames, and nearest_check
 * with its distance must be current before the call.
 */
#include "world/car_recovery.h"

#include <cmath>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/physics/world.h"
#include "world/track_unit.h"

namespace {

constexpr double kSaveNearCheck = 25;  // metres from the nearest checkpoint a safe state may be taken
constexpr double kFallHeight = 50;     // metres off the safe height that count as fallen
constexpr float kSettleStepS = 0.013333333f;

bool HasBody(const TCarUnit& car) {
  return TV.Physics && TV.Physics->BodyExists(car.PhysicsBody);
}

physics::Vec3 ToVec(const Vector3& v) { return {float(v.x), float(v.y), float(v.z)}; }

}  // namespace

void SaveLastGood(TCarUnit& car) {
  // While nearest_check stays the same, the first stored pose stands and later calls change
  // nothing.
  if (car.last_good_saved_check == car.nearest_check || !car.ChassisMesh) return;
  const gfx::Vec3 above = car.ChassisMesh->LocalToWorld({0, 1, 0});
  const gfx::Vec3 angles = car.ChassisMesh->GetRotation();
  car.last_good_saved_pos = {above.x, above.y, above.z};
  car.last_good_saved_rot = {angles.x, angles.y, angles.z};
  car.last_good_saved_check = car.nearest_check;
}

bool RecoverCar(const TTrackUnit& track, TCarUnit& car) {
  const int check = car.last_good_saved_check;
  // The saved number indexes Checkpoints further down, so it must lie in 0 to LastCheckpoint
  // inclusive; otherwise the car is left untouched.
  if (track.LastCheckpoint == 0 || check < 0 || check > track.LastCheckpoint || !HasBody(car)) return false;
  physics::World& world = *TV.Physics;
  if (TV.PartSystem) TV.PartSystem->Reset();
  world.SetBodyLinearVelocity(car.PhysicsBody, {0, 0, 0});
  world.SetBodyAngularVelocity(car.PhysicsBody, {0, 0, 0});
  world.ClearBodyForces(car.PhysicsBody);

  // The drive-train starts again from rest in first gear.
  car.Gear = 1;
  car.DrivenWheelSpin = car.GroundWheelSpin = 0;
  car.WheelSpeed = car.WheelSpeedKmh = 0;
  car.Acceleration = 0;
  car.FreeRpm = 0;
  ResetCarVehicle(car);

  world.SetBodyPosition(car.PhysicsBody, ToVec(car.last_good_saved_pos));
  if (car.ChassisMesh) car.ChassisMesh->SetPosition(ToVec(car.last_good_saved_pos));
  const Vector3& at = track.Checkpoints[check];
  world.SetBodyPosition(car.PhysicsBody, {float(at.x), float(car.last_good_saved_pos.y), float(at.z)});
  world.SetBodyRotation(car.PhysicsBody, ToVec(car.last_good_saved_rot));
  ResetCarVehicle(car);
  // This advances the whole world, not just this car; the meshes are synced afterwards so that
  // they show the settled pose.
  world.Simulate(kSettleStepS);
  SyncCarMeshes(car);
  car.last_restore_check = check;
  return true;
}

TRecoveryResult ApplyRecoveryRules(const TTrackUnit& track, TCarUnit& car, const TRecoveryRules& rules) {
  TRecoveryResult result;
  if ((!rules.Finished || rules.BarrierAfterFinish) && track.CarOnBoundLine(car)) {
    const Vector3 place = track.GetCarPlace(rules.CarPlace);
    PlaceCarBody(car, place.x, place.y + 0.5, place.z, track.GetCarHeading(rules.CarPlace));
    result.Barrier = true;
  }
  if (!rules.SafePoints || !rules.RaceRunning) return result;
  if (car.nearest_check_dist <= kSaveNearCheck && AllWheelsOnGround(car)) {
    const int before = car.last_good_saved_check;
    SaveLastGood(car);
    // SaveLastGood returns nothing, so a changed checkpoint number tells that it stored a pose.
    result.Saved = car.last_good_saved_check != before;
  }
  // With a saved height of 12, a car at -38 is exactly 50 away and stays; at -38.5 it is put back.
  if (!rules.Finished && std::fabs(car.Position.y - car.last_good_saved_pos.y) > kFallHeight)
    result.Recovered = RecoverCar(track, car);
  return result;
}
