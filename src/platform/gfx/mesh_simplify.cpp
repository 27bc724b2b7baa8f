/*
 * Thins each group's index list in place through meshoptimizer, so duplicates that share the
 * geometry get fewer triangles too.
 */
#include "platform/gfx/mesh_simplify.h"

#include <meshoptimizer.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/mesh.h"

namespace gfx {

int SimplifyGroups(Mesh& mesh, float maxError) {
  for (const auto& geometry : mesh.Geometry()) {
    GroupGeometry& g = *geometry;
    if (g.Indices.size() < 3 || g.Vertices.empty()) continue;
    const float* positions = &g.Vertices[0].Position.x;
    const float scale = meshopt_simplifyScale(positions, g.Vertices.size(), sizeof(MeshVertex));
    if (!(scale > 0)) continue;
    std::vector<std::uint32_t> fewer(g.Indices.size());
    // The target count is 0, so the error limit alone stops the collapsing. It is relative to the
    // geometry's extent: maxError 0.5 at scale 10 becomes 0.05.
    const std::size_t kept = meshopt_simplify(fewer.data(), g.Indices.data(), g.Indices.size(), positions,
                                              g.Vertices.size(), sizeof(MeshVertex), 0, maxError / scale);
    fewer.resize(kept);
    g.Indices = std::move(fewer);
    g.Edited();
  }
  return mesh.TriangleCount();
}

}  // namespace gfx
