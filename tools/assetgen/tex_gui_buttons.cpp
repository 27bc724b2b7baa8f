// Buttons, cursors and the small interface symbols: every "but" pair (normal
// and hovered), the three cursors, ok, star, lock, helper, the loading
// spinner and the catalogue tile.
#include <cmath>

#include "canvas.h"
#include "generator.h"
#include "icons.h"

namespace assetgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr Rgba kCut{0.07, 0.075, 0.085, 1};  // panel colour behind icons

// What each button number does decides its icon; the screens that use them
// agree on the meaning (8 is always "forward / more", 9 "back / less").
constexpr Icon kButtonIcons[17] = {
    Icon::Dealer,    Icon::TestDrive, Icon::Map,      Icon::Tuning,  Icon::CarList,
    Icon::Specs,     Icon::Back,      Icon::Accept,   Icon::Next,    Icon::Previous,
    Icon::Go,        Icon::Pause,     Icon::TestMenu, Icon::HydroTest, Icon::Sell,
    Icon::Ranking,   Icon::HydroPanel};

// A few buttons carry a colour of their own so they read before the icon
// does: go and accept are green, sell is gold.
Rgba AccentFor(int n) {
  if (n == 7 || n == 10) return pal::kGreen;
  if (n == 14) return pal::kGold;
  return pal::kOrange;
}

void Button(const std::string& out, int n, bool hover) {
  const int s = 128;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  const Rgba accent = AccentFor(n);
  const double m = 9, r = 24;
  if (hover) {
    c.Glow(10, 0.9, [&](cairo_t* g) {
      RoundedRect(g, m, m, s - 2 * m, s - 2 * m, r);
      SetColor(g, accent);
      cairo_set_line_width(g, 6);
      cairo_stroke(g);
    });
  } else {
    c.Glow(6, 0.7, [&](cairo_t* g) {
      RoundedRect(g, m, m + 3, s - 2 * m, s - 2 * m, r);
      SetColor(g, {0, 0, 0, 0.9});
      cairo_fill(g);
    });
  }
  GlossyPanel(cr, m, m, s - 2 * m, s - 2 * m, r, accent, hover ? 1.0 : 0.55);
  if (hover) {
    RoundedRect(cr, m + 1.5, m + 1.5, s - 2 * m - 3, s - 2 * m - 3, r - 1);
    SetColor(cr, accent.WithAlpha(0.95));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // Icon in the middle 60 % of the face.
  const double box = 70, ox = (s - box) / 2, oy = (s - box) / 2 - 2;
  auto icon = [&](cairo_t* g) {
    cairo_translate(g, ox, oy);
    cairo_scale(g, box / 100, box / 100);
    DrawIcon(g, kButtonIcons[n], kCut);
  };
  c.Glow(hover ? 7 : 4, hover ? 0.85 : 0.9, [&](cairo_t* g) {
    if (hover) SetColor(g, accent);
    else SetColor(g, {0, 0, 0, 1});
    icon(g);
  });
  cairo_save(cr);
  if (hover)
    SetLinear(cr, 0, oy, 0, oy + box, {{0, {1, 1, 1, 1}}, {1, accent.Mix(pal::kWhite, 0.35)}});
  else
    SetLinear(cr, 0, oy, 0, oy + box, {{0, {0.95, 0.95, 0.96, 1}}, {1, {0.70, 0.71, 0.74, 1}}});
  icon(cr);
  cairo_restore(cr);
  c.Save(out, "Textures/gui/but" + std::to_string(n) + (hover ? "1" : "0") + ".png");
}

// The pointer's tip is the top-left corner of the texture: the game draws
// the cursor with its corner at the mouse position.
void PointerPath(cairo_t* cr) {
  cairo_move_to(cr, 4, 3);
  cairo_line_to(cr, 4, 50);
  cairo_line_to(cr, 16, 39);
  cairo_line_to(cr, 25, 59);
  cairo_line_to(cr, 33, 55);
  cairo_line_to(cr, 24, 36);
  cairo_line_to(cr, 40, 35);
  cairo_close_path(cr);
}

void Cursors(const std::string& out) {
  {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    c.Glow(4, 0.8, [](cairo_t* g) {
      cairo_translate(g, 1.5, 2.5);
      PointerPath(g);
      SetColor(g, {0, 0, 0, 1});
      cairo_fill(g);
    });
    PointerPath(cr);
    SetLinear(cr, 0, 0, 30, 60, {{0, pal::kWhite}, {1, {0.82, 0.83, 0.86, 1}}});
    cairo_fill_preserve(cr);
    SetColor(cr, {0.05, 0.05, 0.06, 1});
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Orange edge on the leading side: the game's accent on the pointer.
    cairo_move_to(cr, 7, 9);
    cairo_line_to(cr, 7, 42);
    SetColor(cr, pal::kOrange);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    c.Save(out, "Textures/gui/cursor.png");
  }
  for (int kind = 0; kind < 2; ++kind) {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    auto shape = [kind](cairo_t* g, bool fill) {
      cairo_new_path(g);
      if (kind == 0) {
        // Orbit: two arcs turning round a dot.
        for (int h = 0; h < 2; ++h) {
          double a0 = h * kPi + 0.35, a1 = a0 + kPi - 0.7;
          cairo_new_sub_path(g);
          cairo_arc(g, 32, 32, 20, a0, a1);
          cairo_set_line_width(g, fill ? 5 : 9);
          cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
          cairo_stroke(g);
          double ex = 32 + 20 * std::cos(a1), ey = 32 + 20 * std::sin(a1);
          double tx = -std::sin(a1), ty = std::cos(a1);
          double nx = std::cos(a1), ny = std::sin(a1);
          double k = fill ? 1.0 : 1.5;
          cairo_move_to(g, ex + tx * 9 * k, ey + ty * 9 * k);
          cairo_line_to(g, ex + nx * 7 * k, ey + ny * 7 * k);
          cairo_line_to(g, ex - nx * 7 * k, ey - ny * 7 * k);
          cairo_close_path(g);
          cairo_fill(g);
        }
        cairo_arc(g, 32, 32, fill ? 5 : 7.5, 0, 2 * kPi);
        cairo_fill(g);
      } else {
        // Zoom: a lens with a double arrow (drag up and down).
        cairo_arc(g, 26, 26, 15, 0, 2 * kPi);
        cairo_set_line_width(g, fill ? 5 : 9);
        cairo_stroke(g);
        cairo_move_to(g, 37, 37);
        cairo_line_to(g, 52, 52);
        cairo_set_line_width(g, fill ? 7 : 11);
        cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(g);
        cairo_move_to(g, 19, 26);
        cairo_line_to(g, 33, 26);
        cairo_move_to(g, 26, 19);
        cairo_line_to(g, 26, 33);
        cairo_set_line_width(g, fill ? 3.5 : 7);
        cairo_stroke(g);
      }
    };
    c.Glow(3, 0.6, [&](cairo_t* g) {
      SetColor(g, {0, 0, 0, 1});
      shape(g, false);
    });
    SetColor(cr, {0.05, 0.05, 0.06, 1});
    shape(cr, false);
    SetColor(cr, kind == 0 ? pal::kOrangeLight : pal::kWhite);
    shape(cr, true);
    c.Save(out, kind == 0 ? "Textures/gui/cursororbit.png" : "Textures/gui/cursorzoom.png");
  }
}

// Symbols the game tints itself ("ok" green, "lock" red): drawn white with
// grey shading so the tint gives the colour.
void Symbols(const std::string& out) {
  {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    cairo_scale(cr, 0.64, 0.64);
    // The shadow layer starts with the canvas's scale already applied.
    c.Glow(4, 0.6, [](cairo_t* g) {
      cairo_translate(g, 0, 3);
      SetColor(g, {0, 0, 0, 1});
      DrawIcon(g, Icon::Tick, kCut);
    });
    SetColor(cr, pal::kWhite);
    DrawIcon(cr, Icon::Tick, kCut);
    c.Save(out, "Textures/gui/ok.png");
  }
  {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    cairo_scale(cr, 0.64, 0.64);
    StarPath(cr, 50, 53, 46, 19, 5);
    SetRadial(cr, 45, 40, 4, 50, {{0, {1, 0.97, 0.7, 1}}, {0.5, pal::kGold}, {1, {0.85, 0.5, 0.05, 1}}});
    cairo_fill_preserve(cr);
    SetColor(cr, {0.45, 0.25, 0.0, 1});
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    c.Save(out, "Textures/gui/star.png");
  }
  {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    c.Glow(10, 0.7, [](cairo_t* g) {
      cairo_translate(g, 28, 32);
      cairo_scale(g, 2.0, 2.0);
      SetColor(g, {0, 0, 0, 1});
      DrawIcon(g, Icon::Lock, {0, 0, 0, 1});
    });
    cairo_translate(cr, 28, 28);
    cairo_scale(cr, 2.0, 2.0);
    SetLinear(cr, 0, 20, 0, 95, {{0, pal::kWhite}, {0.5, {0.85, 0.85, 0.87, 1}}, {1, {0.6, 0.6, 0.63, 1}}});
    DrawIcon(cr, Icon::Lock, {0.25, 0.25, 0.27, 1});
    c.Save(out, "Textures/gui/lock.dds");
  }
  {
    // The mouse hint in the corner of the garage and the hydraulics test.
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 64, 64, 58, 0, 2 * kPi);
    SetRadial(cr, 64, 50, 5, 60, {{0, {0.2, 0.21, 0.24, 0.95}}, {1, {0.05, 0.05, 0.06, 0.95}}});
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kOrange.WithAlpha(0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_translate(cr, 22, 20);
    cairo_scale(cr, 0.84, 0.84);
    SetColor(cr, pal::kWhite);
    DrawIcon(cr, Icon::MouseOrbit, kCut);
    c.Save(out, "Textures/gui/helper.png");
  }
}

// Loading spinner: a ring of twelve bars fading round, turned by the game.
void Spinner(const std::string& out) {
  Canvas c(128, 128);
  cairo_t* cr = c.cr();
  for (int i = 0; i < 12; ++i) {
    double a = -kPi / 2 + i * kPi / 6;
    double t = (i + 1) / 12.0;
    cairo_move_to(cr, 64 + 30 * std::cos(a), 64 + 30 * std::sin(a));
    cairo_line_to(cr, 64 + 54 * std::cos(a), 64 + 54 * std::sin(a));
    SetColor(cr, pal::kOrange.Mix(pal::kOrangeLight, t).WithAlpha(0.12 + 0.88 * t * t));
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  c.Save(out, "Textures/gui/loading.dds");
}

// The catalogue tile of the tuning shop; the game tints it orange under the
// cursor, so it is drawn in neutral greys.
void ShopTile(const std::string& out) {
  const int s = 128;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 6, 6, s - 12, s - 12, 18);
  SetLinear(cr, 0, 6, 0, s - 6, {{0, {0.42, 0.43, 0.46, 0.95}}, {1, {0.16, 0.165, 0.18, 0.95}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.55});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  RoundedRect(cr, 12, 12, s - 24, (s - 24) * 0.45, 12);
  SetLinear(cr, 0, 12, 0, 12 + (s - 24) * 0.45, {{0, {1, 1, 1, 0.28}}, {1, {1, 1, 1, 0.02}}});
  cairo_fill(cr);
  // A cog: every part in the strip is a piece of the car.
  cairo_translate(cr, 64, 64);
  cairo_new_path(cr);
  const int teeth = 10;
  for (int i = 0; i < teeth * 2; ++i) {
    double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
    double r = (i % 2) ? 26 : 34;
    cairo_arc(cr, 0, 0, r, a0, a1);
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 11, 0, 2 * kPi);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetLinear(cr, 0, -34, 0, 34, {{0, {0.95, 0.95, 0.96, 0.9}}, {1, {0.65, 0.66, 0.7, 0.9}}});
  cairo_fill(cr);
  c.Save(out, "Textures/gui/shoptemplate.png");
}

bool Run(const std::string& out) {
  for (int n = 0; n <= 16; ++n) {
    Button(out, n, false);
    Button(out, n, true);
  }
  Cursors(out);
  Symbols(out);
  Spinner(out);
  ShopTile(out);
  return true;
}

assetgen::Register reg{{"gui-buttons", 3, Run}};
}  // namespace
}  // namespace assetgen
