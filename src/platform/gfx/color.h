#pragma once
// Colours as the game hands them to the engine: red, green, blue, alpha reals
// in 0..1, straight (not premultiplied) alpha everywhere in the engine.
#include <algorithm>
#include <cstdint>

namespace gfx {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kTransparent{0, 0, 0, 0};

inline constexpr Color Rgba(float r, float g, float b, float a = 1) { return {r, g, b, a}; }

// 8-bit channels, rounded, clamped to 0..255.
inline std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
inline Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}
// Packed as 0xAARRGGBB, the layout engine colour values use.
inline std::uint32_t PackArgb(const Color& c) {
  return (std::uint32_t(ToByte(c.a)) << 24) | (std::uint32_t(ToByte(c.r)) << 16) |
         (std::uint32_t(ToByte(c.g)) << 8) | std::uint32_t(ToByte(c.b));
}
inline Color UnpackArgb(std::uint32_t v) {
  return FromBytes((v >> 16) & 255, (v >> 8) & 255, v & 255, (v >> 24) & 255);
}
inline Color Lerp(const Color& x, const Color& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}
// Equal within one 8-bit step: what "the same colour" means for tests.
inline bool NearlyEqual(const Color& x, const Color& y, float eps = 1.0f / 255.0f) {
  auto close = [eps](float p, float q) { return p - q <= eps && q - p <= eps; };
  return close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b) && close(x.a, y.a);
}

}  // namespace gfx
