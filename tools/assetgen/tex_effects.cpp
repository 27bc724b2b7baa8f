// Effect textures the renderer samples: car paint flake noise, the fixed
// chrome environment, leather, brake rotor, the head-light ray pattern, the
// smoke puff and the two flares.
#include <cmath>

#include "canvas.h"
#include "generator.h"

namespace assetgen {
namespace {
constexpr double kPi = 3.14159265358979323846;

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Paint flake: fine, tileable, centred on mid grey; the car shader adds it to
// the normal and the sparkle, so all four channels carry independent noise.
Image Noise() {
  const int n = 256;
  Image img(n, n);
  Rng rng(1234);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      auto* p = img.At(x, y);
      double fine = rng.Real();
      double soft = TileFbm(x / 16.0, y / 16.0, 16, 4, 7);
      p[0] = Byte(0.5 + (fine - 0.5) * 0.8);
      p[1] = Byte(0.5 + (rng.Real() - 0.5) * 0.8);
      p[2] = Byte(soft);
      p[3] = Byte(rng.Real() > 0.97 ? 1.0 : 0.35 + 0.3 * soft);
    }
  return img;
}

// A latitude-longitude environment: bright sky with soft clouds, a warm
// horizon, a dark street with lamp streaks below. Chrome reads as chrome
// when the horizon contrast is strong.
Image Chrome() {
  const int w = 512, h = 256;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = (y + 0.5) / h;  // 0 top, 1 bottom
      double u = (x + 0.5) / w;
      double r, g, b;
      if (v < 0.5) {
        double t = v / 0.5;  // up to the horizon
        double cloud = TileFbm(u * 8, v * 6, 8, 4, 21);
        r = 0.55 + 0.40 * t + 0.15 * cloud;
        g = 0.65 + 0.30 * t + 0.12 * cloud;
        b = 0.85 + 0.12 * t + 0.05 * cloud;
        double glow = std::exp(-std::pow((v - 0.5) / 0.05, 2));
        r += 0.3 * glow;
        g += 0.2 * glow;
        b += 0.05 * glow;
      } else {
        double t = (v - 0.5) / 0.5;
        double street = 0.22 - 0.18 * t;
        double lamps = 0;
        for (int k = 0; k < 6; ++k) {
          double cx = (k + 0.5) / 6.0 + 0.03 * std::sin(k * 1.7);
          double du = std::fabs(u - cx);
          du = std::min(du, 1 - du);
          lamps += std::exp(-std::pow(du / 0.01, 2)) * std::exp(-std::pow((v - 0.56) / 0.03, 2));
        }
        r = street + 0.9 * lamps;
        g = street * 0.95 + 0.7 * lamps;
        b = street * 0.9 + 0.4 * lamps;
        double dip = std::exp(-std::pow((v - 0.5) / 0.02, 2));
        r += 0.5 * dip;
        g += 0.4 * dip;
        b += 0.3 * dip;
      }
      auto* p = img.At(x, y);
      p[0] = Byte(r);
      p[1] = Byte(g);
      p[2] = Byte(b);
      p[3] = 255;
    }
  return img;
}

// Dark grained leather: cells of pebbled grain with creases, tileable.
Image Leather() {
  const int n = 256;
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double cells = TileFbm(x / 8.0, y / 8.0, 32, 3, 51);
      double crease = std::fabs(TileNoise(x / 32.0, y / 32.0, 8, 53) - 0.5) * 2;
      double grain = 0.55 + 0.35 * cells - 0.25 * std::pow(1 - crease, 8);
      auto* p = img.At(x, y);
      p[0] = Byte(0.20 * grain + 0.02);
      p[1] = Byte(0.15 * grain + 0.015);
      p[2] = Byte(0.12 * grain + 0.01);
      p[3] = 255;
    }
  return img;
}

void BrakeRotor(const std::string& out) {
  const int n = 256;
  Canvas c(n, n);
  cairo_t* cr = c.cr();
  double cx = n / 2.0, cy = n / 2.0;
  // Friction ring: brushed steel with concentric turning marks.
  cairo_arc(cr, cx, cy, 126, 0, 2 * kPi);
  SetRadial(cr, cx, cy, 40, 126, {{0, {0.45, 0.45, 0.47, 1}}, {0.55, {0.62, 0.62, 0.64, 1}},
                                  {0.9, {0.52, 0.52, 0.54, 1}}, {1, {0.30, 0.30, 0.32, 1}}});
  cairo_fill(cr);
  Rng rng(77);
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i < 90; ++i) {
    double r = 62 + rng.Range(0, 62);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    double k = rng.Range(-0.08, 0.08);
    SetColor(cr, {0.55 + k, 0.55 + k, 0.57 + k, 0.5});
    cairo_stroke(cr);
  }
  // Cross-drilled holes in three rows, staggered.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 12; ++i) {
      double a = 2 * kPi * i / 12 + row * 0.17;
      double r = 78 + row * 16;
      cairo_arc(cr, cx + r * std::cos(a), cy + r * std::sin(a), 4.2, 0, 2 * kPi);
      SetColor(cr, {0.08, 0.08, 0.09, 1});
      cairo_fill(cr);
    }
  // Hat and hub with lug holes.
  cairo_arc(cr, cx, cy, 60, 0, 2 * kPi);
  SetRadial(cr, cx - 10, cy - 10, 5, 70, {{0, {0.38, 0.38, 0.40, 1}}, {1, {0.18, 0.18, 0.2, 1}}});
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 24, 0, 2 * kPi);
  SetColor(cr, {0.06, 0.06, 0.07, 1});
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    double a = 2 * kPi * i / 5 - kPi / 2;
    cairo_arc(cr, cx + 40 * std::cos(a), cy + 40 * std::sin(a), 6, 0, 2 * kPi);
    SetColor(cr, {0.05, 0.05, 0.05, 1});
    cairo_fill(cr);
  }
  c.Save(out, "Models/Rims/BrakeRotor.dds");
}

// The road shader projects this ahead of each car: two soft beams that
// start narrow at the bottom edge (the lamps) and widen and fade forward.
Image LightRay() {
  const int n = 256;
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double u = (x + 0.5) / n * 2 - 1;  // -1..1 across
      double d = 1 - (y + 0.5) / n;      // 0 at the lamps, 1 far ahead
      double width = 0.12 + 0.75 * d;
      double beam = std::exp(-std::pow(u / width, 2) * 2.2);
      double along = std::pow(std::sin(std::min(1.0, d * 1.15) * kPi), 0.7) * (1 - d * 0.55);
      double v = std::clamp(beam * along * 1.2, 0.0, 1.0);
      auto* p = img.At(x, y);
      p[0] = Byte(v);
      p[1] = Byte(v * 0.96);
      p[2] = Byte(v * 0.86);
      p[3] = Byte(v);
    }
  return img;
}

// A soft, lumpy puff: white, the emitters colour it.
Image Smoke() {
  const int n = 128;
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
      double r = std::sqrt(dx * dx + dy * dy);
      double lump = TileFbm(x / 16.0, y / 16.0, 8, 4, 91);
      double edge = std::clamp(1 - r / (0.62 + 0.35 * lump), 0.0, 1.0);
      double a = std::pow(edge, 1.6) * (0.55 + 0.45 * lump);
      auto* p = img.At(x, y);
      double shade = 0.82 + 0.18 * lump;
      p[0] = Byte(shade);
      p[1] = Byte(shade);
      p[2] = Byte(shade);
      p[3] = Byte(a);
    }
  return img;
}

// A flare: a hot core, a wide halo and thin streaks.
Image Flare(const Rgba& core, const Rgba& halo, int streaks, double streakLen) {
  const int n = 128;
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
      double r = std::sqrt(dx * dx + dy * dy);
      double a = std::atan2(dy, dx);
      double c = std::exp(-std::pow(r / 0.12, 2));
      double hl = std::exp(-std::pow(r / 0.45, 2)) * 0.55;
      double st = 0;
      if (streaks > 0) {
        double s = std::pow(std::fabs(std::cos(a * streaks / 2.0)), 60);
        st = s * std::exp(-r / streakLen) * 0.8;
      }
      double fade = std::clamp((1 - r) * 4, 0.0, 1.0);  // nothing reaches the edge
      double rr = (core.r * c + halo.r * (hl + st)) * fade;
      double gg = (core.g * c + halo.g * (hl + st)) * fade;
      double bb = (core.b * c + halo.b * (hl + st)) * fade;
      double al = std::clamp((c + hl + st) * fade, 0.0, 1.0);
      auto* p = img.At(x, y);
      double m = std::max({rr, gg, bb, 1e-6});
      p[0] = Byte(rr / m);
      p[1] = Byte(gg / m);
      p[2] = Byte(bb / m);
      p[3] = Byte(std::min(1.0, al * m));
    }
  return img;
}

bool Run(const std::string& out) {
  SaveImage(Noise(), out + "/Textures/Noise.dds");
  SaveImage(Chrome(), out + "/Textures/chrome.dds");
  SaveImage(Leather(), out + "/Textures/leather.dds");
  SaveImage(LightRay(), out + "/Textures/lightray.dds");
  SaveImage(Smoke(), out + "/Textures/Particles/pSmoke.dds");
  SaveImage(Flare({1, 1, 1, 1}, {1, 0.25, 0.15, 1}, 2, 0.35), out + "/Textures/lightflare.dds");
  SaveImage(Flare({1, 1, 0.95, 1}, {1, 0.85, 0.6, 1}, 4, 0.25), out + "/Textures/flare6.dds");
  BrakeRotor(out);
  return true;
}

assetgen::Register reg{{"effects", 1, Run}};
}  // namespace
}  // namespace assetgen
