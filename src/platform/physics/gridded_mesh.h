#pragma once
// A static triangle mesh whose collision tree is backed by a grid of ground
// columns: each column lists, in the tree's own order, the leaves whose
// boxes reach into it. A wheel's ray or a chassis's box that lies within a
// few columns then tests only the leaves listed there instead of walking
// the tree from its root.
//
// The leaves tested, their order and every test on them are those of
// Bullet's own tree walk (a leaf is reached exactly when its own box passes,
// since a parent's box holds its children's), so the triangles handed on
// and every result are bit for bit the same. A query that spans too many
// columns goes to the tree walk.
#include <btBulletCollisionCommon.h>

#include <span>
#include <vector>

namespace physics {

class GriddedMeshShape : public btBvhTriangleMeshShape {
 public:
  using btBvhTriangleMeshShape::btBvhTriangleMeshShape;

  // Lists the tree's leaves by column; call once the tree is in place.
  void BuildGrid();

  // The triangles a box query reaches, as the tree walk hands them on.
  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                           const btVector3& aabbMax) const override;
  // The triangles a ray (in the mesh's frame) reaches, as the tree's ray
  // walk hands them on.
  void CastRay(btTriangleCallback* callback, const btVector3& from, const btVector3& to) const;

 private:
  struct Axis {
    float Origin = 0, InvSize = 1;
    int Count = 1;
    int Cell(float v) const;
  };
  // The columns a box covers; false when there are more than the query is
  // worth gathering.
  bool Columns(float minX, float maxX, float minZ, float maxZ, int& x0, int& x1, int& z0, int& z1) const;
  std::span<const int> Gather(int x0, int x1, int z0, int z1) const;
  void HandOn(btTriangleCallback* callback, int node) const;

  const btOptimizedBvh* tree_ = nullptr;
  bool gridded_ = false;
  bool quantised_ = false;
  Axis x_, z_;
  std::vector<int> offsets_;  // per column (x fastest), into leaves_
  std::vector<int> leaves_;   // node indices, ascending within a column
  mutable std::vector<int> gathered_;
};

}  // namespace physics
