#include "track_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen::track {

namespace {

constexpr float kLateralGrip = 5.5f;   // m/s², what the AI may ask of a tyre in a bend
constexpr float kBraking = 5.0f;       // m/s², what it may ask of the brakes
constexpr float kUncapped = 160.0f;    // km/h; faster caps are left out (0)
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

std::vector<AiPoint> AiPath(const DriveLine& line, float from, float to, const std::vector<float>& turns) {
  // Stations: every 4 m in bends, 10 m on straights, with the sharp turns'
  // middles among them; then speed caps from the bend radius and a braking
  // pass backwards from every cap.
  const float dirSign = to > from ? 1.0f : -1.0f;
  const float length = std::fabs(to - from);
  std::vector<float> st;
  for (float d = 0; d < length;) {
    st.push_back(from + dirSign * d);
    float s = from + dirSign * d;
    float r = std::min(line.Radius(s), line.Radius(s + dirSign * 5));
    d += r < 300 ? 4.0f : 10.0f;
  }
  st.push_back(to);
  std::vector<int> type(st.size(), 0);
  for (float t : turns) {
    if ((t - from) * dirSign <= 0 || (to - t) * dirSign <= 0) continue;
    std::size_t best = 0;
    for (std::size_t i = 0; i < st.size(); ++i)
      if (std::fabs(st[i] - t) < std::fabs(st[best] - t)) best = i;
    st[best] = t;
    type[best] = 2;
  }
  type.back() = 1;
  std::vector<float> v(st.size());
  for (std::size_t i = 0; i < st.size(); ++i) v[i] = std::sqrt(kLateralGrip * line.Radius(st[i]));
  for (std::size_t i = st.size() - 1; i-- > 0;) {
    float ds = std::fabs(st[i + 1] - st[i]);
    v[i] = std::min(v[i], std::sqrt(v[i + 1] * v[i + 1] + 2 * kBraking * ds));
  }
  std::vector<AiPoint> out;
  for (std::size_t i = 0; i < st.size(); ++i) {
    float kmh = v[i] * 3.6f;
    AiPoint p;
    p.p = line.At(st[i]);
    p.maxSpeedKmh = kmh < kUncapped ? std::round(kmh) : 0;
    p.type = type[i];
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
    r.ai = AiPath(line, placeS, r.to + sign * kEndBeyond, turns);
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
