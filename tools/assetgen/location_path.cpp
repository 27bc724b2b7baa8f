/*
 * Turns control points into a line of closely spaced samples, rounding corners into arcs, and
 * answers queries on it. The constructor works in passes: legs and arcs, filling long gaps,
 * dropping coincident points, distances and directions, then eased heights and the chunks that
 * speed up projection. At blends neighbouring samples and Point3 builds on it; Project goes the
 * other way, from a position to a distance along the line. MeshStations thins the samples to those
 * a mesh needs.
 */
#include "location_path.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

Path::Path(const std::vector<PathControl>& c, float defaultRadius, float step) {
  if (c.size() < 2) return;
  // Piecewise geometry: straight legs between arcs. Each raw point carries
  // its height, interpolated along the legs, and the curvature it lies on.
  struct Raw { glm::vec2 p; float y; float k; int arc; };  // arc: which corner, -1 on a leg
  std::vector<Raw> raw;
  auto legY = [&](std::size_t i, float f) { return c[i].y + (c[i + 1].y - c[i].y) * f; };
  raw.push_back({c[0].p, c[0].y, 0, -1});
  for (std::size_t i = 1; i + 1 < c.size(); ++i) {
    glm::vec2 a = c[i - 1].p, b = c[i].p, d = c[i + 1].p;
    float la = glm::length(b - a), lb = glm::length(d - b);
    // A corner within 1 mm of a neighbour has no usable direction, and the divisions below could
    // be by zero.
    if (la < 1e-3f || lb < 1e-3f) continue;
    glm::vec2 d1 = (b - a) / la, d2 = (d - b) / lb;
    float turn = std::atan2(Cross(d1, d2), glm::dot(d1, d2));  // > 0: left in x/z maths
    float r = c[i].radius > 0 ? c[i].radius : defaultRadius;
    // The arc touches each leg r * tan(turn / 2) from the corner. It may use at most half of the
    // shorter leg, so the arcs of neighbouring corners cannot overlap: a right angle with r = 20
    // and a shorter leg of 30 m is cut to t = 15 and r = 15.
    float t = r * std::tan(std::fabs(turn) / 2);
    float tmax = std::min(la, lb) * 0.5f;
    if (t > tmax) {
      t = tmax;
      r = t / std::max(std::tan(std::fabs(turn) / 2), 1e-6f);
    }
    if (std::fabs(turn) < 1e-4f || t < 1e-3f) {
      raw.push_back({b, c[i].y, 0, -1});
      continue;
    }
    glm::vec2 start = b - d1 * t, end = b + d2 * t;
    // Heights are taken from the legs at both tangent points and run evenly between them, so the
    // arc need not pass through the corner's own height.
    float yStart = legY(i - 1, 1 - t / la), yEnd = legY(i, t / lb);
    // The arc's centre lies on the side the path bends to.
    glm::vec2 right = RightOf(d1);
    // d2 - d1 points into the bend. The same sign goes into the curvature, positive towards
    // RightOf.
    float side = glm::dot(d2 - d1, right) > 0 ? 1.0f : -1.0f;
    glm::vec2 centre = start + right * side * r;
    float arc = std::fabs(turn) * r;
    // Tight arcs get shorter chords: r = 15 allows 2.1 m if step is not smaller, so a quarter
    // circle of 23.6 m is cut into 12.
    int n = std::max(2, static_cast<int>(std::ceil(arc / std::min(step, r * 0.12f + 0.3f))));
    glm::vec2 v0 = start - centre;
    float a0 = std::atan2(v0.y, v0.x);
    float sweep = std::atan2(Cross(start - centre, end - centre), glm::dot(start - centre, end - centre));
    for (int k = 0; k <= n; ++k) {
      float f = static_cast<float>(k) / n;
      float ang = a0 + sweep * f;
      raw.push_back({centre + r * glm::vec2(std::cos(ang), std::sin(ang)), yStart + (yEnd - yStart) * f,
                     side / r, static_cast<int>(i)});
    }
  }
  raw.push_back({c.back().p, c.back().y, 0, -1});

  // Resample the straights so no two samples are further apart than `step`.
  std::vector<Raw> dense;
  for (std::size_t i = 0; i + 1 < raw.size(); ++i) {
    dense.push_back(raw[i]);
    float len = glm::length(raw[i + 1].p - raw[i].p);
    int n = static_cast<int>(std::ceil(len / step));
    for (int k = 1; k < n; ++k) {
      float f = static_cast<float>(k) / n;
      // Only a chord of one arc is on the bend; a leg between two arcs is straight.
      bool onArc = raw[i].arc >= 0 && raw[i].arc == raw[i + 1].arc;
      dense.push_back({raw[i].p + (raw[i + 1].p - raw[i].p) * f, raw[i].y + (raw[i + 1].y - raw[i].y) * f,
                       onArc ? raw[i].k : 0, onArc ? raw[i].arc : -1});
    }
  }
  dense.push_back(raw.back());
  // Drop coincident points (legs that end where an arc starts).
  std::vector<Raw> clean;
  // Keeping only the first of two coincident points also keeps zero-length segments out of the
  // directions and distances below.
  for (const auto& r : dense)
    if (clean.empty() || glm::length(r.p - clean.back().p) > 1e-3f) clean.push_back(r);
  samples_.resize(clean.size());
  float s = 0;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (i > 0) s += glm::length(clean[i].p - clean[i - 1].p);
    glm::vec2 d = i + 1 < clean.size() ? clean[i + 1].p - clean[i].p : clean[i].p - clean[i - 1].p;
    if (i > 0 && i + 1 < clean.size()) d = clean[i + 1].p - clean[i - 1].p;
    samples_[i] = {clean[i].p, clean[i].y, glm::normalize(d), s, clean[i].k};
  }
  // Ease the heights: a moving average over about 16 m takes the kinks out
  // of the grade where two legs meet.
  std::vector<float> ys(samples_.size());
  // Averages go to ys so that later ones still read the heights before easing. The first loop
  // looks back and the second starts at i itself, so wsum is at least 1.
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    float sum = 0, wsum = 0;
    for (std::size_t j = i; j-- > 0 && samples_[i].s - samples_[j].s < 8;) {
      sum += samples_[j].y;
      wsum += 1;
    }
    for (std::size_t j = i; j < samples_.size() && samples_[j].s - samples_[i].s < 8; ++j) {
      sum += samples_[j].y;
      wsum += 1;
    }
    ys[i] = sum / wsum;
  }
  // Neighbouring chunks share their border sample, so each segment lies in exactly one: 70 samples
  // give 0-32, 32-64 and 64-69.
  for (std::size_t first = 0; first + 1 < samples_.size(); first += 32) {
    std::size_t last = std::min(first + 32, samples_.size() - 1);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::size_t i = first; i <= last; ++i) {
      lo = glm::min(lo, samples_[i].p);
      hi = glm::max(hi, samples_[i].p);
    }
    chunks_.push_back({first, last, (lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f});
  }
  ys.front() = samples_.front().y;
  ys.back() = samples_.back().y;
  for (std::size_t i = 0; i < samples_.size(); ++i) samples_[i].y = ys[i];
}

PathSample Path::At(float s) const {
  if (samples_.empty()) return {};
  if (s <= 0) return samples_.front();
  if (s >= Length()) return samples_.back();
  auto it = std::lower_bound(samples_.begin(), samples_.end(), s,
                             [](const PathSample& a, float v) { return a.s < v; });
  const PathSample& b = *it;
  // s is above 0 here and the first sample lies at 0, so there is a sample before it.
  const PathSample& a = *(it - 1);
  float f = (s - a.s) / std::max(b.s - a.s, 1e-6f);
  PathSample r;
  r.p = a.p + (b.p - a.p) * f;
  r.y = a.y + (b.y - a.y) * f;
  glm::vec2 d = a.dir + (b.dir - a.dir) * f;
  r.dir = glm::length(d) > 0 ? glm::normalize(d) : a.dir;
  r.s = s;
  r.curvature = f < 0.5f ? a.curvature : b.curvature;
  return r;
}

glm::vec3 Path::Point3(float s, float lateral, float lift) const {
  PathSample p = At(s);
  glm::vec2 q = p.p + RightOf(p.dir) * lateral;
  return {q.x, p.y + lift, q.y};
}

PathProjection Path::Project(glm::vec2 q, float maxDistance) const {
  PathProjection best;
  best.distance = 1e30f;
  float limit = maxDistance;
  for (const auto& c : chunks_) {
    // A chunk is skipped when even the near edge of its circle is beyond the limit or the best hit
    // so far. If all are skipped, distance stays 1e30; a distance that is found may still exceed
    // maxDistance.
    if (glm::length(q - c.centre) - c.radius > std::min(limit, best.distance)) continue;
  for (std::size_t i = c.first; i < c.last; ++i) {
    glm::vec2 a = samples_[i].p, b = samples_[i + 1].p;
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float f = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    glm::vec2 n = a + ab * f;
    float d = glm::length(q - n);
    if (d < best.distance) {
      best.distance = d;
      best.s = samples_[i].s + (samples_[i + 1].s - samples_[i].s) * f;
      glm::vec2 dir = len2 > 0 ? ab / std::sqrt(len2) : samples_[i].dir;
      best.lateral = glm::dot(q - n, RightOf(dir));
      best.clamped = (i == 0 && f <= 0) || (i + 2 == samples_.size() && f >= 1);
    }
  }
  }
  // Past an end the offset is not square to the path: 3 m beyond and 4 m aside, lateral becomes 5
  // rather than 4, with its sign kept.
  if (best.clamped) best.lateral = best.lateral >= 0 ? best.distance : -best.distance;
  return best;
}

std::vector<float> Path::MeshStations(float s0, float s1, float maxStraight) const {
  std::vector<float> out;
  if (s1 <= s0) return out;
  out.push_back(s0);
  float keptGrade = 0;
  glm::vec2 keptDir = At(s0).dir;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const auto& p = samples_[i];
    if (p.s <= s0 + 0.05f || p.s >= s1 - 0.05f) continue;
    // The comparison is with the last kept direction, not the previous sample, so a slow bend adds
    // up until it counts.
    bool bend = glm::dot(p.dir, keptDir) < 0.9986f;  // turned by more than 3 degrees
    // Keep a sample where the direction has turned 3 degrees, where the grade has changed by 1 % since the
    // last kept one, or where the straight gets too long.
    bool grade = false;
    if (i + 1 < samples_.size()) {
      float g = (samples_[i + 1].y - p.y) / std::max(samples_[i + 1].s - p.s, 1e-3f);
      grade = std::fabs(g - keptGrade) > 0.01f;
    }
    if (bend || grade || p.s - out.back() >= maxStraight) {
      out.push_back(p.s);
      keptDir = p.dir;
      if (i + 1 < samples_.size())
        keptGrade = (samples_[i + 1].y - p.y) / std::max(samples_[i + 1].s - p.s, 1e-3f);
    }
  }
  out.push_back(s1);
  return out;
}

}  // namespace assetgen
