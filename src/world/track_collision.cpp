/*
 * Makes the physics bodies of a location from its meshes. For static collision the mesh's matrix
 * is first worked into the vertices, then the triangles go to the physics world together with the
 * path of their cache file. The cache writer gathers its triangles through the same helper, so
 * both sides see the same data for the same mesh. A loose object instead keeps its points local
 * and takes its place from the mesh afterwards. PhysicsMaterials has to be filled before bodies
 * are made, or they get the default material.
 */
#include "world/track_collision.h"

#include <vector>

#include "car/car_physics.h"
#include "platform/gfx/mesh.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/physics/mesh_cache.h"
#include "platform/physics/world.h"

namespace {

// Every group's triangles as the mesh stands in the world.
void WorldTriangles(const gfx::Mesh& mesh, std::vector<physics::Vec3>& vertices, std::vector<std::uint32_t>& indices) {
  const gfx::Mat4& m = mesh.GetMatrix();
  for (const auto& group : mesh.Geometry()) {
    // A group's indices count from its own first vertex, so they are shifted by the vertices
    // gathered before it: after a group of 100 vertices, index 2 of the next one becomes 102.
    const auto base = std::uint32_t(vertices.size());
    for (const gfx::MeshVertex& v : group->Vertices) vertices.push_back(gfx::TransformPoint(m, v.Position));
    for (std::uint32_t i : group->Indices) indices.push_back(base + i);
  }
}

}  // namespace

std::string SlotCollisionCachePath(const std::string& modelPath) { return os::GamePath(modelPath) + ".bvh"; }

physics::BodyId CreateSlotCollisionBody(physics::World& world, const gfx::Mesh& mesh, bool optimise, const std::string& modelPath,
                                        bool* cached) {
  std::vector<physics::Vec3> vertices;
  std::vector<std::uint32_t> indices;
  WorldTriangles(mesh, vertices, indices);
  const std::string cache = SlotCollisionCachePath(modelPath);
  bool fromCache = false;
  const physics::BodyId body = world.CreateStaticMeshBodyCached(vertices, indices, optimise, cache, &fromCache);
  if (cached) *cached = fromCache;
  // A cache that is there but no longer fits (the model or its placement
  // changed since it was written) is worth rewriting.
  if (!fromCache && os::FileExists(cache))
    os::LogLine("TTrackUnit.LoadMap : " + cache + " does not fit its mesh; the collision tree was built");
  world.SetBodyMaterial(body, PhysicsMaterials.Terrain.Valid() ? PhysicsMaterials.Terrain : physics::kDefaultMaterial);
  return body;
}

// The mesh must already stand in its final place: a later move changes every gathered vertex, and
// the file then no longer matches what the loader builds from.
void WriteSlotCollisionCache(const gfx::Mesh& mesh, bool optimise, const std::string& modelPath) {
  std::vector<physics::Vec3> vertices;
  std::vector<std::uint32_t> indices;
  WorldTriangles(mesh, vertices, indices);
  physics::WriteStaticMeshCache(vertices, indices, optimise, SlotCollisionCachePath(modelPath));
}

physics::BodyShape ObjectBodyShape(int bounding) {
  switch (bounding) {
    case 1: return physics::BodyShape::Box;
    case 2: return physics::BodyShape::Sphere;
    case 3: return physics::BodyShape::Cylinder;
    default: return physics::BodyShape::ConvexHull;
  }
}

physics::BodyId CreateObjectBody(physics::World& world, const gfx::Mesh& mesh, int mass, int bounding) {
  // Checked before the body is created, so a throw leaves nothing behind in the world.
  if (mass <= 0) throw GameError("mass " + std::to_string(mass) + ": a loose object needs a mass above 0");
  // Points stay in the mesh's own space, unlike WorldTriangles: position and rotation are set on
  // the body below, and working them in here too would apply them twice.
  std::vector<physics::Vec3> points;
  for (const auto& group : mesh.Geometry())
    for (const gfx::MeshVertex& v : group->Vertices) points.push_back(v.Position);
  const physics::BodyId body = world.CreateDynamicBody(points, float(mass), ObjectBodyShape(bounding));
  world.SetBodyPosition(body, mesh.GetPosition());
  world.SetBodyRotation(body, mesh.GetRotation());
  world.SetBodyMaterial(body, PhysicsMaterials.Terrain.Valid() ? PhysicsMaterials.Terrain : physics::kDefaultMaterial);
  // Loose objects at rest sleep until something knocks them.
  world.SetBodySleepRule(
      body, {.Enabled = true, .LinearSpeedMps = 0.1f, .AngularSpeedRadS = glm::radians(0.1f), .QuietSteps = 3});
  return body;
}
