#pragma once
// The cache file of a static mesh body: the cleaned triangles and their
// collision tree, so that World::CreateStaticMeshBodyCached can skip
// building the tree of a large mesh (seconds for a whole track). Tools
// write it beside the model; the game only reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/physics_types.h"

namespace physics {

// Builds the tree CreateStaticMeshBody would build for these triangles
// (world frame, three indices each) and writes it to `path`. Throws
// GameError naming the file when it cannot be written, or when the mesh has
// no usable triangle.
void WriteStaticMeshCache(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                          bool optimise, const std::string& path);

}  // namespace physics
