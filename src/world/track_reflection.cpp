// The location's pieces for the reflection cubes: made from the drawn slots
// when they load, drawn by the cube passes.
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "world/reflection_pieces.h"
#include "world/track_unit.h"

namespace {

// One group's triangles of one tile, with only the vertices they use.
struct GroupPart {
  // Index of the group in the slot's mesh, from which the name and set-up are copied later.
  int SourceGroup = 0;
  std::vector<gfx::MeshVertex> Vertices;
  // These count into this part's own Vertices, not into the source geometry.
  std::vector<std::uint32_t> Indices;
};

// `remap` gives each source vertex its new index, or -1 while unused, and must be as long as
// geometry.Vertices. Triangles (5,8,2) and (8,2,6) yield the vertices 5, 8, 2, 6 and the indices
// 0,1,2,1,2,3.
void AddTriangles(const gfx::GroupGeometry& geometry, const std::vector<std::uint32_t>& triangles, GroupPart& part,
                  std::vector<std::int64_t>& remap) {
  std::fill(remap.begin(), remap.end(), -1);
  for (std::uint32_t t : triangles)
    for (int corner = 0; corner < 3; ++corner) {
      const std::uint32_t old = geometry.Indices[std::size_t(t) * 3 + std::size_t(corner)];
      if (remap[old] < 0) {
        remap[old] = std::int64_t(part.Vertices.size());
        part.Vertices.push_back(geometry.Vertices[old]);
      }
      part.Indices.push_back(std::uint32_t(remap[old]));
    }
}

// One set of pieces serves both cubes, so reaching either is enough; PieceReaches decides per cube
// when drawing.
bool Reflects(int shaderCode) {
  return ReflectionReach(ReflectionCube::Road, shaderCode) > 0 || ReflectionReach(ReflectionCube::Car, shaderCode) > 0;
}

}  // namespace

void TTrackUnit::CreateReflectionPieces() {
  gfx::Scene& scene = *engine_.Scene;
  for (int i = 0; i < kTrackSlots; ++i) {
    const TTrackSlot& s = Slots[std::size_t(i)];
    if (!s.Loaded || !s.Visible || s.Mesh == nullptr || !Reflects(s.Shader)) continue;
    const gfx::Mesh& slot = *s.Mesh;
    // Collects the parts of all groups by tile, so each tile becomes one mesh with a group per
    // contributing source group.
    std::map<TileKey, std::vector<GroupPart>> tiles;
    for (int g = 0; g < slot.GroupCount(); ++g) {
      const gfx::GroupGeometry& geometry = *slot.Geometry()[std::size_t(g)];
      if (geometry.Indices.size() < 3) continue;
      // One entry per index rather than per vertex, so every three entries are one triangle's
      // corners.
      std::vector<float> xs, zs;
      xs.reserve(geometry.Indices.size());
      zs.reserve(geometry.Indices.size());
      for (std::uint32_t index : geometry.Indices) {
        const gfx::Vec3 p = slot.LocalToWorld(geometry.Vertices[index].Position);
        xs.push_back(p.x);
        zs.push_back(p.z);
      }
      std::vector<std::int64_t> remap(geometry.Vertices.size());
      for (const TileTriangles& tile : CutIntoTiles(xs, zs)) {
        GroupPart& part = tiles[tile.Tile].emplace_back();
        part.SourceGroup = g;
        AddTriangles(geometry, tile.Triangles, part, remap);
      }
    }
    for (auto& [key, parts] : tiles) {
      TReflectionPiece piece;
      piece.Slot = i;
      piece.Mesh = scene.CreateMeshBuilder("Reflection piece");
      for (GroupPart& part : parts) {
        const int g = piece.Mesh->AddGroup(slot.GroupName(part.SourceGroup), std::move(part.Vertices),
                                           std::move(part.Indices));
        piece.Mesh->Group(g) = slot.Group(part.SourceGroup);
        piece.SourceGroups.push_back(part.SourceGroup);
      }
      // The vertices were copied in the slot's local space, so the piece needs the slot's matrix,
      // and needs it before WorldSphere is taken.
      piece.Mesh->SetMatrix(slot.GetMatrix());
      piece.Mesh->WorldSphere(piece.Centre, piece.Radius);
      ReflectionPieces.push_back(std::move(piece));
    }
  }
}

void TTrackUnit::RenderCubeSlots(ReflectionCube cube) {
  const gfx::Vec3 centre = engine_.Scene->GetCurrentCamera()->GetPosition();
  std::vector<gfx::Mesh*> list;
  for (TReflectionPiece& piece : ReflectionPieces) {
    const TTrackSlot& s = Slots[std::size_t(piece.Slot)];
    // Tested again here because a slot's visibility may have changed since the pieces were made.
    if (!s.Visible || s.Mesh == nullptr) continue;
    if (!PieceReaches(cube, s.Shader, glm::length(piece.Centre - centre), piece.Radius)) continue;
    // Slots without an effect keep the set-up copied at load. The bounding sphere is not
    // recomputed here.
    if (s.Fx != 0) {
      // The slot's effects change its groups and transform as it plays.
      for (std::size_t g = 0; g < piece.SourceGroups.size(); ++g)
        piece.Mesh->Group(int(g)) = s.Mesh->Group(piece.SourceGroups[g]);
      piece.Mesh->SetMatrix(s.Mesh->GetMatrix());
    }
    list.push_back(piece.Mesh);
  }
  if (!list.empty()) engine_.Scene->RenderList(list);
}
