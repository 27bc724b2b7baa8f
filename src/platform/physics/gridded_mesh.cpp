/*
 * Answers box and ray queries on a static triangle mesh from a grid of columns over X and Z
 * instead of walking Bullet's tree. BuildGrid copies no triangles: it lists the tree's leaf nodes
 * per column. A query turns its box into a column range with Columns, collects candidate leaves
 * with Gather, repeats the tree's own box tests on them and passes the survivors to HandOn. When
 * Columns refuses, the query goes to Bullet's walk. Quantised trees work in integer grid steps
 * throughout, plain ones in mesh units.
 */
#include "platform/physics/gridded_mesh.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace physics {

namespace {

// Reads the tree's node arrays, which Bullet keeps to itself: a member
// pointer named through a class derived from the tree may be applied to
// any tree.
struct TreeInsides : btQuantizedBvh {
  static bool IsQuantised(const btQuantizedBvh& t) { return t.*(&TreeInsides::m_useQuantization); }
  static int NodeCount(const btQuantizedBvh& t) { return t.*(&TreeInsides::m_curNodeIndex); }
  static btQuantizedBvh::btTraversalMode Mode(const btQuantizedBvh& t) { return t.*(&TreeInsides::m_traversalMode); }
  static const btVector3& Quantisation(const btQuantizedBvh& t) { return t.*(&TreeInsides::m_bvhQuantization); }
  static const QuantizedNodeArray& Quantised(const btQuantizedBvh& t) {
    return t.*(&TreeInsides::m_quantizedContiguousNodes);
  }
  static const NodeArray& Plain(const btQuantizedBvh& t) { return t.*(&TreeInsides::m_contiguousNodes); }
};

constexpr float kColumnM = 8.0f;         // a wheel's ray nearly always stays inside one column
constexpr int kMostColumnsPerAxis = 4096;
constexpr int kMostQueryColumns = 16;    // a car's box covers one to four
// 8,388,608 entries, which is 32 MiB of four-byte node indices.
constexpr std::size_t kMostListed = 8u << 20;

// The ray set-up of the tree's ray walk, done the same way.
struct RaySlab {
  RaySlab(const btVector3& from, const btVector3& to) {
    btVector3 dir = to - from;
    dir.normalize();
    // With dir at unit length this is the ray's length, so Crosses limits the hit to the segment.
    // A ray from (0,5,0) to (0,0,0) gives dir (0,-1,0) and LambdaMax 5.
    LambdaMax = dir.dot(to - from);
    for (int a = 0; a < 3; ++a) {
      // An axis the ray does not move along gets a huge inverse instead of a division by zero.
      // Sign then tells the slab test which of the two bounds is met first.
      Inverse[a] = dir[a] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[a];
      Sign[a] = Inverse[a] < 0.0;
    }
    Min = from;
    Min.setMin(to);
    Max = from;
    Max.setMax(to);
  }
  bool Crosses(const btVector3& from, const btVector3 bounds[2]) const {
    btScalar param = 1.0;
    return btRayAabb2(from, Inverse, Sign, bounds, param, 0.0f, LambdaMax);
  }
  btVector3 Inverse;
  unsigned int Sign[3];
  btScalar LambdaMax = 1.0;
  btVector3 Min, Max;
};

}  // namespace

// Values outside the grid go to the first or last column. With Origin 0, InvSize 1/8 and Count 5,
// 20 gives 2, -3 gives 0 and 100 gives 4. Leaves and queries use the same rising function, so two
// ranges that overlap always share a column and no leaf is missed.
int GriddedMeshShape::Axis::Cell(float v) const {
  const float c = std::floor((v - Origin) * InvSize);
  if (!(c >= 0)) return 0;  // also a NaN
  return c >= float(Count - 1) ? Count - 1 : int(c);
}

void GriddedMeshShape::BuildGrid() {
  // Stays false until the lists are complete; Columns refuses while it is false, so an early
  // return below leaves no half-built grid in use.
  gridded_ = false;
  offsets_.clear();
  leaves_.clear();
  tree_ = getOptimizedBvh();
  const btOptimizedBvh* tree = tree_;
  if (!tree) return;
  // Trees walked in another order than their nodes' keep their own walk.
  const btQuantizedBvh::btTraversalMode mode = TreeInsides::Mode(*tree);
  quantised_ = TreeInsides::IsQuantised(*tree);
  if (quantised_ && mode != btQuantizedBvh::TRAVERSAL_STACKLESS && mode != btQuantizedBvh::TRAVERSAL_RECURSIVE) return;
  {
    // HandOn reads corners as floats and indices as 32-bit integers without asking again, so a
    // mesh in another format, or with several parts, gets no grid.
    const unsigned char* vertices = nullptr;
    const unsigned char* indices = nullptr;
    int vertexCount = 0, stride = 0, indexStride = 0, faces = 0;
    PHY_ScalarType type = PHY_FLOAT, indexType = PHY_INTEGER;
    if (m_meshInterface->getNumSubParts() != 1) return;
    m_meshInterface->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, type, stride, &indices, indexStride,
                                                      faces, indexType, 0);
    m_meshInterface->unLockReadOnlyVertexBase(0);
    if (type != PHY_FLOAT || indexType != PHY_INTEGER) return;
  }

  // Only X and Z are kept, because a column spans the full height; the box tests at query time
  // deal with Y.
  struct Leaf {
    int Node;
    float MinX, MaxX, MinZ, MaxZ;
  };
  std::vector<Leaf> found;
  const int nodes = TreeInsides::NodeCount(*tree);
  float sizeX = kColumnM, sizeZ = kColumnM;
  if (quantised_) {
    const auto& q = TreeInsides::Quantised(*tree);
    for (int i = 0; i < nodes; ++i)
      if (q[i].isLeafNode())
        found.push_back({i, float(q[i].m_quantizedAabbMin[0]), float(q[i].m_quantizedAabbMax[0]),
                         float(q[i].m_quantizedAabbMin[2]), float(q[i].m_quantizedAabbMax[2])});
    // Quantised boxes count in steps of the tree's own grid.
    const btVector3& perM = TreeInsides::Quantisation(*tree);
    // Turns the column width into quantised steps: at 20 steps per metre a column is 160 steps
    // wide. It is never less than one step.
    sizeX = std::max(1.0f, kColumnM * float(perM.x()));
    sizeZ = std::max(1.0f, kColumnM * float(perM.z()));
    x_.Origin = z_.Origin = 0;
  } else {
    const auto& p = TreeInsides::Plain(*tree);
    // In the plain node array an escape index of -1 marks a leaf.
    for (int i = 0; i < nodes; ++i)
      if (p[i].m_escapeIndex == -1)
        found.push_back({i, p[i].m_aabbMinOrg.x(), p[i].m_aabbMaxOrg.x(), p[i].m_aabbMinOrg.z(), p[i].m_aabbMaxOrg.z()});
    x_.Origin = float(getLocalAabbMin().x());
    z_.Origin = float(getLocalAabbMin().z());
  }
  if (found.empty()) return;
  float spanX = 1, spanZ = 1;
  for (const Leaf& l : found) {
    spanX = std::max(spanX, l.MaxX - x_.Origin);
    spanZ = std::max(spanZ, l.MaxZ - z_.Origin);
  }
  // A leaf is listed once for each column it touches, so a box over 3 by 2 columns costs six
  // entries. If the total passes the limit, the columns double in width and everything is counted
  // again. A span of 1000 at width 8 gives 127 columns; past the cap on columns, Cell puts the
  // rest into the last one.
  for (;;) {
    x_.InvSize = 1.0f / sizeX;
    z_.InvSize = 1.0f / sizeZ;
    x_.Count = std::min(kMostColumnsPerAxis, int(spanX / sizeX) + 2);
    z_.Count = std::min(kMostColumnsPerAxis, int(spanZ / sizeZ) + 2);
    std::size_t listed = 0;
    for (const Leaf& l : found)
      listed += std::size_t(x_.Cell(l.MaxX) - x_.Cell(l.MinX) + 1) * std::size_t(z_.Cell(l.MaxZ) - z_.Cell(l.MinZ) + 1);
    if (listed <= kMostListed) break;
    sizeX *= 2;
    sizeZ *= 2;
  }
  // Count per column, then fill in node order so each column stays sorted.
  struct Span {
    int X0, X1, Z0, Z1;
  };
  std::vector<Span> spans;
  spans.reserve(found.size());
  for (const Leaf& l : found) spans.push_back({x_.Cell(l.MinX), x_.Cell(l.MaxX), z_.Cell(l.MinZ), z_.Cell(l.MaxZ)});
  // Each column's count goes one place further on, so the running sum turns entry c into its start
  // and entry c + 1 into its end. Counts of 2, 0 and 3 become 0, 2, 2, 5.
  offsets_.assign(std::size_t(x_.Count) * std::size_t(z_.Count) + 1, 0);
  for (const Span& c : spans)
    for (int z = c.Z0; z <= c.Z1; ++z)
      for (int x = c.X0; x <= c.X1; ++x) ++offsets_[std::size_t(z) * x_.Count + x + 1];
  for (std::size_t c = 1; c < offsets_.size(); ++c) offsets_[c] += offsets_[c - 1];
  leaves_.resize(std::size_t(offsets_.back()));
  // A copy of the starts serves as write positions, leaving offsets_ intact. Leaves were found in
  // ascending node order, which is what the merge in Gather relies on.
  std::vector<int> fill(offsets_.begin(), offsets_.end() - 1);
  for (std::size_t i = 0; i < found.size(); ++i) {
    const Span& c = spans[i];
    for (int z = c.Z0; z <= c.Z1; ++z)
      for (int x = c.X0; x <= c.X1; ++x) leaves_[std::size_t(fill[std::size_t(z) * x_.Count + x]++)] = found[i].Node;
  }
  gridded_ = true;
}

bool GriddedMeshShape::Columns(float minX, float maxX, float minZ, float maxZ, int& x0, int& x1, int& z0,
                               int& z1) const {
  if (!gridded_) return false;
  x0 = x_.Cell(minX);
  x1 = x_.Cell(maxX);
  z0 = z_.Cell(minZ);
  z1 = z_.Cell(maxZ);
  // The limit also bounds the array of runs in Gather, so Gather may be called only after a true
  // result. Five by three columns pass, five by four do not.
  return (x1 - x0 + 1) * (z1 - z0 + 1) <= kMostQueryColumns;
}

// The leaves of the columns in node order, each once: one column's own
// list, or several merged into `gathered_`.
std::span<const int> GriddedMeshShape::Gather(int x0, int x1, int z0, int z1) const {
  // A single column needs no copy: the span points straight into leaves_. A merged result lives in
  // gathered_ and lasts until the next merge.
  if (x0 == x1 && z0 == z1) {
    const std::size_t c = std::size_t(z0) * x_.Count + x0;
    return {leaves_.data() + offsets_[c], leaves_.data() + offsets_[c + 1]};
  }
  // Merge the sorted lists: take the smallest head each time, once.
  struct Run {
    const int* At;
    const int* End;
  };
  Run runs[kMostQueryColumns];
  int count = 0;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const std::size_t c = std::size_t(z) * x_.Count + x;
      // Empty columns are left out because the merge reads the head of every run.
      if (offsets_[c] != offsets_[c + 1])
        runs[count++] = {leaves_.data() + offsets_[c], leaves_.data() + offsets_[c + 1]};
    }
  gathered_.clear();
  while (count > 0) {
    int smallest = *runs[0].At;
    for (int r = 1; r < count; ++r) smallest = std::min(smallest, *runs[r].At);
    gathered_.push_back(smallest);
    // Every run whose head is the smallest moves on, which removes duplicates: {2,5,9} and {5,7}
    // give 2, 5, 7, 9. A finished run is replaced by the last one, and r stays put so that one is
    // looked at too.
    for (int r = 0; r < count;) {
      if (*runs[r].At == smallest && ++runs[r].At == runs[r].End)
        runs[r] = runs[--count];
      else
        ++r;
    }
  }
  return gathered_;
}

// The triangle of a leaf, read as the tree walk's own callback reads it.
void GriddedMeshShape::HandOn(btTriangleCallback* callback, int node) const {
  const btOptimizedBvh& tree = *tree_;
  int part = 0, triangle = 0;
  if (quantised_) {
    const btQuantizedBvhNode& n = TreeInsides::Quantised(tree)[node];
    part = n.getPartId();
    triangle = n.getTriangleIndex();
  } else {
    const btOptimizedBvhNode& n = TreeInsides::Plain(tree)[node];
    part = n.m_subPart;
    triangle = n.m_triangleIndex;
  }
  const unsigned char* vertices = nullptr;
  const unsigned char* indices = nullptr;
  int vertexCount = 0, stride = 0, indexStride = 0, faces = 0;
  PHY_ScalarType type = PHY_FLOAT, indexType = PHY_INTEGER;
  m_meshInterface->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, type, stride, &indices, indexStride,
                                                    faces, indexType, part);
  const auto* corners = reinterpret_cast<const unsigned int*>(indices + triangle * indexStride);
  // The stored corners are unscaled, so the mesh's scaling is applied to each one here.
  const btVector3& scale = m_meshInterface->getScaling();
  btVector3 points[3];
  for (int j = 2; j >= 0; --j) {
    const auto* v = reinterpret_cast<const float*>(vertices + int(corners[j]) * stride);
    points[j] = btVector3(v[0] * scale.getX(), v[1] * scale.getY(), v[2] * scale.getZ());
  }
  callback->processTriangle(points, part, triangle);
  m_meshInterface->unLockReadOnlyVertexBase(part);
}

void GriddedMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                           const btVector3& aabbMax) const {
  const btOptimizedBvh* tree = tree_;
  int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  if (quantised_) {
    // The lower corner is rounded down and the upper one up, so rounding never shrinks the query
    // box.
    unsigned short lo[3], hi[3];
    tree->quantizeWithClamp(lo, aabbMin, 0);
    tree->quantizeWithClamp(hi, aabbMax, 1);
    if (!Columns(lo[0], hi[0], lo[2], hi[2], x0, x1, z0, z1))
      return btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
    const auto& nodes = TreeInsides::Quantised(*tree);
    // Columns ignore height and are wider than the query, so each listed leaf must still pass the
    // box test.
    for (int i : Gather(x0, x1, z0, z1))
      if (testQuantizedAabbAgainstQuantizedAabb(lo, hi, nodes[i].m_quantizedAabbMin, nodes[i].m_quantizedAabbMax))
        HandOn(callback, i);
    return;
  }
  if (!Columns(aabbMin.x(), aabbMax.x(), aabbMin.z(), aabbMax.z(), x0, x1, z0, z1))
    return btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
  const auto& nodes = TreeInsides::Plain(*tree);
  for (int i : Gather(x0, x1, z0, z1))
    if (TestAabbAgainstAabb2(aabbMin, aabbMax, nodes[i].m_aabbMinOrg, nodes[i].m_aabbMaxOrg)) HandOn(callback, i);
}

void GriddedMeshShape::CastRay(btTriangleCallback* callback, const btVector3& from, const btVector3& to) const {
  const btOptimizedBvh* tree = tree_;
  const RaySlab ray(from, to);
  int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  if (quantised_) {
    unsigned short lo[3], hi[3];
    tree->quantizeWithClamp(lo, ray.Min, 0);
    tree->quantizeWithClamp(hi, ray.Max, 1);
    // The columns come from the box around the whole ray, so a long slanting ray may cover too
    // many and go to Bullet's walk, which is not declared const.
    if (!Columns(lo[0], hi[0], lo[2], hi[2], x0, x1, z0, z1))
      return const_cast<GriddedMeshShape*>(this)->performRaycast(callback, from, to);
    const auto& nodes = TreeInsides::Quantised(*tree);
    for (int i : Gather(x0, x1, z0, z1)) {
      const btQuantizedBvhNode& n = nodes[i];
      if (!testQuantizedAabbAgainstQuantizedAabb(lo, hi, n.m_quantizedAabbMin, n.m_quantizedAabbMax)) continue;
      // The slab test works in mesh units, so the leaf's quantised corners are converted back
      // first.
      const btVector3 bounds[2] = {tree->unQuantize(n.m_quantizedAabbMin), tree->unQuantize(n.m_quantizedAabbMax)};
      if (ray.Crosses(from, bounds)) HandOn(callback, i);
    }
    return;
  }
  if (!Columns(ray.Min.x(), ray.Max.x(), ray.Min.z(), ray.Max.z(), x0, x1, z0, z1))
    return const_cast<GriddedMeshShape*>(this)->performRaycast(callback, from, to);
  const auto& nodes = TreeInsides::Plain(*tree);
  for (int i : Gather(x0, x1, z0, z1)) {
    const btOptimizedBvhNode& n = nodes[i];
    if (!TestAabbAgainstAabb2(ray.Min, ray.Max, n.m_aabbMinOrg, n.m_aabbMaxOrg)) continue;
    const btVector3 bounds[2] = {n.m_aabbMinOrg, n.m_aabbMaxOrg};
    if (ray.Crosses(from, bounds)) HandOn(callback, i);
  }
}

}  // namespace physics
