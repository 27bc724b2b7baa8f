#pragma once
// Antialiased 2D drawing for the texture families: a cairo surface with the
// helpers every family shares (colours, rounded shapes, gradients, text in the
// game's faces, soft glows and shadows), and the hand-over to the writers.
#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "image.h"

namespace assetgen {

struct Rgba {
  double r = 1, g = 1, b = 1, a = 1;
  Rgba WithAlpha(double alpha) const { return {r, g, b, alpha}; }
  Rgba Scaled(double k) const { return {r * k, g * k, b * k, a}; }
  Rgba Mix(const Rgba& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
};

// The game's look: near-black glossy panels, orange as the main accent,
// green for "go / positive", a cool blue for labels.
namespace pal {
constexpr Rgba kPanelTop{0.16, 0.17, 0.19, 1};
constexpr Rgba kPanelBottom{0.05, 0.055, 0.065, 1};
constexpr Rgba kPanelEdge{0.30, 0.31, 0.34, 1};
constexpr Rgba kOrange{1.0, 0.55, 0.10, 1};
constexpr Rgba kOrangeLight{1.0, 0.74, 0.30, 1};
constexpr Rgba kOrangeDeep{0.80, 0.30, 0.02, 1};
constexpr Rgba kGreen{0.25, 0.90, 0.45, 1};
constexpr Rgba kGreenDeep{0.05, 0.50, 0.20, 1};
constexpr Rgba kRed{0.95, 0.18, 0.14, 1};
constexpr Rgba kBlue{0.33, 0.82, 1.0, 1};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kIcon{0.86, 0.87, 0.89, 1};
constexpr Rgba kBlack{0, 0, 0, 1};
constexpr Rgba kGold{1.0, 0.80, 0.15, 1};
}  // namespace pal

enum class Face {
  Ui,          // DejaVu Sans: labels, small text
  UiBold,      // DejaVu Sans Bold: numbers, keycaps
  Display,     // Liberation Sans Bold Italic: logos, big numerals
  DisplaySerif  // FreeSerif Bold Italic: the script-like accent in logos
};

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  Image ToImage() const;  // straight-alpha RGBA
  // Writes the picture to outDir + "/" + relPath (format by extension).
  void Save(const std::string& outDir, const std::string& relPath) const;

  // Draws `shape` on a scratch layer, blurs it by `radius` pixels and lays it
  // under what follows at `alpha`: soft glows and drop shadows.
  void Glow(double radius, double alpha, const std::function<void(cairo_t*)>& shape);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// --- shapes and paint ---------------------------------------------------------
void SetColor(cairo_t* cr, const Rgba& c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<std::pair<double, Rgba>> stops);
void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<std::pair<double, Rgba>> stops);
// A star with `points` tips, outer and inner radius, first tip straight up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
// The panel every screen uses: dark vertical gradient, a glossy highlight on
// the upper half, a thin light rim and an accent line along the bottom.
void GlossyPanel(cairo_t* cr, double x, double y, double w, double h, double r,
                 const Rgba& accent, double accentAlpha = 1.0);

// --- text ------------------------------------------------------------------------
void SelectFace(cairo_t* cr, Face face, double size);
// Adds the text's outline to the path, its ink box centred on (cx, cy).
void TextPathCentered(cairo_t* cr, const std::string& text, double cx, double cy);
void TextCentered(cairo_t* cr, const std::string& text, double cx, double cy, const Rgba& c);
double TextWidth(cairo_t* cr, const std::string& text);

// --- pixels ----------------------------------------------------------------------
void BoxBlur(cairo_surface_t* surface, double radius);

// Small deterministic random source (xorshift) for noise and scatter.
class Rng {
 public:
  explicit Rng(unsigned seed) : s_(seed ? seed : 0x9e3779b9u) {}
  unsigned Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double Real() { return (Next() & 0xffffff) / double(0x1000000); }  // 0..1
  double Range(double lo, double hi) { return lo + (hi - lo) * Real(); }

 private:
  unsigned s_;
};

// Smooth value noise that tiles with period `period` (in lattice cells), 0..1.
double TileNoise(double x, double y, int period, unsigned seed);
// Sum of octaves of TileNoise, 0..1.
double TileFbm(double x, double y, int period, int octaves, unsigned seed);

}  // namespace assetgen
