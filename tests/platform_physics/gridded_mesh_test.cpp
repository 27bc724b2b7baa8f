// The grid beside a static mesh's collision tree must hand on exactly the
// triangles of Bullet's own tree walks, in the same order, for rays and for
// boxes: a race run with it must end bit for bit as one run without it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/gridded_mesh.h"

namespace {

struct Handed {
  int Part, Index;
  float Corners[9];
  bool operator==(const Handed& o) const {
    if (Part != o.Part || Index != o.Index) return false;
    for (int i = 0; i < 9; ++i)
      if (std::memcmp(&Corners[i], &o.Corners[i], sizeof(float)) != 0) return false;
    return true;
  }
};

struct Recorder : btTriangleCallback {
  std::vector<Handed> Seen;
  void processTriangle(btVector3* t, int part, int index) override {
    Handed h{part, index, {}};
    for (int c = 0; c < 3; ++c)
      for (int a = 0; a < 3; ++a) h.Corners[c * 3 + a] = float(t[c][a]);
    Seen.push_back(h);
  }
};

// Rolling ground in cells of mixed sizes, a few long slanted walls and one
// large flat quad that reaches over many columns: the kinds of triangles a
// track has, with leaves that share columns and leaves that span many.
struct Ground {
  std::vector<btScalar> Vertices;
  std::vector<int> Indices;
  Ground() {
    const int n = 40;
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) {
        const float px = x * 3.0f + (x % 3) * 0.7f, pz = z * 2.5f - (z % 4) * 0.4f;
        Add(px, 0.8f * std::sin(px * 0.13f) * std::cos(pz * 0.09f), pz);
      }
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
        Indices.insert(Indices.end(), {a, c, b, b, c, d});
      }
    for (int w = 0; w < 6; ++w) {
      const float z = 10.0f + w * 15.0f;
      Quad({0, -1, z}, {120, -1, z + 3}, {120, 3, z + 3}, {0, 3, z});
    }
    Quad({-20, 0.1f, -20}, {-20, 0.1f, 140}, {140, 0.1f, 140}, {140, 0.1f, -20});
  }
  int Add(float x, float y, float z) {
    Vertices.insert(Vertices.end(), {x, y, z});
    return int(Vertices.size() / 3) - 1;
  }
  void Quad(btVector3 a, btVector3 b, btVector3 c, btVector3 d) {
    const int ia = Add(a.x(), a.y(), a.z()), ib = Add(b.x(), b.y(), b.z()), ic = Add(c.x(), c.y(), c.z()),
              id = Add(d.x(), d.y(), d.z());
    Indices.insert(Indices.end(), {ia, ib, ic, ia, ic, id});
  }
};

class GriddedMeshTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    arrays_ = std::make_unique<btTriangleIndexVertexArray>(int(ground_.Indices.size() / 3), ground_.Indices.data(),
                                                           3 * int(sizeof(int)), int(ground_.Vertices.size() / 3),
                                                           ground_.Vertices.data(), 3 * int(sizeof(btScalar)));
    plain_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), GetParam());
    gridded_ = std::make_unique<physics::GriddedMeshShape>(arrays_.get(), GetParam());
    gridded_->BuildGrid();
  }
  Ground ground_;
  std::unique_ptr<btTriangleIndexVertexArray> arrays_;
  std::unique_ptr<btBvhTriangleMeshShape> plain_;
  std::unique_ptr<physics::GriddedMeshShape> gridded_;
  std::mt19937 random_{25};
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
};

TEST_P(GriddedMeshTest, RaysReachTheTrianglesOfTheTreeWalkInItsOrder) {
  int withTriangles = 0;
  for (int i = 0; i < 4000; ++i) {
    btVector3 from(Uniform(-10, 130), Uniform(-0.5f, 2.5f), Uniform(-10, 110));
    btVector3 to = from;
    switch (i % 4) {
      case 0: to += btVector3(0, -0.9f, 0); break;  // a wheel on level ground
      case 1: to += btVector3(Uniform(-0.2f, 0.2f), -Uniform(0.3f, 1.2f), Uniform(-0.2f, 0.2f)); break;
      case 2: to += btVector3(Uniform(-9, 9), Uniform(-3, 1), Uniform(-9, 9)); break;  // over several columns
      default: to = btVector3(Uniform(-10, 130), Uniform(-1, 3), Uniform(-10, 110)); break;  // across the ground
    }
    Recorder expected, got;
    plain_->performRaycast(&expected, from, to);
    gridded_->CastRay(&got, from, to);
    ASSERT_EQ(got.Seen.size(), expected.Seen.size()) << "ray " << i;
    EXPECT_TRUE(got.Seen == expected.Seen) << "ray " << i;
    withTriangles += !expected.Seen.empty();
  }
  EXPECT_GT(withTriangles, 2000) << "most rays should meet the ground";
}

TEST_P(GriddedMeshTest, BoxesReachTheTrianglesOfTheTreeWalkInItsOrder) {
  for (int i = 0; i < 3000; ++i) {
    const btVector3 centre(Uniform(-10, 130), Uniform(-1, 2), Uniform(-10, 110));
    // A car's box, a wheel's, and now and then one too large for the grid.
    const float size = i % 3 == 0 ? Uniform(0.05f, 0.5f) : i % 50 == 0 ? Uniform(20, 60) : Uniform(1.5f, 6);
    const btVector3 half(size * Uniform(0.4f, 1), Uniform(0.2f, 1), size);
    Recorder expected, got;
    plain_->processAllTriangles(&expected, centre - half, centre + half);
    gridded_->processAllTriangles(&got, centre - half, centre + half);
    ASSERT_EQ(got.Seen.size(), expected.Seen.size()) << "box " << i;
    EXPECT_TRUE(got.Seen == expected.Seen) << "box " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(QuantisedAndPlainTrees, GriddedMeshTest, ::testing::Bool());

}  // namespace
