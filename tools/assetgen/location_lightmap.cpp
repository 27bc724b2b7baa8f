/*
 * Lays a grid of square texels over a ground rectangle and sums the light of lamps on it. The
 * frame fixes the size and the texel centres first. The baker then adds lamp after lamp in
 * floating point and converts to bytes only at the end, so overlapping lamps add up before the
 * brightness is compressed.
 */
#include "location_lightmap.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

LightmapFrame::LightmapFrame(glm::vec2 lo, glm::vec2 hi, float texel, int maxSide) {
  glm::vec2 size = glm::max(hi - lo, glm::vec2(1.0f));
  float t = std::max({texel, size.x / maxSide, size.y / maxSide});
  // Sides are rounded up to multiples of 4 and the covered area grows with them, which keeps the
  // texels square: 101 m at 0.5 m gives 204 texels and 102 m.
  width_ = std::max(4, static_cast<int>(std::ceil(size.x / t / 4)) * 4);
  height_ = std::max(4, static_cast<int>(std::ceil(size.y / t / 4)) * 4);
  lo_ = lo;
  size_ = {width_ * t, height_ * t};
}

glm::vec2 LightmapFrame::TexelCentre(int x, int y) const {
  return {lo_.x + (x + 0.5f) * size_.x / width_, lo_.y + (y + 0.5f) * size_.y / height_};
}

Image BakeLightmap(const LightmapFrame& frame, const std::vector<LightSource>& lights, glm::vec3 ambient) {
  const int w = frame.Width(), h = frame.Height();
  std::vector<glm::vec3> sum(static_cast<std::size_t>(w) * h, ambient);
  const float texelX = frame.Size().x / w, texelZ = frame.Size().y / h;
  for (const auto& l : lights) {
    const float hgt = std::max(l.heightAboveGround, 1.0f);
    // Light below 1/200 of the peak is not worth the texels.
    const float reach = hgt * 6.0f;
    // The light falls as power * (hgt / d)^3: at a ground distance equal to hgt it is 1 / 2.83,
    // about 0.35 of the peak.
    const float peakScale = l.power * hgt * hgt;  // E(0) = power
    int x0 = std::max(0, static_cast<int>((l.position.x - reach - frame.Lo().x) / texelX));
    int x1 = std::min(w - 1, static_cast<int>((l.position.x + reach - frame.Lo().x) / texelX));
    int y0 = std::max(0, static_cast<int>((l.position.z - reach - frame.Lo().y) / texelZ));
    int y1 = std::min(h - 1, static_cast<int>((l.position.z + reach - frame.Lo().y) / texelZ));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        glm::vec2 c = frame.TexelCentre(x, y);
        float dx = c.x - l.position.x, dz = c.y - l.position.z;
        float d2 = dx * dx + dz * dz + hgt * hgt;
        // Cosine at the ground times inverse square: h / d^3.
        float e = peakScale * hgt / (d2 * std::sqrt(d2));
        sum[static_cast<std::size_t>(y) * w + x] += l.colour * e;
      }
  }
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      glm::vec3 v = sum[static_cast<std::size_t>(y) * w + x];
      // A soft shoulder instead of a hard clip keeps overlapping pools smooth.
      auto* p = img.At(x, y);
      for (int k = 0; k < 3; ++k) {
        // At 0.8 both branches meet with the same slope; 1.0 becomes 0.8 + 0.2 * 0.632 = 0.926.
        float c = v[k] < 0.8f ? v[k] : 0.8f + 0.2f * (1.0f - std::exp(-(v[k] - 0.8f) * 5.0f));
        p[k] = static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
      }
      p[3] = 255;
    }
  return img;
}

}  // namespace assetgen
