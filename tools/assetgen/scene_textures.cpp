/*
 * Paints tiling surfaces, signs, glow maps and cut-out sprites procedurally with Cairo on a canvas
 * the caller supplies. A typical painter lays a base colour, draws shapes placed as fractions of
 * the canvas size, then multiplies noise over the pixels; details drawn after the noise stay even.
 * Seeded random draws make a pattern repeatable, so adding, dropping or reordering a draw changes
 * what follows it. Facade and glow, and the two dance floor passes, are separate images that must
 * agree on layout. Painters leave colour, line width and font set on the shared context, so each
 * step sets what it needs.
 */
#include "scene_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace assetgen::scene::tex {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Per-pixel tiling noise over the canvas, multiplying its colour.
void NoiseOver(Canvas& c, double amount, int period, unsigned seed) {
  // Pending Cairo drawing has to reach memory before the pixels are read and written directly.
  cairo_surface_t* s = c.surface();
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s), w = c.Width(), h = c.Height();
  for (int y = 0; y < h; ++y) {
    // Stride is in bytes and may exceed the width, so each row is located from it before the cast
    // to 32-bit pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      // The sample position runs from 0 to just under period across the canvas, so period sets the
      // number of noise cells per tile, whatever the pixel size.
      double n = TileFbm(double(x) / w * period, double(y) / h * period, period, 4, seed);
      // Noise of 0.5 leaves a pixel alone. With amount 0.12, noise of 1 gives a factor of 1.12 and
      // noise of 0 gives 0.88.
      double k = 1.0 + (n - 0.5) * 2 * amount;
      std::uint32_t p = row[x];
      auto ch = [&](int shift) {
        // Cairo stores colour premultiplied, so a channel may not exceed its alpha. At alpha 102,
        // a channel of 98 times 1.1 is 107.8 and is capped to 102; fully transparent pixels stay
        // zero.
        return std::uint32_t(std::clamp(double((p >> shift) & 255) * k, 0.0, double((p >> 24) & 255))) << shift;
      };
      row[x] = (p & 0xff000000u) | ch(16) | ch(8) | ch(0);
    }
  }
  // Tells Cairo the pixels changed behind its back, so later drawing on this surface does not use
  // stale contents.
  cairo_surface_mark_dirty(s);
}

// Under Cairo's default OVER operator a translucent colour blends with what is already there
// instead of replacing it.
void Fill(Canvas& c, Rgba colour) {
  SetColor(c.cr(), colour);
  cairo_paint(c.cr());
}

// The stroke is centred on the segment, so a line along a canvas edge shows only its inner half.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgba colour) {
  SetColor(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// A lowrider's side view, facing right, fitted into w x h at (x, y).
void CarSilhouette(cairo_t* cr, double x, double y, double w, double h) {
  // The caller must set the colour first, since body and wheels are filled with the current
  // source.
  cairo_move_to(cr, x, y + h * 0.75);
  cairo_line_to(cr, x + w * 0.02, y + h * 0.45);
  cairo_line_to(cr, x + w * 0.28, y + h * 0.38);
  cairo_curve_to(cr, x + w * 0.36, y + h * 0.02, x + w * 0.62, y + h * 0.0, x + w * 0.7, y + h * 0.36);
  cairo_line_to(cr, x + w * 0.98, y + h * 0.42);
  cairo_line_to(cr, x + w, y + h * 0.75);
  cairo_close_path(cr);
  cairo_fill(cr);
  for (double wx : {0.2, 0.8}) {
    // Wheels reach down to 0.98 of h, below the body's lower edge at 0.75. The body's fill has
    // already cleared its path, so each arc starts afresh.
    cairo_arc(cr, x + w * wx, y + h * 0.78, h * 0.2, 0, 2 * kPi);
    cairo_fill(cr);
  }
}
}  // namespace

// An amount of 0 makes every noise factor 1 and yields a flat colour, which suits plain swatches.
void Grain(Canvas& c, Rgba colour, double amount, unsigned seed) {
  Fill(c, colour);
  NoiseOver(c, amount, 8, seed);
}

void Concrete(Canvas& c, Rgba colour, unsigned seed, bool joints) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  Fill(c, colour);
  Rng rng(seed);
  for (int i = 0; i < 14; ++i) {  // oil and water stains, wrapped round the edges
    double x = rng.Real() * w, y = rng.Real() * h, r = rng.Range(w * 0.03, w * 0.14);
    // Nine copies, one tile apart, carry a stain over the borders. One at 0.95 w with radius 0.1 w
    // also appears at -0.05 w and covers the left edge up to 0.05 w.
    for (double dx : {-w, 0.0, w})
      for (double dy : {-h, 0.0, h}) {
        SetRadial(cr, x + dx, y + dy, 0, r, {{0.0, Rgba{0, 0, 0, rng.Range(0.05, 0.16)}}, {1.0, Rgba{0, 0, 0, 0}}});
        cairo_arc(cr, x + dx, y + dy, r, 0, 2 * kPi);
        cairo_fill(cr);
      }
  }
  NoiseOver(c, 0.12, 6, seed + 1);
  // Joints lie on the top and left edges only, so repeated tiles show one joint per seam, not two.
  // Drawn after the noise, they keep an even tone.
  if (joints) {
    Line(cr, 0, 1, w, 1, 2.5, Rgba{0, 0, 0, 0.45});
    Line(cr, 1, 0, 1, h, 2.5, Rgba{0, 0, 0, 0.45});
  }
}

void Asphalt(Canvas& c, unsigned seed) {
  Fill(c, Rgba{0.16, 0.16, 0.17, 1});
  // Two noise passes multiply: fine grain at period 32, then broad patches at period 4. The offset
  // seed gives the second pass its own pattern.
  NoiseOver(c, 0.35, 32, seed);
  NoiseOver(c, 0.15, 4, seed + 7);
  cairo_t* cr = c.cr();
  Rng rng(seed);
  for (int i = 0; i < 5; ++i) {  // cracks
    double x = rng.Real() * c.Width(), y = rng.Real() * c.Height();
    SetColor(cr, Rgba{0.05, 0.05, 0.05, 0.6});
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, x, y);
    // Each crack is a chain of six relative steps of up to 14 pixels per axis. The steps are in
    // pixels, so cracks look larger on a smaller canvas.
    for (int k = 0; k < 6; ++k) cairo_rel_line_to(cr, rng.Range(-14, 14), rng.Range(-14, 14));
    cairo_stroke(cr);
  }
}

void Brick(Canvas& c, Rgba brick, unsigned seed) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height(), course = h / 8, len = w / 4;
  // This base is the mortar; it shows through the gaps left between the bricks.
  Fill(c, Rgba{0.32, 0.30, 0.28, 1});
  Rng rng(seed);
  for (int row = 0; row < 8; ++row)
    for (int k = -1; k < 5; ++k) {
      // Odd courses shift by half a brick. There k = -1 starts at -0.5 len and fills the left end,
      // while k = 3 starts at 3.5 len and runs off the right.
      double x = k * len + (row % 2) * len * 0.5;
      SetColor(cr, brick.Scaled(rng.Range(0.75, 1.1)));
      // The 2 pixel inset on every side leaves 4 pixels of mortar between neighbours.
      cairo_rectangle(cr, x + 2, row * course + 2, len - 4, course - 4);
      cairo_fill(cr);
    }
  NoiseOver(c, 0.15, 16, seed);
}

void BlockWall(Canvas& c, Rgba upper, Rgba lower, unsigned seed) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  Fill(c, upper);
  SetColor(cr, lower);
  cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
  cairo_fill(cr);
  SetColor(cr, Rgba{0.9, 0.5, 0.1, 1});
  // The stripe ends at 0.72 h, exactly where the lower colour begins, and so covers the change of
  // paint.
  cairo_rectangle(cr, 0, h * 0.70, w, h * 0.02);
  cairo_fill(cr);
  for (int row = 0; row < 4; ++row) {
    Line(cr, 0, row * h / 4, w, row * h / 4, 2, Rgba{0, 0, 0, 0.25});
    for (int k = 0; k < 2; ++k) {
      // Blocks are half the width long, and odd rows move their joints by a quarter. The joints go
      // over both paint colours, so the courses run through the stripe.
      double x = k * w / 2 + (row % 2) * w / 4;
      Line(cr, x, row * h / 4, x, (row + 1) * h / 4, 2, Rgba{0, 0, 0, 0.25});
    }
  }
  NoiseOver(c, 0.08, 8, seed);
}

void Corrugated(Canvas& c, Rgba colour, unsigned seed) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  for (int x = 0; x < c.Width(); ++x) {
    // Brightness swings between 0.5 and 1.0 over eight whole waves, so the right edge meets the
    // left without a step. A fractional wave count would show a seam.
    double k = 0.75 + 0.25 * std::sin(x / w * 2 * kPi * 8);
    SetColor(cr, colour.Scaled(k));
    cairo_rectangle(cr, x, 0, 1, h);
    cairo_fill(cr);
  }
  Rng rng(seed);
  for (int i = 0; i < 8; ++i) {  // rust runs
    double x = rng.Real() * w;
    // The fade spans the full canvas height, not the streak, so a streak 0.7 h long still has
    // alpha 0.15 where it ends.
    SetLinear(cr, x, 0, x, h, {{0.0, Rgba{0.45, 0.2, 0.08, 0.5}}, {1.0, Rgba{0.45, 0.2, 0.08, 0}}});
    cairo_rectangle(cr, x, 0, rng.Range(3, 9), h * rng.Range(0.2, 0.7));
    cairo_fill(cr);
  }
  NoiseOver(c, 0.1, 8, seed);
}

void Shutter(Canvas& c, Rgba colour) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  for (int i = 0; i < 16; ++i) {
    // Gradient coordinates are in canvas space, so each slat needs its own. The sharp darkening in
    // the last fifth reads as the shadow under the slat's lip.
    SetLinear(cr, 0, i * h / 16, 0, (i + 1) * h / 16, {{0.0, colour.Scaled(1.1)}, {0.8, colour.Scaled(0.8)}, {1.0, colour.Scaled(0.4)}});
    cairo_rectangle(cr, 0, i * h / 16, w, h / 16);
    cairo_fill(cr);
  }
  NoiseOver(c, 0.08, 8, 3);
}

void ToolWall(Canvas& c, unsigned seed) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  Fill(c, Rgba{0.62, 0.50, 0.36, 1});
  SetColor(cr, Rgba{0.2, 0.15, 0.1, 1});
  for (double y = 8; y < h; y += 16)
    for (double x = 8; x < w; x += 16) {
      cairo_arc(cr, x, y, 2.2, 0, 2 * kPi);
      cairo_fill(cr);
    }
  Rng rng(seed);
  // Runs the shape twice, first shifted and dark as a shadow, then in place in its colour. A shape
  // must therefore not set a colour itself, and must fill or stroke its path so that nothing is
  // left over for the second run.
  auto shadowed = [&](const std::function<void()>& shape, Rgba colour) {
    cairo_save(cr);
    cairo_translate(cr, 3, 4);
    SetColor(cr, Rgba{0, 0, 0, 0.35});
    shape();
    cairo_restore(cr);
    SetColor(cr, colour);
    shape();
  };
  const Rgba steel{0.72, 0.74, 0.78, 1}, red{0.75, 0.1, 0.08, 1}, yellow{0.95, 0.7, 0.1, 1};
  // A row of spanners, small to large.
  for (int i = 0; i < 9; ++i) {
    // Length grows with i from 0.16 h to 0.256 h, and all the tops hang on the same line.
    double x = w * 0.06 + i * w * 0.045, len = h * (0.16 + i * 0.012), y = h * 0.08;
    shadowed([&] {
      cairo_rectangle(cr, x - 3, y, 6, len);
      cairo_fill(cr);
      cairo_arc(cr, x, y, 7 + i * 0.5, 0, 2 * kPi);
      cairo_arc(cr, x, y + len, 6 + i * 0.5, 0, 2 * kPi);
      cairo_fill(cr);
    }, steel);
  }
  // Hammers.
  for (int i = 0; i < 3; ++i) {
    double x = w * 0.5 + i * w * 0.08, y = h * 0.08;
    shadowed([&] { cairo_rectangle(cr, x - 4, y, 8, h * 0.28); cairo_fill(cr); }, i == 1 ? yellow : Rgba{0.45, 0.3, 0.15, 1});
    // The head is drawn after the handle so that it covers the handle's upper end.
    shadowed([&] { cairo_rectangle(cr, x - 16, y - 6, 32, 14); cairo_fill(cr); }, Rgba{0.3, 0.3, 0.33, 1});
  }
  // Screwdrivers with coloured handles.
  for (int i = 0; i < 7; ++i) {
    double x = w * 0.78 + i * w * 0.03, y = h * 0.06;
    shadowed([&] { cairo_rectangle(cr, x - 4, y, 8, h * 0.08); cairo_fill(cr); }, i % 2 ? red : yellow);
    shadowed([&] { cairo_rectangle(cr, x - 1.5, y + h * 0.08, 3, h * 0.12); cairo_fill(cr); }, steel);
  }
  // Pliers, saw and a coil of air hose in the lower half.
  for (int i = 0; i < 4; ++i) {
    double x = w * 0.08 + i * w * 0.07, y = h * 0.55;
    shadowed([&] {
      cairo_move_to(cr, x - 8, y + h * 0.2);
      cairo_line_to(cr, x, y);
      cairo_line_to(cr, x + 8, y + h * 0.2);
      cairo_set_line_width(cr, 6);
      cairo_stroke(cr);
    }, red.Scaled(0.8 + 0.1 * i));
  }
  shadowed([&] {
    cairo_move_to(cr, w * 0.42, h * 0.55);
    cairo_line_to(cr, w * 0.68, h * 0.58);
    cairo_line_to(cr, w * 0.68, h * 0.66);
    cairo_line_to(cr, w * 0.42, h * 0.62);
    cairo_close_path(cr);
    cairo_fill(cr);
  }, steel);
  // The handle overlaps the blade from 0.42 to 0.43 w and is drawn later to hide the blade's end.
  shadowed([&] { cairo_rectangle(cr, w * 0.37, h * 0.53, w * 0.06, h * 0.1); cairo_fill(cr); }, red);
  for (int k = 0; k < 3; ++k)
    shadowed([&] {
      cairo_set_line_width(cr, 7);
      // Ring radii are 0.1, 0.125 and 0.15 h. Each shadow is drawn just before its own ring, so it
      // falls on the smaller rings already there.
      cairo_arc(cr, w * 0.84, h * 0.62, h * (0.1 + 0.025 * k), 0, 2 * kPi);
      cairo_stroke(cr);
    }, yellow.Scaled(0.9));
  (void)rng;
  NoiseOver(c, 0.06, 8, seed);
}

void TreadPlate(Canvas& c) {
  cairo_t* cr = c.cr();
  // Width serves for both axes, so the lug grid fits only a square canvas.
  const double w = c.Width();
  SetLinear(cr, 0, 0, w, w, {{0.0, Rgba{0.55, 0.57, 0.6, 1}}, {0.5, Rgba{0.7, 0.72, 0.75, 1}}, {1.0, Rgba{0.55, 0.57, 0.6, 1}}});
  cairo_paint(cr);
  const int n = 8;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double x = (i + 0.5) * w / n, y = (j + 0.5) * w / n;
      // Save and restore confine the move and turn to one lug; without them the transforms would
      // pile up from lug to lug.
      cairo_save(cr);
      cairo_translate(cr, x, y);
      // Neighbouring lugs turn 45 degrees in opposite directions, in a checkerboard given by the
      // parity of i + j.
      cairo_rotate(cr, ((i + j) % 2 ? 1 : -1) * kPi / 4);
      SetColor(cr, Rgba{0.3, 0.31, 0.34, 0.7});
      RoundedRect(cr, -w / n * 0.34 + 1.5, -w / n * 0.08 + 1.5, w / n * 0.68, w / n * 0.16, 3);
      cairo_fill(cr);
      SetColor(cr, Rgba{0.88, 0.9, 0.93, 1});
      RoundedRect(cr, -w / n * 0.34, -w / n * 0.08, w / n * 0.68, w / n * 0.16, 3);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  NoiseOver(c, 0.06, 8, 5);
}

void Wood(Canvas& c, Rgba colour, unsigned seed) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  Fill(c, colour);
  Rng rng(seed);
  for (int i = 0; i < 60; ++i) {
    double y = rng.Real() * h;
    Line(cr, 0, y, w, y + rng.Range(-3, 3), rng.Range(0.5, 2), colour.Scaled(rng.Range(0.6, 0.85)));
  }
  // Seams come after the grain streaks so the streaks do not cross over them; they split the
  // canvas into four boards.
  for (int k = 0; k < 4; ++k) Line(cr, 0, k * h / 4, w, k * h / 4, 2, Rgba{0, 0, 0, 0.4});
  NoiseOver(c, 0.1, 8, seed);
}

void Poster(Canvas& c, int variant) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  const Rgba skies[4][2] = {{{0.95, 0.45, 0.15, 1}, {0.45, 0.05, 0.35, 1}},
                            {{0.2, 0.7, 0.9, 1}, {0.05, 0.1, 0.35, 1}},
                            {{0.98, 0.8, 0.2, 1}, {0.8, 0.2, 0.1, 1}},
                            {{0.6, 0.9, 0.4, 1}, {0.05, 0.3, 0.2, 1}}};
  const char* heads[4] = {"LOW & SLOW", "HYDRO CLASH", "CRUISE NIGHT", "SWITCH KINGS"};
  const char* subs[4] = {"SUNDAY  BOULEVARD  SHOW", "HOP  -  DANCE  -  FREESTYLE", "EAST SIDE  ALL NIGHT", "3 WHEEL MOTION"};
  // Variants wrap round, so 5 selects entry 1, "HYDRO CLASH". The value must not be negative,
  // because in C++ -1 % 4 is -1 and would index before the arrays.
  const int v = variant % 4;
  // The second colour of a pair is the top of the sky and the first is the horizon, which the
  // sub-heading reuses as its ink.
  SetLinear(cr, 0, 0, 0, h, {{0.0, skies[v][1]}, {0.7, skies[v][0]}, {1.0, skies[v][0]}});
  cairo_paint(cr);
  SetRadial(cr, w * 0.5, h * 0.62, 0, w * 0.35, {{0.0, Rgba{1, 0.95, 0.7, 0.9}}, {1.0, Rgba{1, 0.9, 0.6, 0}}});
  cairo_arc(cr, w * 0.5, h * 0.62, w * 0.35, 0, 2 * kPi);
  cairo_fill(cr);
  SetColor(cr, Rgba{0.05, 0.03, 0.06, 1});
  CarSilhouette(cr, w * 0.08, h * 0.58, w * 0.84, h * 0.16);
  cairo_rectangle(cr, 0, h * 0.76, w, h * 0.24);
  cairo_fill(cr);
  SelectFace(cr, Face::Display, w * 0.13);
  TextCentered(cr, heads[v], w * 0.5, h * 0.16, pal::kWhite);
  SelectFace(cr, Face::UiBold, w * 0.045);
  TextCentered(cr, subs[v], w * 0.5, h * 0.86, skies[v][0]);
  SetColor(cr, Rgba{1, 1, 1, 0.9});
  cairo_set_line_width(cr, w * 0.02);
  // The inset is half the line width, so the frame's outer edge falls exactly on the canvas edge
  // and no part is cut off.
  cairo_rectangle(cr, w * 0.01, w * 0.01, w * 0.98, h - w * 0.02);
  cairo_stroke(cr);
}

namespace {
// Which windows are lit: a fixed pattern per seed, shared by base and glow.
bool WindowLit(unsigned seed, int floor, int bay) {
  // Each window gets its own generator, so the answer does not depend on the order or number of
  // calls. Within a seed, two windows share a value only if they are 17 floors and 131 bays apart.
  Rng rng(seed * 7919u + unsigned(floor) * 131u + unsigned(bay) * 17u + 1u);
  // Dropping this discarded draw would change which windows are lit.
  rng.Next();
  return rng.Real() < 0.45;
}
}  // namespace

void Facade(Canvas& c, Rgba wall, int floors, int bays, unsigned seed) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height(), fw = w / bays, fh = h / floors;
  Fill(c, wall);
  // Noise goes on before the windows, so only the wall is mottled and frames and panes stay
  // smooth.
  NoiseOver(c, 0.12, 8, seed);
  for (int f = 0; f < floors; ++f) {
    Line(cr, 0, f * fh + 2, w, f * fh + 2, 4, wall.Scaled(0.7));
    for (int b = 0; b < bays; ++b) {
      // Window position and size must match FacadeGlow, or the light will miss the panes. On a 512
      // pixel canvas with 4 by 4 windows, the first pane starts at (25.6, 32) and measures 76.8 by
      // 70.4.
      const double x = b * fw + fw * 0.2, y = f * fh + fh * 0.25;
      SetColor(cr, Rgba{0.1, 0.1, 0.1, 1});
      cairo_rectangle(cr, x - 3, y - 3, fw * 0.6 + 6, fh * 0.55 + 6);
      cairo_fill(cr);
      if (WindowLit(seed, f, b)) SetLinear(cr, 0, y, 0, y + fh * 0.55, {{0.0, Rgba{0.55, 0.45, 0.3, 1}}, {1.0, Rgba{0.35, 0.28, 0.18, 1}}});
      else SetLinear(cr, 0, y, 0, y + fh * 0.55, {{0.0, Rgba{0.12, 0.14, 0.18, 1}}, {1.0, Rgba{0.05, 0.06, 0.08, 1}}});
      cairo_rectangle(cr, x, y, fw * 0.6, fh * 0.55);
      cairo_fill(cr);
      Line(cr, x + fw * 0.3, y, x + fw * 0.3, y + fh * 0.55, 2.5, Rgba{0.15, 0.15, 0.15, 1});
    }
  }
}

void FacadeGlow(Canvas& c, int floors, int bays, unsigned seed) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height(), fw = w / bays, fh = h / floors;
  Fill(c, pal::kBlack);
  // Tints come from a generator separate from WindowLit's, so changing them cannot alter which
  // windows are lit.
  Rng tint(seed);
  for (int f = 0; f < floors; ++f)
    for (int b = 0; b < bays; ++b) {
      // Unlit windows keep the black base and add no light; the same seed, floors and bays as in
      // Facade are needed for the two to agree.
      if (!WindowLit(seed, f, b)) continue;
      const double x = b * fw + fw * 0.2, y = f * fh + fh * 0.25;
      const Rgba warm = tint.Real() < 0.25 ? Rgba{0.35, 0.45, 0.6, 1} : Rgba{0.75, 0.55, 0.3, 1};
      SetLinear(cr, 0, y, 0, y + fh * 0.55, {{0.0, warm}, {1.0, warm.Scaled(0.55)}});
      cairo_rectangle(cr, x, y, fw * 0.6, fh * 0.55);
      cairo_fill(cr);
    }
}

void NeonText(Canvas& c, const std::string& text, Rgba tube, bool script) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  Fill(c, pal::kBlack);
  SelectFace(cr, script ? Face::DisplaySerif : Face::Display, h * 0.55);
  double tw = TextWidth(cr, text);
  // Text too wide for 90% of the canvas is shrunk in proportion. At 1024 by 256 the size starts at
  // 140.8; a measured width of 1200 exceeds 921.6, so the size becomes about 108.
  if (tw > w * 0.9) SelectFace(cr, script ? Face::DisplaySerif : Face::Display, h * 0.55 * w * 0.9 / tw);
  c.Glow(h * 0.08, 0.9, [&](cairo_t* g) {
    // The callback draws on the context it is handed, so the face is selected again there, at the
    // same fitted size, to keep halo and tube aligned.
    SelectFace(g, script ? Face::DisplaySerif : Face::Display, h * 0.55 * std::min(1.0, w * 0.9 / tw));
    TextPathCentered(g, text, w / 2, h / 2);
    SetColor(g, tube);
    cairo_set_line_width(g, h * 0.06);
    cairo_stroke(g);
  });
  TextPathCentered(cr, text, w / 2, h / 2);
  // A paler stroke, less than half as wide as the halo's, is laid on top to form the bright core
  // of the tube.
  SetColor(cr, tube.Mix(pal::kWhite, 0.55));
  cairo_set_line_width(cr, h * 0.028);
  cairo_stroke(cr);
}

void SignBoard(Canvas& c, Rgba board) {
  Fill(c, board);
  cairo_t* cr = c.cr();
  SetColor(cr, board.Scaled(0.5));
  // The border is centred on the canvas edge, so half of it shows: 0.03 of the height.
  cairo_set_line_width(cr, c.Height() * 0.06);
  cairo_rectangle(cr, 0, 0, c.Width(), c.Height());
  cairo_stroke(cr);
  NoiseOver(c, 0.1, 8, 2);
}

void LampGlow(Canvas& c, Rgba colour) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  // The radius of 0.7 times the longer side nearly reaches the corners of a square: 44.8 against
  // 45.3 pixels at 64 by 64. The whole canvas therefore glows, with no black rim.
  SetRadial(cr, w / 2, h / 2, 0, std::max(w, h) * 0.7, {{0.0, pal::kWhite}, {0.5, colour}, {1.0, colour.Scaled(0.6)}});
  cairo_paint(cr);
}

// Four equal colour bands are stacked vertically; geometry using this texture has to keep each
// flag inside one band.
void Pennants(Canvas& c) {
  cairo_t* cr = c.cr();
  const Rgba colours[4] = {{0.9, 0.1, 0.1, 1}, {0.95, 0.95, 0.95, 1}, {0.1, 0.35, 0.9, 1}, {0.98, 0.75, 0.1, 1}};
  for (int i = 0; i < 4; ++i) {
    SetColor(cr, colours[i]);
    cairo_rectangle(cr, 0, i * c.Height() / 4.0, c.Width(), c.Height() / 4.0);
    cairo_fill(cr);
  }
  NoiseOver(c, 0.08, 4, 9);
}

void People(Canvas& c, unsigned seed) {
  cairo_t* cr = c.cr();
  // The sheet is a grid of 8 by 2 cells, one figure each; at 1024 by 512 a cell is 128 by 256
  // pixels.
  const double cw = c.Width() / 8.0, ch = c.Height() / 2.0;
  // CLEAR makes the background fully transparent so that only the figures show. OVER must be
  // restored, or the figures would erase instead of paint.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Rng rng(seed);
  const Rgba skins[4] = {{0.85, 0.65, 0.5, 1}, {0.6, 0.42, 0.3, 1}, {0.42, 0.28, 0.2, 1}, {0.75, 0.55, 0.4, 1}};
  const Rgba shirts[8] = {{0.95, 0.95, 0.95, 1}, {0.1, 0.1, 0.12, 1}, {0.8, 0.1, 0.1, 1}, {0.15, 0.3, 0.75, 1},
                          {0.9, 0.75, 0.2, 1},    {0.2, 0.55, 0.3, 1},  {0.55, 0.2, 0.6, 1}, {0.35, 0.35, 0.38, 1}};
  for (int k = 0; k < 16; ++k) {
    const double x0 = (k % 8) * cw, y0 = (k / 8) * ch, cx = x0 + cw / 2;
    const Rgba skin = skins[rng.Next() % 4], shirt = shirts[rng.Next() % 8];
    const Rgba pants = rng.Real() < 0.6 ? Rgba{0.15, 0.2, 0.35, 1} : Rgba{0.12, 0.12, 0.12, 1};
    // A shorter figure loses height at the top, so feet stay level: at scale 0.9 the head starts
    // 0.14 ch down. The extra 0.04 ch leaves room for a raised hand.
    const double scale = rng.Range(0.88, 1.0), top = y0 + ch * (1 - scale) + ch * 0.04;
    const double head = cw * 0.13, body = ch * scale;
    const bool armsUp = rng.Real() < 0.35, cap = rng.Real() < 0.5;
    auto part = [&](double x, double y, double pw, double ph, Rgba col, double r) {
      SetColor(cr, col);
      RoundedRect(cr, x, y, pw, ph, r);
      cairo_fill(cr);
    };
    const double shoulders = top + head * 2.3, hips = top + body * 0.52;
    // Legs, torso, arms, head.
    part(cx - cw * 0.16, hips, cw * 0.14, y0 + ch - hips - 2, pants, 3);
    part(cx + cw * 0.02, hips, cw * 0.14, y0 + ch - hips - 2, pants, 3);
    // The torso runs 6 pixels past the hips and is drawn after the legs, hiding where they join.
    part(cx - cw * 0.2, shoulders, cw * 0.4, hips - shoulders + 6, shirt, cw * 0.08);
    cairo_set_line_width(cr, cw * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double s : {-1.0, 1.0}) {
      SetColor(cr, shirt.Scaled(0.9));
      cairo_move_to(cr, cx + s * cw * 0.2, shoulders + 6);
      // Only the arm on the right of the image is ever raised; the other one hangs.
      if (armsUp && s > 0) cairo_line_to(cr, cx + s * cw * 0.32, top - head * 0.2);
      else cairo_line_to(cr, cx + s * cw * 0.26, hips + ch * 0.04);
      cairo_stroke(cr);
    }
    SetColor(cr, skin);
    cairo_arc(cr, cx, top + head * 1.1, head, 0, 2 * kPi);
    cairo_fill(cr);
    // The cap goes on last to cover the top of the head. Its colour draw happens only when there
    // is a cap, so it shifts the random choices of later figures.
    if (cap) part(cx - head * 1.05, top, head * 2.1, head * 0.8, shirts[rng.Next() % 8].Scaled(0.8), head * 0.4);
  }
}

void Banner(Canvas& c, const std::string& headline, const std::string& sub, Rgba back, Rgba ink) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  SetLinear(cr, 0, 0, 0, h, {{0.0, back.Scaled(1.2)}, {1.0, back.Scaled(0.6)}});
  cairo_paint(cr);
  SetColor(cr, ink.WithAlpha(0.25));
  // Stripes slant right by h from top to bottom, so they start left of the canvas to fill the
  // lower left corner. At 1024 by 256, i = -2 starts at -204.8 and reaches 51.2 at the bottom.
  for (int i = -4; i < 16; ++i) {
    cairo_move_to(cr, i * w / 10, 0);
    cairo_line_to(cr, i * w / 10 + h, h);
    cairo_line_to(cr, i * w / 10 + h + w / 40, h);
    cairo_line_to(cr, i * w / 10 + w / 40, 0);
    cairo_fill(cr);
  }
  SelectFace(cr, Face::Display, h * 0.5);
  double tw = TextWidth(cr, headline);
  if (tw > w * 0.92) SelectFace(cr, Face::Display, h * 0.5 * w * 0.92 / tw);
  c.Glow(h * 0.04, 0.8, [&](cairo_t* g) {
    SelectFace(g, Face::Display, h * 0.5 * std::min(1.0, w * 0.92 / tw));
    // This black copy is offset down and right, so the blur acts as a drop shadow under the
    // headline.
    TextPathCentered(g, headline, w / 2 + h * 0.02, h * 0.42 + h * 0.03);
    SetColor(g, pal::kBlack);
    cairo_fill(g);
  });
  // Relies on the fitted face chosen above, so it must run before the sub-heading's face is
  // selected.
  TextCentered(cr, headline, w / 2, h * 0.42, ink);
  SelectFace(cr, Face::UiBold, h * 0.14);
  TextCentered(cr, sub, w / 2, h * 0.82, pal::kWhite);
  SetColor(cr, ink);
  cairo_set_line_width(cr, h * 0.04);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_stroke(cr);
}

void StageBoards(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  Fill(c, Rgba{0.2, 0.19, 0.18, 1});
  for (int i = 0; i < 4; ++i) Line(cr, 0, i * h / 4, w, i * h / 4, 2, Rgba{0, 0, 0, 0.8});
  // Odd joints move half a step, giving uneven panels with joints at 0, 0.375, 0.5 and 0.875 of
  // the width.
  for (int i = 0; i < 4; ++i) Line(cr, (i + (i % 2) * 0.5) * w / 4, 0, (i + (i % 2) * 0.5) * w / 4, h, 2, Rgba{0, 0, 0, 0.8});
  Rng rng(4);
  for (int i = 0; i < 30; ++i) {  // tire scuffs
    double x = rng.Real() * w, y = rng.Real() * h;
    Line(cr, x, y, x + rng.Range(-40, 40), y + rng.Range(-8, 8), rng.Range(2, 6), Rgba{0.18, 0.18, 0.2, 0.5});
  }
  NoiseOver(c, 0.2, 8, 4);
}

void DanceFloor(Canvas& c, bool glow) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  const Rgba colours[4] = {{0.9, 0.1, 0.6, 1}, {0.1, 0.6, 0.95, 1}, {0.6, 0.15, 0.95, 1}, {0.1, 0.9, 0.6, 1}};
  Fill(c, glow ? pal::kBlack : Rgba{0.05, 0.05, 0.06, 1});
  Rng rng(12);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      // Colour and lit state are drawn before any tile is skipped, and the seed is fixed. Both
      // passes thus consume the same sequence, and a glowing tile keeps the colour it has in the
      // base.
      const Rgba col = colours[rng.Next() % 4];
      const bool lit = rng.Real() < 0.5;
      if (glow && !lit) continue;
      SetRadial(cr, (i + 0.5) * w / 4, (j + 0.5) * h / 4, 0, w / 5,
                {{0.0, glow ? col : col.Scaled(0.5)}, {1.0, glow ? col.Scaled(0.35) : col.Scaled(0.2)}});
      // The 3 pixel inset leaves a 6 pixel dark grid line between tiles.
      RoundedRect(cr, i * w / 4 + 3, j * h / 4 + 3, w / 4 - 6, h / 4 - 6, 4);
      cairo_fill(cr);
    }
}

void ChainLink(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.Width();
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  SetColor(cr, Rgba{0.62, 0.64, 0.66, 1});
  cairo_set_line_width(cr, 2.2);
  const int n = 8;
  // Starting a full width outside on both sides lets both diagonals cover the whole canvas. Each
  // wire shifts by exactly w from top to bottom, so a square canvas tiles without a break.
  for (int i = -n; i <= 2 * n; ++i) {
    cairo_move_to(cr, i * w / n, 0);
    cairo_line_to(cr, i * w / n + w, w);
    cairo_move_to(cr, i * w / n, 0);
    cairo_line_to(cr, i * w / n - w, w);
  }
  cairo_stroke(cr);
}

void Rubber(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  Fill(c, Rgba{0.07, 0.07, 0.075, 1});
  // Each groove leans by half the groove spacing over the height.
  for (int i = 0; i < 24; ++i) Line(cr, i * w / 24, 0, i * w / 24 + w / 48, h, 3, Rgba{0.02, 0.02, 0.02, 1});
  NoiseOver(c, 0.2, 8, 6);
}

void Glass(Canvas& c, Rgba tint) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  SetLinear(cr, 0, 0, w, h, {{0.0, tint.Scaled(1.4)}, {0.5, tint}, {1.0, tint.Scaled(0.7)}});
  cairo_paint(cr);
  SetColor(cr, Rgba{1, 1, 1, 0.12});
  // The pale reflection narrows from a quarter of the width at the top to a twentieth at the
  // bottom.
  cairo_move_to(cr, w * 0.1, 0);
  cairo_line_to(cr, w * 0.35, 0);
  cairo_line_to(cr, w * 0.05, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void ShopWindowGlow(Canvas& c, Rgba light, unsigned seed) {
  cairo_t* cr = c.cr();
  const double w = c.Width(), h = c.Height();
  SetLinear(cr, 0, 0, 0, h, {{0.0, light}, {1.0, light.Scaled(0.55)}});
  cairo_paint(cr);
  Rng rng(seed);
  for (int shelf = 1; shelf < 4; ++shelf) {
    double y = shelf * h / 4;
    Line(cr, 0, y, w, y, 4, light.Scaled(0.3));
    // Goods are at most 9 pixels wide, so stopping 10 short of the right edge keeps them inside
    // the canvas.
    for (double x = 4; x < w - 10; x += rng.Range(8, 16)) {
      SetColor(cr, Rgba{rng.Real(), rng.Real(), rng.Real(), 1}.Mix(light, 0.4).Scaled(0.7));
      double bh = rng.Range(h * 0.06, h * 0.16);
      // The base sits 2 pixels above the shelf's centre line, which is the top of its 4 pixel
      // stroke, so goods stand on the shelf.
      cairo_rectangle(cr, x, y - bh - 2, rng.Range(5, 9), bh);
      cairo_fill(cr);
    }
  }
}

}  // namespace assetgen::scene::tex
