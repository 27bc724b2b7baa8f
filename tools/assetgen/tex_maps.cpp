// The track map picture and thumbnail of the garage for the show ground
// (track 5): a stylised street plan with the racing loop lit, and a night
// view of the place. Tracks 1 to 4 get theirs drawn from their real layouts
// by the track family (track_maps.cpp), in the same names and sizes.
#include <cmath>
#include <vector>

#include "canvas.h"
#include "map_marks.h"
#include "generator.h"

namespace assetgen {
namespace {
// Paints two pictures of one place from a single Theme: a street map with a racing loop, and a
// night view. In the map, blocks, streets and loop are all placed through the same bent grid,
// which is what keeps the loop on the streets. Both pictures are built from back to front, so the
// order of the steps decides what hides what. Random draws come from generators seeded by the
// theme, one for each picture, so changes to one leave the other alone. Run makes both, and the
// static object at the end registers it.
constexpr double kPi = 3.14159265358979323846;

struct Theme {
  // Feeds the random draws and also the phase of the street bends, so a new seed changes both the
  // blocks and the shape of the streets.
  unsigned seed;
  int cols, rows;       // street grid
  double warp;          // how much the streets bend (hills)
  // A coast also drops the blocks that start beyond 76% of the width and pulls the racing loop in
  // by one column.
  int water;            // 0 none, 1 river, 2 coast on the right
  Rgba sky0, sky1;      // thumbnail sky, top and horizon
  Rgba accent;          // window and lamp colour
};

const Theme kShow = {53, 6, 6, 6.0, 0, {0.02, 0.02, 0.06, 1}, {0.35, 0.12, 0.45, 1}, {1.0, 0.4, 0.9, 1}};

struct Pt { double x, y; };

// Each axis is shifted by a sine of the other, by at most warp pixels. The result depends only on
// the point and the theme, so a crossing lands on the same spot whoever asks for it.
Pt Warp(const Theme& t, Pt p) {
  if (t.warp == 0) return p;
  return {p.x + t.warp * std::sin(p.y / 90.0 + t.seed), p.y + t.warp * std::sin(p.x / 110.0 + t.seed * 0.3)};
}

void MapPicture(const std::string& out, int track) {
  const Theme& t = kShow;
  const int w = 1024, h = 920;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  Rng rng(t.seed);
  RoundedRect(cr, 0, 0, w, h, 24);
  SetLinear(cr, 0, 0, w, h, {{0, {0.07, 0.09, 0.12, 1}}, {1, {0.03, 0.04, 0.06, 1}}});
  cairo_fill(cr);
  const double mx = 70, my = 70, gw = (w - 2 * mx) / t.cols, gh = (h - 2 * my) / t.rows;
  // Turns grid positions into pixels, fractions included. Without the bend, a 6 by 6 grid has
  // cells of about 147 by 130, and (0.5, 0) lies at about (143.7, 70).
  auto grid = [&](double i, double j) { return Warp(t, {mx + i * gw, my + j * gh}); };
  // Water.
  if (t.water == 1) {
    cairo_move_to(cr, 0, h * 0.78);
    cairo_curve_to(cr, w * 0.3, h * 0.62, w * 0.6, h * 0.98, w, h * 0.74);
    cairo_line_to(cr, w, h * 0.86);
    cairo_curve_to(cr, w * 0.6, h * 1.08, w * 0.3, h * 0.72, 0, h * 0.9);
    cairo_close_path(cr);
    SetColor(cr, {0.06, 0.16, 0.26, 1});
    cairo_fill(cr);
  } else if (t.water == 2) {
    cairo_move_to(cr, w * 0.8, 0);
    for (int i = 0; i <= 10; ++i) cairo_line_to(cr, w * (0.78 + 0.04 * std::sin(i * 1.3)), h * i / 10.0);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    SetColor(cr, {0.06, 0.16, 0.26, 1});
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {  // piers
      cairo_rectangle(cr, w * 0.8, h * (0.15 + i * 0.2), w * 0.12, 18);
    }
    SetColor(cr, {0.16, 0.18, 0.22, 1});
    cairo_fill(cr);
  }
  // City blocks between the streets; a few are parks.
  for (int i = 0; i < t.cols; ++i)
    for (int j = 0; j < t.rows; ++j) {
      // An inset of 0.12 on each side leaves about 35 pixels between neighbouring blocks across,
      // room for the 14 pixel street.
      Pt a = grid(i + 0.12, j + 0.12), b = grid(i + 0.88, j + 0.12), d = grid(i + 0.12, j + 0.88),
         e = grid(i + 0.88, j + 0.88);
      if (t.water == 2 && a.x > w * 0.76) continue;
      // The corners go round the block as a, b, e, d; taking d before e would cross the sides into
      // a bow tie.
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
      cairo_line_to(cr, e.x, e.y);
      cairo_line_to(cr, d.x, d.y);
      cairo_close_path(cr);
      // One draw for each block both picks the parks, below 0.12, and shades the rest. The loop's
      // jog uses the next draw, so adding or dropping a draw here also moves the loop.
      double r = rng.Real();
      if (r < 0.12) SetColor(cr, {0.08, 0.20, 0.12, 1});
      else SetColor(cr, {0.13 + 0.03 * r, 0.15 + 0.03 * r, 0.19 + 0.03 * r, 1});
      cairo_fill(cr);
    }
  // Streets.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The first pass lays the wide dark roadway everywhere, the second the thin light centre line.
  // Finishing one street at a time would let later roadways cut the lines at crossings.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i <= t.cols; ++i) {
      // Twenty short pieces let a street follow the bend; a single line between its ends would
      // miss the curve.
      for (int k = 0; k <= 20; ++k) {
        Pt p = grid(i, t.rows * k / 20.0);
        if (k == 0) cairo_move_to(cr, p.x, p.y);
        else cairo_line_to(cr, p.x, p.y);
      }
    }
    for (int j = 0; j <= t.rows; ++j) {
      for (int k = 0; k <= 20; ++k) {
        Pt p = grid(t.cols * k / 20.0, j);
        if (k == 0) cairo_move_to(cr, p.x, p.y);
        else cairo_line_to(cr, p.x, p.y);
      }
    }
    SetColor(cr, pass == 0 ? Rgba{0.30, 0.32, 0.36, 1} : Rgba{0.42, 0.44, 0.48, 1});
    cairo_set_line_width(cr, pass == 0 ? 14 : 3);
    cairo_stroke(cr);
  }
  // The racing loop: a walk round the grid with a few jogs.
  std::vector<Pt> loop;
  int i0 = 1, j0 = 1, i1 = t.cols - 1 - (t.water == 2 ? 1 : 0), j1 = t.rows - 1;
  // For a draw below 1 the jog starts at column 1, 2 or 3 on the 6 column grid, so its far side,
  // jog + 1, stays short of i1 = 5.
  int jog = 1 + static_cast<int>(rng.Real() * (i1 - i0 - 1));
  // Neighbouring corners share a row or a column, so each leg runs along a street. With jog = 2
  // the loop starts (1,1), (2,1), (2,2), (3,2), (3,1), (5,1). Keep that rule when adding corners,
  // or the loop will cut through blocks.
  std::vector<std::pair<int, int>> corners = {{i0, j0},     {jog, j0},     {jog, j0 + 1}, {jog + 1, j0 + 1},
                                              {jog + 1, j0}, {i1, j0},      {i1, j1 - 1},  {i1 - 1, j1 - 1},
                                              {i1 - 1, j1},  {i0 + 1, j1},  {i0 + 1, j1 - 2}, {i0, j1 - 2}};
  for (std::size_t k = 0; k < corners.size(); ++k) {
    auto [ai, aj] = corners[k];
    auto [bi, bj] = corners[(k + 1) % corners.size()];
    // Steps run from 0 to 0.9 because the next leg supplies the end corner. The modulo above leads
    // the last leg back to the first corner, so 12 corners give 120 points with the loop closed.
    for (int s = 0; s < 10; ++s) {
      double u = s / 10.0;
      loop.push_back(grid(ai + (bi - ai) * u, aj + (bj - aj) * u));
    }
  }
  auto path = [&](cairo_t* g) {
    for (std::size_t k = 0; k < loop.size(); ++k) {
      if (k == 0) cairo_move_to(g, loop[k].x, loop[k].y);
      else cairo_line_to(g, loop[k].x, loop[k].y);
    }
    cairo_close_path(g);
  };
  c.Glow(14, 1.0, [&](cairo_t* g) {
    path(g);
    SetColor(g, pal::kOrange);
    cairo_set_line_width(g, 16);
    cairo_set_line_join(g, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(g);
  });
  path(cr);
  SetColor(cr, pal::kOrangeLight);
  cairo_set_line_width(cr, 7);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Direction arrows along the loop.
  for (std::size_t k = 5; k < loop.size(); k += 20) {
    Pt a = loop[k], b = loop[(k + 1) % loop.size()];
    // The angle points to the next loop point, so the arrows follow the order of the corners list.
    double ang = std::atan2(b.y - a.y, b.x - a.x);
    cairo_save(cr);
    cairo_translate(cr, a.x, a.y);
    cairo_rotate(cr, ang);
    cairo_move_to(cr, 9, 0);
    cairo_line_to(cr, -6, -7);
    cairo_line_to(cr, -6, 7);
    cairo_close_path(cr);
    SetColor(cr, {0.1, 0.05, 0.0, 1});
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Start and finish: a chequered disc at the first corner.
  Pt s = loop[0];
  cairo_arc(cr, s.x, s.y, 24, 0, 2 * kPi);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
  // The clip trims the 48 pixel chequer square to a disc of radius 22, leaving a white rim of 2.
  // Without the save and restore it would also cut off the compass and the frame drawn next.
  cairo_save(cr);
  cairo_arc(cr, s.x, s.y, 22, 0, 2 * kPi);
  cairo_clip(cr);
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b)
      if ((a + b) % 2) cairo_rectangle(cr, s.x - 24 + a * 8, s.y - 24 + b * 8, 8, 8);
  SetColor(cr, {0.05, 0.05, 0.05, 1});
  cairo_fill(cr);
  cairo_restore(cr);
  DrawMapCompass(cr, 70, h - 70);
  DrawMapFrame(cr, w, h);
  c.Save(out, "Textures/gui/map_track" + std::to_string(track) + ".dds");
}

// A night view of the place: sky, skyline of its kind, lit windows, lamps.
void Thumbnail(const std::string& out, int track) {
  const Theme& t = kShow;
  const int w = 512, h = 256;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  Rng rng(t.seed * 7 + 1);
  RoundedRect(cr, 0, 0, w, h, 18);
  cairo_clip(cr);
  SetLinear(cr, 0, 0, 0, h * 0.75, {{0, t.sky0}, {1, t.sky1}});
  cairo_paint(cr);
  // Stars.
  for (int i = 0; i < 60; ++i) {
    cairo_arc(cr, rng.Real() * w, rng.Real() * h * 0.4, 0.6 + rng.Real(), 0, 2 * kPi);
    SetColor(cr, {1, 1, 1, 0.3 + 0.5 * rng.Real()});
    cairo_fill(cr);
  }
  double ground = h * 0.78;
  // The show ground: stage with a light rig and beams over a crowd.
  for (int k = 0; k < 5; ++k) {
    double bx = w * (0.2 + k * 0.15);
    cairo_move_to(cr, bx, h * 0.35);
    // The beams start at the rig and fan out upwards: their top centres are shifted by -60, -30,
    // 0, 30 and 60 pixels, each 80 wide.
    cairo_line_to(cr, bx - 60 + k * 30 - 40, 0);
    cairo_line_to(cr, bx - 60 + k * 30 + 40, 0);
    cairo_close_path(cr);
    SetLinear(cr, 0, h * 0.35, 0, 0, {{0, t.accent.WithAlpha(0.35)}, {1, t.accent.WithAlpha(0)}});
    cairo_fill(cr);
  }
  // Drawn after the beams so that the bar covers the points they start from.
  cairo_rectangle(cr, w * 0.12, h * 0.34, w * 0.76, 8);
  SetColor(cr, {0.05, 0.05, 0.07, 1});
  cairo_fill(cr);
  cairo_rectangle(cr, w * 0.2, ground - 40, w * 0.6, 40);
  SetColor(cr, {0.08, 0.06, 0.1, 1});
  cairo_fill(cr);
  for (int i = 0; i < 70; ++i) {
    double px = rng.Real() * w, r = 9 + rng.Real() * 5;
    // The ground painted next hides everything below its top edge, so the crowd shows only as
    // heads peeping over it, by 6 pixels at most.
    cairo_arc(cr, px, ground + 8 + rng.Real() * 10, r, 0, 2 * kPi);
    SetColor(cr, {0.01, 0.01, 0.02, 1});
    cairo_fill(cr);
  }
  {
    cairo_rectangle(cr, 0, ground, w, h - ground);
    SetLinear(cr, 0, ground, 0, h, {{0, {0.06, 0.06, 0.07, 1}}, {1, {0.02, 0.02, 0.025, 1}}});
    cairo_fill(cr);
    // Street lamps with their pools of light.
    for (int k = 0; k < 6; ++k) {
      double lx = 30 + k * 90;
      cairo_move_to(cr, lx, h);
      cairo_line_to(cr, lx, ground - 30);
      SetColor(cr, {0.02, 0.02, 0.02, 1});
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      // The glow fades to nothing at radius 26, the same as the circle filled below, so no edge
      // shows.
      SetRadial(cr, lx, ground - 30, 1, 26, {{0, t.accent.Mix(pal::kWhite, 0.5)}, {1, t.accent.WithAlpha(0)}});
      cairo_arc(cr, lx, ground - 30, 26, 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  // Frame.
  cairo_reset_clip(cr);
  RoundedRect(cr, 2, 2, w - 4, h - 4, 16);
  SetColor(cr, pal::kOrange.WithAlpha(0.8));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  c.Save(out, "Textures/gui/track" + std::to_string(track) + ".png");
}

bool Run(const std::string& out) {
  // The number only goes into the file name. Both functions draw kShow, so another number would
  // save this same place under that track's name.
  MapPicture(out, 5);
  Thumbnail(out, 5);
  return true;
}

assetgen::Register reg{{"maps", 2, Run}};
}  // namespace
}  // namespace assetgen
