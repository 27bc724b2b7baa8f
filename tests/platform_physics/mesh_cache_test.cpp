// The collision-tree cache of static mesh bodies: a written cache is used
// only for the triangles it was written for, a damaged one is ignored, and a
// body from the cache collides like one built on the spot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/os/game_error.h"
#include "platform/physics/mesh_cache.h"
#include "platform/physics/world.h"

namespace {

using physics::Vec3;

// A bumpy ground of n x n cells, two triangles each, not welded (every
// triangle has its own three vertices, as a model file gives them).
struct Terrain {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  explicit Terrain(int n, float bump = 0.3f) {
    const auto height = [&](int x, int z) { return bump * std::sin(float(x) * 0.7f) * std::cos(float(z) * 0.5f); };
    for (int x = 0; x < n; ++x)
      for (int z = 0; z < n; ++z) {
        const Vec3 a{float(x), height(x, z), float(z)}, b{float(x + 1), height(x + 1, z), float(z)},
            c{float(x + 1), height(x + 1, z + 1), float(z + 1)}, d{float(x), height(x, z + 1), float(z + 1)};
        for (const Vec3& v : {a, c, b, a, d, c}) {
          indices.push_back(std::uint32_t(vertices.size()));
          vertices.push_back(v);
        }
      }
  }
};

class MeshCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() / ("halvex_meshcache_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "road.tvm.bvh").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Drops rays on a grid and collects the heights they hit.
  static std::vector<float> Heights(const physics::World& world, int n) {
    std::vector<float> out;
    for (float x = 0.25f; x < float(n); x += 1.7f)
      for (float z = 0.4f; z < float(n); z += 1.3f) {
        physics::RayHit hit;
        out.push_back(world.CastSegment({x, 10, z}, {x, -10, z}, &hit) ? hit.Point.y : -99.0f);
      }
    return out;
  }

  // Writes `bytes` as the cache and expects a body built without it.
  void Expect(const std::string& bytes);

  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(MeshCacheTest, ABodyFromTheCacheCollidesLikeOneBuiltOnTheSpot) {
  const Terrain t(24);
  for (const bool optimise : {true, false}) {
    SCOPED_TRACE(optimise);
    physics::WriteStaticMeshCache(t.vertices, t.indices, optimise, path_);
    physics::World built, cached;
    built.CreateStaticMeshBody(t.vertices, t.indices, optimise);
    bool fromCache = false;
    const physics::BodyId body = cached.CreateStaticMeshBodyCached(t.vertices, t.indices, optimise, path_, &fromCache);
    EXPECT_TRUE(fromCache);
    EXPECT_TRUE(cached.BodyExists(body));
    const auto want = Heights(built, 24), got = Heights(cached, 24);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_GT(got[i], -1.0f) << i;
      EXPECT_NEAR(got[i], want[i], 1e-4) << i;
    }
    cached.DestroyBody(body);
  }
}

TEST_F(MeshCacheTest, ACacheIsUsedOnlyForTheTrianglesItWasWrittenFor) {
  const Terrain t(8);
  physics::WriteStaticMeshCache(t.vertices, t.indices, true, path_);
  Terrain moved(8);
  moved.vertices[5].y += 0.01f;
  const struct {
    const char* what;
    const Terrain& mesh;
    bool optimise;
    std::string path;
  } cases[] = {
      {"same", t, true, path_},
      {"a vertex moved", moved, true, path_},
      {"other optimise flag", t, false, path_},
      {"no file", t, true, (dir_ / "none.bvh").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    physics::World world;
    bool fromCache = true;
    world.CreateStaticMeshBodyCached(c.mesh.vertices, c.mesh.indices, c.optimise, c.path, &fromCache);
    EXPECT_EQ(fromCache, std::string(c.what) == "same");
    physics::RayHit hit;
    EXPECT_TRUE(world.CastSegment({3.5f, 5, 3.5f}, {3.5f, -5, 3.5f}, &hit));
  }
}

TEST_F(MeshCacheTest, ADamagedCacheIsIgnored) {
  const Terrain t(8);
  physics::WriteStaticMeshCache(t.vertices, t.indices, true, path_);
  std::string good;
  {
    std::ifstream in(path_, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto damaged = [&](std::size_t at) {
    std::string b = good;
    b[at] = char(b[at] ^ 0x5a);
    return b;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"a byte in the header", damaged(13)},
      {"a byte in the tree", damaged(good.size() - 40)},
      {"the check sum", damaged(good.size() - 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Expect(c.bytes);
  }
}

// A file whose check sum fits but whose tree points past its triangles (a
// writer's fault, not a disk's) is refused before Bullet could walk it.
TEST_F(MeshCacheTest, ATreeThatPointsPastItsTrianglesIsRefused) {
  const Terrain t(8);
  physics::WriteStaticMeshCache(t.vertices, t.indices, true, path_);
  std::string b;
  {
    std::ifstream in(path_, std::ios::binary);
    b.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::uint32_t kept = 0, count = 0;
  std::memcpy(&kept, b.data() + 32, 4);
  std::memcpy(&count, b.data() + 36, 4);
  const std::size_t firstNode = 40 + 36 + 16 + std::size_t(kept) * 12 + std::size_t(count) * 4;
  for (const std::int32_t bad : {std::int32_t(count / 3), std::int32_t(-100000)}) {
    SCOPED_TRACE(bad);
    std::string forged = b;
    // The first leaf: the root is the first node, its leaves follow it.
    std::size_t at = firstNode;
    for (;; at += 16) {
      std::int32_t v = 0;
      std::memcpy(&v, forged.data() + at + 12, 4);
      if ((bad >= 0) == (v >= 0)) break;
    }
    std::memcpy(forged.data() + at + 12, &bad, 4);
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i + 8 < forged.size(); ++i) h = (h ^ static_cast<unsigned char>(forged[i])) * 1099511628211ull;
    std::memcpy(forged.data() + forged.size() - 8, &h, 8);
    Expect(forged);
  }
}

void MeshCacheTest::Expect(const std::string& bytes) {
  const Terrain t(8);
  {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
    physics::World world;
    bool fromCache = true;
    world.CreateStaticMeshBodyCached(t.vertices, t.indices, true, path_, &fromCache);
    EXPECT_FALSE(fromCache);
    EXPECT_TRUE(world.CastSegment({3.5f, 5, 3.5f}, {3.5f, -5, 3.5f}));
  }
}

TEST_F(MeshCacheTest, WritingTheSameMeshTwiceGivesTheSameBytes) {
  const Terrain t(10);
  const auto bytes = [&] {
    physics::WriteStaticMeshCache(t.vertices, t.indices, true, path_);
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(), bytes());
  EXPECT_THROW(physics::WriteStaticMeshCache(t.vertices, t.indices, true, (dir_ / "no/such/dir.bvh").string()),
               GameError);
}

}  // namespace
