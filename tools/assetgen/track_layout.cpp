#include "track_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::track {

namespace {

constexpr float kLateralGrip = 5.5f;   // m/s², what the AI may ask of a tyre in a bend
constexpr float kBraking = 5.0f;       // m/s², what it may ask of the brakes
constexpr float kUncapped = 320.0f;    // km/h; faster caps are left out (0): no car brakes from there
constexpr float kPlaceBehind = 10.0f;  // car places behind the start line, metres
constexpr float kEndBeyond = 25.0f;    // the AI's end point beyond the finish line
constexpr int kMaxCheckpoints = 101;
constexpr float kPi = 3.14159265358979f;

[[noreturn]] void Fail(const TrackDesc& d, const std::string& what) { throw std::runtime_error(d.file + ": " + what); }

float RoadHalfWidth(const RoadNetwork& roads, glm::vec2 q) {
  float best = 1e30f, half = 5;
  for (const auto& r : roads.Roads()) {
    PathProjection pr = r.path.Project(q, best);
    if (pr.distance < best) {
      best = pr.distance;
      half = r.width / 2;
    }
  }
  return half;
}

// On the union of the carriageways with `margin` metres to spare all round
// (at a junction the corner belongs to both roads).
bool OnRoad(const RoadNetwork& roads, glm::vec2 q, float margin) {
  if (!roads.OnCarriageway(q, 0)) return false;
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4;
    if (!roads.OnCarriageway(q + margin * glm::vec2(std::cos(a), std::sin(a)), 0)) return false;
  }
  return true;
}

glm::vec3 Ground(const RoadNetwork& roads, glm::vec2 q) {
  float y = roads.GroundHeight(q);
  return {q.x, y, q.y};
}

// The drive line of a direction: the course offset by the lane to the
// driver's right.
struct DriveLine {
  const Path* centre;
  float offset;  // lateral, in the course's own terms
  bool reversed;
  glm::vec2 At(float s) const {
    PathSample p = centre->At(s);
    return p.p + RightOf(p.dir) * offset;
  }
  glm::vec2 Dir(float s) const { return centre->At(s).dir * (reversed ? -1.0f : 1.0f); }
  // Radius of the drive line where the centre bends with curvature k.
  float Radius(float s) const {
    float k = centre->At(s).curvature;
    if (std::fabs(k) < 1e-5f) return 1e9f;
    return std::max(3.0f, 1.0f / std::fabs(k) - (k > 0 ? 1.0f : -1.0f) * offset);
  }
};

// Course arc lengths of the sharp turns (junction corners): the middle of
// every bend that turns by 50 degrees or more within 60 metres.
std::vector<float> SharpTurns(const Path& p) {
  std::vector<float> out;
  const auto& s = p.Samples();
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i].curvature == 0 || 1.0f / std::fabs(s[i].curvature) > 40) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < s.size() && s[j + 1].curvature != 0 && 1.0f / std::fabs(s[j + 1].curvature) <= 40) ++j;
    float turn = std::acos(std::clamp(glm::dot(s[i].dir, s[j].dir), -1.0f, 1.0f));
    if (turn > 50 * kPi / 180 && s[j].s - s[i].s < 60) out.push_back((s[i].s + s[j].s) / 2);
    i = j + 1;
  }
  return out;
}

// A junction corner driven as a racer would on a closed road: from the
// lane out to the outside edge, round the corner on the widest arc that
// still clears the inner kerb, and back into the lane. On square corners
// between streets this doubles or triples the radius the lane alone has.
struct CornerLine {
  float s0 = 0, s1 = 0;            // course arc lengths where it leaves and rejoins the lane (s0 < s1)
  std::vector<glm::vec2> points;   // in driving order, about 4 m apart
  std::vector<float> radius;       // of the line at each point
  std::size_t apex = 0;            // the must-reach point, early in the arc
  float apexS = 0;                 // its course arc length
};

constexpr float kCornerEdgeMargin = 1.8f;  // m from the carriageway's edge on the way in: half a car and some
constexpr float kCornerExitMargin = 2.6f;  // and on the way out, where a car running wide still has room
constexpr float kCornerGrip = 4.0f;        // m/s², asked of the tyres on a corner line's arc
constexpr float kExitAcceleration = 4.0f;  // m/s²: speed caps rise no faster than this after a corner
constexpr float kCornerRoadMargin = 1.6f;  // m every point of the line keeps inside the carriageway
constexpr float kCornerRamp = 70.0f;       // m along a leg to move between the lane and the edge
constexpr float kCornerLeg = 60.0f;        // m from the bend's middle to where its legs are measured

bool LinesMeet(glm::vec2 p, glm::vec2 d, glm::vec2 q, glm::vec2 e, glm::vec2& out) {
  float den = d.x * e.y - d.y * e.x;
  if (std::fabs(den) < 1e-4f) return false;
  glm::vec2 w = q - p;
  out = p + d * ((w.x * e.y - w.y * e.x) / den);
  return true;
}

// The corner line of the sharp turn at course arc length t, driven in the
// course's direction or against it; false when no arc wider than the
// lane's own fits the carriageway.
bool LayCornerLine(const Path& centre, const RoadNetwork& roads, float t, bool reversed, float lane, CornerLine& out) {
  const float sign = reversed ? -1.0f : 1.0f;
  const float sIn = t - sign * kCornerLeg, sOut = t + sign * kCornerLeg;
  if (std::min(sIn, sOut) < 0 || std::max(sIn, sOut) > centre.Length()) return false;
  const glm::vec2 e1 = centre.At(sIn).dir * sign, e2 = centre.At(sOut).dir * sign;
  const glm::vec2 p1 = centre.At(sIn).p, p2 = centre.At(sOut).p;
  glm::vec2 vertex;
  if (!LinesMeet(p1, e1, p2, e2, vertex)) return false;
  const float theta = std::acos(std::clamp(glm::dot(e1, e2), -1.0f, 1.0f));
  const bool right = glm::dot(e2, RightOf(e1)) > 0;
  const float outside = right ? -1.0f : 1.0f;  // lateral sign of the outside of the turn
  const float out1 = outside * (RoadHalfWidth(roads, p1) - kCornerEdgeMargin);
  const float out2 = outside * (RoadHalfWidth(roads, p2) - kCornerExitMargin);
  // The lane is on the driver's right whichever way the course is driven.
  const float laneLat = lane;
  const float laneRadius = std::max(3.0f, 1.0f / std::max(std::fabs(centre.At(t).curvature), 1e-6f) -
                                              (right ? 1.0f : -1.0f) * lane);
  auto ramp = [&](float x, float from, float to) {  // x in 0..kCornerRamp, from at 0
    return from + (to - from) * (1 - std::cos(kPi * x / kCornerRamp)) / 2;
  };
  const float rampRadius =
      std::max(std::fabs(laneLat - out1), std::fabs(laneLat - out2)) > 0.01f
          ? 1.0f / (std::max(std::fabs(laneLat - out1), std::fabs(laneLat - out2)) / 2 * (kPi / kCornerRamp) *
                    (kPi / kCornerRamp))
          : 1e9f;
  for (float rho = 60; rho > laneRadius + 2; rho -= 2) {
    glm::vec2 corner;
    if (!LinesMeet(vertex + RightOf(e1) * out1, e1, vertex + RightOf(e2) * out2, e2, corner)) return false;
    const float tangent = rho * std::tan(theta / 2);
    const glm::vec2 a = corner - e1 * tangent, b = corner + e2 * tangent;
    const glm::vec2 middle = a + RightOf(e1) * (right ? rho : -rho);
    std::vector<glm::vec2> dense;
    std::vector<float> radius;
    for (float x = kCornerRamp; x > 0; x -= 1) {
      dense.push_back(a - e1 * x + RightOf(e1) * (ramp(x, out1, laneLat) - out1));
      radius.push_back(rampRadius);
    }
    const glm::vec2 va = a - middle;
    const float arc = theta * rho;
    const std::size_t arcFirst = dense.size();
    for (float u = 0; u < arc; u += 1) {
      float ang = (right ? -1.0f : 1.0f) * u / rho;  // x/z maths: a right turn is clockwise
      dense.push_back(middle + glm::vec2(va.x * std::cos(ang) - va.y * std::sin(ang),
                                         va.x * std::sin(ang) + va.y * std::cos(ang)));
      // The caps are worked out at kLateralGrip: the arc's radius scaled so
      // they ask only kCornerGrip of the tyres here.
      radius.push_back(rho * kCornerGrip / kLateralGrip);
    }
    const std::size_t apexDense = arcFirst + (dense.size() - arcFirst) / 4;
    for (float x = 0; x <= kCornerRamp; x += 1) {
      dense.push_back(b + e2 * x + RightOf(e2) * (ramp(x, out2, laneLat) - out2));
      radius.push_back(rampRadius);
    }
    bool fits = true;
    for (const auto& q : dense) fits = fits && OnRoad(roads, q, kCornerRoadMargin);
    if (!fits) continue;
    out = {};
    const float sa = centre.Project(dense.front()).s, sb = centre.Project(dense.back()).s;
    out.s0 = std::min(sa, sb);
    out.s1 = std::max(sa, sb);
    out.apexS = centre.Project(dense[apexDense]).s;
    for (std::size_t i = 0; i < dense.size(); i += 4) {
      if (i <= apexDense && apexDense < i + 4) {
        out.apex = out.points.size();
        out.points.push_back(dense[apexDense]);
        out.radius.push_back(radius[apexDense]);
        continue;
      }
      out.points.push_back(dense[i]);
      out.radius.push_back(radius[i]);
    }
    return true;
  }
  return false;
}

struct Station {
  glm::vec2 p;
  float radius;
  int type;
};

std::vector<AiPoint> AiPath(const DriveLine& line, float from, float to, const std::vector<float>& turns,
                            const std::vector<CornerLine>& corners) {
  // Stations: every 4 m in bends, 10 m on straights, with the sharp turns'
  // middles among them as must-reach points; a corner line instead where
  // one was laid for a turn; then speed caps from the radius and a braking
  // pass backwards from every cap.
  const float dirSign = to > from ? 1.0f : -1.0f;
  const float length = std::fabs(to - from);
  auto inRoute = [&](float s) { return (s - from) * dirSign > 0 && (to - s) * dirSign > 0; };
  // Corner lines that begin after the car places and whose corner the
  // route takes; one may run on past the end. A route that ends before a
  // corner keeps to its lane (the test drive's straight has no cap).
  std::vector<const CornerLine*> laid;
  for (const auto& c : corners) {
    float enter = dirSign > 0 ? c.s0 : c.s1;
    if (inRoute(enter) && inRoute(c.apexS) && std::fabs(enter - from) > 10) laid.push_back(&c);
  }
  auto cornerAt = [&](float s) -> const CornerLine* {
    for (const CornerLine* c : laid)
      if (s >= c->s0 && s <= c->s1) return c;
    return nullptr;
  };
  std::vector<float> st;
  std::vector<const CornerLine*> zone;
  for (float d = 0; d < length;) {
    float s = from + dirSign * d;
    const CornerLine* c = cornerAt(s);
    if (!zone.empty() && c && zone.back() == c) {
      d += 1;
      continue;
    }
    st.push_back(s);
    zone.push_back(c);
    float r = std::min(line.Radius(s), line.Radius(s + dirSign * 5));
    d += c ? 1.0f : (r < 300 ? 4.0f : 10.0f);
  }
  st.push_back(to);
  zone.push_back(cornerAt(to));
  std::vector<int> type(st.size(), 0);
  for (float t : turns) {
    if (!inRoute(t) || cornerAt(t)) continue;
    std::size_t best = 0;
    for (std::size_t i = 0; i < st.size(); ++i)
      if (std::fabs(st[i] - t) < std::fabs(st[best] - t)) best = i;
    st[best] = t;
    type[best] = 2;
  }
  std::vector<Station> path;
  for (std::size_t i = 0; i < st.size(); ++i) {
    if (!zone[i]) {
      path.push_back({line.At(st[i]), line.Radius(st[i]), type[i]});
      continue;
    }
    if (i > 0 && zone[i - 1] == zone[i]) continue;  // the route ends inside the corner line
    const CornerLine& c = *zone[i];
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      // Up to the route's end (its finish and the stretch beyond).
      float sk = line.centre->Project(c.points[k]).s;
      if (k > 0 && (sk - to) * dirSign > 0) break;
      path.push_back({c.points[k], c.radius[k], k == c.apex ? 2 : 0});
    }
  }
  path.back().type = 1;
  std::vector<float> v(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) v[i] = std::sqrt(kLateralGrip * path[i].radius);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    float ds = glm::length(path[i + 1].p - path[i].p);
    v[i + 1] = std::min(v[i + 1], std::sqrt(v[i] * v[i] + 2 * kExitAcceleration * ds));
  }
  for (std::size_t i = path.size() - 1; i-- > 0;) {
    float ds = glm::length(path[i + 1].p - path[i].p);
    v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2 * kBraking * ds));
  }
  std::vector<AiPoint> out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    float kmh = v[i] * 3.6f;
    AiPoint p;
    p.p = path[i].p;
    p.maxSpeedKmh = kmh < kUncapped ? std::round(kmh) : 0;
    p.type = path[i].type;
    out.push_back(p);
  }
  out.back().maxSpeedKmh = 0;
  return out;
}

}  // namespace

float HeadingDegrees(glm::vec2 dir) { return std::atan2(dir.x, dir.y) * 180 / kPi; }

CourseLayout LayOutCourse(const TrackDesc& d, const RoadNetwork& roads, int track) {
  CourseLayout c;
  c.centre = Path(d.course, d.courseRadius, 1.0f);
  c.lane = d.lane;
  const float len = c.centre.Length();
  // Every metre of both drive lines must lie on a carriageway.
  for (float s = 0; s <= len; s += 1) {
    for (float side : {1.0f, -1.0f}) {
      glm::vec2 q = c.centre.At(s).p + RightOf(c.centre.At(s).dir) * (side * d.lane);
      if (!OnRoad(roads, q, 1.0f))
        Fail(d, "the course's lane leaves the carriageway at " + std::to_string(int(q.x)) + "," +
                    std::to_string(int(q.y)) + " (" + std::to_string(int(s)) + " m along it)");
    }
  }
  int n = static_cast<int>(std::ceil(len / 22.0f));
  if (n + 1 > kMaxCheckpoints) Fail(d, "the course is " + std::to_string(int(len)) + " m long; 2200 m at most");
  if (len / n < 15) Fail(d, "the course is too short for checkpoints 15 m apart");
  for (int i = 0; i <= n; ++i) c.checkpoints.push_back(Ground(roads, c.centre.At(len * i / n).p));

  auto across = [&](float s, float reach, glm::vec3& a, glm::vec3& b, glm::vec2 dir) {
    PathSample p = c.centre.At(s);
    float half = RoadHalfWidth(roads, p.p) + reach;
    glm::vec2 r = RightOf(dir);
    a = Ground(roads, p.p - r * half);
    b = Ground(roads, p.p + r * half);
  };
  across(0, 2, c.bounds[0], c.bounds[1], c.centre.At(0).dir);
  across(len, 2, c.bounds[2], c.bounds[3], c.centre.At(len).dir);

  const auto turns = SharpTurns(c.centre);
  std::vector<CornerLine> cornersAlong, cornersAgainst;
  for (float t : turns) {
    CornerLine line;
    if (LayCornerLine(c.centre, roads, t, false, d.lane, line)) cornersAlong.push_back(line);
    if (LayCornerLine(c.centre, roads, t, true, d.lane, line)) cornersAgainst.push_back(line);
  }
  for (std::size_t i = 0; i < d.routes.size(); ++i) {
    const RouteDesc& rd = d.routes[i];
    float a = rd.from < 0 ? len + rd.from : rd.from, b = rd.to < 0 ? len + rd.to : rd.to;
    if (a < kPlaceBehind + 5 || b > len - kEndBeyond - 2 || b - a < 200)
      Fail(d, "route '" + rd.name + "' must start 15 m into the course, end 27 m before its end and be 200 m long");
    RouteLayout r;
    r.name = rd.name;
    r.reversed = rd.reversed;
    r.from = rd.reversed ? b : a;
    r.to = rd.reversed ? a : b;
    r.aiPath = "trasa" + std::to_string(track) + "_route" + std::to_string(i) + ".txt";
    DriveLine line{&c.centre, rd.reversed ? -d.lane : d.lane, rd.reversed};
    const float sign = rd.reversed ? -1.0f : 1.0f;
    glm::vec2 dir = line.Dir(r.from);
    r.heading = HeadingDegrees(dir);
    across(r.from, 0.3f, r.start1, r.start2, dir);
    across(r.to, 0.3f, r.finish1, r.finish2, line.Dir(r.to));
    // The game reads a first finish point with x = 0 as "no finish line".
    if (std::fabs(r.finish1.x) < 0.01f) std::swap(r.finish1, r.finish2);
    if (std::fabs(r.finish1.x) < 0.01f) r.finish1.x = 0.01f;
    // Side by side behind the line: the player on the left, the opponent on
    // the right, each in the middle of a lane of the driving direction's half.
    float placeS = r.from - sign * kPlaceBehind;
    PathSample ps = c.centre.At(placeS);
    glm::vec2 right = RightOf(dir);
    float half = RoadHalfWidth(roads, ps.p);
    float l1 = std::min(2.2f, half - 1.6f), l2 = std::min(half - 1.8f, d.lane + 1.6f);
    r.place1 = Ground(roads, ps.p - right * l1);
    r.place2 = Ground(roads, ps.p + right * l2);
    r.place1.y += 0.3f;
    r.place2.y += 0.3f;
    r.ai = AiPath(line, placeS, r.to + sign * kEndBeyond, turns, rd.reversed ? cornersAgainst : cornersAlong);
    if (r.ai.size() > 1001) Fail(d, "route '" + rd.name + "' needs more than 1001 AI points");
    c.routes.push_back(std::move(r));
  }

  // The lobby: the player parked at the kerb of the spot road, the opponent
  // arriving from 70 m behind and stopping beside it, then driving away.
  const RoadStrip* spotRoad = roads.Find(d.spotRoad);
  if (!spotRoad) Fail(d, "spot: no road named " + d.spotRoad);
  PathProjection sp = spotRoad->path.Project(d.spot);
  float dirSign = std::cos((d.spotHeading - HeadingDegrees(spotRoad->path.At(sp.s).dir)) * kPi / 180) >= 0 ? 1 : -1;
  auto roadPoint = [&](float s, float lateral) {
    PathSample p = spotRoad->path.At(s);
    glm::vec2 q = p.p + RightOf(p.dir) * lateral;
    return glm::vec3(q.x, p.y, q.y);
  };
  float kerbLane = dirSign * (spotRoad->width / 2 - 1.6f);
  float lane2 = dirSign * (spotRoad->width / 2 - 4.4f);
  c.spotPlayer = roadPoint(sp.s, kerbLane) + glm::vec3(0, 0.3f, 0);
  c.spotHeading = HeadingDegrees(spotRoad->path.At(sp.s).dir * dirSign);
  c.spotCpu = roadPoint(sp.s - dirSign * 70, lane2) + glm::vec3(0, 0.3f, 0);
  for (float k = -70; k <= 0.01f; k += 10) {
    glm::vec3 q = roadPoint(sp.s + dirSign * k, lane2);
    c.spotArrive.push_back({{q.x, q.z}, k > -25 ? 25.0f : 0.0f, k > -0.01f ? 1 : 0});
  }
  for (float k = 10; k <= 100.01f; k += 10) {
    glm::vec3 q = roadPoint(sp.s + dirSign * k, lane2);
    c.spotLeave.push_back({{q.x, q.z}, 0, k > 99.99f ? 1 : 0});
  }
  c.spotCamera = roadPoint(sp.s + dirSign * 9, -dirSign * 1.0f) + glm::vec3(0, 1.6f, 0);
  c.spotLook = roadPoint(sp.s - dirSign * 2, kerbLane * 0.6f) + glm::vec3(0, 0.6f, 0);
  return c;
}

}  // namespace assetgen::track
