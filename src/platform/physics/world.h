#pragma once
// The physics world: rigid bodies on Bullet, named materials with pairwise
// interactions, vehicles with four wheels, fixed-length steps, contact and
// segment queries and debug lines.
//
// Bodies and vehicles are addressed by small integer ids (never reused
// while the world lives). A body's frame is the frame of the mesh it was
// built from; its centre of mass is an offset inside that frame, so moving
// the centre of mass never moves the body on screen.
//
// Stepping: Simulate(seconds) advances by exactly that time in one step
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
  // Solver model: 0 exact (most iterations), 1 adaptive, n >= 2 linear with n
  // iterations. Friction model: 0 exact (two friction directions per contact),
  // 1 adaptive (one). Both only change the contact solver's effort.
  void SetSolverModel(int model);
  void SetFrictionModel(int model);
  int SolverIterations() const;
  void SetGravity(const Vec3& g);
  Vec3 Gravity() const;
  // The region the game plays in. Bodies outside it keep moving (so a car
  // that falls off a track can still be found and put back); InsideBounds
  // tells whether one has left.
  void SetWorldBounds(const Vec3& min, const Vec3& max);
  bool InsideBounds(int body) const;

  // ---- materials ------------------------------------------------------------
  int CreateMaterial(const std::string& name);
  int GetMaterial(const std::string& name) const;  // -1 when unknown
  MaterialTable& Materials();
  const MaterialTable& Materials() const;
  void SetMaterialInteractionFriction(int a, int b, float staticFriction, float kineticFriction);
  void SetMaterialInteractionBounciness(int a, int b, float bounciness);
  void SetMaterialInteractionSoftness(int a, int b, float softness);
  // The pair's collision switch, continuous (swept) collision for its fast
  // bodies and the sweep's extra thickness in metres.
  void SetMaterialInteractionOptions(int a, int b, bool collide, bool continuous, float thickness);

  // ---- bodies ---------------------------------------------------------------
  // A dynamic body from a mesh's points (body frame). Mass in kg (> 0).
  // Throws GameError when there are no points or the mass is not positive.
  int CreateDynamicBody(const std::vector<Vec3>& points, float mass, BodyShape shape);
  // A static body from triangles (world frame: vertices and three indices
  // per triangle). `optimise` welds duplicate vertices and builds a
  // quantised tree (less memory, same queries). Triangles with a repeated
  // index or zero area are dropped. Throws GameError when none remain.
  int CreateStaticMeshBody(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                           bool optimise);
  // As CreateStaticMeshBody, with the cleaned triangles and their tree read
  // from `cachePath` when that file was written by WriteStaticMeshCache
  // (mesh_cache.h) for exactly these triangles and this optimise flag;
  // otherwise built as above. A missing, stale or damaged file is no error:
  // it only costs the time to build. fromCache tells which way it went.
  int CreateStaticMeshBodyCached(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                                 bool optimise, const std::string& cachePath, bool* fromCache = nullptr);
  void DestroyBody(int body);
  bool BodyExists(int body) const;
  int BodyCount() const;

  void SetBodyMaterial(int body, int material);
  int GetBodyMaterial(int body) const;
  float GetBodyMass(int body) const;  // 0 for static bodies
  void SetBodyMass(int body, float mass);
  // Centre of mass in the body frame; inertia about it (kg m2, diagonal).
  void SetBodyCenterOfMass(int body, const Vec3& local);
  Vec3 GetBodyCenterOfMass(int body) const;
  void SetBodyInertia(int body, const Vec3& diagonal);
  Vec3 GetBodyInertia(int body) const;
  // Fraction of velocity lost per second (0..1).
  void SetBodyDamping(int body, float linear, float angular);
  // Bodies that stay under both speeds (m/s, deg/s) for `frames` steps go
  // to sleep until something touches them. autoSleep false keeps it awake.
  void SetBodySleeping(int body, bool autoSleep, float linearSpeed, float angularSpeed, int frames);
  bool IsBodySleeping(int body) const;
  void WakeBody(int body);

  void SetBodyPosition(int body, const Vec3& p);  // the body frame's origin
  Vec3 GetBodyPosition(int body) const;
  void SetBodyRotation(int body, const Vec3& degrees);
  Vec3 GetBodyRotation(int body) const;
  void SetBodyMatrix(int body, const Mat4& m);  // rotation and position only
  Mat4 GetBodyMatrix(int body) const;          // body frame to world
  Vec3 BodyPointToWorld(int body, const Vec3& local) const;

  Vec3 GetBodyLinearVelocity(int body) const;       // world, of the centre of mass
  Vec3 GetBodyLinearVelocityLocal(int body) const;  // the same in the body's axes
  Vec3 GetBodyAngularVelocity(int body) const;      // world, rad/s
  Vec3 GetBodyAngularVelocityLocal(int body) const;
  void SetBodyLinearVelocity(int body, const Vec3& v);
  void SetBodyAngularVelocity(int body, const Vec3& w);
  // Forces and torques act during the next step only.
  void AddBodyForce(int body, const Vec3& force);                           // at the centre of mass
  void AddBodyForceAtPoint(int body, const Vec3& force, const Vec3& point);  // world point
  void AddBodyTorque(int body, const Vec3& torque);
  void ClearBodyForces(int body);
  Vec3 GetBodyForce(int body) const;   // accumulated for the next step
  Vec3 GetBodyTorque(int body) const;

  void SetBodyDebugColour(int body, const Vec3& rgb);

  // ---- queries --------------------------------------------------------------
  // Whether the two bodies touch now (closest-point test, no step needed);
  // the contact points when asked.
  bool BodiesTouch(int a, int b, std::vector<ContactPoint>* points = nullptr) const;
  // Nearest hit of the segment from..to; ignoreBody is skipped (-1: none).
  bool CastSegment(const Vec3& from, const Vec3& to, RayHit* hit = nullptr, int ignoreBody = -1) const;

  // ---- vehicles -------------------------------------------------------------
  // A vehicle on a dynamic body; the body's weight then rests on the
  // vehicle's wheels. Throws GameError for a static or unknown body.
  int CreateVehicle(int body);
  void DestroyVehicle(int vehicle);
  bool VehicleExists(int vehicle) const;
  Vehicle& GetVehicle(int vehicle);
  const Vehicle& GetVehicle(int vehicle) const;
  // The whole command of every wheel for the next step, one call per
  // vehicle and step; arrays are indexed by wheel slot, slots without a
  // wheel are skipped.
  void SetWheelCommands(int vehicle, const WheelCommands& commands);
  // Every wheel's state as of the last step.
  WheelStateSet WheelStates(int vehicle) const;

  // ---- stepping -------------------------------------------------------------
  void Simulate(float seconds);
  double SimulatedSeconds() const;
  int StepCount() const;

  // ---- debug ----------------------------------------------------------------
  // Outlines of every body, the wheels, suspension rays and contact normals.
  std::vector<DebugLine> DebugLines() const;

 private:
  friend class Vehicle;
  int AddStaticMesh(std::vector<float> meshVertices, std::vector<int> meshIndices, bool optimise,
                    std::unique_ptr<CachedTree> tree);
  std::unique_ptr<WorldImpl> impl_;
};

}  // namespace physics
