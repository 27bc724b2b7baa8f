/*
 * Draws the interface icons as cairo vector shapes on a 100 by 100 unit square, plus two car
 * outlines that callers can fill or stroke themselves. DrawIcon uses the caller's current source
 * as the main colour and `cut` for details that should look like holes. Shapes are painted back to
 * front, and the helpers that paint in `cut` put the earlier source back so the next shape has the
 * main colour again. Cairo's fill and stroke empty the path, which is why one shape's points do
 * not leak into the next. Position and size come from the transform the caller has set.
 */
#include "icons.h"

#include <cmath>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Strokes and thereby clears the current path. Round caps add half the width beyond each open end,
// so a line of width 15 reaches 7.5 further than its end points.
void Stroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Fills the current path with `cut` and restores the caller's source.
void FillCut(cairo_t* cr, const Rgba& cut) {
  // The extra reference keeps the old source alive once SetColor replaces it; the destroy below
  // releases only this reference.
  cairo_pattern_t* src = cairo_pattern_reference(cairo_get_source(cr));
  SetColor(cr, cut);
  cairo_fill(cr);
  cairo_set_source(cr, src);
  cairo_pattern_destroy(src);
}

// The hub is painted over in the cut colour rather than left open, so it looks like a hole only if
// `cut` matches the background. The sub-path start stops cairo from joining the arc to an earlier
// point.
void Wheel(cairo_t* cr, double cx, double cy, double r, const Rgba& cut) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * kPi);
  FillCut(cr, cut);
}

void DollarSign(cairo_t* cr, double cx, double cy, double size, const Rgba& colour) {
  cairo_pattern_t* src = cairo_pattern_reference(cairo_get_source(cr));
  SelectFace(cr, Face::UiBold, size);
  cairo_new_path(cr);
  TextPathCentered(cr, "$", cx, cy);
  SetColor(cr, colour);
  cairo_fill(cr);
  cairo_set_source(cr, src);
  cairo_pattern_destroy(src);
}

void SteeringWheel(cairo_t* cr, double cx, double cy, double r, const Rgba& cut) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  Stroke(cr, r * 0.22);
  cairo_arc(cr, cx, cy, r * 0.22, 0, 2 * kPi);
  cairo_fill(cr);
  // y grows downwards, so these angles give one spoke straight down and two rising to the left and
  // right at 30 degrees.
  for (double a : {kPi / 2, kPi * 7 / 6, -kPi / 6}) {
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    Stroke(cr, r * 0.16);
  }
  cairo_arc(cr, cx, cy, r * 0.09, 0, 2 * kPi);
  FillCut(cr, cut);
}

// Built upright around its own origin, then turned about (50, 50) by the transform, so two calls
// with opposite angles cross in the middle.
void Spanner(cairo_t* cr, double angle) {
  cairo_save(cr);
  cairo_translate(cr, 50, 50);
  cairo_rotate(cr, angle);
  RoundedRect(cr, -5.5, -24, 11, 52, 5);  // handle
  cairo_fill(cr);
  // Open jaw at the top end.
  // Open jaw: the head disc less a slot, the slot's ends clipped to the disc.
  cairo_save(cr);
  // The slot rectangle starts at y = -50, above the disc's top at -46. Even-odd filling would
  // paint that overhang, so the clip removes it.
  cairo_arc(cr, 0, -32, 14, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, -32, 14, 0, 2 * kPi);
  cairo_rectangle(cr, -5.5, -50, 11, 18);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_restore(cr);
  // Ring end at the bottom.
  cairo_new_sub_path(cr);
  // The handle ends at y = 28 and the hole starts at 29, so the hole stays open.
  cairo_arc(cr, 0, 34, 10, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 34, 5, 0, 2 * kPi);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_restore(cr);
}
}  // namespace

// Adds the body outline without painting it; points are fractions of the box from its top left.
// The underside lies at 0.78 h, leaving room for wheels: in a box at y = 40 of height 34 it is at
// 66.5, and the dealer icon centres its wheels on 66.
void CarSidePath(cairo_t* cr, double x, double y, double w, double h) {
  auto P = [&](double u, double v) { return std::pair{x + u * w, y + v * h}; };
  auto [x0, y0] = P(0.0, 0.78);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0, y0);
  const double pts[][2] = {{0.0, 0.55}, {0.04, 0.47}, {0.22, 0.44}, {0.33, 0.12}, {0.40, 0.06},
                           {0.62, 0.06}, {0.70, 0.14}, {0.80, 0.40}, {0.97, 0.45}, {1.0, 0.55},
                           {1.0, 0.78}};
  for (const auto& p : pts) {
    auto [px, py] = P(p[0], p[1]);
    cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
}

// Adds a closed outline, symmetrical left to right, and leaves painting to the caller. The sides
// are straight from 0.16 h to 0.86 h; the curves round the corners.
void CarTopPath(cairo_t* cr, double x, double y, double w, double h) {
  // Long hood, cabin in the middle third, rounded ends.
  auto L = [&](double u, double v) { cairo_line_to(cr, x + u * w, y + v * h); };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + 0.20 * w, y + 0.02 * h);
  L(0.80, 0.02);
  cairo_curve_to(cr, x + 0.95 * w, y + 0.03 * h, x + w, y + 0.08 * h, x + w, y + 0.16 * h);
  L(1.0, 0.86);
  cairo_curve_to(cr, x + w, y + 0.94 * h, x + 0.95 * w, y + 0.98 * h, x + 0.80 * w, y + 0.98 * h);
  L(0.20, 0.98);
  cairo_curve_to(cr, x + 0.05 * w, y + 0.98 * h, x, y + 0.94 * h, x, y + 0.86 * h);
  L(0.0, 0.16);
  cairo_curve_to(cr, x, y + 0.08 * h, x + 0.05 * w, y + 0.03 * h, x + 0.20 * w, y + 0.02 * h);
  cairo_close_path(cr);
}

void DrawIcon(cairo_t* cr, Icon icon, const Rgba& cut) {
  cairo_save(cr);
  // cairo_save does not store the path, so leftovers from the caller must be dropped explicitly.
  cairo_new_path(cr);
  switch (icon) {
    case Icon::Dealer: {
      CarSidePath(cr, 4, 40, 70, 34);
      cairo_fill(cr);
      Wheel(cr, 20, 66, 8.5, cut);
      Wheel(cr, 58, 66, 8.5, cut);
      cairo_move_to(cr, 29, 55);  // window line
      cairo_rectangle(cr, 29, 45, 14, 8);
      cairo_rectangle(cr, 45, 45, 12, 8);
      FillCut(cr, cut);
      // Price tag hanging over the roof.
      cairo_save(cr);
      cairo_translate(cr, 76, 30);
      // Everything up to the restore tilts with the tag by about 20 degrees, dollar sign included.
      cairo_rotate(cr, 0.35);
      cairo_new_path(cr);
      cairo_move_to(cr, -11, -18);
      cairo_line_to(cr, 11, -18);
      cairo_line_to(cr, 11, 14);
      cairo_line_to(cr, 0, 24);
      cairo_line_to(cr, -11, 14);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_arc(cr, 0, -11, 3, 0, 2 * kPi);
      FillCut(cr, cut);
      DollarSign(cr, 0, 4, 19, cut);
      cairo_restore(cr);
      break;
    }
    case Icon::TestDrive:
      SteeringWheel(cr, 50, 50, 36, cut);
      break;
    case Icon::Map: {
      // Three folded panels.
      cairo_move_to(cr, 10, 22);
      cairo_line_to(cr, 36, 14);
      cairo_line_to(cr, 64, 22);
      cairo_line_to(cr, 90, 14);
      cairo_line_to(cr, 90, 78);
      cairo_line_to(cr, 64, 86);
      cairo_line_to(cr, 36, 78);
      cairo_line_to(cr, 10, 86);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_move_to(cr, 36, 14);
      cairo_line_to(cr, 36, 78);
      cairo_move_to(cr, 64, 22);
      cairo_line_to(cr, 64, 86);
      // The folds and the route are drawn in shades of `cut`, so the main source is kept here for
      // the pin.
      cairo_pattern_t* src = cairo_pattern_reference(cairo_get_source(cr));
      SetColor(cr, cut.WithAlpha(0.5));
      Stroke(cr, 2.5);
      // Dashed route.
      SetColor(cr, cut);
      cairo_move_to(cr, 18, 72);
      cairo_curve_to(cr, 30, 50, 50, 70, 58, 48);
      cairo_curve_to(cr, 64, 34, 74, 40, 80, 30);
      double dash[] = {5, 5};
      cairo_set_dash(cr, dash, 2, 0);
      Stroke(cr, 4);
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_set_source(cr, src);
      cairo_pattern_destroy(src);
      // Pin.
      cairo_arc(cr, 80, 22, 9, kPi * 0.85, kPi * 2.15);
      // The arc just added runs over the top and leaves 126 degrees open at the bottom, where
      // these lines meet in the tip.
      cairo_line_to(cr, 80, 40);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_arc(cr, 80, 22, 3.5, 0, 2 * kPi);
      FillCut(cr, cut);
      break;
    }
    case Icon::Tuning:
      Spanner(cr, kPi / 4);
      Spanner(cr, -kPi / 4);
      break;
    case Icon::CarList: {
      // Key fob with three buttons, then the key blade.
      RoundedRect(cr, 12, 16, 34, 52, 12);
      cairo_fill(cr);
      for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 29, 30 + i * 13, 4.5, 0, 2 * kPi);
        FillCut(cr, cut);
      }
      cairo_arc(cr, 29, 74, 9, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_move_to(cr, 36, 78);
      cairo_line_to(cr, 84, 78);
      cairo_line_to(cr, 90, 84);
      cairo_line_to(cr, 84, 90);
      cairo_line_to(cr, 76, 90);
      cairo_line_to(cr, 72, 86);
      cairo_line_to(cr, 68, 90);
      cairo_line_to(cr, 62, 90);
      cairo_line_to(cr, 58, 86);
      cairo_line_to(cr, 36, 86);
      cairo_close_path(cr);
      cairo_fill(cr);
      // A small car over the key: this is about cars, not doors.
      CarSidePath(cr, 52, 22, 40, 22);
      cairo_fill(cr);
      Wheel(cr, 61, 41, 5, cut);
      Wheel(cr, 83, 41, 5, cut);
      break;
    }
    case Icon::Specs: {
      cairo_move_to(cr, 12, 10);
      cairo_line_to(cr, 12, 88);
      cairo_line_to(cr, 92, 88);
      Stroke(cr, 6);
      cairo_move_to(cr, 20, 76);
      cairo_curve_to(cr, 36, 30, 56, 24, 86, 40);  // torque
      Stroke(cr, 6);
      cairo_move_to(cr, 20, 82);
      cairo_curve_to(cr, 40, 70, 66, 30, 86, 18);  // power
      // With round caps of width 6 each 1-unit dash shows as a dot 7 long with 3 between, which
      // tells this curve from the solid one.
      double dash[] = {1, 9};
      cairo_set_dash(cr, dash, 2, 0);
      Stroke(cr, 6);
      cairo_set_dash(cr, nullptr, 0, 0);
      break;
    }
    case Icon::Back: {
      // Decreasing angles carry the arc from the right over the top to the left, ending near (22,
      // 50), inside the arrowhead.
      cairo_arc_negative(cr, 50, 54, 28, kPi * 0.05, -kPi * 0.95);
      Stroke(cr, 11);
      cairo_move_to(cr, 6, 34);
      cairo_line_to(cr, 36, 34);
      cairo_line_to(cr, 20, 62);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case Icon::Accept:
      cairo_arc(cr, 50, 50, 38, 0, 2 * kPi);
      Stroke(cr, 7);
      cairo_move_to(cr, 30, 52);
      cairo_line_to(cr, 45, 66);
      cairo_line_to(cr, 72, 34);
      Stroke(cr, 11);
      break;
    case Icon::Next:
    case Icon::Previous: {
      if (icon == Icon::Previous) {
        // Mirrors x to 100 - x, so the tip at 70 moves to 30 and one set of points serves both
        // directions.
        cairo_translate(cr, 100, 0);
        cairo_scale(cr, -1, 1);
      }
      cairo_move_to(cr, 34, 16);
      cairo_line_to(cr, 70, 50);
      cairo_line_to(cr, 34, 84);
      Stroke(cr, 15);
      break;
    }
    case Icon::Go: {
      cairo_move_to(cr, 18, 8);
      cairo_line_to(cr, 18, 94);
      Stroke(cr, 7);
      // Waving chequered cloth.
      const int cols = 5, rows = 4;
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
          if ((r + c) % 2) continue;
          double x0 = 22 + c * 13.0, x1 = x0 + 13;
          // One full sine period spans the cloth's 65 units (5 columns of 13) with a swing of 5.
          // Neighbouring cells use the same edge positions, so they keep meeting at the corners.
          auto wave = [](double x) { return 5 * std::sin((x - 22) / 65 * 2 * kPi); };
          double y0 = 12 + r * 11.0;
          cairo_move_to(cr, x0, y0 + wave(x0));
          cairo_line_to(cr, x1, y0 + wave(x1));
          cairo_line_to(cr, x1, y0 + 11 + wave(x1));
          cairo_line_to(cr, x0, y0 + 11 + wave(x0));
          cairo_close_path(cr);
        }
      cairo_fill(cr);
      // Outline of the cloth so the white squares read.
      cairo_move_to(cr, 22, 12);
      // Twenty steps put four in each column, so the outline passes through the cells' own
      // corners.
      for (int i = 0; i <= 20; ++i) {
        double x = 22 + 65.0 * i / 20;
        cairo_line_to(cr, x, 12 + 5 * std::sin((x - 22) / 65 * 2 * kPi));
      }
      for (int i = 20; i >= 0; --i) {
        double x = 22 + 65.0 * i / 20;
        cairo_line_to(cr, x, 56 + 5 * std::sin((x - 22) / 65 * 2 * kPi));
      }
      cairo_close_path(cr);
      Stroke(cr, 3);
      break;
    }
    case Icon::Pause:
      RoundedRect(cr, 24, 16, 18, 68, 5);
      RoundedRect(cr, 58, 16, 18, 68, 5);
      cairo_fill(cr);
      break;
    case Icon::TestMenu: {
      cairo_arc(cr, 50, 56, 34, 0, 2 * kPi);
      Stroke(cr, 8);
      RoundedRect(cr, 42, 6, 16, 10, 3);
      cairo_fill(cr);
      cairo_move_to(cr, 50, 16);
      cairo_line_to(cr, 50, 22);
      Stroke(cr, 6);
      cairo_move_to(cr, 78, 24);
      cairo_line_to(cr, 84, 18);
      Stroke(cr, 7);
      // The twelve marks are 30 degrees apart and share one stroke. They end at radius 26, inside
      // the rim's inner edge at 30.
      for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        cairo_move_to(cr, 50 + 22 * std::cos(a), 56 + 22 * std::sin(a));
        cairo_line_to(cr, 50 + 26 * std::cos(a), 56 + 26 * std::sin(a));
      }
      Stroke(cr, 3);
      cairo_move_to(cr, 50, 56);
      cairo_line_to(cr, 64, 40);
      Stroke(cr, 6);
      cairo_arc(cr, 50, 56, 5, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    }
    case Icon::HydroTest: {
      // The car tilted up at the front on its piston, arrows up and down.
      cairo_save(cr);
      cairo_translate(cr, 44, 46);
      // A negative angle turns anticlockwise here, which lifts the right end; the wheels are
      // placed in the same tilted space.
      cairo_rotate(cr, -0.22);
      CarSidePath(cr, -38, -18, 76, 32);
      cairo_fill(cr);
      Wheel(cr, -22, 10, 8, cut);
      Wheel(cr, 22, 10, 8, cut);
      cairo_restore(cr);
      RoundedRect(cr, 58, 56, 10, 30, 2);  // piston rod
      cairo_fill(cr);
      RoundedRect(cr, 52, 78, 22, 12, 3);  // cylinder
      cairo_fill(cr);
      cairo_move_to(cr, 88, 16);
      cairo_line_to(cr, 96, 28);
      cairo_line_to(cr, 80, 28);
      cairo_close_path(cr);
      cairo_move_to(cr, 88, 66);
      cairo_line_to(cr, 96, 54);
      cairo_line_to(cr, 80, 54);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_move_to(cr, 88, 28);
      cairo_line_to(cr, 88, 54);
      Stroke(cr, 4);
      break;
    }
    case Icon::Sell: {
      cairo_save(cr);
      cairo_translate(cr, 50, 50);
      cairo_rotate(cr, -kPi / 4);
      cairo_move_to(cr, -16, -40);
      cairo_line_to(cr, 16, -40);
      cairo_line_to(cr, 16, 26);
      cairo_line_to(cr, 0, 42);
      cairo_line_to(cr, -16, 26);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_arc(cr, 0, -30, 4.5, 0, 2 * kPi);
      FillCut(cr, cut);
      cairo_restore(cr);
      // Drawn after the restore so that the sign stands upright on the slanted tag.
      DollarSign(cr, 50, 52, 32, cut);
      // Coins going out.
      cairo_arc(cr, 80, 80, 10, 0, 2 * kPi);
      cairo_fill(cr);
      cairo_arc(cr, 80, 80, 6, 0, 2 * kPi);
      FillCut(cr, cut);
      break;
    }
    case Icon::Ranking: {
      // Tops differ but all three blocks end at y = 90, so changing a height means changing its y
      // too.
      cairo_rectangle(cr, 36, 48, 28, 42);  // first
      cairo_rectangle(cr, 8, 62, 26, 28);   // second
      cairo_rectangle(cr, 66, 70, 26, 20);  // third
      cairo_fill(cr);
      StarPath(cr, 50, 26, 18, 7.5, 5);
      cairo_fill(cr);
      SelectFace(cr, Face::UiBold, 18);
      cairo_pattern_t* src = cairo_pattern_reference(cairo_get_source(cr));
      SetColor(cr, cut);
      cairo_new_path(cr);
      TextPathCentered(cr, "1", 50, 62);
      TextPathCentered(cr, "2", 21, 74);
      TextPathCentered(cr, "3", 79, 80);
      cairo_fill(cr);
      cairo_set_source(cr, src);
      cairo_pattern_destroy(src);
      break;
    }
    case Icon::HydroPanel: {
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          // A pitch of 28 puts centres at 22, 50 and 78, so the 22-wide keys leave gaps of 6 and
          // the grid covers 11 to 89.
          double cx = 22 + c * 28, cy = 22 + r * 28;
          RoundedRect(cr, cx - 11, cy - 11, 22, 22, 5);
          cairo_fill(cr);
          // Lever: up on the diagonal, down elsewhere, so the grid reads as switches.
          bool up = (r == c);
          cairo_move_to(cr, cx, cy);
          cairo_line_to(cr, cx, up ? cy - 8 : cy + 8);
          cairo_pattern_t* src = cairo_pattern_reference(cairo_get_source(cr));
          SetColor(cr, cut);
          Stroke(cr, 4.5);
          cairo_set_source(cr, src);
          cairo_pattern_destroy(src);
        }
      break;
    }
    case Icon::MouseOrbit: {
      RoundedRect(cr, 30, 26, 40, 62, 20);
      Stroke(cr, 6);
      cairo_move_to(cr, 50, 26);
      cairo_line_to(cr, 50, 50);
      cairo_move_to(cr, 30, 50);
      cairo_line_to(cr, 70, 50);
      Stroke(cr, 4);
      // The right button, lit.
      cairo_move_to(cr, 52, 28);
      cairo_line_to(cr, 52, 48);
      cairo_line_to(cr, 68, 48);
      cairo_curve_to(cr, 68, 36, 62, 28, 52, 28);
      cairo_close_path(cr);
      cairo_fill(cr);
      // Turn arrow over the mouse.
      cairo_arc(cr, 50, 54, 44, -kPi * 0.82, -kPi * 0.18);
      Stroke(cr, 5);
      // End point of the arc, about (87, 30). It must repeat the arc's centre, radius and end
      // angle, or the arrowhead comes loose from the line.
      double ax = 50 + 44 * std::cos(-kPi * 0.18), ay = 54 + 44 * std::sin(-kPi * 0.18);
      cairo_move_to(cr, ax + 8, ay - 6);
      cairo_line_to(cr, ax - 2, ay + 10);
      cairo_line_to(cr, ax - 10, ay - 6);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case Icon::Lock: {
      // The shackle goes over the top because the angle decreases from 0 to -pi. Its legs run to y
      // = 48, below the body's top at 44, so no gap shows.
      cairo_arc_negative(cr, 50, 44, 22, 0, kPi);
      cairo_line_to(cr, 28, 48);
      cairo_move_to(cr, 72, 44);
      cairo_line_to(cr, 72, 48);
      Stroke(cr, 10);
      RoundedRect(cr, 18, 44, 64, 48, 8);
      cairo_fill(cr);
      // Circle and slot overlap but run the same way round, so the winding rule fills them as one
      // keyhole.
      cairo_arc(cr, 50, 62, 7, 0, 2 * kPi);
      cairo_move_to(cr, 46, 64);
      cairo_rectangle(cr, 46.5, 62, 7, 18);
      FillCut(cr, cut);
      break;
    }
    case Icon::Tick:
      cairo_move_to(cr, 16, 54);
      cairo_line_to(cr, 40, 78);
      cairo_line_to(cr, 86, 24);
      Stroke(cr, 16);
      break;
    case Icon::Star:
      StarPath(cr, 50, 53, 46, 19, 5);
      cairo_fill(cr);
      break;
    case Icon::Turbo: {
      cairo_move_to(cr, 50, 50);
      // The spiral makes 1.3 turns while its radius grows from 4 to 40; steps of 7.8 degrees keep
      // the straight pieces looking curved.
      for (int i = 0; i <= 60; ++i) {
        double a = i / 60.0 * 2.6 * kPi;
        double r = 4 + i * 0.6;
        cairo_line_to(cr, 50 + r * std::cos(a), 50 + r * std::sin(a));
      }
      Stroke(cr, 7);
      cairo_rectangle(cr, 72, 12, 22, 12);
      cairo_fill(cr);
      break;
    }
  }
  cairo_restore(cr);
}

}  // namespace assetgen
