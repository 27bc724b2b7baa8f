#pragma once
// The physics world: rigid bodies on Bullet, named materials with pairwise
// interactions, vehicles with four wheels, fixed-length steps, contact and
// segment queries and debug lines.
//
// Bodies, vehicles and materials are addressed by typed ids (physics_ids.h;
// never reused while the world lives). A body's frame is the frame of the
// mesh it was built from; its centre of mass is an offset inside that frame,
// so moving the centre of mass never moves the body on screen.
//
// Stepping: Simulate(dtS) advances by exactly dtS seconds in one step
// (the game always hands 1/120 s, recovery hands 1/75 s). Each vehicle runs
// its own sub-steps inside that step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/materials.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/wheel_commands.h"

namespace physics {

class Vehicle;
class CachedTree;
struct WorldImpl;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- set-up ---------------------------------------------------------------
  // The contact solver's effort: passes per step (1..100, 10 at first) and
  // two friction directions per contact instead of one (off at first).
  void SetSolverIterations(int iterations);
  int SolverIterations() const;
  void SetTwoFrictionDirections(bool two);
  void SetGravity(const Vec3& g);
  Vec3 Gravity() const;
  // The region the game plays in. Bodies outside it keep moving (so a car
  // that falls off a track can still be found and put back); InsideBounds
  // tells whether one has left.
  void SetWorldBounds(const Vec3& min, const Vec3& max);
  bool InsideBounds(BodyId body) const;

  // ---- materials ------------------------------------------------------------
  MaterialId CreateMaterial(const std::string& name);
  MaterialId GetMaterial(const std::string& name) const;  // invalid when unknown
  MaterialTable& Materials();
  const MaterialTable& Materials() const;
  void SetMaterialInteractionFriction(MaterialId a, MaterialId b, float staticFriction, float kineticFriction);
  void SetMaterialInteractionBounciness(MaterialId a, MaterialId b, float bounciness);
  void SetMaterialInteractionSoftness(MaterialId a, MaterialId b, float softness);
  // Whether bodies of the pair collide at all (they do at first).
  void SetMaterialInteractionCollides(MaterialId a, MaterialId b, bool collide);
  // Continuous (swept) collision for the pair's fast bodies, so they cannot
  // pass through each other in one step; the sweep is widened by extraRadiusM.
  void SetMaterialInteractionContinuous(MaterialId a, MaterialId b, bool continuous, float extraRadiusM = 0);

  // ---- bodies ---------------------------------------------------------------
  // A dynamic body from a mesh's points (body frame). Mass in kg (> 0).
  // Throws GameError when there are no points or the mass is not positive.
  BodyId CreateDynamicBody(const std::vector<Vec3>& points, float mass, BodyShape shape);
  // A static body from triangles (world frame: vertices and three indices
  // per triangle). `optimise` welds duplicate vertices and builds a
  // quantised tree (less memory, same queries). Triangles with a repeated
  // index or zero area are dropped. Throws GameError when none remain.
  BodyId CreateStaticMeshBody(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                              bool optimise);
  // As CreateStaticMeshBody, with the cleaned triangles and their tree read
  // from `cachePath` when that file was written by WriteStaticMeshCache
  // (mesh_cache.h) for exactly these triangles and this optimise flag;
  // otherwise built as above. A missing, stale or damaged file is no error:
  // it only costs the time to build. fromCache tells which way it went.
  BodyId CreateStaticMeshBodyCached(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                                    bool optimise, const std::string& cachePath, bool* fromCache = nullptr);
  void DestroyBody(BodyId body);
  bool BodyExists(BodyId body) const;
  int BodyCount() const;

  void SetBodyMaterial(BodyId body, MaterialId material);
  MaterialId GetBodyMaterial(BodyId body) const;
  float GetBodyMass(BodyId body) const;  // 0 for static bodies
  void SetBodyMass(BodyId body, float mass);
  // Centre of mass in the body frame; inertia about it (kg m2, diagonal).
  void SetBodyCenterOfMass(BodyId body, const Vec3& local);
  Vec3 GetBodyCenterOfMass(BodyId body) const;
  void SetBodyInertia(BodyId body, const Vec3& diagonal);
  Vec3 GetBodyInertia(BodyId body) const;
  // Fraction of velocity lost per second (0..1).
  void SetBodyDamping(BodyId body, float linear, float angular);
  void SetBodySleepRule(BodyId body, const SleepRule& rule);
  bool IsBodySleeping(BodyId body) const;
  void WakeBody(BodyId body);

  void SetBodyPosition(BodyId body, const Vec3& p);  // the body frame's origin
  Vec3 GetBodyPosition(BodyId body) const;
  void SetBodyRotation(BodyId body, const Vec3& degrees);
  Vec3 GetBodyRotation(BodyId body) const;
  void SetBodyMatrix(BodyId body, const Mat4& m);  // rotation and position only
  Mat4 GetBodyMatrix(BodyId body) const;             // body frame to world
  Vec3 BodyPointToWorld(BodyId body, const Vec3& local) const;

  Vec3 GetBodyLinearVelocity(BodyId body) const;       // world, of the centre of mass
  Vec3 GetBodyLinearVelocityLocal(BodyId body) const;  // the same in the body's axes
  Vec3 GetBodyAngularVelocity(BodyId body) const;      // world, rad/s
  Vec3 GetBodyAngularVelocityLocal(BodyId body) const;
  void SetBodyLinearVelocity(BodyId body, const Vec3& v);
  void SetBodyAngularVelocity(BodyId body, const Vec3& w);
  // Forces and torques act during the next step only.
  void AddBodyForce(BodyId body, const Vec3& force);                              // at the centre of mass
  void AddBodyForceAtPoint(BodyId body, const Vec3& force, const Vec3& point);  // world point
  void AddBodyTorque(BodyId body, const Vec3& torque);
  void ClearBodyForces(BodyId body);
  Vec3 GetBodyForce(BodyId body) const;   // accumulated for the next step
  Vec3 GetBodyTorque(BodyId body) const;

  void SetBodyDebugColour(BodyId body, const Vec3& rgb);

  // ---- queries --------------------------------------------------------------
  // Whether the two bodies touch now (closest-point test, no step needed);
  // the contact points when asked.
  bool BodiesTouch(BodyId a, BodyId b, std::vector<ContactPoint>* points = nullptr) const;
  // Nearest hit of the segment from..to; ignoreBody is skipped (invalid: none).
  bool CastSegment(const Vec3& from, const Vec3& to, RayHit* hit = nullptr, BodyId ignoreBody = {}) const;

  // ---- vehicles -------------------------------------------------------------
  // A vehicle on a dynamic body; the body's weight then rests on the
  // vehicle's wheels. Throws GameError for a static or unknown body.
  VehicleId CreateVehicle(BodyId body);
  void DestroyVehicle(VehicleId vehicle);
  bool VehicleExists(VehicleId vehicle) const;
  Vehicle& GetVehicle(VehicleId vehicle);
  const Vehicle& GetVehicle(VehicleId vehicle) const;
  // The whole command of every wheel for the next step, one call per
  // vehicle and step; arrays are indexed by wheel slot, slots without a
  // wheel are skipped.
  void SetWheelCommands(VehicleId vehicle, const WheelCommands& commands);
  // Every wheel's state as of the last step.
  WheelStateSet WheelStates(VehicleId vehicle) const;

  // ---- stepping -------------------------------------------------------------
  void Simulate(float dtS);
  double SimulatedSeconds() const;
  int StepCount() const;

  // ---- debug ----------------------------------------------------------------
  // Outlines of every body, the wheels, suspension rays and contact normals.
  std::vector<DebugLine> DebugLines() const;

 private:
  friend class Vehicle;
  BodyId AddStaticMesh(std::vector<float> meshVertices, std::vector<int> meshIndices, bool optimise,
                       std::unique_ptr<CachedTree> tree);
  std::unique_ptr<WorldImpl> impl_;
};

}  // namespace physics
