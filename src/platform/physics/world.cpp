/*
 * Runs the rigid-body world on top of Bullet. Body records sit in a vector indexed by BodyId, and
 * Bullet's objects point back at them, so the contact, pair and ray callbacks can find a body's
 * material, mesh grid and id. Callers speak of the body's own frame while Bullet stores the centre
 * of mass; BodyFrame and SetBodyMatrix convert between the two. Simulate steps the vehicles, then
 * Bullet once by the same time, then applies its own sleep rule. Material pairs are looked up when
 * needed, except continuous collision, which UpdateContinuous stores on each body.
 */
#include "platform/physics/world.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>
#include <map>
#include <tuple>
#include <utility>

#include "platform/os/game_error.h"
#include "platform/physics/gridded_mesh.h"
#include "platform/physics/vehicle.h"
#include "platform/physics/world_impl.h"

namespace physics {

namespace {

// The pointer is the one CreateDynamicBody stores in the Bullet object, so a record must keep its
// address while its body lives. Bodies holds owning pointers, so growing that vector does not move
// the records.
const BodyRecord* RecordOf(const btCollisionObject* obj) {
  return obj ? static_cast<const BodyRecord*>(obj->getUserPointer()) : nullptr;
}

// Every new contact point takes the friction, bounciness and softness of the
// pair of materials that touch.
bool ApplyMaterialPair(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                       const btCollisionObjectWrapper* w1, int, int) {
  const BodyRecord* a = RecordOf(w0->getCollisionObject());
  const BodyRecord* b = RecordOf(w1->getCollisionObject());
  // Without both records the point keeps the friction and bounce Bullet has already combined for
  // it.
  if (!a || !b || !a->Materials) return false;
  const MaterialInteraction& m = a->Materials->Get(a->Material, b->Material);
  // Bullet has one friction coefficient per contact; contacts it solves are
  // mostly bodies scraping along each other, so the sliding value fits.
  cp.m_combinedFriction = m.KineticFriction;
  cp.m_combinedRestitution = m.Bounciness;
  // Softness sets how fast an overlap is pushed apart: a soft pair sinks
  // in and comes back slowly. (A constraint-force mixing term would also
  // soak up the bounce, so it is left out.)
  float soft = std::clamp(m.Softness, 0.0f, 1.0f);
  // Softness 0 corrects 0.32 of the overlap per step, 0.5 corrects 0.17 and 1 corrects 0.02, so
  // even the softest pair is still pushed apart.
  cp.m_contactERP = 0.02f + 0.3f * (1.0f - soft);
  // Bullet reads the point's own correction factor only when this flag is set; otherwise the
  // solver's global one applies.
  cp.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
  return true;
}

// Pairs whose materials do not collide never reach the narrow phase.
void MaterialNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                          const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const BodyRecord* a = RecordOf(o0);
  const BodyRecord* b = RecordOf(o1);
  // A pair with an unknown body or no material table falls through to Bullet's normal handling.
  if (a && b && a->Materials && !a->Materials->Get(a->Material, b->Material).Collide) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct LineCollector : btIDebugDraw {
  std::vector<DebugLine>* Out = nullptr;
  int Mode = DBG_DrawWireframe;
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override {
    Out->push_back({ToGlm(from), ToGlm(to), ToGlm(colour)});
  }
  void drawContactPoint(const btVector3& p, const btVector3& n, btScalar, int, const btVector3& colour) override {
    drawLine(p, p + n * 0.3f, colour);
  }
  void reportErrorWarning(const char*) override {}
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { Mode = mode; }
  int getDebugMode() const override { return Mode; }
};

// Gathers what a contact test between two bodies reports, seen from the body in First. Out may be
// null, in which case only Any is filled. Bullet may hand the two bodies over in either order, so
// each point is turned round where needed.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
  std::vector<ContactPoint>* Out = nullptr;
  const btCollisionObject* First = nullptr;
  bool Any = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Only touching or overlapping points; the test also reports near misses.
    if (cp.getDistance() > 0.01f) return 0;
    Any = true;
    if (Out) {
      bool firstIsA = w0->getCollisionObject() == First;
      // Bullet's normal points from B towards A. After the swap it points towards First in both
      // cases, and the point chosen lies on the other body. The depth is the negated distance: an
      // overlap of 0.02 gives +0.02, a gap of 0.005 gives -0.005.
      btVector3 normal = firstIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      btVector3 point = firstIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
      Out->push_back({ToGlm(point), ToGlm(normal), -cp.getDistance()});
    }
    return 0;
  }
};

// A hit on a mesh triangle handed to the segment's result as Bullet's own
// single-object ray test hands it.
struct MeshHitBridge : btTriangleRaycastCallback {
  MeshHitBridge(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                const btCollisionObject& object)
      : btTriangleRaycastCallback(from, to, result.m_flags), Result(result), Object(object) {}
  btCollisionWorld::RayResultCallback& Result;
  const btCollisionObject& Object;
  btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = triangle;
    // The triangle was tested in the mesh's own space, so its normal is rotated back; the true
    // passed below tells Bullet it is already in world space.
    const btVector3 normalWorld = Object.getWorldTransform().getBasis() * normalLocal;
    btCollisionWorld::LocalRayResult hit(&Object, &info, normalWorld, fraction);
    // The returned fraction becomes the bridge's new limit, so triangles farther along the segment
    // are dropped from here on.
    return Result.addSingleResult(hit, true);
  }
};

// Finds the closest hit along a segment, leaving out one body if asked. Plain bodies go through
// Bullet's ray test and gridded meshes through their grid, but both report into this same result,
// so the nearest hit wins whichever way it was found.
struct SegmentCallback : btCollisionWorld::ClosestRayResultCallback {
  SegmentCallback(const btVector3& from, const btVector3& to, const btCollisionObject* ignore)
      : ClosestRayResultCallback(from, to), Ignore(ignore) {}
  const btCollisionObject* Ignore;
  // Bullet asks this of every body the segment's box meets, right before it
  // tests the segment against that body. A static mesh with a grid is
  // tested here instead, through its grid, and Bullet told to skip it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == Ignore) return false;
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const BodyRecord* rec = RecordOf(object);
    if (!rec || !rec->Gridded) return true;
    // Bullet declares this question const, yet a grid hit has to be recorded here as a result,
    // hence the cast.
    auto& self = const_cast<SegmentCallback&>(*this);
    // Moving the segment into the mesh's space keeps its length, so a hit fraction means the same
    // there as in the world.
    const btTransform toObject = object->getWorldTransform().inverse();
    const btVector3 from = toObject * m_rayFromWorld;
    const btVector3 to = toObject * m_rayToWorld;
    MeshHitBridge bridge(from, to, self, *object);
    // Starting from the closest hit so far keeps a mesh behind an already hit body from replacing
    // it.
    bridge.m_hitFraction = m_closestHitFraction;
    rec->Gridded->CastRay(&bridge, from, to);
    // This means only that Bullet need not test the mesh itself; a grid hit is already stored.
    return false;
  }
};

// Builds a collision shape in body coordinates from mesh points. Box, sphere and cylinder are
// fitted to the points' bounds: heights from 0 to 2 give a half height of 1 and a centre at 1, so
// the shape is wrapped in a compound that lifts it by 1. The list must not be empty, or the bounds
// keep their huge starting values; CreateDynamicBody checks that.
std::unique_ptr<btCollisionShape> ShapeFromPoints(const std::vector<Vec3>& points, BodyShape shape) {
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // A flat mesh has no extent along one axis; the floor of 0.01 still gives it some thickness.
  Vec3 half = glm::max((hi - lo) * 0.5f, Vec3(0.01f));
  Vec3 centre = (hi + lo) * 0.5f;
  std::unique_ptr<btCollisionShape> inner;
  switch (shape) {
    case BodyShape::Box:
      inner = std::make_unique<btBoxShape>(ToBt(half));
      break;
    case BodyShape::Sphere:
      // The radius is the largest half extent, so along the shorter axes the sphere reaches past
      // the points' bounds.
      inner = std::make_unique<btSphereShape>(std::max({half.x, half.y, half.z}));
      break;
    case BodyShape::Cylinder:
      inner = std::make_unique<btCylinderShape>(ToBt(half));
      break;
    case BodyShape::ConvexHull: {
      // A model can have thousands of points; the collision test walks every
      // hull point, so reduce it to a hull of a few dozen first.
      btConvexHullShape full;
      // Passing false puts off the bounds update, which would otherwise run for each point; the
      // recalculation after the loop does it once.
      for (const Vec3& p : points) full.addPoint(ToBt(p), false);
      full.recalcLocalAabb();
      btShapeHull reduced(&full);
      reduced.buildHull(full.getMargin());
      auto hull = std::make_unique<btConvexHullShape>();
      // Fewer than four vertices cannot enclose a volume, so in that case the hull takes the full
      // set of points.
      if (reduced.numVertices() >= 4) {
        for (int i = 0; i < reduced.numVertices(); ++i) hull->addPoint(reduced.getVertexPointer()[i], false);
      } else {
        for (const Vec3& p : points) hull->addPoint(ToBt(p), false);
      }
      hull->recalcLocalAabb();
      // The hull's points are already in body coordinates, so it needs no centring compound.
      return hull;
    }
  }
  if (glm::length(centre) < 1e-6f) return inner;
  // Box, sphere and cylinder sit on the points' centre, not the body origin.
  auto compound = std::make_unique<btCompoundShape>();
  btTransform t = btTransform::getIdentity();
  t.setOrigin(ToBt(centre));
  // A Bullet compound does not own its children, so from here on the child is freed through
  // FreeShape.
  compound->addChildShape(t, inner.release());
  return compound;
}

}  // namespace

// Deletes a shape along with the children of a compound, which Bullet's own destructor leaves
// alone. Use it only on a shape whose children belong to it.
void FreeShape(btCollisionShape* shape) {
  if (!shape) return;
  if (auto* compound = dynamic_cast<btCompoundShape*>(shape)) {
    // Bullet fills a removed slot with the last child, so going from the end down visits each
    // child once.
    for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) {
      btCollisionShape* child = compound->getChildShape(i);
      compound->removeChildShapeByIndex(i);
      FreeShape(child);
    }
  }
  delete shape;
}

BodyRecord::~BodyRecord() {
  // The offset compound only refers to Shape; Shape may own children.
  if (Offset && Offset->getNumChildShapes() > 0) Offset->removeChildShapeByIndex(0);
  // Releasing first leaves the deletion to FreeShape alone; the smart pointer's own delete would
  // miss the children and free the shape a second time.
  FreeShape(Shape.release());
}

// Takes pitch in x, yaw in y and roll in z; a vector is rolled first, then pitched, then yawed. A
// yaw of 90 turns +z into +x. The indices look transposed because glm stores columns while
// Bullet's constructor takes rows.
btMatrix3x3 RotationFromDegrees(const Vec3& d) {
  glm::mat4 r = glm::eulerAngleYXZ(glm::radians(d.y), glm::radians(d.x), glm::radians(d.z));
  return btMatrix3x3(r[0][0], r[1][0], r[2][0], r[0][1], r[1][1], r[2][1], r[0][2], r[1][2], r[2][2]);
}

// Undoes RotationFromDegrees, but the angles may differ from those put in, because pitch comes
// back within -90 to 90. A pitch of 100 returns as pitch 80 with yaw and roll turned by 180, which
// is the same rotation.
Vec3 DegreesFromRotation(const btMatrix3x3& m) {
  glm::mat4 r(1.0f);
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) r[c][row] = m[row][c];
  float yaw = 0, pitch = 0, roll = 0;
  glm::extractEulerAngleYXZ(r, yaw, pitch, roll);
  return {glm::degrees(pitch), glm::degrees(yaw), glm::degrees(roll)};
}

Mat4 ToGlm(const btTransform& t) {
  Mat4 m(1.0f);
  const btMatrix3x3& b = t.getBasis();
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) m[c][row] = b[row][c];
  m[3] = glm::vec4(ToGlm(t.getOrigin()), 1.0f);
  return m;
}

// Normalizing the columns drops any scale, since a Bullet transform should hold a pure rotation.
// Each axis must therefore have a length above zero.
btTransform ToBt(const Mat4& m) {
  btMatrix3x3 b;
  for (int c = 0; c < 3; ++c) {
    Vec3 axis = glm::normalize(Vec3(m[c]));
    for (int row = 0; row < 3; ++row) b[row][c] = axis[row];
  }
  return btTransform(b, btVector3(m[3][0], m[3][1], m[3][2]));
}

// Steps back from Bullet's centre of mass to the body's origin. With the centre at (0, -0.5, 0)
// and an unrotated body at height 2, Bullet holds height 1.5 and this returns 2.
btTransform BodyFrame(const BodyRecord& rec) {
  const btTransform& com = rec.Rigid->getWorldTransform();
  btTransform offset = btTransform::getIdentity();
  offset.setOrigin(-ToBt(rec.CenterOfMass));
  return com * offset;
}

// The contact callback is one global for the whole process, shared by all worlds. That works
// because ApplyMaterialPair takes the table from the body's record and not from a particular
// world.
WorldImpl::WorldImpl() {
  gContactAddedCallback = ApplyMaterialPair;
  Dispatcher.setNearCallback(MaterialNearCallback);
  Dynamics.setGravity(ToBt(Gravity));
  Dynamics.getSolverInfo().m_numIterations = 10;
}

// Bullet's world holds plain pointers to the bodies, so they are taken out of it before their
// records are freed.
WorldImpl::~WorldImpl() {
  Vehicles.clear();
  for (auto& rec : Bodies)
    if (rec) Dynamics.removeRigidBody(rec->Rigid.get());
  Bodies.clear();
}

// Returns null for an id out of range and for the empty slot a destroyed body leaves behind.
const BodyRecord* WorldImpl::Find(BodyId id) const {
  if (id.Value < 0 || id.Value >= static_cast<int>(Bodies.size())) return nullptr;
  return Bodies[id.Value].get();
}

BodyRecord& WorldImpl::Body(BodyId id) { return const_cast<BodyRecord&>(std::as_const(*this).Body(id)); }

const BodyRecord& WorldImpl::Body(BodyId id) const {
  const BodyRecord* rec = Find(id);
  if (!rec) throw GameError("physics: no body with id " + std::to_string(id.Value));
  return *rec;
}

// Stores on the body whether Bullet should sweep it for fast motion. The choice depends on the
// body's material against the whole table, not on what is nearby, and the largest extra thickness
// wins. Call it again whenever the body's material or a pair's continuous setting changes.
void WorldImpl::UpdateContinuous(BodyRecord& rec) {
  if (rec.Static) return;
  // Starts at -1 because 0 is a valid thickness; a value still negative after the loop means no
  // pair asked for sweeping.
  float thickness = -1;
  for (int m = 0; m < Materials.Count(); ++m) {
    const MaterialInteraction& pair = Materials.Get(rec.Material, MaterialId(m));
    if (pair.Continuous) thickness = std::max(thickness, pair.ContinuousThickness);
  }
  if (thickness < 0) {
    // A threshold of 0 turns sweeping off in Bullet.
    rec.Rigid->setCcdMotionThreshold(0);
    rec.Rigid->setCcdSweptSphereRadius(0);
    return;
  }
  btVector3 lo, hi;
  rec.Shape->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  float smallest = std::min({size.x(), size.y(), size.z()});
  // Sweep only when a step moves the body by more than a fraction of its size.
  rec.Rigid->setCcdMotionThreshold(std::max(0.01f, smallest * 0.25f));
  // For a body whose smallest side is 0.4, the sweep starts above 0.1 of motion per step and uses
  // a sphere of radius 0.08 plus the thickness.
  rec.Rigid->setCcdSweptSphereRadius(std::max(0.01f, smallest * 0.2f) + thickness);
}

// ---- World --------------------------------------------------------------------------------

World::World() : impl_(std::make_unique<WorldImpl>()) {}
World::~World() = default;

void World::SetSolverIterations(int iterations) {
  impl_->Dynamics.getSolverInfo().m_numIterations = std::clamp(iterations, 1, 100);
}

int World::SolverIterations() const { return impl_->Dynamics.getSolverInfo().m_numIterations; }

// Changes one bit and leaves the other solver flags alone. With it set, Bullet solves friction
// along two directions across the contact instead of one.
void World::SetTwoFrictionDirections(bool two) {
  auto& info = impl_->Dynamics.getSolverInfo();
  if (two)
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
  else
    info.m_solverMode &= ~SOLVER_USE_2_FRICTION_DIRECTIONS;
}

// Bullet's own setter passes over sleeping bodies, so the loop hands them the new value as well.
// It does not wake them.
void World::SetGravity(const Vec3& g) {
  impl_->Gravity = g;
  impl_->Dynamics.setGravity(ToBt(g));
  // Vehicles apply gravity to their own bodies inside their sub-steps.
  for (auto& rec : impl_->Bodies)
    if (rec && !rec->Static && !rec->VehicleId.Valid()) rec->Rigid->setGravity(ToBt(g));
}

Vec3 World::Gravity() const { return impl_->Gravity; }

// The corners may come in any order, as each axis is sorted on its own.
void World::SetWorldBounds(const Vec3& min, const Vec3& max) {
  impl_->BoundsMin = glm::min(min, max);
  impl_->BoundsMax = glm::max(min, max);
}

// Tests only the body's origin, limits included, so part of its shape may stick out.
bool World::InsideBounds(BodyId body) const {
  Vec3 p = GetBodyPosition(body);
  return glm::all(glm::greaterThanEqual(p, impl_->BoundsMin)) && glm::all(glm::lessThanEqual(p, impl_->BoundsMax));
}

MaterialId World::CreateMaterial(const std::string& name) { return impl_->Materials.Create(name); }
MaterialId World::GetMaterial(const std::string& name) const { return impl_->Materials.Find(name); }
MaterialTable& World::Materials() { return impl_->Materials; }
const MaterialTable& World::Materials() const { return impl_->Materials; }

// Contacts that Bullet solves take only the kinetic value, through ApplyMaterialPair.
void World::SetMaterialInteractionFriction(MaterialId a, MaterialId b, float staticFriction, float kineticFriction) {
  auto& m = impl_->Materials.Edit(a, b);
  m.StaticFriction = std::max(0.0f, staticFriction);
  m.KineticFriction = std::max(0.0f, kineticFriction);
}

void World::SetMaterialInteractionBounciness(MaterialId a, MaterialId b, float bounciness) {
  impl_->Materials.Edit(a, b).Bounciness = std::clamp(bounciness, 0.0f, 1.0f);
}

void World::SetMaterialInteractionSoftness(MaterialId a, MaterialId b, float softness) {
  impl_->Materials.Edit(a, b).Softness = std::clamp(softness, 0.0f, 1.0f);
}

void World::SetMaterialInteractionCollides(MaterialId a, MaterialId b, bool collide) {
  impl_->Materials.Edit(a, b).Collide = collide;
}

// The sweep radius is kept on the bodies, so changing the table alone would have no effect on
// existing ones; each is worked out anew.
void World::SetMaterialInteractionContinuous(MaterialId a, MaterialId b, bool continuous, float extraRadiusM) {
  auto& m = impl_->Materials.Edit(a, b);
  m.Continuous = continuous;
  m.ContinuousThickness = std::max(0.0f, extraRadiusM);
  for (auto& rec : impl_->Bodies)
    if (rec) impl_->UpdateContinuous(*rec);
}

// Creates a body at the world origin without rotation; its id is its index in Bodies. Points and
// mass are checked before anything is built, and the mass test is written so that NaN fails too.
BodyId World::CreateDynamicBody(const std::vector<Vec3>& points, float mass, BodyShape shape) {
  if (points.empty()) throw GameError("physics: a dynamic body needs the points of its mesh");
  if (!(mass > 0)) throw GameError("physics: a dynamic body needs a positive mass");
  auto rec = std::make_unique<BodyRecord>();
  rec->Id = BodyId(static_cast<int>(impl_->Bodies.size()));
  rec->Mass = mass;
  rec->Materials = &impl_->Materials;
  rec->Shape = ShapeFromPoints(points, shape);
  // This outer compound exists so that the centre of mass can be moved later: SetBodyCenterOfMass
  // shifts its single child, always at index 0.
  rec->Offset = std::make_unique<btCompoundShape>(false, 1);
  rec->Offset->addChildShape(btTransform::getIdentity(), rec->Shape.get());
  btVector3 inertia(0, 0, 0);
  // Bullet gives a compound the inertia of a solid box the size of its bounds, whatever shape is
  // inside. Mass 12 with bounds of 2 by 1 by 1 gives 2 about x and 5 about y.
  rec->Offset->calculateLocalInertia(mass, inertia);
  rec->Motion = std::make_unique<btDefaultMotionState>();
  btRigidBody::btRigidBodyConstructionInfo info(mass, rec->Motion.get(), rec->Offset.get(), inertia);
  rec->Rigid = std::make_unique<btRigidBody>(info);
  rec->Rigid->setUserPointer(rec.get());
  // Bullet calls ApplyMaterialPair only for contacts where at least one body carries this flag.
  rec->Rigid->setCollisionFlags(rec->Rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  rec->Rigid->setActivationState(DISABLE_DEACTIVATION);  // our own sleep rule decides
  // Adding the body to the world also gives it the current gravity.
  impl_->Dynamics.addRigidBody(rec->Rigid.get());
  impl_->UpdateContinuous(*rec);
  impl_->Bodies.push_back(std::move(rec));
  return impl_->Bodies.back()->Id;
}

// The vehicle goes first, because DestroyVehicle still writes to this record. The slot is emptied,
// not erased, so the ids of later bodies stay valid.
void World::DestroyBody(BodyId body) {
  BodyRecord& rec = impl_->Body(body);
  if (rec.VehicleId.Valid()) DestroyVehicle(rec.VehicleId);
  impl_->Dynamics.removeRigidBody(rec.Rigid.get());
  impl_->Bodies[body.Value].reset();
}

bool World::BodyExists(BodyId body) const { return impl_->Find(body) != nullptr; }

int World::BodyCount() const {
  return static_cast<int>(std::count_if(impl_->Bodies.begin(), impl_->Bodies.end(), [](auto& b) { return b != nullptr; }));
}

void World::SetBodyMaterial(BodyId body, MaterialId material) {
  BodyRecord& rec = impl_->Body(body);
  impl_->Materials.Name(material);  // throws for an unknown material
  rec.Material = material;
  impl_->UpdateContinuous(rec);
}

MaterialId World::GetBodyMaterial(BodyId body) const { return impl_->Body(body).Material; }
float World::GetBodyMass(BodyId body) const { return impl_->Body(body).Mass; }

void World::SetBodyMass(BodyId body, float mass) {
  BodyRecord& rec = impl_->Body(body);
  if (rec.Static) return;
  if (!(mass > 0)) throw GameError("physics: a dynamic body needs a positive mass");
  btVector3 inertia = rec.Rigid->getLocalInertia();
  // Scales the present inertia, including one set by SetBodyInertia: going from 1000 to 1500
  // multiplies it by 1.5. This needs the old mass, so it comes before the assignment below.
  inertia *= mass / rec.Mass;
  rec.Mass = mass;
  rec.Rigid->setMassProps(mass, inertia);
  rec.Rigid->updateInertiaTensor();
}

void World::SetBodyCenterOfMass(BodyId body, const Vec3& local) {
  BodyRecord& rec = impl_->Body(body);
  if (rec.Static) return;
  // Must be read before CenterOfMass changes, since BodyFrame uses that field.
  btTransform frame = BodyFrame(rec);
  rec.CenterOfMass = local;
  btTransform child = btTransform::getIdentity();
  // The shape moves the opposite way to the centre, so it stays put in the world. With a centre of
  // (0, -0.3, 0) and the frame at height 1, Bullet's origin drops to 0.7 and the shape sits 0.3
  // above it. The inertia is not recalculated.
  child.setOrigin(-ToBt(local));
  rec.Offset->updateChildTransform(0, child);
  // Keep the body frame where it was: only the centre moves inside it.
  btTransform com = frame;
  com.setOrigin(frame * ToBt(local));
  rec.Rigid->setWorldTransform(com);
  rec.Rigid->setInterpolationWorldTransform(com);
  impl_->Dynamics.updateSingleAabb(rec.Rigid.get());
}

Vec3 World::GetBodyCenterOfMass(BodyId body) const { return impl_->Body(body).CenterOfMass; }

void World::SetBodyInertia(BodyId body, const Vec3& d) {
  BodyRecord& rec = impl_->Body(body);
  if (rec.Static) return;
  // Bullet reads an inertia of 0 as an axis that cannot be turned, so small and negative values
  // are raised to 0.0001.
  rec.Rigid->setMassProps(rec.Mass, btVector3(std::max(d.x, 1e-4f), std::max(d.y, 1e-4f), std::max(d.z, 1e-4f)));
  rec.Rigid->updateInertiaTensor();
}

Vec3 World::GetBodyInertia(BodyId body) const { return ToGlm(impl_->Body(body).Rigid->getLocalInertia()); }

// Damping is the share of speed lost per second: 0.5 leaves half of it after one second, whatever
// the step length.
void World::SetBodyDamping(BodyId body, float linear, float angular) {
  impl_->Body(body).Rigid->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

void World::SetBodySleepRule(BodyId body, const SleepRule& rule) {
  BodyRecord& rec = impl_->Body(body);
  rec.Sleep.Enabled = rule.Enabled;
  rec.Sleep.LinearSpeedMps = std::max(0.0f, rule.LinearSpeedMps);
  rec.Sleep.AngularSpeedRadS = std::max(0.0f, rule.AngularSpeedRadS);
  // At least 1, because with 0 the test in Simulate would hold at once and put even a moving body
  // to sleep.
  rec.Sleep.QuietSteps = std::max(1, rule.QuietSteps);
  rec.QuietSteps = 0;
  // Simulate does not wake a body merely because its rule was turned off, so that is done here.
  if (!rule.Enabled) WakeBody(body);
}

bool World::IsBodySleeping(BodyId body) const {
  return impl_->Body(body).Rigid->getActivationState() == ISLAND_SLEEPING;
}

// Restarts the quiet count and returns the body to the state in which Bullet never puts it to
// sleep by itself. Static bodies are left alone.
void World::WakeBody(BodyId body) {
  BodyRecord& rec = impl_->Body(body);
  if (rec.Static) return;
  rec.QuietSteps = 0;
  rec.Rigid->forceActivationState(DISABLE_DEACTIVATION);
}

void World::SetBodyPosition(BodyId body, const Vec3& p) {
  BodyRecord& rec = impl_->Body(body);
  btTransform frame = BodyFrame(rec);
  frame.setOrigin(ToBt(p));
  SetBodyMatrix(body, ToGlm(frame));
}

Vec3 World::GetBodyPosition(BodyId body) const { return ToGlm(BodyFrame(impl_->Body(body)).getOrigin()); }

// Turns the body about its own origin; with an offset centre of mass, that centre swings round to
// a new place.
void World::SetBodyRotation(BodyId body, const Vec3& degrees) {
  BodyRecord& rec = impl_->Body(body);
  btTransform frame = BodyFrame(rec);
  frame.setBasis(RotationFromDegrees(degrees));
  SetBodyMatrix(body, ToGlm(frame));
}

Vec3 World::GetBodyRotation(BodyId body) const {
  return DegreesFromRotation(impl_->Body(body).Rigid->getWorldTransform().getBasis());
}

// Places the body frame and derives Bullet's centre-of-mass pose from it, the reverse of
// BodyFrame. Scale in the matrix is dropped, and the velocities stay as they were, so a moving
// body carries on from its new place.
void World::SetBodyMatrix(BodyId body, const Mat4& m) {
  BodyRecord& rec = impl_->Body(body);
  btTransform frame = ToBt(m);
  btTransform com = frame;
  com.setOrigin(frame * ToBt(rec.CenterOfMass));
  rec.Rigid->setWorldTransform(com);
  // Bullet fills motion states from the interpolation pose, so it has to move along with the body.
  rec.Rigid->setInterpolationWorldTransform(com);
  if (rec.Motion) rec.Motion->setWorldTransform(com);
  // Refreshes the body's box in the broad phase, so a segment cast before the next step already
  // finds it here.
  impl_->Dynamics.updateSingleAabb(rec.Rigid.get());
  WakeBody(body);
}

Mat4 World::GetBodyMatrix(BodyId body) const { return ToGlm(BodyFrame(impl_->Body(body))); }

Vec3 World::BodyPointToWorld(BodyId body, const Vec3& local) const {
  return ToGlm(BodyFrame(impl_->Body(body)) * ToBt(local));
}

Vec3 World::GetBodyLinearVelocity(BodyId body) const { return ToGlm(impl_->Body(body).Rigid->getLinearVelocity()); }

Vec3 World::GetBodyLinearVelocityLocal(BodyId body) const {
  const btRigidBody& b = *impl_->Body(body).Rigid;
  // The transpose of a rotation is its inverse. A body yawed by 90 and moving at 10 along world +x
  // gets (0, 0, 10).
  return ToGlm(b.getWorldTransform().getBasis().transpose() * b.getLinearVelocity());
}

Vec3 World::GetBodyAngularVelocity(BodyId body) const { return ToGlm(impl_->Body(body).Rigid->getAngularVelocity()); }

Vec3 World::GetBodyAngularVelocityLocal(BodyId body) const {
  const btRigidBody& b = *impl_->Body(body).Rigid;
  return ToGlm(b.getWorldTransform().getBasis().transpose() * b.getAngularVelocity());
}

void World::SetBodyLinearVelocity(BodyId body, const Vec3& v) {
  impl_->Body(body).Rigid->setLinearVelocity(ToBt(v));
  WakeBody(body);
}

void World::SetBodyAngularVelocity(BodyId body, const Vec3& w) {
  impl_->Body(body).Rigid->setAngularVelocity(ToBt(w));
  WakeBody(body);
}

// Forces add up until Bullet clears them at the end of its step, so a lasting push has to be given
// again before each Simulate.
void World::AddBodyForce(BodyId body, const Vec3& force) {
  impl_->Body(body).Rigid->applyCentralForce(ToBt(force));
  WakeBody(body);
}

void World::AddBodyForceAtPoint(BodyId body, const Vec3& force, const Vec3& point) {
  btRigidBody& b = *impl_->Body(body).Rigid;
  // Bullet wants the arm from the centre of mass, not from the body's origin. A force of 10 along
  // +y applied 2 along +x from the centre gives a torque of 20 about z.
  b.applyForce(ToBt(force), ToBt(point) - b.getCenterOfMassPosition());
  WakeBody(body);
}

void World::AddBodyTorque(BodyId body, const Vec3& torque) {
  impl_->Body(body).Rigid->applyTorque(ToBt(torque));
  WakeBody(body);
}

void World::ClearBodyForces(BodyId body) { impl_->Body(body).Rigid->clearForces(); }
Vec3 World::GetBodyForce(BodyId body) const { return ToGlm(impl_->Body(body).Rigid->getTotalForce()); }
Vec3 World::GetBodyTorque(BodyId body) const { return ToGlm(impl_->Body(body).Rigid->getTotalTorque()); }

void World::SetBodyDebugColour(BodyId body, const Vec3& rgb) { impl_->Body(body).Rigid->setCustomDebugColor(ToBt(rgb)); }

// Tests two bodies where they stand now, without a world step. It does not go through
// MaterialNearCallback, so bodies whose materials do not collide can still be reported as
// touching. Points may be null; otherwise contacts are appended to what it already holds.
bool World::BodiesTouch(BodyId a, BodyId b, std::vector<ContactPoint>* points) const {
  const BodyRecord& ra = impl_->Body(a);
  const BodyRecord& rb = impl_->Body(b);
  // Bodies whose boxes are apart cannot touch; the contact test (which
  // makes a collision algorithm for the pair) is kept for those near each
  // other. The slack is far above the distance the collector accepts.
  constexpr btScalar kSlack = 0.1f;
  btVector3 aMin, aMax, bMin, bMax;
  ra.Rigid->getCollisionShape()->getAabb(ra.Rigid->getWorldTransform(), aMin, aMax);
  rb.Rigid->getCollisionShape()->getAabb(rb.Rigid->getWorldTransform(), bMin, bMax);
  const btVector3 slack(kSlack, kSlack, kSlack);
  if (!TestAabbAgainstAabb2(aMin - slack, aMax + slack, bMin, bMax)) return false;
  ContactCollector collector;
  collector.Out = points;
  collector.First = ra.Rigid.get();
  impl_->Dynamics.contactPairTest(ra.Rigid.get(), rb.Rigid.get(), collector);
  return collector.Any;
}

// Reports the nearest hit between the two points. An ignoreBody that does not exist simply ignores
// nothing. On a miss the hit record is left untouched, and it may be null when only the answer
// matters.
bool World::CastSegment(const Vec3& from, const Vec3& to, RayHit* hit, BodyId ignoreBody) const {
  const BodyRecord* ignored = impl_->Find(ignoreBody);
  const btCollisionObject* ignore = ignored ? ignored->Rigid.get() : nullptr;
  SegmentCallback cb(ToBt(from), ToBt(to), ignore);
  impl_->Dynamics.rayTest(ToBt(from), ToBt(to), cb);
  if (!cb.hasHit()) return false;
  if (hit) {
    hit->Point = ToGlm(cb.m_hitPointWorld);
    hit->Normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // The fraction runs from 0 at the start to 1 at the end: 0.25 of a 20 m segment is 5 m.
    hit->Distance = glm::length(to - from) * cb.m_closestHitFraction;
    const BodyRecord* rec = RecordOf(cb.m_collisionObject);
    hit->Body = rec ? rec->Id : BodyId();
  }
  return true;
}

// Attaches a vehicle to a dynamic body, at most one per body; its id is its index in Vehicles.
// Storing that id in the body's record also takes the body out of the sleep rule and of the loop
// in SetGravity.
VehicleId World::CreateVehicle(BodyId body) {
  BodyRecord& rec = impl_->Body(body);
  if (rec.Static) throw GameError("physics: a vehicle needs a dynamic body");
  if (rec.VehicleId.Valid()) throw GameError("physics: that body already carries a vehicle");
  VehicleId id(static_cast<int>(impl_->Vehicles.size()));
  impl_->Vehicles.push_back(std::make_unique<Vehicle>(*this, body));
  rec.VehicleId = id;
  // The vehicle adds gravity inside its sub-steps, together with the springs.
  rec.Rigid->setFlags(rec.Rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // The flag only stops the world from handing out gravity later; what the body received on
  // creation has to be zeroed here, or it would count twice.
  rec.Rigid->setGravity(btVector3(0, 0, 0));
  return id;
}

void World::DestroyVehicle(VehicleId vehicle) {
  if (!VehicleExists(vehicle)) throw GameError("physics: no vehicle with id " + std::to_string(vehicle.Value));
  // Read while the vehicle still exists; it is gone after the reset below.
  BodyId body = impl_->Vehicles[vehicle.Value]->Body();
  impl_->Vehicles[vehicle.Value].reset();
  if (BodyExists(body)) {
    BodyRecord& rec = impl_->Body(body);
    rec.VehicleId = VehicleId();
    rec.Rigid->setFlags(rec.Rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Gives back the world's present gravity, which may have changed while the vehicle existed.
    rec.Rigid->setGravity(ToBt(impl_->Gravity));
  }
}

bool World::VehicleExists(VehicleId vehicle) const {
  return vehicle.Value >= 0 && vehicle.Value < static_cast<int>(impl_->Vehicles.size()) &&
         impl_->Vehicles[vehicle.Value];
}

Vehicle& World::GetVehicle(VehicleId vehicle) {
  if (!VehicleExists(vehicle)) throw GameError("physics: no vehicle with id " + std::to_string(vehicle.Value));
  return *impl_->Vehicles[vehicle.Value];
}

const Vehicle& World::GetVehicle(VehicleId vehicle) const { return const_cast<World*>(this)->GetVehicle(vehicle); }

void World::SetWheelCommands(VehicleId vehicle, const WheelCommands& commands) {
  GetVehicle(vehicle).SetWheelCommands(commands);
}

WheelStateSet World::WheelStates(VehicleId vehicle) const { return GetVehicle(vehicle).WheelStates(); }

// Advances the world by one step; a time that is zero, negative or NaN does nothing. Vehicles go
// before Bullet, so what they do to their bodies is in place when Bullet moves and collides them.
void World::Simulate(float dtS) {
  if (!(dtS > 0)) return;
  std::vector<Vehicle*> vehicles;
  vehicles.reserve(impl_->Vehicles.size());
  for (auto& v : impl_->Vehicles)
    if (v) vehicles.push_back(v.get());
  Vehicle::StepAll(vehicles, dtS);
  // With 0 sub-steps Bullet takes a single step of exactly dtS instead of cutting the time into
  // fixed pieces, so the caller's step length is the simulation's.
  impl_->Dynamics.stepSimulation(dtS, 0);
  ++impl_->Steps;
  impl_->Seconds += dtS;
  for (auto& rec : impl_->Bodies) {
    if (!rec || rec->Static || rec->VehicleId.Valid()) continue;
    btRigidBody& b = *rec->Rigid;
    // Waking takes twice the speed that counts as quiet, so a body near the limit does not flip
    // between the two states: with a limit of 0.1 it wakes above 0.2.
    if (b.getActivationState() == ISLAND_SLEEPING) {
      // Bullet wakes a sleeping body it must push; keep it awake then.
      if (b.getLinearVelocity().length() > rec->Sleep.LinearSpeedMps * 2) WakeBody(rec->Id);
      continue;
    }
    bool quiet = rec->Sleep.Enabled && b.getLinearVelocity().length() < rec->Sleep.LinearSpeedMps &&
                 b.getAngularVelocity().length() < rec->Sleep.AngularSpeedRadS;
    // The quiet steps must follow each other; a single faster one starts the count again from
    // zero.
    rec->QuietSteps = quiet ? rec->QuietSteps + 1 : 0;
    if (rec->QuietSteps >= rec->Sleep.QuietSteps) {
      // Clears the leftover drift, so the body does not resume it when woken.
      b.setLinearVelocity(btVector3(0, 0, 0));
      b.setAngularVelocity(btVector3(0, 0, 0));
      // The plain setter would be ignored, because Bullet refuses to leave DISABLE_DEACTIVATION
      // without force.
      b.forceActivationState(ISLAND_SLEEPING);
    } else if (b.getActivationState() != DISABLE_DEACTIVATION) {
      // Puts back a state Bullet has changed, so that its own sleep timer does not act beside this
      // rule.
      b.forceActivationState(DISABLE_DEACTIVATION);
    }
  }
}

double World::SimulatedSeconds() const { return impl_->Seconds; }
int World::StepCount() const { return impl_->Steps; }

// Draws the Bullet world into a list and then adds the lines of each vehicle.
std::vector<DebugLine> World::DebugLines() const {
  std::vector<DebugLine> out;
  LineCollector collector;
  collector.Out = &out;
  impl_->Dynamics.setDebugDrawer(&collector);
  impl_->Dynamics.debugDrawWorld();
  // The collector lives on this function's stack, so Bullet must let go of it before the return.
  impl_->Dynamics.setDebugDrawer(nullptr);
  for (auto& v : impl_->Vehicles)
    if (v) v->AppendDebugLines(out);
  return out;
}

}  // namespace physics
