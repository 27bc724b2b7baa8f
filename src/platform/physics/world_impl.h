#pragma once
// Inside the physics world: the Bullet objects and the body records. Only
// the physics layer's own files include this.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/materials.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/vehicle.h"

namespace physics {

void FreeShape(btCollisionShape* shape);  // with the children of a compound
class GriddedMeshShape;

struct BodyRecord {
  BodyRecord() = default;
  BodyRecord(const BodyRecord&) = delete;
  BodyRecord& operator=(const BodyRecord&) = delete;
  ~BodyRecord();
  BodyId Id;
  bool Static = false;
  float Mass = 0;
  Vec3 CenterOfMass{0.0f};  // body frame
  MaterialId Material = kDefaultMaterial;
  std::unique_ptr<btCollisionShape> Shape;  // the shape in the body frame
  std::unique_ptr<btCompoundShape> Offset;  // Shape moved so the centre of mass is the origin
  std::unique_ptr<btRigidBody> Rigid;
  std::unique_ptr<btMotionState> Motion;
  // Static meshes keep their triangles alive for Bullet.
  std::vector<btScalar> MeshVertices;
  std::vector<int> MeshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> MeshArrays;
  // A collision tree read from a cache file; the shape refers to it
  // without owning it.
  std::unique_ptr<btOptimizedBvh> Tree;
  // Shape when it is a static mesh whose tree has a grid of columns beside it.
  const GriddedMeshShape* Gridded = nullptr;
  // Our own sleep rule (Bullet's waits a fixed two seconds).
  SleepRule Sleep;
  int QuietSteps = 0;
  physics::VehicleId VehicleId;  // the vehicle this body carries, if any
  // Tells the callbacks whose materials to look up.
  const MaterialTable* Materials = nullptr;
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();

  btDefaultCollisionConfiguration Config;
  btCollisionDispatcher Dispatcher{&Config};
  btDbvtBroadphase Broadphase;
  btSequentialImpulseConstraintSolver Solver;
  btDiscreteDynamicsWorld Dynamics{&Dispatcher, &Broadphase, &Solver, &Config};

  MaterialTable Materials;
  std::vector<std::unique_ptr<BodyRecord>> Bodies;   // by id; null once destroyed
  std::vector<std::unique_ptr<Vehicle>> Vehicles;    // by id; null once destroyed
  Vec3 Gravity{0, -9.81f, 0};
  Vec3 BoundsMin{-1e9f}, BoundsMax{1e9f};
  double Seconds = 0;
  int Steps = 0;

  BodyRecord& Body(BodyId id);
  const BodyRecord& Body(BodyId id) const;
  // The record of a body id, or null for an unknown or destroyed body.
  const BodyRecord* Find(BodyId id) const;
  void UpdateContinuous(BodyRecord& rec);
};

// Conversions between GLM and Bullet, and the engine's Euler order.
inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 ToGlm(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btMatrix3x3 RotationFromDegrees(const Vec3& degrees);
Vec3 DegreesFromRotation(const btMatrix3x3& m);
Mat4 ToGlm(const btTransform& t);
btTransform ToBt(const Mat4& m);
// The body frame (mesh frame) of a record in world space.
btTransform BodyFrame(const BodyRecord& rec);

}  // namespace physics
