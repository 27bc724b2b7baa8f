// Mesh builders: triangles face outwards, normals are unit and point away
// from the solid, and flat caps cover exactly the outline's area.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "mesh.h"

using namespace assetgen;

namespace {

// Sum over triangles of (centroid - inside) . face normal must be positive
// for every triangle of a closed convex solid built with outward winding.
int InwardTriangles(const MeshGroup& g, glm::vec3 inside) {
  // Corners are taken in index order, so reversed winding flips the sign of n. A degenerate
  // triangle gives a zero product and counts as bad through the <=.
  int bad = 0;
  for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    glm::vec3 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
              c = g.vertices[g.indices[i + 2]].position;
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot((a + b + c) / 3.0f - inside, n) <= 0) ++bad;
  }
  return bad;
}

// Counts vertices whose normal is off unit length or leans towards inside. A normal at right
// angles to the line from inside still passes; the small negative tolerance absorbs rounding.
int BadNormals(const MeshGroup& g, glm::vec3 inside) {
  int bad = 0;
  for (const auto& v : g.vertices)
    if (std::fabs(glm::length(v.normal) - 1) > 1e-4f || glm::dot(v.normal, v.position - inside) < -1e-4f)
      ++bad;
  return bad;
}

// Adds up the triangles lying wholly in the plane at z; one with a corner off it drops out. The
// absolute value lets caps facing either way count, so overlaps raise the sum and gaps lower it.
double CapArea(const MeshGroup& g, float z) {
  double area = 0;
  for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    glm::vec3 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
              c = g.vertices[g.indices[i + 2]].position;
    if (std::fabs(a.z - z) > 1e-6f || std::fabs(b.z - z) > 1e-6f || std::fabs(c.z - z) > 1e-6f) continue;
    area += 0.5 * std::fabs(glm::cross(b - a, c - a).z);
  }
  return area;
}

}  // namespace

TEST(MeshBuilders, ClosedSolidsFaceOutwards) {
  struct Case {
    const char* what;
    std::function<void(MeshGroup&)> build;
    glm::vec3 inside;
  };
  const Case cases[] = {
      {"box", [](MeshGroup& g) { AddBox(g, {1, 2, 3}, {2, 1, 4}); }, {1, 2, 3}},
      {"cylinder along y", [](MeshGroup& g) { AddCylinder(g, {0, 0, 0}, {0, 1, 0}, 0.5f, 2, 16); }, {0, 1, 0}},
      {"cylinder along x", [](MeshGroup& g) { AddCylinder(g, {0, 0, 0}, {1, 0, 0}, 0.3f, 1, 7); }, {0.5f, 0, 0}},
      {"lathe barrel",
       [](MeshGroup& g) { AddLathe(g, {0, 0, 0}, {0, 0, 1}, {{0.2f, 0}, {0.5f, 0.5f}, {0.2f, 1}}, 20); },
       {0, 0, 0.5f}},
      {"extruded square",
       [](MeshGroup& g) { AddExtrusion(g, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, -0.5f, 0.5f); },
       {0.5f, 0.5f, 0}},
  };
  for (const auto& c : cases) {
    MeshGroup g;
    c.build(g);
    ASSERT_FALSE(g.indices.empty()) << c.what;
    EXPECT_EQ(g.indices.size() % 3, 0u) << c.what;
    // Has to come before InwardTriangles, which indexes vertices without a range check.
    for (auto i : g.indices) ASSERT_LT(i, g.vertices.size()) << c.what;
    EXPECT_EQ(InwardTriangles(g, c.inside), 0) << c.what;
  }
}

TEST(MeshBuilders, NormalsAreUnitAndPointAway) {
  MeshGroup box, cyl;
  AddBox(box, {0, 0, 0}, {1, 1, 1});
  AddCylinder(cyl, {0, -1, 0}, {0, 1, 0}, 1, 2, 12);
  // Six faces with four corners of their own make 24 vertices; two triangles a face make 6 * 2 * 3
  // = 36 indices.
  EXPECT_EQ(box.vertices.size(), 24u);
  EXPECT_EQ(box.indices.size(), 36u);
  EXPECT_EQ(BadNormals(box, {0, 0, 0}), 0);
  EXPECT_EQ(BadNormals(cyl, {0, 0, 0}), 0);
  // Recomputed normals of a box still point away from its centre.
  ComputeNormals(box);
  EXPECT_EQ(BadNormals(box, {0, 0, 0}), 0);
}

TEST(MeshBuilders, ConcaveExtrusionCapsCoverTheOutline) {
  // An L: area 3 of a 2 x 2 square less one unit corner.
  std::vector<glm::vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  MeshGroup g;
  AddExtrusion(g, l, 0, 0.25f);
  // A plain fan from corner (2, 0) would give areas 0.5, 0.5, 1 and 2, so 4 in all, because its
  // one reversed triangle counts as positive too.
  EXPECT_NEAR(CapArea(g, 0), 3.0, 1e-5);
  EXPECT_NEAR(CapArea(g, 0.25f), 3.0, 1e-5);
  glm::vec3 lo, hi;
  Model m;
  m.groups.push_back(g);
  Bounds(m, lo, hi);
  // Exact comparison works since 0, 2 and 0.25 have exact float values.
  EXPECT_EQ(lo, glm::vec3(0, 0, 0));
  EXPECT_EQ(hi, glm::vec3(2, 2, 0.25f));
}

TEST(MeshBuilders, GroupLookupFindsOrAppendsInOrder) {
  Model m;
  m.Group("a");
  m.Group("b");
  // This call has to return the existing first group, so the box lands in groups[0] and the count
  // stays at two.
  AddBox(m.Group("a"), {0, 0, 0}, {1, 1, 1});
  ASSERT_EQ(m.groups.size(), 2u);
  EXPECT_EQ(m.groups[0].name, "a");
  EXPECT_EQ(m.groups[0].vertices.size(), 24u);
  EXPECT_TRUE(m.groups[1].vertices.empty());
}
