/*
 * Works out which stretches of each road remain where roads meet, then turns them into triangles.
 * Resolve takes the roads in the order they were added and stores arc-length intervals in cuts_,
 * one entry per road. OnCarriageway and the mesh methods index cuts_ by road, so Resolve has to
 * run after the last Add and before them; Find, Clearance and GroundHeight read only roads_. The
 * mesh methods turn each interval into stations along the path and append to the caller's groups.
 */
#include "location_roads.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace assetgen {

namespace {

constexpr float kClassifyStep = 0.25f;

// The parts of [0, length] where `removed` is false, with the boundaries
// found to a centimetre.
std::vector<Interval> Kept(float length, const std::function<bool(float)>& removed) {
  std::vector<Interval> out;
  // Bisects between two probes with different answers: a keeps the answer ra, b the other one.
  // Eight halvings shrink 0.25 m to about 0.001 m.
  auto edge = [&](float a, float b) {  // removed(a) != removed(b)
    bool ra = removed(a);
    for (int k = 0; k < 8; ++k) {
      float m = (a + b) * 0.5f;
      if (removed(m) == ra) a = m;
      else b = m;
    }
    return (a + b) * 0.5f;
  };
  bool prev = removed(0);
  float start = 0, s = 0;
  while (s < length) {
    float next = std::min(length, s + kClassifyStep);
    bool now = removed(next);
    if (now != prev) {
      float e = edge(s, next);
      if (!prev) out.push_back({start, e});
      else start = e;
      prev = now;
    }
    s = next;
  }
  // A stretch still open at the end of the road is closed at length; a zero-length path yields {0,
  // 0}, which the filter below drops.
  if (!prev) out.push_back({start, length});
  // Slivers shorter than a step are noise of the classification.
  out.erase(std::remove_if(out.begin(), out.end(), [](const Interval& i) { return i.s1 - i.s0 < 0.3f; }),
            out.end());
  return out;
}

Vertex V(glm::vec3 p, glm::vec3 n, glm::vec2 uv0, const LightmapFrame& f) { return {p, n, uv0, f.Uv(p)}; }

// Corners go round the perimeter and the triangles are a-b-c and a-c-d, so the caller's order sets
// the winding. Four fresh vertices per call let neighbouring faces keep their own normals.
void Quad(MeshGroup& g, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  auto base = static_cast<std::uint32_t>(g.vertices.size());
  g.vertices.insert(g.vertices.end(), {a, b, c, d});
  g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// Lays two vertices per station, left then right, so the quad from station i starts at base + 2 *
// i. Fewer than two stations leave g untouched.
void AddStrip(MeshGroup& g, const Path& path, const std::vector<float>& st, float left, float right, float liftL,
              float liftR, glm::vec2 uvScale, const LightmapFrame& f, bool uvAcrossUnit) {
  if (st.size() < 2) return;
  auto base = static_cast<std::uint32_t>(g.vertices.size());
  for (float s : st) {
    glm::vec3 a = path.Point3(s, left, liftL), b = path.Point3(s, right, liftR);
    PathSample ps = path.At(s);
    glm::vec3 along(ps.dir.x, 0, ps.dir.y);
    // along has no height part, so the normal leans with the difference between liftL and liftR
    // but not with the climb of the road.
    glm::vec3 n = glm::normalize(glm::cross(b - a, along));
    if (n.y < 0) n = -n;
    // With uvAcrossUnit, u runs from 0 to 1 and uvScale.x is not used. v comes from s itself, so
    // the pattern stays in step across gaps between intervals.
    float u0 = uvAcrossUnit ? 0.0f : left / uvScale.x, u1 = uvAcrossUnit ? 1.0f : right / uvScale.x;
    g.vertices.push_back(V(a, n, {u0, s / uvScale.y}, f));
    g.vertices.push_back(V(b, n, {u1, s / uvScale.y}, f));
  }
  // Counter-clockwise seen from above: left, right, next right, next left
  // (x right, z forward, y up is a left-handed view from above).
  for (std::uint32_t i = 0; i + 1 < st.size(); ++i) {
    std::uint32_t l0 = base + 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    g.indices.insert(g.indices.end(), {l0, l1, r1, l0, r1, r0});
  }
}

const RoadStrip* RoadNetwork::Find(const std::string& name) const {
  for (const auto& r : roads_)
    if (r.name == name) return &r;
  return nullptr;
}

// Tests the full length of the other roads, not what Resolve kept, so it works while cuts_ is
// still being filled. A clamped projection means q lies beyond an end of that road and does not
// count as inside.
bool RoadNetwork::InsideCarriageway(glm::vec2 q, std::size_t except, float margin) const {
  for (std::size_t i = 0; i < roads_.size(); ++i) {
    if (i == except) continue;
    const auto& r = roads_[i];
    PathProjection pr = r.path.Project(q, r.width);
    if (pr.distance > 1e29f || pr.clamped) continue;
    if (std::fabs(pr.lateral) < r.width / 2 - margin) return true;
  }
  return false;
}

// Rebuilds the cuts from scratch by probing points along each road with Kept. Carriageways give
// way only to roads with a smaller index, whereas kerbs open for any other road's carriageway. For
// width 12 and pavement 4 the probes sit on the centre line for the carriageway, 6.05 m from it
// for the kerb, 8 m for the pavement and 10.5 m for the verge. Parts a road does not have keep
// empty lists.
void RoadNetwork::Resolve() {
  cuts_.assign(roads_.size(), {});
  for (std::size_t j = 0; j < roads_.size(); ++j) {
    const RoadStrip& road = roads_[j];
    const float len = road.path.Length();
    auto sidePoint = [&](float s, int side, float offset) {
      PathSample p = road.path.At(s);
      return p.p + RightOf(p.dir) * (side ? offset : -offset);
    };
    // Inside an earlier road's carriageway (plus `extra` metres beyond its kerbs).
    auto insideEarlier = [&](glm::vec2 q, float extra) {
      for (std::size_t i = 0; i < j; ++i) {
        const auto& r = roads_[i];
        float reach = r.width / 2 + extra;
        PathProjection pr = r.path.Project(q, reach + 1);
        if (pr.distance > 1e29f || pr.clamped) continue;
        if (std::fabs(pr.lateral) < reach) return true;
      }
      return false;
    };
    Cuts& c = cuts_[j];
    c.carriageway = Kept(len, [&](float s) { return insideEarlier(road.path.At(s).p, 0); });
    const float pavement = std::max(road.pavement, 0.0f);
    for (int side = 0; side < 2; ++side) {
      if (road.pavement > 0)
        c.kerb[side] = Kept(len, [&](float s) {
          return InsideCarriageway(sidePoint(s, side, road.width / 2 + 0.05f), j, 0);
        });
      // Pavement goes under any other carriageway, earlier or later, but yields to pavement only
      // of earlier roads; otherwise both roads would drop theirs where the pavements overlap.
      auto pavementGone = [&](glm::vec2 q) {
        if (InsideCarriageway(q, j, 0)) return true;
        for (std::size_t i = 0; i < j; ++i) {
          const auto& r = roads_[i];
          float reach = r.width / 2 + r.pavement;
          PathProjection pr = r.path.Project(q, reach + 1);
          if (pr.distance < 1e29f && !pr.clamped && std::fabs(pr.lateral) < reach) return true;
        }
        return false;
      };
      if (road.pavement > 0)
        c.pavement[side] = Kept(len, [&](float s) {
          return pavementGone(sidePoint(s, side, road.width / 2 + road.pavement / 2));
        });
      if (road.verge > 0)
        c.verge[side] = Kept(len, [&](float s) {
          glm::vec2 q = sidePoint(s, side, road.width / 2 + pavement + 0.5f);
          return pavementGone(q) || insideEarlier(q, 0);
        });
    }
  }
}

// Earlier roads are asked first, so where two match, the height is that of the lower index. height
// may be null and is written only when the result is true.
bool RoadNetwork::OnCarriageway(glm::vec2 q, float margin, float* height) const {
  for (std::size_t i = 0; i < roads_.size(); ++i) {
    const auto& r = roads_[i];
    PathProjection pr = r.path.Project(q, r.width);
    if (pr.distance > 1e29f || pr.clamped) continue;
    if (std::fabs(pr.lateral) > r.width / 2 - margin) continue;
    bool kept = false;
    // Half a metre of slack still accepts points just past a cut: an interval ending at 40 takes
    // pr.s up to 40.5.
    for (const auto& iv : cuts_[i].carriageway) kept = kept || (pr.s >= iv.s0 - 0.5f && pr.s <= iv.s1 + 0.5f);
    if (!kept) continue;
    if (height) *height = r.path.At(pr.s).y;
    return true;
  }
  return false;
}

// Example: 15 m from the centre line of a road with width 12 and pavement 4, outer is 10 and the
// clearance 5. Beyond a road's end the distance is measured from the end point; without roads the
// result is 1e30.
float RoadNetwork::Clearance(glm::vec2 q) const {
  float best = 1e30f;
  for (const auto& r : roads_) {
    float outer = r.width / 2 + r.pavement;
    PathProjection pr = r.path.Project(q, std::max(best + outer, 200.0f));
    if (pr.distance > 1e29f) continue;
    best = std::min(best, pr.distance - outer);
  }
  return best;
}

// Each nearer road tightens the search radius for those after it. The strict comparison keeps the
// earlier road on a tie and rejects the 1e30 that Project gives for no hit.
float RoadNetwork::GroundHeight(glm::vec2 q) const {
  float best = 1e30f, y = 0;
  for (const auto& r : roads_) {
    PathProjection pr = r.path.Project(q, best);
    if (pr.distance < best) {
      best = pr.distance;
      y = r.path.At(pr.s).y;
    }
  }
  return y;
}

void RoadNetwork::MeshCarriageway(std::size_t road, MeshGroup& g, const LightmapFrame& f, float markPeriod) const {
  const RoadStrip& r = roads_[road];
  for (const auto& iv : cuts_[road].carriageway)
    AddStrip(g, r.path, r.path.MeshStations(iv.s0, iv.s1, 12), -r.width / 2, r.width / 2, 0, 0,
             {r.width, markPeriod}, f, true);
}

void RoadNetwork::MeshKerbs(std::size_t road, MeshGroup& g, const LightmapFrame& f) const {
  const RoadStrip& r = roads_[road];
  if (r.pavement <= 0) return;
  const float h = r.kerbHeight;
  for (int side = 0; side < 2; ++side) {
    float sign = side ? 1.0f : -1.0f;
    for (const auto& iv : cuts_[road].kerb[side]) {
      auto st = r.path.MeshStations(iv.s0, iv.s1, 12);
      // The kerb face, facing the carriageway, and a 0.25 m granite top.
      auto base = static_cast<std::uint32_t>(g.vertices.size());
      // Four vertices per station: foot and top of the face, then the top edge again and the back
      // of the granite. The edge is doubled because the face needs a sideways normal and the top
      // an upward one.
      for (float s : st) {
        PathSample p = r.path.At(s);
        glm::vec2 out = RightOf(p.dir) * sign;
        glm::vec3 n(-out.x, 0, -out.y);
        glm::vec3 lo = r.path.Point3(s, sign * r.width / 2, 0), hi = r.path.Point3(s, sign * r.width / 2, h);
        glm::vec3 top = r.path.Point3(s, sign * (r.width / 2 + 0.25f), h);
        g.vertices.push_back(V(lo, n, {s / 2, 0}, f));
        // v climbs from 0 at the foot to h / 0.4 at the edge, 0.375 for a kerb of 0.15 m, and
        // reaches 1 at the back of the top.
        g.vertices.push_back(V(hi, n, {s / 2, h / 0.4f}, f));
        g.vertices.push_back(V(hi, {0, 1, 0}, {s / 2, h / 0.4f}, f));
        g.vertices.push_back(V(top, {0, 1, 0}, {s / 2, 1}, f));
      }
      for (std::uint32_t i = 0; i + 1 < st.size(); ++i) {
        std::uint32_t a = base + 4 * i, b = a + 4;
        // Winding depends on the side so both faces look outwards.
        if (!side) {
          g.indices.insert(g.indices.end(), {a, b + 1, b, a, a + 1, b + 1});
          g.indices.insert(g.indices.end(), {a + 2, b + 3, b + 2, a + 2, a + 3, b + 3});
        } else {
          g.indices.insert(g.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
          g.indices.insert(g.indices.end(), {a + 2, b + 2, b + 3, a + 2, b + 3, a + 3});
        }
      }
    }
  }
}

void RoadNetwork::MeshPavements(std::size_t road, MeshGroup& g, const LightmapFrame& f, float tile) const {
  const RoadStrip& r = roads_[road];
  if (r.pavement <= 0) return;
  // The slab starts 0.25 m behind the kerb face, where the granite top ends, so the two meet
  // without overlapping.
  const float h = r.kerbHeight, inner = r.width / 2 + 0.25f, outer = r.width / 2 + r.pavement;
  for (int side = 0; side < 2; ++side) {
    float sign = side ? 1.0f : -1.0f;
    for (const auto& iv : cuts_[road].pavement[side]) {
      auto st = r.path.MeshStations(iv.s0, iv.s1, 12);
      if (side) AddStrip(g, r.path, st, inner, outer, h, h, {tile, tile}, f);
      else AddStrip(g, r.path, st, -outer, -inner, h, h, {tile, tile}, f);
      // The outer face down to the ground, and the slab's ends at gaps.
      for (std::size_t i = 0; i + 1 < st.size(); ++i) {
        glm::vec3 a = r.path.Point3(st[i], sign * outer, 0), b = r.path.Point3(st[i + 1], sign * outer, 0);
        glm::vec3 at = a + glm::vec3(0, h, 0), bt = b + glm::vec3(0, h, 0);
        PathSample ps = r.path.At(st[i]);
        glm::vec2 o = RightOf(ps.dir) * sign;  // outwards, away from the road
        glm::vec3 n(o.x, 0, o.y);
        float u0 = st[i] / tile, u1 = st[i + 1] / tile;
        if (side) Quad(g, V(a, n, {u0, 0}, f), V(at, n, {u0, 0.1f}, f), V(bt, n, {u1, 0.1f}, f), V(b, n, {u1, 0}, f));
        else Quad(g, V(a, n, {u0, 0}, f), V(b, n, {u1, 0}, f), V(bt, n, {u1, 0.1f}, f), V(at, n, {u0, 0.1f}, f));
      }
      for (int end = 0; end < 2; ++end) {
        float s = end ? iv.s1 : iv.s0;
        PathSample ps = r.path.At(s);
        glm::vec3 n(ps.dir.x * (end ? 1.0f : -1.0f), 0, ps.dir.y * (end ? 1.0f : -1.0f));
        glm::vec3 a = r.path.Point3(s, sign * inner, 0), b = r.path.Point3(s, sign * outer, 0);
        glm::vec3 at = a + glm::vec3(0, h, 0), bt = b + glm::vec3(0, h, 0);
        // Changing side or end mirrors the quad and reverses its winding; changing both cancels
        // out, hence the inequality.
        bool flip = (side == 1) != (end == 1);
        if (flip) Quad(g, V(a, n, {0, 0}, f), V(at, n, {0, 0.1f}, f), V(bt, n, {1, 0.1f}, f), V(b, n, {1, 0}, f));
        else Quad(g, V(a, n, {0, 0}, f), V(b, n, {1, 0}, f), V(bt, n, {1, 0.1f}, f), V(at, n, {0, 0.1f}, f));
      }
    }
  }
}

void RoadNetwork::MeshVerges(std::size_t road, MeshGroup& ground, MeshGroup& wall, const LightmapFrame& f,
                             float tile) const {
  const RoadStrip& r = roads_[road];
  if (r.verge <= 0) return;
  const float inner = r.width / 2 + std::max(r.pavement, 0.0f), outer = inner + r.verge;
  for (int side = 0; side < 2; ++side) {
    float bank = side ? r.bankRight : r.bankLeft;
    for (const auto& iv : cuts_[road].verge[side]) {
      auto st = r.path.MeshStations(iv.s0, iv.s1, 12);
      float lift = r.pavement > 0 ? r.kerbHeight : 0;
      if (side) AddStrip(ground, r.path, st, inner, outer, lift, bank, {tile, tile}, f);
      else AddStrip(ground, r.path, st, -outer, -inner, bank, lift, {tile, tile}, f);
      // Where the outer edge stands above the plain, a retaining wall goes
      // down from it so the hill never shows its underside.
      float sign = side ? 1.0f : -1.0f;
      for (std::size_t i = 0; i + 1 < st.size(); ++i) {
        glm::vec3 a = r.path.Point3(st[i], sign * outer, bank), b = r.path.Point3(st[i + 1], sign * outer, bank);
        // The plain is taken as y = 0. A piece is skipped only if neither end is more than 5 cm
        // above it, so one raised end is enough for a wall.
        if (a.y <= 0.05f && b.y <= 0.05f) continue;
        glm::vec3 a0(a.x, -0.5f, a.z), b0(b.x, -0.5f, b.z);
        PathSample ps = r.path.At(st[i]);
        glm::vec2 o = RightOf(ps.dir) * sign;
        glm::vec3 n(o.x, 0, o.y);
        // v is world height / 4, so the texture lines up between pieces of different height; the
        // foot at -0.5 gets v = -0.125.
        float u0 = st[i] / 4, u1 = st[i + 1] / 4;
        if (side) Quad(wall, V(a0, n, {u0, a0.y / 4}, f), V(a, n, {u0, a.y / 4}, f), V(b, n, {u1, b.y / 4}, f),
                       V(b0, n, {u1, b0.y / 4}, f));
        else Quad(wall, V(a0, n, {u0, a0.y / 4}, f), V(b0, n, {u1, b0.y / 4}, f), V(b, n, {u1, b.y / 4}, f),
                  V(a, n, {u0, a.y / 4}, f));
      }
    }
  }
}

}  // namespace assetgen
