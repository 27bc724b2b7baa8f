#pragma once
// Physics bodies of a location: the static collision of a map mesh (with
// its collision tree read from a cache file beside the model when one was
// written for exactly these triangles, since building the tree of a large
// track takes seconds) and the dynamic bodies of loose objects.
#include <string>

#include "platform/physics/physics_ids.h"
#include "platform/physics/physics_types.h"

namespace gfx {
class Mesh;
}
namespace physics {
class World;
}

// The cache file of a slot model: the model's path + ".bvh".
std::string SlotCollisionCachePath(const std::string& modelPath);

// A static body from the mesh's triangles as placed in the world, with the
// physics material "Terrain". Uses SlotCollisionCachePath(modelPath) when it
// fits (fromCache then true); a missing, stale or damaged cache only costs
// the time to build.
physics::BodyId CreateSlotCollisionBody(physics::World& world, const gfx::Mesh& mesh, bool optimise,
                                        const std::string& modelPath, bool* fromCache = nullptr);

// Writes the cache CreateSlotCollisionBody would read for this mesh, placed
// as it is, so tools can ship it beside the model. Throws GameError when the
// file cannot be written.
void WriteSlotCollisionCache(const gfx::Mesh& mesh, bool optimise, const std::string& modelPath);

// obj.ini's bounding codes: 1 box, 2 sphere, 3 cylinder; 4, 0 and unknown
// codes give the convex hull, the shape that fits any model.
physics::BodyShape ObjectBodyShape(int bounding);

// A dynamic body from the mesh's points, at the mesh's place, with the
// object's mass (kg) and bounding shape code, material "Terrain". Throws
// GameError for a mass that is not above 0.
physics::BodyId CreateObjectBody(physics::World& world, const gfx::Mesh& mesh, int mass, int bounding);
