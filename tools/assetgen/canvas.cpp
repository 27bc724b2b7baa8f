/*
 * Draws shapes, gradients and text through cairo and converts the finished surface to
 * straight-alpha pixels for the image writer. A Canvas owns one surface and its context; the free
 * helpers take a bare cairo_t and act on its current path, source and font, so they work equally
 * on a canvas and on the scratch layer Glow passes out. A face must be selected before text is
 * measured or drawn. BoxBlur edits surface pixels directly, while the tile noise uses no cairo
 * state and depends only on its arguments. The font options and the list of checked families are
 * shared between canvases and last for the whole run.
 */
#include "canvas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

cairo_font_options_t* FontOptions() {
  // No hinting: glyphs are placed the same on every machine and at every size.
  static cairo_font_options_t* opts = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
  }();
  return opts;
}
}  // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr_ = cairo_create(surface_);
  // cairo_create on a failed surface returns a context in an error state, not null, so this one
  // check covers both calls.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    // The destructor does not run for a constructor that throws.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    throw std::runtime_error("cairo could not create a " + std::to_string(width) + "x" +
                             std::to_string(height) + " surface");
  }
  cairo_set_font_options(cr_, FontOptions());
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

Image Canvas::ToImage() const {
  // Pending drawing must reach the pixel buffer before it is read directly.
  cairo_surface_flush(surface_);
  Image img(width_, height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // The stride is in bytes and may exceed width * 4, so rows are found by byte offset and only
  // then read as 32-bit pixels.
  int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      std::uint32_t p = row[x];
      unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      std::uint8_t* o = img.At(x, y);
      // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
      // division by zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // cairo keeps premultiplied colour; the textures store straight alpha.
      o[0] = static_cast<std::uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
      // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
      // The cap keeps a channel that exceeds its alpha from wrapping in the byte.
      o[1] = static_cast<std::uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
      o[2] = static_cast<std::uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
      o[3] = static_cast<std::uint8_t>(a);
    }
  }
  return img;
}

void Canvas::Save(const std::string& outDir, const std::string& relPath) const {
  SaveImage(ToImage(), outDir + "/" + relPath);
}

// The layer is as large as the canvas, so a blur that runs past its edge is cut off there. Of the
// canvas state, `shape` gets only the matrix and the font options; it must set its own colour,
// line width and face.
void Canvas::Glow(double radius, double alpha, const std::function<void(cairo_t*)>& shape) {
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cairo_t* c = cairo_create(layer);
  cairo_set_font_options(c, FontOptions());
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // With the same matrix, `shape` can use the coordinates the caller uses on the canvas. The blur
  // radius stays in surface pixels, whatever the scale.
  cairo_set_matrix(c, &m);
  shape(c);
  cairo_destroy(c);
  BoxBlur(layer, radius);
  cairo_save(cr_);
  // The layer already holds transformed pixels, so it is laid down one to one; keeping the matrix
  // would apply it twice. The caller's clip still limits the paint.
  cairo_identity_matrix(cr_);
  cairo_set_source_surface(cr_, layer, 0, 0);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
  cairo_surface_destroy(layer);
}

void SetColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so that opposite corners cannot overlap: 100 x 20
  // with r = 30 uses 10 and becomes a pill.
  r = std::min({r, w / 2, h / 2});
  // Starts a fresh sub-path; otherwise cairo would draw a line from the current point to the first
  // arc. The arcs then run clockwise from the top right, and cairo adds the straight sides between
  // them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

static void AddStops(cairo_pattern_t* p, std::initializer_list<std::pair<double, Rgba>> stops) {
  for (const auto& [t, c] : stops) cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, c.a);
}

void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<std::pair<double, Rgba>> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this drops only the local one.
  cairo_pattern_destroy(p);
}

void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<std::pair<double, Rgba>> stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  AddStops(p, stops);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate in steps of pi / points, starting at -90 degrees, which is up
    // because y grows downward. Five points give ten vertices 36 degrees apart, with the odd ones
    // on the inner radius.
    double a = -kPi / 2 + i * kPi / points;
    double r = (i % 2) ? inner : outer;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// The outline is added to the current path, so that path should be empty on entry: anything left
// in it would be filled and join the clip. The save and restore pair returns the caller's source,
// line width and clip.
void GlossyPanel(cairo_t* cr, double x, double y, double w, double h, double r,
                 const Rgba& accent, double accentAlpha) {
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, r);
  SetLinear(cr, 0, y, 0, y + h, {{0, pal::kPanelTop}, {0.55, pal::kPanelBottom},
                                  {1, pal::kPanelBottom.Scaled(0.7)}});
  // Keeps the outline so that the same path becomes the clip for the gloss and the accent line.
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  // Gloss: a soft light band over the upper half, the way lacquer catches light.
  RoundedRect(cr, x + w * 0.04, y + h * 0.03, w * 0.92, h * 0.45, r * 0.8);
  // The fade ends at h * 0.5, just below the band's lower edge at h * 0.48, so the band ends
  // without a visible step.
  SetLinear(cr, 0, y, 0, y + h * 0.5,
            {{0, {1, 1, 1, 0.22}}, {0.6, {1, 1, 1, 0.05}}, {1, {1, 1, 1, 0.0}}});
  cairo_fill(cr);
  // Accent line along the bottom edge.
  if (accentAlpha > 0) {
    // The line floats a little above the edge: for h = 100 it is 3.5 thick and spans 92.3 to 95.8.
    // The minimum of 1.5 keeps it visible on small panels.
    double lh = std::max(1.5, h * 0.035);
    SetLinear(cr, x, 0, x + w, 0,
              {{0, accent.WithAlpha(0)}, {0.5, accent.WithAlpha(accentAlpha)},
               {1, accent.WithAlpha(0)}});
    cairo_rectangle(cr, x, y + h - lh * 2.2, w, lh);
    cairo_fill(cr);
  }
  // The rim can reach past the panel outline, so it is stroked without the clip. At w = 200 the
  // line is 2.4 wide, and its outer half of 1.2 exceeds the 0.75 inset.
  cairo_reset_clip(cr);
  RoundedRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, r);
  SetLinear(cr, 0, y, 0, y + h, {{0, {1, 1, 1, 0.35}}, {0.5, {1, 1, 1, 0.08}},
                                  {1, {1, 1, 1, 0.18}}});
  cairo_set_line_width(cr, std::max(1.0, w * 0.012));
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {
// cairo falls back to whatever face fontconfig has when a family is missing,
// which would draw every label in another font without a word and make the
// textures differ from machine to machine. The game's faces come from the
// font packages scripts/setup installs; a missing one stops the family.
void RequireInstalledFace(const char* family) {
  static std::vector<std::string> checked;
  static std::mutex lock;
  // Guards the list and also keeps the fontconfig lookups below to one thread at a time.
  std::lock_guard<std::mutex> guard(lock);
  if (std::find(checked.begin(), checked.end(), family) != checked.end()) return;
  std::string found;
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    // Both substitution steps have to run before FcFontMatch. The match returns the nearest font
    // rather than failing on an unknown family, hence the name comparison below.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* name = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
      found = reinterpret_cast<const char*>(name);
    // The name belongs to the match, so it was copied into `found` before this frees it.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  if (found != family)
    throw std::runtime_error(std::string("font family \"") + family + "\" is not installed (" +
                             (found.empty() ? "fontconfig found no font" : "fontconfig offers \"" + found + "\"") +
                             "); scripts/setup installs the font packages");
  // Only families that passed are remembered; a missing one is looked up again and throws each
  // time.
  checked.push_back(family);
}

void SelectFamily(cairo_t* cr, const char* family, cairo_font_slant_t slant, cairo_font_weight_t weight) {
  RequireInstalledFace(family);
  cairo_select_font_face(cr, family, slant, weight);
}
}  // namespace

void SelectFace(cairo_t* cr, Face face, double size) {
  switch (face) {
    case Face::Ui:
      SelectFamily(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      break;
    case Face::UiBold:
      SelectFamily(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      break;
    case Face::Display:
      SelectFamily(cr, "Liberation Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
      break;
    case Face::DisplaySerif:
      SelectFamily(cr, "FreeSerif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
      break;
  }
  cairo_set_font_size(cr, size);
}

void TextPathCentered(cairo_t* cr, const std::string& text, double cx, double cy) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // The bearings lead from the text origin to the ink box. With cx = 50, x_bearing = 1 and width =
  // 20 the origin is 39 and the ink covers 40 to 60. Since height is centred on ink too, the
  // baseline shifts with the letters used.
  cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
  cairo_text_path(cr, text.c_str());
}

void TextCentered(cairo_t* cr, const std::string& text, double cx, double cy, const Rgba& c) {
  // Drops any pending path, which the fill would otherwise paint along with the text.
  cairo_new_path(cr);
  TextPathCentered(cr, text, cx, cy);
  SetColor(cr, c);
  cairo_fill(cr);
}

// Measures the ink, not the advance, so trailing spaces add nothing.
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.width;
}

void BoxBlur(cairo_surface_t* surface, double radius) {
  int r = static_cast<int>(std::lround(radius / 1.7));  // three box passes ~ a Gaussian
  // Radii below about 0.85 round to zero and leave the surface untouched.
  if (r < 1) return;
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // One buffer serves rows and columns, so it takes the longer side.
  std::vector<std::uint32_t> line(std::max(w, h)), out(std::max(w, h));
  auto pass = [&](int n) {
    // Running sums per channel over a window of 2r+1, edges clamped to transparent.
    std::uint32_t acc[4] = {0, 0, 0, 0};
    // The divisor stays 2r+1 even where the window hangs over an edge, which makes edges fade.
    // With r = 1, the values 0, 255, 0 become 85, 85, 85.
    int win = 2 * r + 1;
    for (int i = -r; i <= r; ++i)
      if (i >= 0 && i < n)
        for (int c = 0; c < 4; ++c) acc[c] += (line[i] >> (8 * c)) & 255;
    for (int i = 0; i < n; ++i) {
      std::uint32_t p = 0;
      for (int c = 0; c < 4; ++c) p |= ((acc[c] + win / 2) / win) << (8 * c);
      out[i] = p;
      // Slides the window from i to i + 1, so the cost does not grow with r. Results go to `out`
      // because the values leaving the window must be the unblurred ones.
      int add = i + r + 1, sub = i - r;
      for (int c = 0; c < 4; ++c) {
        if (add < n) acc[c] += (line[add] >> (8 * c)) & 255;
        if (sub >= 0) acc[c] -= (line[sub] >> (8 * c)) & 255;
      }
    }
    std::copy(out.begin(), out.begin() + n, line.begin());
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    std::copy(row, row + w, line.begin());
    for (int k = 0; k < 3; ++k) pass(w);
    std::copy(line.begin(), line.begin() + w, row);
  }
  // Blurring the columns of the row result completes the two-dimensional blur.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) line[y] = reinterpret_cast<std::uint32_t*>(data + y * stride)[x];
    for (int k = 0; k < 3; ++k) pass(h);
    for (int y = 0; y < h; ++y) reinterpret_cast<std::uint32_t*>(data + y * stride)[x] = line[y];
  }
  // Tells cairo that the pixels changed behind its back, before it draws from the surface again.
  cairo_surface_mark_dirty(surface);
}

static double Lattice(int x, int y, int period, unsigned seed) {
  // The second modulo brings negatives into range: with period 4, -1 becomes 3, the same cell as
  // 3. The period must be positive.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
               seed * 2246822519u;
  // The unsigned arithmetic wraps by definition, so a given cell and seed yield the same value on
  // every run.
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / double(0xffffff);
}

double TileNoise(double x, double y, int period, unsigned seed) {
  // Floor, not truncation, keeps the fraction in 0..1 for negatives: -0.25 lies in cell -1 at
  // 0.75.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  double fx = x - ix, fy = y - iy;
  // The smoothstep weights have zero slope at the lattice points, which hides creases between
  // cells.
  double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  double a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
  double c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Needs at least one octave, since with none the final division is 0 / 0.
double TileFbm(double x, double y, int period, int octaves, unsigned seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * TileNoise(x, y, period, seed + static_cast<unsigned>(o) * 101u);
    norm += amp;
    x *= 2;
    y *= 2;
    // The period doubles with the coordinates, so each octave still repeats over the original
    // tile: period 4 over x = 0..4 becomes 8 over 0..8.
    period *= 2;
    amp *= 0.5;
  }
  // Dividing by the summed amplitudes, 0.875 for three octaves, brings the result back to 0..1.
  return sum / norm;
}

}  // namespace assetgen
