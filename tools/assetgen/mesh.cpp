/*
 * Builds triangle geometry by appending to a MeshGroup. New triangles are indexed from the vertex
 * count at that moment, so several shapes can share one group. Boxes and extrusion sides go
 * through AddQuad, while cylinders and lathes sweep columns of vertices around the two directions
 * that Basis supplies. The builders set normals themselves; ComputeNormals discards those and
 * derives new ones from the finished triangles.
 */
#include "mesh.h"

#include <cmath>
#include <limits>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265358979f;

std::uint32_t Push(MeshGroup& g, glm::vec3 p, glm::vec3 n, glm::vec2 uv0, glm::vec2 uv1) {
  g.vertices.push_back({p, n, uv0, uv1});
  return static_cast<std::uint32_t>(g.vertices.size() - 1);
}

void Tri(MeshGroup& g, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  g.indices.insert(g.indices.end(), {a, b, c});
}

// Two unit vectors perpendicular to `axis` and to each other.
void Basis(glm::vec3 axis, glm::vec3& u, glm::vec3& v) {
  // A helper nearly parallel to the axis would give a cross product near zero, which cannot be
  // normalized, so steep axes use x instead of y. For axis (0, 1, 0) this gives u = (0, 0, 1) and
  // v = (1, 0, 0). The cross product of u and v is the axis again, and the winding in AddCylinder
  // and AddLathe depends on that.
  glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  u = glm::normalize(glm::cross(helper, axis));
  v = glm::cross(axis, u);
}
}  // namespace

// The reference points into the groups vector, so it stays valid only while that vector does not
// reallocate.
MeshGroup& Model::Group(const std::string& name) {
  for (auto& g : groups)
    if (g.name == name) return g;
  groups.push_back({});
  groups.back().name = name;
  return groups.back();
}

void AddQuad(MeshGroup& g, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvScale) {
  // The edges leaving a give one flat normal for all four corners. A quad with no area falls back
  // to straight up instead of dividing by zero.
  glm::vec3 n = glm::cross(b - a, d - a);
  float len = glm::length(n);
  n = len > 0 ? n / len : glm::vec3(0, 1, 0);
  float w = glm::length(b - a), h = glm::length(d - a);
  // Both UV sets put v = 0 on the d-c edge and the largest v on the a-b edge. A quad 4 wide and 2
  // high gets uv1 (0, 2) at a, (4, 2) at b and (0, 0) at d.
  auto i0 = Push(g, a, n, {0, uvScale.y}, {0, h});
  auto i1 = Push(g, b, n, {uvScale.x, uvScale.y}, {w, h});
  auto i2 = Push(g, c, n, {uvScale.x, 0}, {w, 0});
  auto i3 = Push(g, d, n, {0, 0}, {0, 0});
  Tri(g, i0, i1, i2);
  Tri(g, i0, i2, i3);
}

void AddBox(MeshGroup& g, glm::vec3 c, glm::vec3 s) {
  glm::vec3 h = s * 0.5f;
  glm::vec3 p[8];
  // The bits of the index choose the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is
  // binary 101, so it lies at +x, -y, +z. The face lists below depend on this numbering.
  for (int i = 0; i < 8; ++i)
    p[i] = c + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  // Faces counter-clockwise seen from outside.
  AddQuad(g, p[4], p[5], p[7], p[6]);  // +z
  AddQuad(g, p[1], p[0], p[2], p[3]);  // -z
  AddQuad(g, p[5], p[1], p[3], p[7]);  // +x
  AddQuad(g, p[0], p[4], p[6], p[2]);  // -x
  AddQuad(g, p[6], p[7], p[3], p[2]);  // +y
  AddQuad(g, p[0], p[1], p[5], p[4]);  // -y
}

void AddCylinder(MeshGroup& g, glm::vec3 base, glm::vec3 axis, float r, float len, int segments,
                 bool caps) {
  // Too few segments are raised to a triangular prism here, whereas AddLathe adds nothing in that
  // case.
  if (segments < 3) segments = 3;
  axis = glm::normalize(axis);
  glm::vec3 u, v;
  Basis(axis, u, v);
  glm::vec3 top = base + axis * len;
  std::uint32_t first = static_cast<std::uint32_t>(g.vertices.size());
  // Runs one step past the last segment, so the seam has two columns at the same place, one with s
  // = 0 and one with s = 1. With a shared column the last segment would squeeze the whole texture
  // in backwards. Eight segments give 9 columns and 18 vertices.
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    glm::vec3 n = std::cos(a) * u + std::sin(a) * v;
    float s = static_cast<float>(i) / static_cast<float>(segments);
    Push(g, base + n * r, n, {s, 1}, {s * 2 * kPi * r, 0});
    Push(g, top + n * r, n, {s, 0}, {s * 2 * kPi * r, len});
  }
  for (int i = 0; i < segments; ++i) {
    // Columns are stored as base, top pairs: a and b belong to column i, c and d to column i + 1.
    // Pushing the pairs in another order would break these offsets.
    std::uint32_t a = first + 2 * i, b = a + 1, c = a + 2, d = a + 3;
    Tri(g, a, c, d);
    Tri(g, a, d, b);
  }
  if (!caps) return;
  // The caps get vertices of their own because their normals point along the axis, while those of
  // the side point outwards.
  for (int end = 0; end < 2; ++end) {
    glm::vec3 center = end ? top : base;
    glm::vec3 n = end ? axis : -axis;
    std::uint32_t mid = Push(g, center, n, {0.5f, 0.5f}, {0, 0});
    std::uint32_t ring = static_cast<std::uint32_t>(g.vertices.size());
    for (int i = 0; i < segments; ++i) {
      float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      glm::vec3 d = std::cos(a) * u + std::sin(a) * v;
      Push(g, center + d * r, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)},
           {std::cos(a) * r, std::sin(a) * r});
    }
    for (int i = 0; i < segments; ++i) {
      // The cap ring has no duplicate seam vertex, so the last segment wraps round to the first
      // one.
      std::uint32_t a = ring + i, b = ring + (i + 1) % segments;
      // The base cap is seen from the other side, so its winding is reversed to keep it facing
      // outwards.
      if (end) Tri(g, mid, a, b);
      else Tri(g, mid, b, a);
    }
  }
}

void AddLathe(MeshGroup& g, glm::vec3 base, glm::vec3 axis, const std::vector<glm::vec2>& profile,
              int segments) {
  if (profile.size() < 2 || segments < 3) return;
  axis = glm::normalize(axis);
  glm::vec3 u, v;
  Basis(axis, u, v);
  std::vector<float> along(profile.size(), 0.0f);
  // Running length along the profile. The points (0.3, 0), (0.3, 0.4), (0.1, 0.4) give 0, 0.4 and
  // 0.6, so uv0.y becomes 0, 0.67 and 1 and the texture does not stretch on long pieces.
  for (std::size_t k = 1; k < profile.size(); ++k)
    along[k] = along[k - 1] + glm::length(profile[k] - profile[k - 1]);
  // If all profile points coincide the length is zero, and 1 keeps the division for uv0.y valid.
  float total = along.back() > 0 ? along.back() : 1.0f;
  std::uint32_t first = static_cast<std::uint32_t>(g.vertices.size());
  const std::size_t rows = profile.size();
  for (int i = 0; i <= segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    glm::vec3 radial = std::cos(a) * u + std::sin(a) * v;
    for (std::size_t k = 0; k < rows; ++k) {
      // Profile tangent from the neighbours gives a smooth normal.
      glm::vec2 t = profile[std::min(k + 1, rows - 1)] - profile[k == 0 ? 0 : k - 1];
      // The tangent turned a quarter to the right. A profile going straight up, (0, 1), gives (1,
      // 0), which is away from the axis, so points must run from base to top for a surface that
      // faces outwards.
      glm::vec2 n2 = glm::length(t) > 0 ? glm::normalize(glm::vec2(t.y, -t.x)) : glm::vec2(1, 0);
      glm::vec3 n = glm::normalize(radial * n2.x + axis * n2.y);
      glm::vec3 p = base + radial * profile[k].x + axis * profile[k].y;
      float s = static_cast<float>(i) / static_cast<float>(segments);
      Push(g, p, n, {s, along[k] / total}, {s, along[k]});
    }
  }
  for (int i = 0; i < segments; ++i)
    for (std::size_t k = 0; k + 1 < rows; ++k) {
      // Vertices lie column by column. With 5 rows, column 2 and row 3 give offset 13, and the
      // same row in the next column is 18.
      std::uint32_t a = first + static_cast<std::uint32_t>(i * rows + k);
      std::uint32_t b = a + 1;
      std::uint32_t c = a + static_cast<std::uint32_t>(rows);
      std::uint32_t d = c + 1;
      Tri(g, a, c, d);
      Tri(g, a, d, b);
    }
}

void AddExtrusion(MeshGroup& g, const std::vector<glm::vec2>& outline, float z0, float z1) {
  const std::size_t n = outline.size();
  if (n < 3) return;
  // Sides, one flat quad per edge.
  for (std::size_t i = 0; i < n; ++i) {
    // With a counter-clockwise outline and z1 above z0, the quad's normal points away from the
    // polygon: a bottom edge running along +x faces -y.
    glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    AddQuad(g, {a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1});
  }
  // Caps by ear clipping, which also handles concave outlines.
  std::vector<std::size_t> idx(n);
  for (std::size_t i = 0; i < n; ++i) idx[i] = i;
  std::vector<std::array<std::size_t, 3>> tris;
  // Twice the signed area of the triangle, positive when o, a, b turn left. For (0, 0), (1, 0),
  // (0, 1) it is 1.
  auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::size_t guard = 0;
  while (idx.size() > 3 && guard++ < n * n) {
    bool cut = false;
    for (std::size_t i = 0; i < idx.size(); ++i) {
      std::size_t ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i],
                  ic = idx[(i + 1) % idx.size()];
      glm::vec2 a = outline[ia], b = outline[ib], c = outline[ic];
      // A straight or inward corner cannot be an ear, so it is left until its neighbours have been
      // cut.
      if (cross(a, b, c) <= 0) continue;
      bool inside = false;
      for (std::size_t j : idx) {
        if (j == ia || j == ib || j == ic) continue;
        glm::vec2 p = outline[j];
        // Points exactly on the triangle's border count as inside too, so an ear that touches
        // another corner is put off.
        if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      tris.push_back({ia, ib, ic});
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    // A full round without an ear would repeat unchanged, so the loop ends here, as it does for a
    // square given clockwise.
    if (!cut) break;
  }
  if (idx.size() == 3) tris.push_back({idx[0], idx[1], idx[2]});
  for (int end = 0; end < 2; ++end) {
    float z = end ? z1 : z0;
    glm::vec3 nrm(0, 0, end ? 1.0f : -1.0f);
    std::uint32_t first = static_cast<std::uint32_t>(g.vertices.size());
    // Both ends push the outline in the same order, so one triangle list serves them both with a
    // different first index.
    for (const auto& p : outline) Push(g, {p.x, p.y, z}, nrm, p, p);
    for (const auto& t : tris) {
      if (end) Tri(g, first + t[0], first + t[1], first + t[2]);
      else Tri(g, first + t[0], first + t[2], first + t[1]);
    }
  }
}

void ComputeNormals(MeshGroup& g) {
  for (auto& v : g.vertices) v.normal = glm::vec3(0.0f);
  for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) {
    auto& a = g.vertices[g.indices[i]];
    auto& b = g.vertices[g.indices[i + 1]];
    auto& c = g.vertices[g.indices[i + 2]];
    // The product is left unnormalized on purpose: its length is twice the triangle's area, which
    // gives large triangles more weight. Smoothing happens only across shared indices, so the
    // edges of an AddBox stay hard.
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (auto& v : g.vertices) {
    float len = glm::length(v.normal);
    v.normal = len > 0 ? v.normal / len : glm::vec3(0, 1, 0);
  }
}

void Bounds(const Model& m, glm::vec3& lo, glm::vec3& hi) {
  lo = glm::vec3(std::numeric_limits<float>::max());
  // lowest() is needed because min() is the smallest positive float. A model without vertices
  // leaves lo above hi, which callers can test for.
  hi = glm::vec3(std::numeric_limits<float>::lowest());
  for (const auto& g : m.groups)
    for (const auto& v : g.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
}

}  // namespace assetgen
