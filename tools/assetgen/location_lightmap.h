#pragma once
// Light maps of a location seen from above: one picture covers the ground of
// the whole location, a texel every `texel` metres, and every surface takes
// its second texture coordinate (uv1) from its own x/z. The baker adds the
// light of each lamp with the inverse-square and cosine falloff onto the
// ground below it, over an ambient floor.
#include <vector>

#include <glm/glm.hpp>

#include "image.h"

namespace assetgen {

struct LightSource {
  glm::vec3 position{0.0f};    // world
  float heightAboveGround = 8;  // the ground it lights lies this far below it
  glm::vec3 colour{1.0f};      // linear, 0..1
  float power = 1;             // 1 = a street lamp: the ground right below reads about 1
};

class LightmapFrame {
 public:
  LightmapFrame() = default;
  // Covers lo..hi (x, z) with square texels of at least `texel` metres,
  // at most maxSide texels a side.
  LightmapFrame(glm::vec2 lo, glm::vec2 hi, float texel, int maxSide);
  glm::vec2 Uv(float x, float z) const { return {(x - lo_.x) / size_.x, (z - lo_.y) / size_.y}; }
  glm::vec2 Uv(glm::vec3 p) const { return Uv(p.x, p.z); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  glm::vec2 Lo() const { return lo_; }
  glm::vec2 Size() const { return size_; }
  // World x/z of a texel's centre. Rows run with z: row 0 is the low z edge.
  glm::vec2 TexelCentre(int x, int y) const;

 private:
  glm::vec2 lo_{0.0f}, size_{1.0f};
  int width_ = 1, height_ = 1;
};

// Ambient + the lamps' light, clamped to 1, as an opaque picture whose row
// v = 0 is the low z edge (so Uv() reads it straight).
Image BakeLightmap(const LightmapFrame& frame, const std::vector<LightSource>& lights, glm::vec3 ambient);

}  // namespace assetgen
