/*
 * Lays the triangles of the given groups out in one atlas and fills it with lamp light.
 * BakeLightmap unwelds the groups, cuts them into charts, packs these at the highest density tried
 * that fits, writes uv1 and then shades each chart's texels on several threads through NormalAt
 * and LightAt. Charts refer to their group by pointer and index offset, so the groups must stay
 * unchanged until the bake is done. The uv1 formula and the texel loop use the same frame, density
 * and padding and must change together.
 */
#include "scene_lightmap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace assetgen::scene {

namespace {

constexpr int kPad = 2;  // texels around each patch, so filtering never reads a neighbour

// One patch: one triangle, or two coplanar ones sharing an edge.
struct Chart {
  MeshGroup* group;
  std::size_t firstIndex;  // into group->indices
  int triangles;           // 1 or 2
  glm::vec3 origin, u, v;  // plane frame (metres)
  glm::vec2 lo, hi;        // extent in that frame
  int x = 0, y = 0, w = 0, h = 0;  // texels in the atlas
};

glm::vec3 FaceNormal(const MeshGroup& g, std::size_t i) {
  const glm::vec3 a = g.vertices[g.indices[i]].position, b = g.vertices[g.indices[i + 1]].position,
                  c = g.vertices[g.indices[i + 2]].position;
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // A triangle without area has no normal of its own; up stands in for it and avoids a division by
  // zero.
  return len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
}

// Every triangle gets its own three vertices, so each can have its own uv1.
void Unweld(MeshGroup& g) {
  std::vector<Vertex> vertices;
  vertices.reserve(g.indices.size());
  // Triangle order is kept, so the halves of a quad still follow each other for MakeCharts. A quad
  // with 4 vertices and 6 indices ends up with 6 vertices.
  for (std::uint32_t i : g.indices) vertices.push_back(g.vertices[i]);
  g.vertices = std::move(vertices);
  for (std::size_t i = 0; i < g.indices.size(); ++i) g.indices[i] = static_cast<std::uint32_t>(i);
}

// Compares places, not indices: after Unweld no two triangles share an index.
bool SamePoint(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; }

int SharedCorners(const MeshGroup& g, std::size_t t0, std::size_t t1) {
  int shared = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (SamePoint(g.vertices[g.indices[t0 + i]].position, g.vertices[g.indices[t1 + j]].position)) ++shared;
  return shared;
}

std::vector<Chart> MakeCharts(const std::vector<MeshGroup*>& groups) {
  std::vector<Chart> charts;
  for (MeshGroup* g : groups) {
    const std::size_t n = g->indices.size();
    for (std::size_t t = 0; t + 2 < n;) {
      Chart c{g, t, 1, {}, {}, {}, {}, {}};
      const glm::vec3 normal = FaceNormal(*g, t);
      // Exactly two common corners mean a shared edge, and 0.999 allows a bend of about 2.5
      // degrees. The sign of the dot product matters, so faces back to back are not joined.
      if (t + 5 < n && SharedCorners(*g, t, t + 3) == 2 && glm::dot(normal, FaceNormal(*g, t + 3)) > 0.999f)
        c.triangles = 2;
      // The frame runs along the first triangle's longest edge.
      glm::vec3 p[3];
      for (int i = 0; i < 3; ++i) p[i] = g->vertices[g->indices[t + i]].position;
      int longest = 0;
      float best = -1;
      for (int i = 0; i < 3; ++i) {
        float len = glm::length(p[(i + 1) % 3] - p[i]);
        if (len > best) best = len, longest = i;
      }
      // In a quad split in two, the longest edge is the diagonal. A 2 by 2 m tile therefore takes
      // a frame tilted by 45 degrees and measures 2.83 by 2.83 m in it.
      c.origin = p[longest];
      glm::vec3 edge = p[(longest + 1) % 3] - p[longest];
      c.u = best > 1e-9f ? edge / best : glm::vec3(1, 0, 0);
      c.v = glm::normalize(glm::cross(normal, c.u));
      c.lo = glm::vec2(1e9f);
      c.hi = glm::vec2(-1e9f);
      for (int k = 0; k < 3 * c.triangles; ++k) {
        glm::vec3 d = g->vertices[g->indices[t + k]].position - c.origin;
        glm::vec2 q{glm::dot(d, c.u), glm::dot(d, c.v)};
        c.lo = glm::min(c.lo, q);
        c.hi = glm::max(c.hi, q);
      }
      charts.push_back(c);
      t += 3 * static_cast<std::size_t>(c.triangles);
    }
  }
  return charts;
}

// Shelf packing at `density` texels per metre; false when it does not fit.
bool Pack(std::vector<Chart>& charts, const std::vector<std::size_t>& order, float density, int side, int& usedHeight) {
  int x = 0, y = 0, shelf = 0;
  for (std::size_t k : order) {
    Chart& c = charts[k];
    // An extent of 2 m at 20 texels per metre gives 40 + 4 = 44 texels. The floor of 2 keeps
    // slivers from vanishing.
    c.w = std::max(2, static_cast<int>(std::ceil((c.hi.x - c.lo.x) * density))) + 2 * kPad;
    c.h = std::max(2, static_cast<int>(std::ceil((c.hi.y - c.lo.y) * density))) + 2 * kPad;
    if (c.w > side) return false;
    // The row is full: start the next one below the tallest chart so far. A failed attempt leaves
    // positions half written, which is harmless because the next attempt sets them all again.
    if (x + c.w > side) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    c.x = x;
    c.y = y;
    x += c.w;
    shelf = std::max(shelf, c.h);
    if (y + shelf > side) return false;
  }
  usedHeight = y + shelf;
  return true;
}

bool SegmentHitsBox(glm::vec3 from, glm::vec3 to, const Occluder& box) {
  // Clips the segment against the box one axis at a time; t0..t1 is the part still inside every
  // slab. An end inside the box, or a mere touch, counts as a hit.
  glm::vec3 d = to - from;
  float t0 = 0, t1 = 1;
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(d[a]) < 1e-9f) {
      // Parallel to this pair of faces: the segment is either between them all the way or misses
      // the box.
      if (from[a] < box.lo[a] || from[a] > box.hi[a]) return false;
      continue;
    }
    float inv = 1.0f / d[a];
    float ta = (box.lo[a] - from[a]) * inv, tb = (box.hi[a] - from[a]) * inv;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Normal at a chart point: the vertex normals of the triangle it lies in
// (or nearest to), interpolated.
glm::vec3 NormalAt(const Chart& c, glm::vec2 q) {
  const MeshGroup& g = *c.group;
  glm::vec3 best{0, 1, 0};
  float bestInside = -1e9f;
  for (int t = 0; t < c.triangles; ++t) {
    glm::vec2 p[3];
    glm::vec3 n[3];
    for (int i = 0; i < 3; ++i) {
      const Vertex& vx = g.vertices[g.indices[c.firstIndex + 3 * t + i]];
      glm::vec3 d = vx.position - c.origin;
      p[i] = {glm::dot(d, c.u), glm::dot(d, c.v)};
      n[i] = vx.normal;
    }
    glm::vec2 e0 = p[1] - p[0], e1 = p[2] - p[0], e2 = q - p[0];
    float den = e0.x * e1.y - e1.x * e0.y;
    if (std::fabs(den) < 1e-12f) continue;
    float b1 = (e2.x * e1.y - e1.x * e2.y) / den, b2 = (e0.x * e2.y - e2.x * e0.y) / den, b0 = 1 - b1 - b2;
    float inside = std::min({b0, b1, b2});
    // The smallest weight tells how far inside a triangle the point is, so the larger one wins.
    // Padding texels lie outside both; clamping their negative weights to 0 gives them a normal
    // from the triangle's edge.
    if (inside <= bestInside) continue;
    bestInside = inside;
    b0 = std::max(b0, 0.0f), b1 = std::max(b1, 0.0f), b2 = std::max(b2, 0.0f);
    float sum = b0 + b1 + b2;
    glm::vec3 m = (n[0] * b0 + n[1] * b1 + n[2] * b2) / (sum > 0 ? sum : 1.0f);
    best = glm::length(m) > 1e-6f ? glm::normalize(m) : glm::vec3(0, 1, 0);
  }
  return best;
}

}  // namespace

glm::vec3 LightAt(const LightRig& rig, glm::vec3 p, glm::vec3 n) {
  // A face looking up takes the sky colour, one looking down the ground colour, and a wall half of
  // each.
  const float up = 0.5f + 0.5f * n.y;
  glm::vec3 light = rig.groundAmbient + (rig.skyAmbient - rig.groundAmbient) * up;
  // Shadow rays start 3 cm off the surface, so a face lying on an occluder box is not shadowed by
  // that box.
  const glm::vec3 from = p + n * 0.03f;
  for (const Lamp& lamp : rig.lamps) {
    glm::vec3 d = lamp.position - p;
    float dist = glm::length(d);
    if (dist < 1e-4f) continue;
    glm::vec3 l = d / dist;
    float facing = glm::dot(n, l);
    if (facing <= 0) continue;
    // At dist = range the divisor is 2, at twice the range it is 5.
    float k = lamp.intensity * facing / (1 + (dist / lamp.range) * (dist / lamp.range));
    if (lamp.coneDeg > 0) {
      float off = glm::degrees(std::acos(std::clamp(glm::dot(-l, glm::normalize(lamp.direction)), -1.0f, 1.0f)));
      // With a cone of 22 and a soft edge of 12 degrees, a point 28 degrees off the axis gets half
      // the light.
      k *= 1 - Smooth(lamp.coneDeg, lamp.coneDeg + lamp.softDeg, off);
    }
    // Drops light too weak to matter before the costly walk over the occluders.
    if (k < 0.002f) continue;
    if (lamp.castsShadows) {
      bool shadowed = false;
      for (const Occluder& o : rig.occluders)
        if (SegmentHitsBox(from, lamp.position, o)) {
          shadowed = true;
          break;
        }
      if (shadowed) continue;
    }
    light += lamp.colour * k;
  }
  return light;
}

Image BakeLightmap(const std::vector<MeshGroup*>& groups, const LightRig& rig, int maxSide, float maxDensity) {
  for (MeshGroup* g : groups) Unweld(*g);
  std::vector<Chart> charts = MakeCharts(groups);
  std::vector<std::size_t> order(charts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Tallest first, so charts of like height share a row and little is wasted. The stable sort
  // keeps equal heights in chart order, and with it the layout repeatable.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return charts[a].hi.y - charts[a].lo.y > charts[b].hi.y - charts[b].lo.y;
  });
  float density = maxDensity;
  int usedHeight = 0;
  while (!Pack(charts, order, density, maxSide, usedHeight)) {
    // Tries 20, 18, 16.2 and so on with the default density; under 0.05 texels per metre it gives
    // up and throws.
    density *= 0.9f;
    if (density < 0.05f) throw std::runtime_error("light map: the surfaces do not fit in the atlas");
  }
  // Only the height is trimmed to what was used, rounded up to a multiple of 4: 101 rows become
  // 104. The v coordinates below are divided by this height.
  const int width = maxSide, height = std::max(4, (usedHeight + 3) / 4 * 4);
  Image img(width, height);
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i + 3] = 255;

  for (const Chart& c : charts) {
    MeshGroup& g = *c.group;
    for (int k = 0; k < 3 * c.triangles; ++k) {
      Vertex& vx = g.vertices[g.indices[c.firstIndex + k]];
      glm::vec3 d = vx.position - c.origin;
      glm::vec2 q{glm::dot(d, c.u), glm::dot(d, c.v)};
      vx.uv1 = {(c.x + kPad + (q.x - c.lo.x) * density) / width, (c.y + kPad + (q.y - c.lo.y) * density) / height};
    }
  }

  // Rows of charts are independent: share them out over a few threads.
  const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  auto bake = [&](unsigned part) {
    // Each thread takes every workers-th chart. Charts own separate rectangles of the picture, so
    // the threads write without a lock.
    for (std::size_t ci = part; ci < charts.size(); ci += workers) {
      const Chart& c = charts[ci];
      for (int ty = 0; ty < c.h; ++ty)
        for (int tx = 0; tx < c.w; ++tx) {
          // Undoes the uv1 mapping at the texel's centre. The padding is shaded as well, at points
          // just past the patch, so filtering at an edge blends in matching light.
          glm::vec2 q{c.lo.x + (tx + 0.5f - kPad) / density, c.lo.y + (ty + 0.5f - kPad) / density};
          glm::vec3 p = c.origin + c.u * q.x + c.v * q.y;
          // With a scale of 1.4, light of 0.35 is stored as 64, and anything above 1.4 is cut to
          // 255.
          glm::vec3 light = LightAt(rig, p, NormalAt(c, q)) / rig.scale;
          std::uint8_t* px = img.At(c.x + tx, c.y + ty);
          for (int ch = 0; ch < 3; ++ch)
            px[ch] = static_cast<std::uint8_t>(std::lround(std::clamp(light[ch], 0.0f, 1.0f) * 255));
        }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) threads.emplace_back(bake, w);
  for (auto& t : threads) t.join();
  return img;
}

}  // namespace assetgen::scene
