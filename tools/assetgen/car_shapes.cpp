#include "car_shapes.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "glb_writer.h"
#include "image.h"

namespace assetgen::car {

namespace {
constexpr float kPi = 3.14159265358979f;

std::uint32_t Push(MeshGroup& g, glm::vec3 p, glm::vec3 n) {
  Vertex v;
  v.position = p;
  v.normal = n;
  // Planar mapping in metres: enough for the flat colours and the
  // environment-mapped chrome the car materials use.
  v.uv0 = {p.z * 0.5f + p.x * 0.25f, p.y * 0.5f};
  v.uv1 = v.uv0;
  g.vertices.push_back(v);
  return static_cast<std::uint32_t>(g.vertices.size() - 1);
}

glm::vec3 SafeNormalize(glm::vec3 v, glm::vec3 fallback) {
  const float l = glm::length(v);
  return l > 1e-8f ? v / l : fallback;
}
}  // namespace

void Tri(MeshGroup& g, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward) {
  glm::vec3 n = glm::cross(b - a, c - a);
  if (glm::length(n) < 1e-10f) return;
  if (glm::dot(n, outward) < 0) std::swap(b, c), n = -n;
  n = glm::normalize(n);
  const std::uint32_t i = Push(g, a, n), j = Push(g, b, n), k = Push(g, c, n);
  g.indices.insert(g.indices.end(), {i, j, k});
}

void Quad(MeshGroup& g, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
  Tri(g, a, b, c, outward);
  Tri(g, a, c, d, outward);
}

void RoundedBox(MeshGroup& g, glm::vec3 lo, glm::vec3 hi, float r, int cornerSegments) {
  // A loft along z of a rounded rectangle, with flat ends.
  const glm::vec3 c = (lo + hi) * 0.5f;
  const float hx = (hi.x - lo.x) * 0.5f, hy = (hi.y - lo.y) * 0.5f;
  r = std::min(r, std::min(hx, hy) * 0.99f);
  std::vector<glm::vec2> ring;
  const glm::vec2 centres[4] = {{hx - r, hy - r}, {-(hx - r), hy - r}, {-(hx - r), -(hy - r)}, {hx - r, -(hy - r)}};
  for (int q = 0; q < 4; ++q)
    for (int s = 0; s <= cornerSegments; ++s) {
      const float a = (q + float(s) / float(cornerSegments)) * kPi * 0.5f;
      ring.push_back(centres[q] + r * glm::vec2(std::cos(a), std::sin(a)));
    }
  const std::size_t n = ring.size();
  for (std::size_t k = 0; k < n; ++k) {
    const glm::vec2 p = ring[k], q = ring[(k + 1) % n];
    const glm::vec3 a{c.x + p.x, c.y + p.y, lo.z}, b{c.x + q.x, c.y + q.y, lo.z};
    const glm::vec3 out{(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, 0};
    const std::size_t v0 = g.vertices.size();
    Quad(g, a, b, {b.x, b.y, hi.z}, {a.x, a.y, hi.z}, out);
    // Smooth the sides: the normal of each side vertex points out from the
    // box's axis.
    for (std::size_t v = v0; v < g.vertices.size(); ++v) {
      glm::vec3& pos = g.vertices[v].position;
      glm::vec2 rel{pos.x - c.x, pos.y - c.y};
      glm::vec2 cl{std::clamp(rel.x, -(hx - r), hx - r), std::clamp(rel.y, -(hy - r), hy - r)};
      glm::vec2 d = rel - cl;
      g.vertices[v].normal = SafeNormalize(glm::vec3(d.x, d.y, 0), glm::vec3(glm::normalize(out)));
    }
    Tri(g, {c.x, c.y, lo.z}, a, b, {0, 0, -1});
    Tri(g, {c.x, c.y, hi.z}, {a.x, a.y, hi.z}, {b.x, b.y, hi.z}, {0, 0, 1});
  }
}

void Beam(MeshGroup& g, glm::vec3 a, glm::vec3 c, float t) {
  const glm::vec3 d = glm::normalize(c - a);
  const glm::vec3 helper = std::fabs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, d)) * (t * 0.5f), v = glm::normalize(glm::cross(d, u)) * (t * 0.5f);
  const glm::vec3 corners[4] = {u + v, -u + v, -u - v, u - v};
  for (int k = 0; k < 4; ++k) {
    const glm::vec3 p = corners[k], q = corners[(k + 1) % 4];
    Quad(g, a + p, a + q, c + q, c + p, (p + q) * 0.5f);
  }
  Quad(g, a + corners[0], a + corners[1], a + corners[2], a + corners[3], -d);
  Quad(g, c + corners[0], c + corners[1], c + corners[2], c + corners[3], d);
}

void Ellipsoid(MeshGroup& g, glm::vec3 c, glm::vec3 rad, int rings, int segments) {
  auto at = [&](int i, int j) {
    const float th = kPi * float(i) / float(rings), ph = 2 * kPi * float(j) / float(segments);
    return glm::vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      const glm::vec3 u[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
      glm::vec3 p[4];
      for (int k = 0; k < 4; ++k) p[k] = c + u[k] * rad;
      const std::size_t v0 = g.vertices.size();
      const glm::vec3 out = (u[0] + u[1] + u[2] + u[3]) * 0.25f;
      Quad(g, p[0], p[1], p[2], p[3], out);
      for (std::size_t v = v0; v < g.vertices.size(); ++v)
        g.vertices[v].normal = SafeNormalize((g.vertices[v].position - c) / (rad * rad), out);
    }
}

void Torus(MeshGroup& g, glm::vec3 c, glm::vec3 axis, float R, float r, int segments, int sides) {
  axis = glm::normalize(axis);
  const glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, axis)), v = glm::cross(axis, u);
  auto at = [&](int i, int j, glm::vec3& centre) {
    const float a = 2 * kPi * float(i) / float(segments), b = 2 * kPi * float(j) / float(sides);
    const glm::vec3 radial = std::cos(a) * u + std::sin(a) * v;
    centre = c + radial * R;
    return centre + (radial * std::cos(b) + axis * std::sin(b)) * r;
  };
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      glm::vec3 cc[4];
      const glm::vec3 p0 = at(i, j, cc[0]), p1 = at(i + 1, j, cc[1]), p2 = at(i + 1, j + 1, cc[2]),
                      p3 = at(i, j + 1, cc[3]);
      const std::size_t v0 = g.vertices.size();
      const glm::vec3 mid = (p0 + p1 + p2 + p3) * 0.25f, midC = (cc[0] + cc[1] + cc[2] + cc[3]) * 0.25f;
      Quad(g, p0, p1, p2, p3, mid - midC);
      for (std::size_t k = v0; k < g.vertices.size(); ++k) {
        // The tube's centre nearest to the vertex gives the smooth normal.
        glm::vec3 pos = g.vertices[k].position - c;
        glm::vec3 inPlane = pos - axis * glm::dot(pos, axis);
        glm::vec3 centre = c + SafeNormalize(inPlane, u) * R;
        g.vertices[k].normal = SafeNormalize(g.vertices[k].position - centre, mid - midC);
      }
    }
}

void Disc(MeshGroup& g, glm::vec3 c, glm::vec3 normal, float r, int segments) {
  normal = glm::normalize(normal);
  const glm::vec3 helper = std::fabs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, normal)), v = glm::cross(normal, u);
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * float(i) / float(segments), b = 2 * kPi * float(i + 1) / float(segments);
    Tri(g, c, c + (std::cos(a) * u + std::sin(a) * v) * r, c + (std::cos(b) * u + std::sin(b) * v) * r, normal);
  }
}

void Loft(Model& m, const std::vector<Section>& s, const std::function<MeshGroup*(int, int)>& pick,
          bool capEnds, MeshGroup* capGroup) {
  (void)m;
  const int ns = static_cast<int>(s.size());
  if (ns < 2) return;
  const int np = static_cast<int>(s[0].pts.size());
  auto P = [&](int i, int j) { return glm::vec3(s[i].pts[j].x, s[i].pts[j].y, s[i].z); };
  // The section's centre line: faces point away from it.
  auto centre = [&](int i) {
    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec2& p : s[i].pts) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    return glm::vec3(0, (lo + hi) * 0.5f, s[i].z);
  };
  // The points run round the right half counter-clockwise (seen from +z),
  // so the outside of a piece of the outline lies to its right: (dy, -dx).
  // That holds however thin the section gets (over a wheel arch, the side
  // between the arch and the shoulder is only centimetres high), where the
  // direction from the section's middle would point the wrong way. The
  // middle is the fallback for a piece of no length.
  auto outside = [&](int i, glm::vec3 ds, glm::vec3 at) {
    const glm::vec3 o{ds.y, -ds.x, 0};
    return glm::length(o) > 1e-7f ? o : at - centre(i);
  };
  // Normal at point j of section i within segment seg (j or j+1 of it).
  auto normalAt = [&](int i, int j, int seg) {
    const glm::vec3 dz = P(std::min(i + 1, ns - 1), j) - P(std::max(i - 1, 0), j);
    glm::vec3 ds;
    const bool sharp = j < int(s[i].sharp.size()) && s[i].sharp[j];
    if (sharp || j == 0 || j == np - 1) ds = P(i, seg + 1) - P(i, seg);
    else ds = P(i, j + 1) - P(i, j - 1);
    glm::vec3 n = glm::cross(ds, dz);
    const glm::vec3 out = outside(i, ds, P(i, j));
    if (glm::dot(n, out) < 0) n = -n;
    return SafeNormalize(n, glm::normalize(out + glm::vec3(0, 0.001f, 0)));
  };
  // Points run counter-clockwise seen from +z: going from point j to j + 1
  // and on to the next section, the front is on the left when the sections
  // run towards +z.
  const bool alongMinusZ = s[ns - 1].z < s[0].z;
  for (int i = 0; i + 1 < ns; ++i)
    for (int j = 0; j + 1 < np; ++j) {
      MeshGroup* g = pick(i, j);
      if (g == nullptr) continue;
      const glm::vec3 a = P(i, j), b = P(i, j + 1), c = P(i + 1, j + 1), d = P(i + 1, j);
      const glm::vec3 na = normalAt(i, j, j), nb = normalAt(i, j + 1, j), nc = normalAt(i + 1, j + 1, j),
                      nd = normalAt(i + 1, j, j);
      for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? 1.0f : -1.0f;
        auto X = [sx](glm::vec3 p) { return glm::vec3(p.x * sx, p.y, p.z); };
        // The winding follows from the order of the points and sections
        // alone, so neighbouring faces agree even where the shell is thin
        // or twists between two sections.
        const std::size_t v0 = g->vertices.size();
        const bool flip = (sx > 0) == alongMinusZ;
        auto tri = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r) {
          if (flip) std::swap(q, r);
          Tri(*g, p, q, r, glm::cross(q - p, r - p));
        };
        tri(X(a), X(b), X(c));
        tri(X(a), X(c), X(d));
        for (std::size_t v = v0; v < g->vertices.size(); ++v) {
          const glm::vec3 p = g->vertices[v].position;
          const glm::vec3 cand[4] = {X(a), X(b), X(c), X(d)};
          const glm::vec3 ns4[4] = {X(na), X(nb), X(nc), X(nd)};
          for (int k = 0; k < 4; ++k)
            if (glm::length(p - cand[k]) < 1e-6f) g->vertices[v].normal = ns4[k];
        }
      }
    }
  if (!capEnds) return;
  for (int end = 0; end < 2; ++end) {
    const int i = end == 0 ? 0 : ns - 1;
    MeshGroup* g = capGroup != nullptr ? capGroup : pick(end == 0 ? 0 : ns - 2, 0);
    if (g == nullptr) continue;
    // Caps face away from the loft, whichever way along z it runs.
    const int inner = end == 0 ? 1 : ns - 2;
    const glm::vec3 out{0, 0, s[i].z > s[inner].z ? 1.0f : -1.0f};
    const glm::vec3 mid = centre(i);
    for (int j = 0; j + 1 < np; ++j)
      for (float sx : {1.0f, -1.0f}) {
        const glm::vec3 a = P(i, j), b = P(i, j + 1);
        Tri(*g, mid, {a.x * sx, a.y, a.z}, {b.x * sx, b.y, b.z}, out);
      }
  }
}

void MirrorX(MeshGroup& g, std::size_t fromVertex, std::size_t fromIndex) {
  const std::size_t vEnd = g.vertices.size(), iEnd = g.indices.size();
  const std::uint32_t shift = static_cast<std::uint32_t>(vEnd - fromVertex);
  for (std::size_t v = fromVertex; v < vEnd; ++v) {
    Vertex w = g.vertices[v];
    w.position.x = -w.position.x;
    w.normal.x = -w.normal.x;
    g.vertices.push_back(w);
  }
  for (std::size_t i = fromIndex; i + 2 < iEnd; i += 3) {
    // Mirroring flips the winding; swap two corners to keep fronts outside.
    g.indices.push_back(g.indices[i] + shift);
    g.indices.push_back(g.indices[i + 2] + shift);
    g.indices.push_back(g.indices[i + 1] + shift);
  }
}

void SaveModel(const Model& m, const std::string& outDir, const std::string& pathNoExt) {
  Model kept;
  for (const MeshGroup& g : m.groups)
    if (!g.indices.empty()) kept.groups.push_back(g);
  const std::string base = outDir + "/" + pathNoExt;
  std::filesystem::create_directories(std::filesystem::path(base).parent_path());
  WriteGlb(kept, base + ".tvm");
  std::ostringstream mi;
  mi << "; material type of each group of " << std::filesystem::path(pathNoExt).filename().string()
     << ".tvm, by group index\n";
  for (std::size_t i = 0; i < kept.groups.size(); ++i) {
    std::string type = kept.groups[i].material.empty() ? kept.groups[i].name : kept.groups[i].material;
    mi << "[" << i << "]\nt=" << type << "\n";
  }
  const std::string text = mi.str();
  WriteFileBytes(base + ".mi", std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace assetgen::car
