// Static triangle-mesh bodies, and the cache file that lets a large one load
// without building its collision tree again.
//
// Cache file layout (little-endian, every count checked against the file
// length before anything is read):
//
//   "HXMESHTREE\0\0" magic, u32 version, u32 sizeof(btScalar), u32 optimise
//   u64 hash of the triangles as handed in (vertices, indices, optimise)
//   u32 kept vertex count, u32 index count        (the cleaned mesh)
//   f32 x 9: tree bounds min, max, quantisation
//   u32 quantised, u32 traversal mode, u32 node count, u32 subtree count
//   kept vertices (3 x f32), indices (i32), nodes, subtrees
//   u64 hash of every byte before it
//
// A file is used only when its hash of the input equals the hash of the
// triangles the game hands in now, and every node and triangle index lies
// inside its arrays; otherwise the tree is built as without a cache.
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/os/atomic_file.h"
#include "platform/os/game_error.h"
#include "platform/physics/gridded_mesh.h"
#include "platform/physics/mesh_cache.h"
#include "platform/physics/world.h"
#include "platform/physics/world_impl.h"

namespace physics {

namespace {

constexpr char kMagic[12] = {'H', 'X', 'M', 'E', 'S', 'H', 'T', 'R', 'E', 'E', 0, 0};
constexpr std::uint32_t kVersion = 1;

// The triangles Bullet keeps: welded when optimising, without degenerate ones.
struct CleanMesh {
  std::vector<btScalar> Vertices;  // x, y, z per vertex
  std::vector<int> Indices;        // three per triangle
};

CleanMesh Clean(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices, bool optimise) {
  // Welding shares vertices between triangles, so the tree is smaller.
  std::vector<int> remap(vertices.size());
  std::vector<Vec3> kept;
  if (optimise) {
    std::map<std::tuple<long, long, long>, int> seen;
    for (size_t i = 0; i < vertices.size(); ++i) {
      auto key = std::make_tuple(std::lround(vertices[i].x * 1000.0), std::lround(vertices[i].y * 1000.0),
                                 std::lround(vertices[i].z * 1000.0));
      auto [it, added] = seen.emplace(key, static_cast<int>(kept.size()));
      if (added) kept.push_back(vertices[i]);
      remap[i] = it->second;
    }
  } else {
    kept = vertices;
    for (size_t i = 0; i < vertices.size(); ++i) remap[i] = static_cast<int>(i);
  }
  CleanMesh out;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size())
      throw GameError("physics: a static mesh has a triangle index past its vertices");
    int a = remap[indices[t]], b = remap[indices[t + 1]], c = remap[indices[t + 2]];
    if (a == b || b == c || a == c) continue;
    Vec3 n = glm::cross(kept[b] - kept[a], kept[c] - kept[a]);
    if (glm::dot(n, n) < 1e-12f) continue;
    out.Indices.insert(out.Indices.end(), {a, b, c});
  }
  if (out.Indices.empty()) throw GameError("physics: a static mesh body needs at least one triangle");
  for (const Vec3& v : kept) out.Vertices.insert(out.Vertices.end(), {v.x, v.y, v.z});
  return out;
}

// FNV-1a, 64 bits: cheap next to building a tree, and any change of the
// triangles changes it.
struct Hash {
  std::uint64_t Value = 1469598103934665603ull;
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) Value = (Value ^ p[i]) * 1099511628211ull;
  }
};

std::uint64_t InputHash(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices, bool optimise) {
  Hash h;
  const std::uint64_t counts[2] = {vertices.size(), indices.size()};
  h.Add(counts, sizeof counts);
  h.Add(vertices.data(), vertices.size() * sizeof(Vec3));
  h.Add(indices.data(), indices.size() * sizeof(std::uint32_t));
  const std::uint32_t flag = optimise ? 1 : 0;
  h.Add(&flag, sizeof flag);
  return h.Value;
}

class Writer {
 public:
  template <typename T>
  void Put(const T& v) {
    const auto* p = reinterpret_cast<const char*>(&v);
    bytes_.append(p, sizeof(T));
  }
  void PutBytes(const void* p, std::size_t n) { bytes_.append(static_cast<const char*>(p), n); }
  std::string& Bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// A Bullet record with every byte 0 (they leave padding unset).
template <typename T>
T Zeroed() {
  T v;
  std::memset(static_cast<void*>(&v), 0, sizeof v);
  return v;
}

class Reader {
 public:
  Reader(const std::string& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
  template <typename T>
  bool Get(T& v) {
    if (end_ - pos_ < sizeof(T)) return false;
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool Has(std::size_t n) const { return end_ - pos_ >= n; }
  bool AtEnd() const { return pos_ == end_; }

 private:
  const std::string& bytes_;
  std::size_t end_;
  std::size_t pos_ = 0;
};

}  // namespace

// A Bullet tree whose insides can be written out and read back. Bullet's
// own in-place serialisation copies pointers and padding into the file and
// trusts every count it reads, so the tree is written field by field here.
class CachedTree : public btOptimizedBvh {
 public:
  void Write(Writer& w) const {
    for (const btVector3* v : {&m_bvhAabbMin, &m_bvhAabbMax, &m_bvhQuantization})
      for (int a = 0; a < 3; ++a) w.Put(float((*v)[a]));
    w.Put(std::uint32_t(m_useQuantization ? 1 : 0));
    w.Put(std::uint32_t(m_traversalMode));
    w.Put(std::uint32_t(m_curNodeIndex));
    w.Put(std::uint32_t(m_SubtreeHeaders.size()));
    for (int i = 0; i < m_curNodeIndex; ++i) {
      if (m_useQuantization) {
        const btQuantizedBvhNode& n = m_quantizedContiguousNodes[i];
        w.PutBytes(n.m_quantizedAabbMin, sizeof n.m_quantizedAabbMin);
        w.PutBytes(n.m_quantizedAabbMax, sizeof n.m_quantizedAabbMax);
        w.Put(std::int32_t(n.m_escapeIndexOrTriangleIndex));
      } else {
        const btOptimizedBvhNode& n = m_contiguousNodes[i];
        for (int a = 0; a < 3; ++a) w.Put(float(n.m_aabbMinOrg[a]));
        for (int a = 0; a < 3; ++a) w.Put(float(n.m_aabbMaxOrg[a]));
        w.Put(std::int32_t(n.m_escapeIndex));
        w.Put(std::int32_t(n.m_subPart));
        w.Put(std::int32_t(n.m_triangleIndex));
      }
    }
    for (int i = 0; i < m_SubtreeHeaders.size(); ++i) {
      const btBvhSubtreeInfo& s = m_SubtreeHeaders[i];
      w.PutBytes(s.m_quantizedAabbMin, sizeof s.m_quantizedAabbMin);
      w.PutBytes(s.m_quantizedAabbMax, sizeof s.m_quantizedAabbMax);
      w.Put(std::int32_t(s.m_rootNodeIndex));
      w.Put(std::int32_t(s.m_subtreeSize));
    }
  }

  // False (the tree half filled, to be thrown away) when anything does not fit.
  bool Read(Reader& r, int triangleCount) {
    float f[9];
    for (float& x : f)
      if (!r.Get(x) || !std::isfinite(x)) return false;
    m_bvhAabbMin.setValue(f[0], f[1], f[2]);
    m_bvhAabbMax.setValue(f[3], f[4], f[5]);
    m_bvhQuantization.setValue(f[6], f[7], f[8]);
    std::uint32_t quantised = 0, mode = 0, nodes = 0, subtrees = 0;
    if (!r.Get(quantised) || !r.Get(mode) || !r.Get(nodes) || !r.Get(subtrees)) return false;
    if (quantised > 1 || mode > TRAVERSAL_RECURSIVE || nodes == 0 || nodes > 0x7fffffffu) return false;
    const std::size_t nodeSize = quantised ? 16 : 36, subtreeSize = 20;
    if (!r.Has(nodes * nodeSize) || !r.Has(nodes * nodeSize + std::size_t(subtrees) * subtreeSize)) return false;
    m_useQuantization = quantised != 0;
    m_traversalMode = btTraversalMode(mode);
    m_curNodeIndex = int(nodes);
    const int n = int(nodes);
    const auto leafFits = [&](int part, int triangle) { return part == 0 && triangle >= 0 && triangle < triangleCount; };
    const auto escapeFits = [&](int at, int escape) { return escape >= 1 && escape <= n - at; };
    if (m_useQuantization) {
      m_quantizedContiguousNodes.resize(n, Zeroed<btQuantizedBvhNode>());
      for (int i = 0; i < n; ++i) {
        btQuantizedBvhNode& q = m_quantizedContiguousNodes[i];
        std::int32_t v = 0;
        for (unsigned short& c : q.m_quantizedAabbMin) r.Get(c);
        for (unsigned short& c : q.m_quantizedAabbMax) r.Get(c);
        r.Get(v);
        q.m_escapeIndexOrTriangleIndex = v;
        if (q.isLeafNode() ? !leafFits(q.getPartId(), q.getTriangleIndex()) : !escapeFits(i, q.getEscapeIndex()))
          return false;
      }
    } else {
      m_contiguousNodes.resize(n, Zeroed<btOptimizedBvhNode>());
      for (int i = 0; i < n; ++i) {
        btOptimizedBvhNode& o = m_contiguousNodes[i];
        float c[6];
        for (float& x : c) r.Get(x);
        std::int32_t escape = 0, part = 0, triangle = 0;
        r.Get(escape);
        r.Get(part);
        r.Get(triangle);
        o.m_aabbMinOrg.setValue(c[0], c[1], c[2]);
        o.m_aabbMaxOrg.setValue(c[3], c[4], c[5]);
        o.m_escapeIndex = escape;
        o.m_subPart = part;
        o.m_triangleIndex = triangle;
        if (escape == -1 ? !leafFits(part, triangle) : !escapeFits(i, escape)) return false;
      }
    }
    m_SubtreeHeaders.resize(int(subtrees), Zeroed<btBvhSubtreeInfo>());
    for (std::uint32_t i = 0; i < subtrees; ++i) {
      btBvhSubtreeInfo& s = m_SubtreeHeaders[int(i)];
      std::int32_t root = 0, size = 0;
      for (unsigned short& c : s.m_quantizedAabbMin) r.Get(c);
      for (unsigned short& c : s.m_quantizedAabbMax) r.Get(c);
      r.Get(root);
      r.Get(size);
      if (root < 0 || size < 1 || size > n - root) return false;
      s.m_rootNodeIndex = root;
      s.m_subtreeSize = size;
    }
    m_subtreeHeaderCount = int(subtrees);
    return true;
  }
};

namespace {

struct BuiltMesh {
  CleanMesh Mesh;
  std::unique_ptr<CachedTree> Tree;  // null: the shape builds its own
};

// The cleaned mesh and its tree from the cache file, or nothing.
bool ReadCache(const std::string& path, std::uint64_t inputHash, bool optimise, BuiltMesh& out) {
  std::string bytes;
  try {
    if (!os::ReadWholeFile(path, bytes)) return false;
  } catch (const GameError&) {
    return false;
  }
  if (bytes.size() < sizeof(kMagic) + 8) return false;
  const std::size_t body = bytes.size() - 8;
  Hash whole;
  whole.Add(bytes.data(), body);
  std::uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + body, 8);
  if (stored != whole.Value) return false;

  Reader r(bytes, body);
  char magic[sizeof kMagic];
  for (char& c : magic) r.Get(c);
  std::uint32_t version = 0, scalar = 0, flag = 0, kept = 0, count = 0;
  std::uint64_t hash = 0;
  if (std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !r.Get(version) || version != kVersion || !r.Get(scalar) ||
      scalar != sizeof(btScalar) || !r.Get(flag) || flag != (optimise ? 1u : 0u) || !r.Get(hash) ||
      hash != inputHash || !r.Get(kept) || !r.Get(count))
    return false;
  if (kept == 0 || count == 0 || count % 3 != 0 || !r.Has(std::size_t(kept) * 12) ||
      !r.Has(std::size_t(kept) * 12 + std::size_t(count) * 4))
    return false;
  CleanMesh mesh;
  mesh.Vertices.resize(std::size_t(kept) * 3);
  for (btScalar& v : mesh.Vertices) {
    float f = 0;
    r.Get(f);
    v = f;
  }
  mesh.Indices.resize(count);
  for (int& i : mesh.Indices) {
    r.Get(i);
    if (i < 0 || std::uint32_t(i) >= kept) return false;
  }
  auto tree = std::make_unique<CachedTree>();
  if (!tree->Read(r, int(count / 3)) || !r.AtEnd()) return false;
  out.Mesh = std::move(mesh);
  out.Tree = std::move(tree);
  return true;
}

// Bullet's view of the triangles; it refers to the two vectors, which must
// outlive it.
std::unique_ptr<btTriangleIndexVertexArray> ArraysFor(std::vector<btScalar>& vertices, std::vector<int>& indices) {
  return std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                      3 * sizeof(int), static_cast<int>(vertices.size() / 3),
                                                      vertices.data(), 3 * sizeof(btScalar));
}

}  // namespace

BodyId World::CreateStaticMeshBody(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                                   bool optimise) {
  BuiltMesh built{Clean(vertices, indices, optimise), nullptr};
  return AddStaticMesh(std::move(built.Mesh.Vertices), std::move(built.Mesh.Indices), optimise, nullptr);
}

BodyId World::CreateStaticMeshBodyCached(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices,
                                         bool optimise, const std::string& cachePath, bool* fromCache) {
  BuiltMesh built;
  const bool cached = ReadCache(cachePath, InputHash(vertices, indices, optimise), optimise, built);
  if (fromCache) *fromCache = cached;
  if (!cached) return CreateStaticMeshBody(vertices, indices, optimise);
  return AddStaticMesh(std::move(built.Mesh.Vertices), std::move(built.Mesh.Indices), optimise,
                       std::move(built.Tree));
}

BodyId World::AddStaticMesh(std::vector<float> meshVertices, std::vector<int> meshIndices, bool optimise,
                            std::unique_ptr<CachedTree> tree) {
  auto rec = std::make_unique<BodyRecord>();
  rec->Id = BodyId(static_cast<int>(impl_->Bodies.size()));
  rec->Static = true;
  rec->Materials = &impl_->Materials;
  rec->MeshVertices = std::move(meshVertices);
  rec->MeshIndices = std::move(meshIndices);
  rec->MeshArrays = ArraysFor(rec->MeshVertices, rec->MeshIndices);
  auto shape = std::make_unique<GriddedMeshShape>(rec->MeshArrays.get(), optimise, tree == nullptr);
  if (tree) {
    shape->setOptimizedBvh(tree.get());
    rec->Tree = std::move(tree);  // outlives the shape, which does not own it
  }
  shape->BuildGrid();
  rec->Gridded = shape.get();
  rec->Shape = std::move(shape);
  rec->Motion = std::make_unique<btDefaultMotionState>();
  btRigidBody::btRigidBodyConstructionInfo info(0, rec->Motion.get(), rec->Shape.get());
  rec->Rigid = std::make_unique<btRigidBody>(info);
  rec->Rigid->setUserPointer(rec.get());
  rec->Rigid->setCollisionFlags(rec->Rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                                btCollisionObject::CF_STATIC_OBJECT);
  impl_->Dynamics.addRigidBody(rec->Rigid.get());
  impl_->Bodies.push_back(std::move(rec));
  return impl_->Bodies.back()->Id;
}

void WriteStaticMeshCache(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices, bool optimise,
                          const std::string& path) {
  CleanMesh mesh = Clean(vertices, indices, optimise);
  auto arrays = ArraysFor(mesh.Vertices, mesh.Indices);
  // The shape works out the bounds the tree is built in, as it does for a
  // body built without a cache.
  btBvhTriangleMeshShape shape(arrays.get(), optimise, false);
  CachedTree tree;
  tree.build(arrays.get(), optimise, shape.getLocalAabbMin(), shape.getLocalAabbMax());

  Writer w;
  w.PutBytes(kMagic, sizeof kMagic);
  w.Put(kVersion);
  w.Put(std::uint32_t(sizeof(btScalar)));
  w.Put(std::uint32_t(optimise ? 1 : 0));
  w.Put(InputHash(vertices, indices, optimise));
  w.Put(std::uint32_t(mesh.Vertices.size() / 3));
  w.Put(std::uint32_t(mesh.Indices.size()));
  for (btScalar v : mesh.Vertices) w.Put(float(v));
  for (int i : mesh.Indices) w.Put(std::int32_t(i));
  tree.Write(w);
  Hash whole;
  whole.Add(w.Bytes().data(), w.Bytes().size());
  w.Put(whole.Value);
  os::WriteFileAtomically(path, w.Bytes());
}

}  // namespace physics
