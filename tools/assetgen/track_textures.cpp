/*
 * Draws the pictures a race track and its sky are textured with, in code, and writes them as DDS
 * files below a given folder. Most pictures take one of two routes, often both: PixelFill computes
 * a noise background pixel by pixel, then cairo calls paint lines, windows, letters or shapes over
 * it. WriteTrackTextures and WriteSky are the ways in; the helpers keep their own canvases and
 * random generators and share no state, so their calls can be reordered freely. Pictures with an
 * "_e" twin hold the glow of the same layout, so geometry changed in one has to be changed in the
 * other.
 */
#include "track_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "dds_writer.h"

namespace assetgen::track {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fills every pixel from f(x, y) (straight alpha), straight into the surface.
void PixelFill(Canvas& c, const std::function<Rgba(int, int)>& f) {
  // Writing pixels behind cairo's back needs a flush before, so pending drawing lands first, and
  // mark_dirty after, so later cairo calls see the new pixels. The callback runs once a pixel,
  // left to right and top to bottom; callers that draw random numbers inside it depend on that
  // order for repeatable pictures.
  cairo_surface_flush(c.surface());
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  int stride = cairo_image_surface_get_stride(c.surface());
  for (int y = 0; y < c.Height(); ++y) {
    // The stride counts bytes and may exceed four times the width, so the row is found on the byte
    // pointer before the cast to 32-bit pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < c.Width(); ++x) {
      Rgba p = f(x, y);
      double a = std::clamp(p.a, 0.0, 1.0);
      // Cairo's 32-bit pixels hold colour already multiplied by alpha, so no channel may exceed
      // alpha; clamping both first guarantees it. For {1, 0.5, 0, 0.5} alpha is 128, red 128,
      // green 64 and blue 0, packed as 0x80804000.
      auto ch = [&](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * a * 255 + 0.5); };
      row[x] = (static_cast<std::uint32_t>(a * 255 + 0.5) << 24) | (ch(p.r) << 16) | (ch(p.g) << 8) | ch(p.b);
    }
  }
  cairo_surface_mark_dirty(c.surface());
}

Rgba Grey(double v, double a = 1) { return {v, v, v, a}; }

void SaveDds(const Canvas& c, const std::string& dir, const std::string& name) { WriteDds(c.ToImage(), dir + "/" + name); }

// --- road surfaces ------------------------------------------------------------

void Asphalt(Canvas& c, unsigned seed) {
  const int w = c.Width(), h = c.Height();
  Rng grain(seed);
  PixelFill(c, [&](int x, int y) {
    double u = double(x) / w, v = double(y) / h;
    // The noise coordinates run from 0 to 8 over the picture, the same 8 that is passed as third
    // argument; the wet noise below does this with 3. Change such a pair together, or the pattern
    // stops meeting itself at the picture's edge.
    double n = TileFbm(u * 8, v * 8, 8, 4, seed);
    double fine = (grain.Real() - 0.5) * 0.07;
    double g = 0.15 + 0.07 * n + fine;
    // Darker, polished bands where the tyres run, one pair per lane.
    double wet = TileFbm(u * 3 + 7, v * 3, 3, 3, seed + 5);
    // The wet noise goes into alpha and leaves the colour alone. Alpha runs from 0.25 to 0.85:
    // noise of 0.6 gives 0.25 + 0.6 * 0.5 = 0.55, and anything up to 0.35 stays at 0.25.
    return Rgba{g, g, g * 1.03, 0.25 + 0.6 * std::clamp((wet - 0.35) * 2.0, 0.0, 1.0)};
  });
}

// A painted line across u0..u1 (texture x), dashed with `dash` of the period
// (1 = solid). Worn: the paint's alpha follows noise.
void Marking(Canvas& c, double u0, double u1, double dash, const Rgba& col, unsigned seed) {
  cairo_t* cr = c.cr();
  const int w = c.Width(), h = c.Height();
  Rng rng(seed);
  for (int k = 0; k < 24; ++k) {
    // The line is built from 24 pieces so that each can get its own paint strength. A piece is
    // kept when its middle lies inside the dash: 0.35 keeps pieces 0 to 7, a third of the height,
    // and 0.3 keeps 0 to 6. The extra half pixel of height covers the seam between neighbours.
    double y0 = h * k / 24.0, y1 = h * (k + 1) / 24.0;
    if (dash < 1 && (k + 0.5) / 24.0 > dash) continue;
    cairo_rectangle(cr, u0 * w, y0, (u1 - u0) * w, y1 - y0 + 0.5);
    SetColor(cr, col.WithAlpha(0.70 + 0.25 * rng.Real()));
    cairo_fill(cr);
  }
  // Wear: dark specks over the paint.
  for (int i = 0; i < 300; ++i) {
    double x = (u0 + (u1 - u0) * rng.Real()) * w, y = rng.Real() * h;
    // Specks falling in the gap are dropped, not moved, so a dashed line is worn as densely as a
    // solid one: of 300 tries at 0.35 about 105 remain.
    if (dash < 1 && y / h > dash) continue;
    cairo_arc(cr, x, y, 0.6 + rng.Real() * 1.4, 0, 2 * kPi);
    SetColor(cr, Grey(0.18, 0.6));
    cairo_fill(cr);
  }
}

void Road(const std::string& dir, int lanes, unsigned seed) {
  Canvas c(512, 512);
  Asphalt(c, seed + lanes);
  // Line positions are given in metres and turned into fractions of this width, so paint keeps its
  // real size on each road. On the 10 m road the edge line from 0.35 to 0.5 m covers 0.035 to 0.05
  // of the picture. Lane counts other than 2 and 4 are taken as 24 m.
  const double nominal = lanes == 2 ? 10.0 : lanes == 4 ? 15.0 : 24.0;  // metres across
  auto m = [&](double metres) { return metres / nominal; };
  Rgba white{0.92, 0.92, 0.88, 1}, yellow{0.95, 0.72, 0.15, 1};
  // Edge lines.
  Marking(c, m(0.35), m(0.5), 1, white, seed + 1);
  Marking(c, 1 - m(0.5), 1 - m(0.35), 1, white, seed + 2);
  if (lanes == 2) {
    Marking(c, 0.5 - m(0.07), 0.5 + m(0.07), 0.35, white, seed + 3);
  } else {
    Marking(c, 0.5 - m(0.28), 0.5 - m(0.14), 1, yellow, seed + 4);
    Marking(c, 0.5 + m(0.14), 0.5 + m(0.28), 1, yellow, seed + 5);
    int perSide = lanes / 2;
    for (int k = 1; k < perSide; ++k) {
      // Dividers are placed on the left half and mirrored to the right. Six lanes have three a
      // side, giving u = 0.167 and 0.333 with mirrors at 0.833 and 0.667. The seed offsets 6 + k
      // and 9 + k stay distinct while k is at most 3, so no two dividers wear alike.
      double u = 0.5 * k / perSide;
      Marking(c, u - m(0.07), u + m(0.07), 0.3, white, seed + 6 + k);
      Marking(c, 1 - u - m(0.07), 1 - u + m(0.07), 0.3, white, seed + 9 + k);
    }
  }
  SaveDds(c, dir, "road" + std::to_string(lanes) + ".dds");
}

// --- ground, pavement, walls -------------------------------------------------------

void Pavement(const std::string& dir, unsigned seed) {
  Canvas c(256, 256);
  PixelFill(c, [&](int x, int y) {
    double n = TileFbm(x / 32.0, y / 32.0, 8, 3, seed);
    // 0.5 m slabs (the picture covers 2 m), joints darker.
    int jx = x % 64, jy = y % 64;
    double joint = (jx < 2 || jy < 2) ? 0.55 : 1.0;
    // The integer divisions give the slab's number, so the noise is read at one point for the
    // whole slab and its tone is flat. Four slabs fit across the picture, matching the 4 passed to
    // the noise.
    double slab = 0.93 + 0.1 * TileNoise((x / 64) + 0.5, (y / 64) + 0.5, 4, seed + 3);
    double g = (0.27 + 0.08 * n) * joint * slab;
    return Rgba{g, g * 0.98, g * 0.95, 1};
  });
  SaveDds(c, dir, "pavement.dds");
}

void Kerb(const std::string& dir, unsigned seed) {
  Canvas c(128, 128);
  Rng rng(seed);
  PixelFill(c, [&](int x, int y) {
    double g = 0.45 + 0.12 * TileFbm(x / 16.0, y / 16.0, 8, 3, seed) + (rng.Real() - 0.5) * 0.08;
    // The joints cross the picture's x axis alone, so x has to run along the kerb.
    if (x % 64 < 2) g *= 0.6;  // joints every metre
    return Grey(g);
  });
  SaveDds(c, dir, "kerb.dds");
}

void Ground(const std::string& dir, const Theme& t, unsigned seed) {
  Canvas c(512, 512);
  Rng rng(seed);
  PixelFill(c, [&](int x, int y) {
    double n = TileFbm(x / 64.0, y / 64.0, 8, 5, seed);
    double patches = TileFbm(x / 128.0 + 3, y / 128.0, 4, 3, seed + 9);
    // Noise up to 0.4 shows pure ground0 and from about 0.73 pure ground1, with a ramp between;
    // 0.6 mixes in 60 % of ground1. The steep ramp makes distinct patches where the raw noise
    // would give a general blur.
    Rgba base = t.ground0.Mix(t.ground1, std::clamp((patches - 0.4) * 3, 0.0, 1.0));
    double k = 0.75 + 0.5 * n + (rng.Real() - 0.5) * 0.1;
    return base.Scaled(k);
  });
  SaveDds(c, dir, "ground.dds");
}

void Wall(const std::string& dir, unsigned seed) {
  Canvas c(256, 256);
  PixelFill(c, [&](int x, int y) {
    // Stone courses 0.5 m high (the picture covers 4 m), staggered.
    int row = y / 32;
    int xs = (x + (row % 2) * 40) % 80;
    bool joint = y % 32 < 2 || xs < 2;
    double n = TileFbm(x / 24.0, y / 24.0, 8, 3, seed);
    // The tone uses the same 40-pixel shift as the joints, so it changes exactly where a stone
    // ends. In row 1, x = 50 becomes 90: stone number 1, 10 pixels past its joint.
    double tone = 0.85 + 0.3 * TileNoise((x + (row % 2) * 40) / 80 + 0.5, row + 0.5, 4, seed + 7);
    double g = joint ? 0.14 : (0.30 + 0.12 * n) * tone;
    return Rgba{g * 1.05, g, g * 0.92, 1};
  });
  SaveDds(c, dir, "wall.dds");
}

void Roof(const std::string& dir, unsigned seed) {
  Canvas c(256, 256);
  Rng rng(seed);
  PixelFill(c, [&](int x, int y) {
    double g = 0.12 + 0.05 * TileFbm(x / 32.0, y / 32.0, 8, 3, seed) + (rng.Real() - 0.5) * 0.06;
    return Grey(g);
  });
  SaveDds(c, dir, "roof.dds");
}

// --- facades ---------------------------------------------------------------------------

enum class FacadeKind { Brick, Render, Warehouse, Office };

// 512 x 512 covers 4 window bays x 4 floors (12.8 m x 12.8 m). The emissive
// twin lights a random choice of the windows.
void Facade(const std::string& dir, const std::string& name, FacadeKind kind, const Rgba& wall, const Theme& t,
            unsigned seed) {
  Canvas base(512, 512), glow(512, 512);
  Rng rng(seed);
  PixelFill(base, [&](int x, int y) {
    double n = TileFbm(x / 48.0, y / 48.0, 8, 4, seed);
    if (kind == FacadeKind::Brick) {
      // Courses are 8 pixels high and bricks 16 wide, with odd rows shifted by half a brick. That
      // makes 32 bricks across the picture, the figure given to the tone noise, so the shifted
      // rows still join at the left and right edges.
      int row = y / 8;
      int xs = (x + (row % 2) * 8) % 16;
      bool mortar = y % 8 == 0 || xs == 0;
      double tone = 0.8 + 0.35 * TileNoise((x + (row % 2) * 8) / 16 + 0.5, row + 0.5, 32, seed + 2);
      return mortar ? wall.Mix(Grey(0.5), 0.5).Scaled(0.7) : wall.Scaled(tone * (0.85 + 0.3 * n));
    }
    if (kind == FacadeKind::Warehouse) {
      // A whole number of ribs, 40, fits the width, so the corrugation carries on unbroken when
      // the picture repeats. The factor swings between 0.5 and 1.
      double rib = 0.75 + 0.25 * std::cos(x / 512.0 * 2 * kPi * 40);
      return wall.Scaled(rib * (0.75 + 0.4 * n));
    }
    return wall.Scaled(0.8 + 0.35 * n);
  });
  cairo_t* b = base.cr();
  cairo_t* g = glow.cr();
  SetColor(g, {0, 0, 0, 1});
  cairo_paint(g);
  const double cell = 128;
  // Paints one window into both pictures at the same place. It uses up a varying amount of random
  // numbers, so altering one window's choices changes those drawn after it.
  auto window = [&](double x, double y, double w, double h) {
    // Frame, dark glass with a sky reflection, a sill.
    cairo_rectangle(b, x - 4, y - 4, w + 8, h + 8);
    SetColor(b, wall.Scaled(0.45));
    cairo_fill(b);
    cairo_rectangle(b, x, y, w, h);
    SetLinear(b, x, y, x + w, y + h, {{0, {0.10, 0.12, 0.16, 1}}, {0.6, {0.05, 0.06, 0.08, 1}}, {1, {0.12, 0.13, 0.17, 1}}});
    cairo_fill(b);
    cairo_rectangle(b, x + w / 2 - 1.5, y, 3, h);
    SetColor(b, wall.Scaled(0.4));
    cairo_fill(b);
    cairo_rectangle(b, x - 6, y + h + 4, w + 12, 5);
    SetColor(b, wall.Mix(Grey(0.7), 0.4));
    cairo_fill(b);
    double r = rng.Real();
    // One draw decides the window's state: 45 % stay dark and keep the glow picture's black, 32 %
    // are warm, 14 % cool and 9 % take the television colour.
    if (r > 0.55) return;
    Rgba col = r < 0.32 ? t.windowWarm : r < 0.46 ? t.windowCool : t.windowTv;
    double bright = 0.45 + 0.55 * rng.Real();
    SetLinear(g, x, y, x, y + h, {{0, col.Scaled(bright * 0.7)}, {1, col.Scaled(bright)}});
    cairo_rectangle(g, x, y, w, h);
    cairo_fill(g);
    // Blinds or curtains on some.
    if (rng.Real() < 0.4) {
      for (double yy = y; yy < y + h * (0.3 + 0.7 * rng.Real()); yy += 5) {
        cairo_rectangle(g, x, yy, w, 2);
        SetColor(g, {0, 0, 0, 0.45});
        cairo_fill(g);
      }
    } else if (rng.Real() < 0.5) {
      // Curtains cover 28 % on either side and leave 44 % bright in the middle. They get half of
      // the windows without blinds, so about 30 % of the lit ones; another 30 % stay uncovered.
      cairo_rectangle(g, x, y, w * 0.28, h);
      cairo_rectangle(g, x + w * 0.72, y, w * 0.28, h);
      SetColor(g, col.Scaled(bright * 0.35));
      cairo_fill(g);
    }
    // The middle bar is painted last, in opaque black and with the same rectangle as in the base
    // picture, because the light and curtains above have covered it.
    cairo_rectangle(g, x + w / 2 - 1.5, y, 3, h);
    SetColor(g, {0, 0, 0, 1});
    cairo_fill(g);
  };
  for (int fy = 0; fy < 4; ++fy)
    for (int fx = 0; fx < 4; ++fx) {
      double x0 = fx * cell, y0 = fy * cell;
      // Offsets are in pixels of a 128-pixel bay, 3.2 m, and centre the window: 34 + 60 + 34, 14 +
      // 100 + 14 and 6 + 116 + 6 all make 128. Office sills are 12 wider than the window, so they
      // meet the next bay's and form one line. Warehouses get windows in the top row alone.
      switch (kind) {
        case FacadeKind::Brick:
        case FacadeKind::Render: window(x0 + 34, y0 + 28, 60, 74); break;
        case FacadeKind::Warehouse:
          if (fy == 0) window(x0 + 14, y0 + 40, 100, 26);
          break;
        case FacadeKind::Office: window(x0 + 6, y0 + 18, 116, 92); break;
      }
    }
  if (kind == FacadeKind::Office) {
    // Spandrel bands between the floors.
    for (int fy = 0; fy < 4; ++fy) {
      // The band fills the first 14 pixels of a floor, and the office window's frame starts at 18
      // - 4 = 14, so painting it after the windows hides nothing. The glow picture is already
      // black here and needs no band.
      cairo_rectangle(b, 0, fy * cell, 512, 14);
      SetColor(b, wall.Scaled(0.6));
      cairo_fill(b);
    }
  }
  SaveDds(base, dir, name + ".dds");
  SaveDds(glow, dir, name + "_e.dds");
}

// --- shops and signs ---------------------------------------------------------------------

void ShopFronts(const std::string& dir, const Theme& t, unsigned seed) {
  Canvas base(1024, 512), glow(1024, 512);
  cairo_t* b = base.cr();
  cairo_t* g = glow.cr();
  SetColor(g, {0, 0, 0, 1});
  cairo_paint(g);
  Rng rng(seed);
  for (int i = 0; i < kShopCells; ++i) {
    // Cells go two to a row, so the canvas has room for four; a larger kShopCells would need a
    // taller canvas.
    double x0 = (i % 2) * 512, y0 = (i / 2) * 256;  // 512 x 256 = 8 m x 4 m
    Rgba frame = i % 2 ? Rgba{0.12, 0.12, 0.13, 1} : t.wallA.Scaled(0.6);
    cairo_rectangle(b, x0, y0, 512, 256);
    SetColor(b, frame);
    cairo_fill(b);
    // Display window and door, under a striped awning.
    double wx = x0 + 24, wy = y0 + 92, ww = 330, wh = 150;
    double dx = x0 + 384, dw = 100;
    cairo_rectangle(b, wx, wy, ww, wh);
    cairo_rectangle(b, dx, wy - 20, dw, wh + 20);
    SetColor(b, {0.06, 0.06, 0.07, 1});
    cairo_fill(b);
    // The theme must list at least one neon colour, since the remainder by an empty list's size is
    // a division by zero. Adding the seed lets tracks with the same theme start at different
    // awning colours.
    Rgba awn = t.neon[(seed + i) % t.neon.size()].Scaled(0.6);
    for (int s = 0; s < 16; ++s) {
      cairo_move_to(b, x0 + s * 32, y0 + 30);
      cairo_line_to(b, x0 + s * 32 + 32, y0 + 30);
      // The stripes lean 4 pixels, so the last one ends at 516, past the 512-pixel cell. In the
      // left column the neighbour's background, painted later, covers the overhang; in the right
      // column the canvas edge cuts it off.
      cairo_line_to(b, x0 + s * 32 + 36, y0 + 70);
      cairo_line_to(b, x0 + s * 32 + 4, y0 + 70);
      cairo_close_path(b);
      SetColor(b, s % 2 ? awn : Grey(0.8));
      cairo_fill(b);
    }
    // Lit interior: a warm gradient, shelves and goods in silhouette.
    Rgba light = i % 2 ? t.windowWarm : t.windowCool.Mix(t.windowWarm, 0.5);
    // The door's light is inset 8 pixels a side and starts 20 below the top of its dark opening,
    // which leaves a door frame visible.
    for (auto [x, w] : {std::pair<double, double>{wx, ww}, {dx + 8, dw - 16}}) {
      SetLinear(g, 0, wy, 0, wy + wh, {{0, light.Scaled(0.9)}, {1, light.Scaled(0.45)}});
      cairo_rectangle(g, x, wy, w, wh);
      cairo_fill(g);
    }
    for (int s = 0; s < 3; ++s) {
      double sy = wy + 40 + s * 38;
      cairo_rectangle(g, wx, sy, ww, 4);
      SetColor(g, {0, 0, 0, 0.7});
      cairo_fill(g);
      // Goods stand on the shelf and grow upwards. They are under 28 pixels tall while the shelf
      // above ends 34 higher, so they don't touch it, and stopping 12 short of the edge keeps the
      // widest item inside the window.
      for (double gx = wx + 8; gx < wx + ww - 12; gx += 10 + rng.Real() * 14) {
        double gh = 8 + rng.Real() * 20;
        cairo_rectangle(g, gx, sy - gh, 6 + rng.Real() * 6, gh);
        SetColor(g, t.neon[rng.Next() % t.neon.size()].Scaled(0.35).WithAlpha(0.9));
        cairo_fill(g);
      }
    }
    // Window frames drawn into the glow as well, so they stay dark.
    cairo_rectangle(g, wx + ww / 2 - 3, wy, 6, wh);
    SetColor(g, {0, 0, 0, 1});
    cairo_fill(g);
  }
  SaveDds(base, dir, "shop.dds");
  SaveDds(glow, dir, "shop_e.dds");
}

// 4 x 4 signs of 256 x 128: a dark board with neon letters. The emissive
// twin glows; def_emmisive.dds is the same tubes switched off.
void Signs(const std::string& dir, const Theme& t) {
  Canvas base(1024, 512), glow(1024, 512), off(1024, 512);
  SetColor(glow.cr(), {0, 0, 0, 1});
  cairo_paint(glow.cr());
  for (int i = 0; i < kSignCols * kSignRows; ++i) {
    // Signs are numbered along the rows, and other code can find one by column and row. The canvas
    // fits 4 x 4 of these cells. Words and colours repeat independently when their lists are
    // shorter than the grid, and both lists must have an entry.
    double x0 = (i % kSignCols) * 256.0, y0 = (i / kSignCols) * 128.0;
    const std::string& word = t.signWords[i % t.signWords.size()];
    Rgba col = t.neon[i % t.neon.size()];
    cairo_t* b = base.cr();
    RoundedRect(b, x0 + 4, y0 + 4, 248, 120, 10);
    SetColor(b, {0.05, 0.05, 0.06, 1});
    cairo_fill(b);
    RoundedRect(b, x0 + 4, y0 + 4, 248, 120, 10);
    SetColor(b, {0.35, 0.35, 0.38, 1});
    cairo_set_line_width(b, 3);
    cairo_stroke(b);
    // Words above 6 bytes get the smaller letters so that they fit the 248-pixel board. Bytes are
    // counted, so an accented letter in UTF-8 weighs more than one.
    double size = word.size() > 6 ? 40 : 58;
    SelectFace(b, i % 3 == 0 ? Face::DisplaySerif : Face::Display, size);
    TextCentered(b, word, x0 + 128, y0 + 64, col.Mix(Grey(1), 0.4));
    glow.Glow(9, 1.0, [&](cairo_t* gc) {
      SelectFace(gc, i % 3 == 0 ? Face::DisplaySerif : Face::Display, size);
      TextCentered(gc, word, x0 + 128, y0 + 64, col);
      RoundedRect(gc, x0 + 12, y0 + 12, 232, 104, 8);
      SetColor(gc, col.WithAlpha(0.8));
      cairo_set_line_width(gc, 3);
      cairo_stroke(gc);
    });
    // The face is chosen again because the font belongs to the cairo context. Face, size and
    // centre must equal those of the halo pass, or the sharp letters would sit beside their own
    // glow.
    SelectFace(glow.cr(), i % 3 == 0 ? Face::DisplaySerif : Face::Display, size);
    TextCentered(glow.cr(), word, x0 + 128, y0 + 64, col.Mix(Grey(1), 0.55));
  }
  SaveDds(base, dir, "signs.dds");
  SaveDds(glow, dir, "signs_e.dds");
  // Switched off: the tubes a faint trace of their colour.
  Image img = glow.ToImage();
  for (std::size_t k = 0; k < img.rgba.size(); k += 4)
    for (int ch = 0; ch < 3; ++ch) img.rgba[k + ch] = static_cast<std::uint8_t>(img.rgba[k + ch] * 0.1);
  WriteDds(img, dir + "/def_emmisive.dds");
}

// Free-standing neon shapes with see-through surroundings (the pulsing slot
// blends them): a star, an arrow, a cocktail glass, "OPEN".
void Tubes(const std::string& dir, const Theme& t) {
  Canvas base(1024, 256), glow(1024, 256);
  SetColor(glow.cr(), {0, 0, 0, 1});
  cairo_paint(glow.cr());
  for (int i = 0; i < kTubeCells; ++i) {
    double cx = i * 256 + 128, cy = 128;
    Rgba col = t.neon[(i * 3 + 1) % t.neon.size()];
    // Builds the outline without stroking it, so one shape serves three strokes: 12 wide for the
    // base, 16 for the halo and 7 for the bright core. It clears the path first, so nothing left
    // on the context is stroked along with it.
    auto shape = [&](cairo_t* cr) {
      cairo_new_path(cr);
      switch (i) {
        case 0: StarPath(cr, cx, cy, 100, 45, 5); break;
        case 1:
          cairo_move_to(cr, cx - 100, cy - 25); cairo_line_to(cr, cx + 20, cy - 25); cairo_line_to(cr, cx + 20, cy - 70);
          cairo_line_to(cr, cx + 105, cy); cairo_line_to(cr, cx + 20, cy + 70); cairo_line_to(cr, cx + 20, cy + 25);
          cairo_line_to(cr, cx - 100, cy + 25); cairo_close_path(cr);
          break;
        case 2:
          cairo_move_to(cr, cx - 80, cy - 90); cairo_line_to(cr, cx + 80, cy - 90); cairo_line_to(cr, cx, cy);
          cairo_close_path(cr); cairo_move_to(cr, cx, cy); cairo_line_to(cr, cx, cy + 80);
          cairo_move_to(cr, cx - 50, cy + 90); cairo_line_to(cr, cx + 50, cy + 90);
          // Without the new sub-path cairo would join the end of the foot to the start of the
          // circle with a straight line.
          cairo_new_sub_path(cr); cairo_arc(cr, cx + 55, cy - 95, 18, 0, 2 * kPi);
          break;
        default:
          SelectFace(cr, Face::DisplaySerif, 96);
          TextPathCentered(cr, "OPEN", cx, cy);
          break;
      }
    };
    cairo_t* b = base.cr();
    shape(b);
    SetColor(b, col.Mix(Grey(1), 0.6));
    cairo_set_line_width(b, 12);
    cairo_set_line_join(b, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(b);
    glow.Glow(12, 1.0, [&](cairo_t* gc) {
      shape(gc);
      SetColor(gc, col);
      cairo_set_line_width(gc, 16);
      cairo_stroke(gc);
    });
    shape(glow.cr());
    SetColor(glow.cr(), col.Mix(Grey(1), 0.5));
    cairo_set_line_width(glow.cr(), 7);
    cairo_stroke(glow.cr());
  }
  // The blended picture keeps a faint halo round the tubes so the glow shows.
  Image bi = base.ToImage(), gi = glow.ToImage();
  for (std::size_t k = 0; k < bi.rgba.size(); k += 4) {
    // The strongest glow channel, halved, becomes the least alpha of a pixel. An empty pixel with
    // glow 120 takes the glow's colour at alpha 60; a solid tube at 255 beats the highest possible
    // 127 and keeps its own colour; without glow the pixel stays transparent.
    int halo = std::max({gi.rgba[k], gi.rgba[k + 1], gi.rgba[k + 2]});
    if (bi.rgba[k + 3] < halo / 2) {
      for (int ch = 0; ch < 3; ++ch) bi.rgba[k + ch] = gi.rgba[k + ch];
      bi.rgba[k + 3] = static_cast<std::uint8_t>(halo / 2);
    }
  }
  WriteDds(bi, dir + "/tubes.dds");
  WriteDds(gi, dir + "/tubes_e.dds");
}

// An amber dot-matrix board. The picture is 40 m of board (the sign's uv
// runs 1 per 40 m: the slot's scroll of 1 % a second then moves the text
// 0.4 m a second), 1 m high, the text repeated so the wrap is seamless.
void Ticker(const std::string& dir, const std::string& text) {
  const int w = 2048, h = 64;
  Canvas lit(w, h);
  cairo_t* cr = lit.cr();
  SetColor(cr, {0, 0, 0, 1});
  cairo_paint(cr);
  // 51 pixels a metre along, 64 up: the glyphs are drawn narrower to look right.
  const double squeeze = 0.8;
  SelectFace(cr, Face::UiBold, 40);
  double textW = TextWidth(cr, text + "   ") * squeeze;
  // As many whole copies as fit are spread evenly. A text 600 pixels wide goes in 3 times at a
  // pitch of 682.7. A text longer than the board still gets one copy, centred, with both ends cut
  // off.
  int copies = std::max(1, static_cast<int>(w / textW));
  double pitch = double(w) / copies;
  for (int k = 0; k < copies; ++k) {
    cairo_save(cr);
    // Centring copies at half pitches leaves half a gap at either end, and the two make one normal
    // gap where the picture wraps.
    cairo_translate(cr, pitch * (k + 0.5), h / 2.0);
    cairo_scale(cr, squeeze, 1);
    TextCentered(cr, text, 0, 0, {1, 0.65, 0.1, 1});
    cairo_restore(cr);
  }
  Image src = lit.ToImage();
  Canvas out(w, h);
  PixelFill(out, [&](int x, int y) {
    // Sample the text at the dot's centre: round dots on a 4-pixel pitch.
    int cx = x / 4 * 4 + 2, cy = y / 4 * 4 + 2;
    // The distance shapes the dot in its 4 x 4 block. The four inner pixels are 0.71 away and
    // fully bright, the eight edge pixels at 1.58 get 0.22, and the corners at 2.12 get zero and
    // show the dark board.
    double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    const auto* p = src.At(std::min(cx, w - 1), std::min(cy, h - 1));
    // Red alone measures how much of the dot the text covers, because the text has full red and
    // its background none.
    double on = p[0] / 255.0;
    double dot = std::clamp(1.8 - d, 0.0, 1.0);
    Rgba off{0.09, 0.05, 0.02, 1};
    return dot > 0 ? off.Mix({1.0, 0.62, 0.12, 1}, on).Scaled(0.3 + 0.7 * dot) : Rgba{0.02, 0.02, 0.02, 1};
  });
  SaveDds(out, dir, "ticker.dds");
}

void Banner(const std::string& dir, const std::string& text, const Theme& t) {
  Canvas c(512, 128);
  cairo_t* cr = c.cr();
  SetLinear(cr, 0, 0, 0, 128, {{0, t.neon[0].Scaled(0.8)}, {1, t.neon[0].Scaled(0.5)}});
  cairo_paint(cr);
  cairo_rectangle(cr, 0, 8, 512, 6);
  cairo_rectangle(cr, 0, 114, 512, 6);
  SetColor(cr, pal::kGold);
  cairo_fill(cr);
  SelectFace(cr, Face::Display, text.size() > 18 ? 36 : 48);
  TextCentered(cr, text, 256, 64, pal::kWhite);
  for (int k = 0; k < 5; ++k) {
    // The eyelets sit at y = 11, the middle of the upper gold stripe, and run from x = 12 to 500,
    // the same margin at both ends.
    cairo_arc(cr, 12 + k * 122, 11, 4, 0, 2 * kPi);
    SetColor(cr, Grey(0.8));
    cairo_fill(cr);
  }
  SaveDds(c, dir, "banner.dds");
}

// --- see-through pieces and the prop palette -----------------------------------------

void Fence(const std::string& dir) {
  Canvas c(256, 256);
  cairo_t* cr = c.cr();
  SetColor(cr, {0.62, 0.64, 0.66, 1});
  cairo_set_line_width(cr, 2.2);
  // Starting 16 steps left of the picture lets the slanting lines reach its lower left corner. The
  // 16-pixel step divides 256, so the mesh meets itself on repeating.
  for (int k = -16; k < 32; ++k) {
    cairo_move_to(cr, k * 16, 0);
    cairo_line_to(cr, k * 16 + 256, 256);
    cairo_move_to(cr, k * 16 + 256, 0);
    cairo_line_to(cr, k * 16, 256);
  }
  cairo_stroke(cr);
  // The rail and post are drawn on the top and left edges alone; a repeat supplies the opposite
  // ones, where drawing all four would double them.
  cairo_rectangle(cr, 0, 0, 256, 10);
  cairo_rectangle(cr, 0, 0, 10, 256);
  SetColor(cr, {0.5, 0.52, 0.55, 1});
  cairo_fill(cr);
  SaveDds(c, dir, "fence.dds");
}

void Palm(const std::string& dir) {
  Canvas c(256, 256);
  cairo_t* cr = c.cr();
  // One frond along the picture's x: a rib with leaflets hanging off it.
  for (int i = 0; i < 40; ++i) {
    // The sine makes leaflets short at both ends of the frond and 60 pixels long at i = 20. The
    // rib comes after the loop so that it covers their roots.
    double x = 10 + i * 6.0, len = 60 * std::sin(kPi * (i + 2) / 44.0);
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, x, 128);
      cairo_curve_to(cr, x + 6, 128 + s * len * 0.4, x + 14, 128 + s * len * 0.8, x + 18, 128 + s * len);
      SetColor(cr, Rgba{0.10, 0.26 + 0.1 * (i % 3) / 2.0, 0.09, 1});
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
    }
  }
  cairo_move_to(cr, 0, 128);
  cairo_line_to(cr, 256, 128);
  SetColor(cr, {0.2, 0.2, 0.08, 1});
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  SaveDds(c, dir, "palm.dds");
}

void Palette(const std::string& dir) {
  // A colour's position is its swatch number, which PaletteUv turns into a texture position.
  // Reordering the table recolours whatever uses those numbers; new colours belong at the end.
  const Rgba cells[32] = {
      {0.55, 0.57, 0.6, 1},  {0.22, 0.23, 0.25, 1}, {0.5, 0.49, 0.46, 1},  {0.42, 0.28, 0.15, 1},
      {0.75, 0.1, 0.08, 1},  {0.95, 0.75, 0.1, 1},  {0.1, 0.3, 0.7, 1},    {0.12, 0.45, 0.2, 1},
      {0.93, 0.75, 0.6, 1},  {0.72, 0.5, 0.35, 1},  {0.45, 0.3, 0.2, 1},   {0.3, 0.2, 0.14, 1},
      {0.15, 0.22, 0.42, 1}, {0.06, 0.06, 0.07, 1}, {0.85, 0.85, 0.82, 1}, {0.7, 0.12, 0.15, 1},
      {0.65, 0.18, 0.1, 1},  {0.1, 0.35, 0.55, 1},  {0.2, 0.5, 0.25, 1},   {0.75, 0.55, 0.1, 1},
      {0.35, 0.26, 0.16, 1}, {0.08, 0.08, 0.08, 1}, {0.3, 0.2, 0.1, 1},    {0.05, 0.07, 0.1, 1},
      {1.0, 0.45, 0.05, 1},  {0.03, 0.08, 0.1, 1},  {0.85, 0.1, 0.1, 1},   {0.1, 0.07, 0.05, 1},
      {0.12, 0.35, 0.1, 1},  {0.7, 0.62, 0.45, 1},  {1.0, 0.95, 0.8, 1},   {0.45, 0.15, 0.5, 1}};
  Canvas c(256, 256);
  cairo_t* cr = c.cr();
  SetColor(cr, Grey(0.5));
  cairo_paint(cr);
  for (int i = 0; i < 32; ++i) {
    // Eight squares a row fill the upper half of the picture with 32 colours. The lower half keeps
    // the grey painted before, so swatches 32 to 63 come out grey.
    cairo_rectangle(cr, (i % 8) * 32, (i / 8) * 32, 32, 32);
    SetColor(cr, cells[i]);
    cairo_fill(cr);
  }
  SaveDds(c, dir, "palette.dds");
}

// Shipping containers: corrugated steel in four liveries, 6.1 m x 2.6 m of
// side a picture, with the door frame's bars and a line name.
void Containers(const std::string& dir) {
  const Rgba liveries[4] = {{0.62, 0.16, 0.10, 1}, {0.10, 0.32, 0.52, 1}, {0.18, 0.45, 0.22, 1}, {0.70, 0.52, 0.10, 1}};
  const char* names[4] = {"HALVEX LINES", "PACIFICA", "MONTERA", "BAYFREIGHT"};
  for (int k = 0; k < 4; ++k) {
    Canvas c(256, 128);
    PixelFill(c, [&](int x, int y) {
      double rib = 0.78 + 0.22 * std::cos(x / 256.0 * 2 * kPi * 24);
      // The noise seed is fixed for each livery, so containers look the same whatever the track's
      // seed.
      double grime = 0.8 + 0.3 * TileFbm(x / 32.0, y / 32.0, 8, 3, 31 + k) + 0.1 * (y / 128.0);
      bool rail = y < 6 || y > 121;
      return rail ? liveries[k].Scaled(0.45) : liveries[k].Scaled(rib * grime);
    });
    SelectFace(c.cr(), Face::UiBold, 20);
    TextCentered(c.cr(), names[k], 128, 40, {0.92, 0.92, 0.88, 0.85});
    SaveDds(c, dir, "container" + std::to_string(k) + ".dds");
  }
}

void Glass(const std::string& dir) {
  Canvas c(128, 128);
  SetLinear(c.cr(), 0, 0, 128, 128, {{0, {0.18, 0.24, 0.32, 1}}, {1, {0.08, 0.11, 0.16, 1}}});
  cairo_paint(c.cr());
  SaveDds(c, dir, "glass.dds");
  Canvas w(256, 256);
  PixelFill(w, [&](int x, int y) {
    // Noise runs twice as fast down the picture as across it, which stretches the ripples along x.
    double n = TileFbm(x / 32.0, y / 16.0, 8, 3, 77);
    return Rgba{0.02 + 0.04 * n, 0.06 + 0.06 * n, 0.09 + 0.06 * n, 1};
  });
  SaveDds(w, dir, "water.dds");
}

}  // namespace

glm::vec2 PaletteUv(int swatch) {
  // Aims at the middle of a square so that texture filtering doesn't pull in neighbouring colours.
  // kPaletteCells has to agree with the eight squares a row that Palette draws: swatch 10 is then
  // column 2, row 1, at (0.3125, 0.1875).
  return {((swatch % kPaletteCells) + 0.5f) / kPaletteCells, ((swatch / kPaletteCells) + 0.5f) / kPaletteCells};
}

void WriteTrackTextures(const Theme& t, unsigned seed, const std::string& dir, const std::string& tickerText,
                        const std::string& bannerText) {
  // The seed offsets keep the pictures' noise from looking alike. The theme needs at least one
  // neon colour and one sign word, as several of these helpers index those lists without a check.
  for (int lanes : {2, 4, 6}) Road(dir, lanes, seed);
  Pavement(dir, seed + 11);
  Kerb(dir, seed + 12);
  Ground(dir, t, seed + 13);
  Wall(dir, seed + 14);
  Roof(dir, seed + 15);
  Facade(dir, "facade_a", t.brickA ? FacadeKind::Brick : FacadeKind::Render, t.wallA, t, seed + 16);
  Facade(dir, "facade_b", FacadeKind::Render, t.wallB, t, seed + 17);
  Facade(dir, "facade_w", FacadeKind::Warehouse, t.wallA.Mix(Grey(0.4), 0.5), t, seed + 18);
  Facade(dir, "facade_o", FacadeKind::Office, t.wallB.Scaled(0.8), t, seed + 19);
  ShopFronts(dir, t, seed + 20);
  Signs(dir, t);
  Tubes(dir, t);
  Ticker(dir, tickerText);
  Banner(dir, bannerText, t);
  Fence(dir);
  Palm(dir);
  Palette(dir);
  Glass(dir);
  Containers(dir);
}

void WriteSky(const Theme& t, unsigned seed, const std::string& dir) {
  // Equirectangular: u round the horizon, v from the zenith (0) to the nadir
  // (1); the horizon is the middle row. A glow of city light along it, stars
  // above, a few clouds lit from below, a far skyline on the horizon.
  const int w = 1024, h = 512;
  Canvas c(w, h);
  Rng rng(seed);
  PixelFill(c, [&](int x, int y) {
    double v = double(y) / h;
    double above = std::clamp((0.5 - v) / 0.5, 0.0, 1.0);  // 1 at the zenith, 0 on the horizon
    // The power makes the colour change fast near the horizon: a tenth of the way up, a quarter of
    // the top colour is already mixed in. The city glow fades faster still, from 55 % on the
    // horizon to about 14 % there.
    Rgba sky = t.skyHorizon.Mix(t.skyTop, std::pow(above, 0.6));
    sky = sky.Mix(t.skyGlow, std::exp(-above * 14) * 0.55);
    double cloud = TileFbm(x / 96.0, y / 40.0, 11, 5, seed + 3);
    // Clouds gather in a soft band centred a quarter of the way up and thin out towards horizon
    // and zenith.
    double band = std::exp(-std::pow((above - 0.25) / 0.18, 2));
    double cl = std::clamp((cloud - 0.55) * 3, 0.0, 1.0) * band;
    sky = sky.Mix(t.skyGlow.Scaled(0.35), cl * 0.6);
    if (v > 0.5) sky = t.skyHorizon.Scaled(0.4);
    return sky;
  });
  cairo_t* cr = c.cr();
  for (int i = 0; i < 900; ++i) {
    // Multiplying two random numbers favours small results, so stars crowd towards the zenith.
    // They end at 0.42 of the height, above the horizon at 0.5 and before the fade below, which
    // reaches zero at 0.45.
    double x = rng.Real() * w, y = rng.Real() * rng.Real() * h * 0.42;
    double b = rng.Real() * rng.Real();
    cairo_arc(cr, x, y, 0.25 + b * 0.35, 0, 2 * kPi);
    SetColor(cr, {1, 1, 0.95, 0.2 + 0.7 * b * (1 - y / (h * 0.45))});
    cairo_fill(cr);
  }
  // The far skyline: dark blocks with a few lit windows, wrapping round.
  double x = 0;
  while (x < w) {
    // Squared-off randomness makes low blocks common and tall ones rare, up to 28 pixels. A block
    // 3 pixels high or less gets no windows. Stars and skyline draw from the same generator, so
    // changing the star count also changes the skyline.
    double bw = 6 + rng.Real() * 18, bh = 2 + rng.Real() * rng.Real() * 26;
    cairo_rectangle(cr, x, h * 0.5 - bh, bw, bh + 2);
    SetColor(cr, t.skyTop.Scaled(0.6));
    cairo_fill(cr);
    for (double wy = h * 0.5 - bh + 2; wy < h * 0.5 - 1; wy += 3)
      for (double wx = x + 1; wx < x + bw - 1; wx += 3)
        if (rng.Real() < 0.18) {
          cairo_rectangle(cr, wx, wy, 1, 1);
          SetColor(cr, t.windowWarm.WithAlpha(0.5 + 0.5 * rng.Real()));
          cairo_fill(cr);
        }
    x += bw + rng.Real() * 6;
  }
  c.Save(dir, "sky/sky.dds");
  // The moon, drawn light on black for the additive billboard.
  Canvas m(128, 128);
  SetColor(m.cr(), {0, 0, 0, 1});
  cairo_paint(m.cr());
  m.Glow(10, 0.5, [](cairo_t* g) {
    cairo_arc(g, 64, 64, 40, 0, 2 * kPi);
    SetColor(g, {0.8, 0.85, 1.0, 1});
    cairo_fill(g);
  });
  cairo_arc(m.cr(), 64, 64, 40, 0, 2 * kPi);
  // The gradient's centre lies 8 pixels up and left of the disc's, which makes that side the
  // brighter one.
  SetRadial(m.cr(), 56, 56, 4, 44, {{0, {1, 1, 0.96, 1}}, {1, {0.78, 0.8, 0.85, 1}}});
  cairo_fill(m.cr());
  Rng craters(seed + 1);
  for (int i = 0; i < 12; ++i) {
    // A crater's centre stays within 30 pixels and its radius below 8, so it can't cross the
    // disc's edge at 40. The separate generator keeps the moon unchanged when the sky draws more
    // or fewer random numbers.
    double a = craters.Real() * 2 * kPi, r = craters.Real() * 30;
    cairo_arc(m.cr(), 64 + r * std::cos(a), 64 + r * std::sin(a), 2 + craters.Real() * 6, 0, 2 * kPi);
    SetColor(m.cr(), {0.55, 0.57, 0.62, 0.45});
    cairo_fill(m.cr());
  }
  m.Save(dir, "sky/moon.dds");
}

}  // namespace assetgen::track
