#pragma once
// Centre lines of roads and racing lines: a polyline of control points whose
// corners are rounded by circular arcs (radius per corner), sampled densely,
// with a height per control point eased along the length. Ground plane x/z;
// "right" of a direction is the side a driver facing it has on the right
// (+x when facing +z, the world is left-handed).
#include <vector>

#include <glm/glm.hpp>

namespace assetgen {

struct PathControl {
  glm::vec2 p{0.0f};  // x, z
  float y = 0;        // height of the ground at this point
  float radius = 0;   // corner radius; 0 = the path's default
};

struct PathSample {
  glm::vec2 p{0.0f};
  float y = 0;
  glm::vec2 dir{0.0f, 1.0f};  // unit tangent
  float s = 0;                // arc length from the first point, metres
  float curvature = 0;        // 1/radius, signed: > 0 turns right
};

struct PathProjection {
  float s = 0;        // arc length of the nearest point
  float lateral = 0;  // signed distance, > 0 on the right
  bool clamped = false;  // the nearest point is an end of the path
  float distance = 0;    // |q - nearest|
};

inline glm::vec2 RightOf(glm::vec2 dir) { return {dir.y, -dir.x}; }

class Path {
 public:
  Path() = default;
  // Rounds every inner corner with an arc of its radius (or defaultRadius),
  // shrunk where the legs are too short for it. Samples are at most `step`
  // metres apart.
  Path(const std::vector<PathControl>& controls, float defaultRadius, float step = 1.0f);

  float Length() const { return samples_.empty() ? 0.0f : samples_.back().s; }
  const std::vector<PathSample>& Samples() const { return samples_; }
  PathSample At(float s) const;  // interpolated, clamped to the ends
  glm::vec3 Point3(float s, float lateral, float lift = 0) const;
  // Nearest point; only points within maxDistance are looked for (the
  // result's distance is then 1e30 when there is none).
  PathProjection Project(glm::vec2 q, float maxDistance = 1e29f) const;
  // Arc lengths a mesh needs: every sample on a bend, straights split into
  // pieces of at most maxStraight metres, within [s0, s1].
  std::vector<float> MeshStations(float s0, float s1, float maxStraight) const;

 private:
  struct Chunk {
    std::size_t first, last;  // sample range, last included
    glm::vec2 centre;
    float radius;
  };
  std::vector<PathSample> samples_;
  std::vector<Chunk> chunks_;  // bounding circles that let Project skip far parts
};

}  // namespace assetgen
