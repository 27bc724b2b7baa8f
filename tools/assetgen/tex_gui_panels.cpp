// Screen-sized overlays and panels: the darkened backgrounds behind lists and
// maps, the frames of the garage, the dealer and the menu, the phone, the car
// card of the dealer, the paint picker and the controls picture.
#include <cmath>

#include "canvas.h"
#include "generator.h"
#include "icons.h"

namespace assetgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
// Overlays are stretched over the whole screen; 1920 x 1080 keeps their lines
// sharp at the largest supported resolution.
constexpr int kW = 1920, kH = 1080;

// Soft darkening towards the corners, common to every overlay.
void Vignette(cairo_t* cr, double strength) {
  cairo_save(cr);
  cairo_scale(cr, 1.0, double(kH) / kW);
  SetRadial(cr, kW / 2.0, kW / 2.0, kW * 0.35, kW * 0.75,
            {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, strength}}});
  cairo_paint(cr);
  cairo_restore(cr);
}

// A horizontal band from y0 to y1, opaque `alpha` at `solidEdge`, fading away.
void Band(cairo_t* cr, double y0, double y1, bool solidAtTop, double alpha) {
  SetLinear(cr, 0, y0, 0, y1,
            solidAtTop ? std::initializer_list<std::pair<double, Rgba>>{
                             {0, {0, 0, 0, alpha}}, {0.55, {0, 0, 0, alpha * 0.6}}, {1, {0, 0, 0, 0}}}
                       : std::initializer_list<std::pair<double, Rgba>>{
                             {0, {0, 0, 0, 0}}, {0.45, {0, 0, 0, alpha * 0.6}}, {1, {0, 0, 0, alpha}}});
  cairo_rectangle(cr, 0, y0, kW, y1 - y0);
  cairo_fill(cr);
}

// A thin accent line that fades out at both ends.
void AccentLine(cairo_t* cr, double x0, double x1, double y, const Rgba& c, double width = 2) {
  SetLinear(cr, x0, 0, x1, 0, {{0, c.WithAlpha(0)}, {0.15, c}, {0.85, c}, {1, c.WithAlpha(0)}});
  cairo_rectangle(cr, x0, y - width / 2, x1 - x0, width);
  cairo_fill(cr);
}

// The tray behind the row of square buttons at the top left: buttons sit at
// y = 0.05 H, 0.042 W apart, from x = 0.03 W.
void ButtonTray(cairo_t* cr, double rightEdge) {
  double h = kH * 0.1;
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, rightEdge, 0);
  cairo_curve_to(cr, rightEdge + h * 0.6, 0, rightEdge + h * 0.3, h, rightEdge + h * 0.9, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  SetLinear(cr, 0, 0, 0, h, {{0, {0.10, 0.105, 0.12, 0.92}}, {1, {0.03, 0.03, 0.035, 0.85}}});
  cairo_fill(cr);
  AccentLine(cr, -kW * 0.05, rightEdge + h * 0.9, h, pal::kOrange, 2.5);
}

void Garagetop(const std::string& out) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  Vignette(c.cr(), 0.45);
  Band(cr, 0, kH * 0.16, true, 0.55);
  Band(cr, kH * 0.86, kH, false, 0.8);
  ButtonTray(cr, kW * 0.31);
  AccentLine(cr, kW * 0.45, kW, kH * 0.915, pal::kOrange.WithAlpha(0.7), 1.5);
  c.Save(out, "Textures/gui/garagetop.png");
}

void Usedcarstop(const std::string& out) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  Vignette(cr, 0.4);
  Band(cr, 0, kH * 0.2, true, 0.6);
  Band(cr, kH * 0.66, kH, false, 0.85);
  ButtonTray(cr, kW * 0.1);
  // Right-hand corner shade for the player's name and car.
  SetLinear(cr, kW * 0.6, 0, kW, 0, {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0.55}}});
  cairo_rectangle(cr, kW * 0.6, 0, kW * 0.4, kH * 0.3);
  cairo_fill(cr);
  AccentLine(cr, kW * 0.62, kW, kH * 0.285, pal::kOrange.WithAlpha(0.8), 1.5);
  AccentLine(cr, 0, kW * 0.55, kH * 0.7, pal::kOrange.WithAlpha(0.6), 1.5);
  c.Save(out, "Textures/gui/usedcarstop.png");
}

void Menutop(const std::string& out) {
  Canvas c(kW, kH);
  cairo_t* cr = c.cr();
  Vignette(cr, 0.5);
  // The menu column on the right: logo above, the five entries below.
  double x0 = kW * 0.5;
  SetLinear(cr, x0, 0, kW, 0, {{0, {0, 0, 0, 0}}, {0.3, {0.02, 0.02, 0.03, 0.55}},
                               {1, {0.02, 0.02, 0.03, 0.7}}});
  cairo_rectangle(cr, x0, 0, kW - x0, kH);
  cairo_fill(cr);
  AccentLine(cr, kW * 0.56, kW * 0.94, kH * 0.45, pal::kOrange, 2);
  Band(cr, 0, kH * 0.08, true, 0.6);
  Band(cr, kH * 0.88, kH, false, 0.75);
  c.Save(out, "Textures/gui/menutop.png");
}

void Blackbacks(const std::string& out) {
  {
    // Behind the phone, the track map and the car data sheet.
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    SetLinear(cr, 0, 0, 0, kH, {{0, {0.03, 0.035, 0.045, 0.86}}, {1, {0.0, 0.0, 0.0, 0.9}}});
    cairo_paint(cr);
    // Faint diagonal grain so the dark field does not look flat.
    cairo_set_line_width(cr, 1);
    for (int i = -kH; i < kW; i += 6) {
      cairo_move_to(cr, i, 0);
      cairo_line_to(cr, i + kH, kH);
    }
    SetColor(cr, {1, 1, 1, 0.018});
    cairo_stroke(cr);
    Vignette(cr, 0.5);
    AccentLine(cr, 0, kW, kH * 0.06, pal::kOrange.WithAlpha(0.5), 1.5);
    AccentLine(cr, 0, kW, kH * 0.94, pal::kOrange.WithAlpha(0.5), 1.5);
    c.Save(out, "Textures/gui/blackback.png");
  }
  {
    // Behind the car list and the ranking: lists on the left, the car stays visible right.
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    SetLinear(cr, 0, 0, kW, 0, {{0, {0.02, 0.02, 0.03, 0.9}}, {0.45, {0.02, 0.02, 0.03, 0.82}},
                                {0.7, {0, 0, 0, 0.25}}, {1, {0, 0, 0, 0.1}}});
    cairo_paint(cr);
    SetLinear(cr, 0, 0, 0, kH * 0.5, {{0, {1, 1, 1, 0.05}}, {1, {1, 1, 1, 0}}});
    cairo_rectangle(cr, 0, 0, kW * 0.55, kH * 0.5);
    cairo_fill(cr);
    SetLinear(cr, 0, 0, 0, kH, {{0, pal::kOrange.WithAlpha(0)}, {0.5, pal::kOrange.WithAlpha(0.8)},
                                {1, pal::kOrange.WithAlpha(0)}});
    cairo_rectangle(cr, kW * 0.56, 0, 2, kH);
    cairo_fill(cr);
    c.Save(out, "Textures/gui/blackbackh.png");
  }
  {
    // The tuning shop: categories along the top, the catalogue strip and
    // the paint picker along the bottom, the car in between.
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    Vignette(cr, 0.35);
    SetLinear(cr, 0, 0, 0, kH * 0.16, {{0, {0.03, 0.03, 0.04, 0.9}}, {0.75, {0.03, 0.03, 0.04, 0.75}},
                                       {1, {0, 0, 0, 0}}});
    cairo_rectangle(cr, 0, 0, kW, kH * 0.16);
    cairo_fill(cr);
    AccentLine(cr, kW * 0.22, kW * 0.78, kH * 0.125, pal::kOrange, 2);
    SetLinear(cr, 0, kH * 0.76, 0, kH, {{0, {0, 0, 0, 0}}, {0.3, {0.03, 0.03, 0.04, 0.7}},
                                        {1, {0.03, 0.03, 0.04, 0.9}}});
    cairo_rectangle(cr, 0, kH * 0.76, kW, kH * 0.24);
    cairo_fill(cr);
    AccentLine(cr, 0, kW, kH * 0.8, pal::kOrange.WithAlpha(0.7), 1.5);
    // Side panel for the gearbox and hydraulics figures.
    SetLinear(cr, kW * 0.72, 0, kW, 0, {{0, {0, 0, 0, 0}}, {1, {0.02, 0.02, 0.03, 0.6}}});
    cairo_rectangle(cr, kW * 0.72, kH * 0.16, kW * 0.28, kH * 0.6);
    cairo_fill(cr);
    c.Save(out, "Textures/gui/blackbackm.png");
  }
}

// The phone: a dark handset with a lit screen; the game writes the caption at
// 14 % of its width and 23 % of its height, and the close spot is the round
// key at (50 %, 86 %).
void Phone(const std::string& out) {
  const int w = 512, h = 1024;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  c.Glow(18, 0.8, [&](cairo_t* g) {
    RoundedRect(g, 20, 24, w - 40, h - 40, 70);
    SetColor(g, {0, 0, 0, 1});
    cairo_fill(g);
  });
  RoundedRect(cr, 16, 14, w - 32, h - 28, 70);
  SetLinear(cr, 0, 0, w, 0, {{0, {0.20, 0.21, 0.24, 1}}, {0.5, {0.09, 0.095, 0.11, 1}},
                             {1, {0.17, 0.18, 0.2, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {0.55, 0.56, 0.6, 1});
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  RoundedRect(cr, 26, 24, w - 52, h - 48, 62);
  SetColor(cr, {0, 0, 0, 0.5});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Earpiece and camera.
  RoundedRect(cr, w / 2.0 - 50, 62, 100, 12, 6);
  SetColor(cr, {0.03, 0.03, 0.035, 1});
  cairo_fill(cr);
  cairo_arc(cr, w / 2.0 + 80, 68, 8, 0, 2 * kPi);
  cairo_fill(cr);
  // Screen.
  double sx = 46, sy = 110, sw = w - 92, sh = 0.78 * h - sy;
  RoundedRect(cr, sx, sy, sw, sh, 16);
  SetLinear(cr, 0, sy, 0, sy + sh, {{0, {0.06, 0.10, 0.18, 1}}, {0.6, {0.03, 0.05, 0.10, 1}},
                                    {1, {0.02, 0.03, 0.06, 1}}});
  cairo_fill(cr);
  // Status bar: signal bars and battery, no words.
  for (int i = 0; i < 4; ++i) {
    cairo_rectangle(cr, sx + 20 + i * 11, sy + 34 - i * 6, 7, 8 + i * 6);
  }
  SetColor(cr, {1, 1, 1, 0.75});
  cairo_fill(cr);
  RoundedRect(cr, sx + sw - 62, sy + 18, 40, 18, 3);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_rectangle(cr, sx + sw - 58, sy + 22, 26, 10);
  SetColor(cr, pal::kGreen.WithAlpha(0.9));
  cairo_fill(cr);
  // Message bubble area behind the text.
  RoundedRect(cr, sx + 14, sy + 0.09 * h, sw - 28, sh - 0.12 * h, 14);
  SetColor(cr, {1, 1, 1, 0.05});
  cairo_fill(cr);
  SetLinear(cr, sx, 0, sx + sw, 0, {{0, pal::kOrange.WithAlpha(0)}, {0.5, pal::kOrange}, {1, pal::kOrange.WithAlpha(0)}});
  cairo_rectangle(cr, sx + 14, sy + 0.085 * h, sw - 28, 2);
  cairo_fill(cr);
  // Glass reflection across the screen.
  cairo_save(cr);
  RoundedRect(cr, sx, sy, sw, sh, 16);
  cairo_clip(cr);
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, sx + sw * 0.7, sy);
  cairo_line_to(cr, sx, sy + sh * 0.45);
  cairo_close_path(cr);
  SetLinear(cr, sx, sy, sx + sw * 0.4, sy + sh * 0.3, {{0, {1, 1, 1, 0.10}}, {1, {1, 1, 1, 0}}});
  cairo_fill(cr);
  cairo_restore(cr);
  // The close key: the game's close spot, 0.04 W square = 16 % of the phone's width.
  double kx = w * 0.5, ky = h * 0.86, kr = w * 0.085;
  c.Glow(10, 0.9, [&](cairo_t* g) {
    cairo_arc(g, kx, ky, kr + 4, 0, 2 * kPi);
    SetColor(g, pal::kRed);
    cairo_fill(g);
  });
  cairo_arc(cr, kx, ky, kr, 0, 2 * kPi);
  SetRadial(cr, kx, ky - kr * 0.4, 2, kr * 1.2, {{0, {1, 0.45, 0.35, 1}}, {1, {0.6, 0.05, 0.03, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.5});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_move_to(cr, kx - kr * 0.38, ky - kr * 0.38);
  cairo_line_to(cr, kx + kr * 0.38, ky + kr * 0.38);
  cairo_move_to(cr, kx + kr * 0.38, ky - kr * 0.38);
  cairo_line_to(cr, kx - kr * 0.38, ky + kr * 0.38);
  SetColor(cr, pal::kWhite);
  cairo_set_line_width(cr, 7);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // Side keys.
  for (int i = 0; i < 2; ++i) {
    RoundedRect(cr, 8, 200 + i * 80, 10, 60, 4);
    SetColor(cr, {0.3, 0.31, 0.34, 1});
    cairo_fill(cr);
  }
  c.Save(out, "Textures/gui/phone.png");
}

// HSV to RGB, h in 0..1.
Rgba Hsv(double h, double s, double v) {
  h = (h - std::floor(h)) * 6;
  int i = static_cast<int>(h) % 6;
  double f = h - std::floor(h);
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

// The paint picker: the game reads the colour of the pixel under the cursor,
// so every pixel is a paint. Hue runs left to right; from the top the colour
// goes from pale to full, then from full to black; the last stripe on the
// right holds the greys from white to black.
Image ColorPicker() {
  const int w = 1024, h = 256, greys = 64;
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = (y + 0.5) / h;
      Rgba c;
      if (x >= w - greys) {
        double g = 1 - v;
        c = {g, g, g, 1};
      } else {
        double hue = (x + 0.5) / (w - greys);
        if (v < 0.5) c = Hsv(hue, 0.1 + 0.9 * (v / 0.5), 1.0);
        else c = Hsv(hue, 1.0, 1.0 - 0.95 * ((v - 0.5) / 0.5));
      }
      auto* p = img.At(x, y);
      p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
      p[3] = 255;
    }
  return img;
}

// The dealer's car card, drawn 0.25 W by 0.9 H: a dark glossy panel like
// the other screens' with a wire-wheel badge at the top, a header for the
// car's name (16 %) and stars (20 %), a cream data plate for the black rows
// (row centres from 30 % to 61 %, labels from 10 % of the width, values up
// to 90 %) and a dark price plate (price at 83 %, currency at 90 %).
void CarCard(const std::string& out) {
  const int w = 512, h = 1024;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  c.Glow(16, 0.8, [&](cairo_t* g) {
    RoundedRect(g, 18, 22, w - 36, h - 36, 28);
    SetColor(g, {0, 0, 0, 1});
    cairo_fill(g);
  });
  GlossyPanel(cr, 12, 12, w - 24, h - 24, 28, pal::kOrange, 0.8);
  // The badge: a wire wheel between two pinstripe sweeps.
  const double bx = w / 2.0, by = 84, br = 34;
  cairo_arc(cr, bx, by, br, 0, 2 * kPi);
  SetColor(cr, pal::kOrange.WithAlpha(0.12));
  cairo_fill_preserve(cr);
  SetColor(cr, pal::kOrange.WithAlpha(0.9));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  for (int k = 0; k < 16; ++k) {
    const double a = 2 * kPi * k / 16, b = a + (k % 2 ? 0.45 : -0.45);
    cairo_move_to(cr, bx + 7 * std::cos(a), by + 7 * std::sin(a));
    cairo_line_to(cr, bx + (br - 3) * std::cos(b), by + (br - 3) * std::sin(b));
  }
  SetColor(cr, pal::kOrangeLight.WithAlpha(0.75));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_arc(cr, bx, by, 8, 0, 2 * kPi);
  SetColor(cr, pal::kOrangeLight);
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    const double x0 = w / 2.0 + side * 50, x1 = w / 2.0 + side * 196;
    cairo_move_to(cr, x0, by - 4);
    cairo_curve_to(cr, x0 + side * 40, by - 30, x1 - side * 40, by + 22, x1, by - 14);
    cairo_move_to(cr, x0 + side * 2, by + 6);
    cairo_curve_to(cr, x0 + side * 44, by - 14, x1 - side * 46, by + 28, x1 - side * 10, by + 2);
  }
  SetColor(cr, pal::kOrangeLight.WithAlpha(0.6));
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // A dark inset behind the white name and the stars.
  RoundedRect(cr, 30, h * 0.128, w - 60, h * 0.105, 12);
  SetLinear(cr, 0, h * 0.128, 0, h * 0.233, {{0, {0, 0, 0, 0.45}}, {1, {0, 0, 0, 0.2}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.08});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  AccentLine(cr, 30, w - 30, h * 0.245, pal::kOrange, 3);
  // The data plate: cream, framed, with a hairline under every row.
  const double sy = h * 0.27, sh = h * 0.39, sx = 32, sw = w - 64;
  c.Glow(6, 0.6, [&](cairo_t* g) {
    RoundedRect(g, sx, sy + 3, sw, sh, 10);
    SetColor(g, {0, 0, 0, 1});
    cairo_fill(g);
  });
  RoundedRect(cr, sx, sy, sw, sh, 10);
  SetLinear(cr, 0, sy, 0, sy + sh, {{0, {0.97, 0.95, 0.90, 1}}, {1, {0.88, 0.86, 0.80, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, pal::kOrangeDeep.WithAlpha(0.9));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_save(cr);
  RoundedRect(cr, sx, sy, sw, sh, 10);
  cairo_clip(cr);
  // Shade under the plate's top edge, as if it were set into the panel.
  SetLinear(cr, 0, sy, 0, sy + 14, {{0, {0, 0, 0, 0.18}}, {1, {0, 0, 0, 0}}});
  cairo_rectangle(cr, sx, sy, sw, 14);
  cairo_fill(cr);
  cairo_restore(cr);
  for (int i = 0; i < 8; ++i) {
    const double rowCentre = h * (0.32 + 0.04 * i - 0.05) / 0.9;  // screen rows in card space
    const double below = rowCentre + h * 0.0222;
    if (i < 7) {
      SetLinear(cr, sx + 10, 0, sx + sw - 10, 0, {{0, {0, 0, 0, 0}}, {0.1, {0, 0, 0, 0.16}}, {0.9, {0, 0, 0, 0.16}}, {1, {0, 0, 0, 0}}});
      cairo_rectangle(cr, sx + 10, below, sw - 20, 1.2);
      cairo_fill(cr);
    }
    // A small orange tick at the start of each row.
    cairo_rectangle(cr, sx + 6, rowCentre - 6, 3, 12);
    SetColor(cr, pal::kOrange.WithAlpha(0.8));
    cairo_fill(cr);
  }
  // Price plate.
  const double py = h * 0.76, ph = h * 0.18;
  RoundedRect(cr, 32, py, w - 64, ph, 14);
  SetLinear(cr, 0, py, 0, py + ph, {{0, {0.02, 0.02, 0.025, 0.9}}, {1, {0.07, 0.075, 0.085, 0.9}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.12});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  AccentLine(cr, 44, w - 44, py + 2, pal::kOrange.WithAlpha(0.7), 2);
  c.Save(out, "Textures/gui/usedcarsinfo.png");
}

// One keycap; `label` is the key's own legend (letters, arrows), never a word.
void Key(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
         const Rgba& accent) {
  RoundedRect(cr, x, y + 4, w, h, 8);
  SetColor(cr, {0, 0, 0, 0.6});
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h, 8);
  SetLinear(cr, 0, y, 0, y + h, {{0, {0.30, 0.31, 0.34, 1}}, {1, {0.12, 0.125, 0.14, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, accent.WithAlpha(0.9));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  RoundedRect(cr, x + 6, y + 5, w - 12, h * 0.45, 5);
  SetColor(cr, {1, 1, 1, 0.08});
  cairo_fill(cr);
  if (label.empty()) return;
  SelectFace(cr, Face::UiBold, h * 0.42);
  TextCentered(cr, label, x + w / 2, y + h / 2, pal::kWhite);
}

void Arrow(cairo_t* cr, double cx, double cy, double size, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, 0, -size);
  cairo_line_to(cr, size * 0.8, size * 0.5);
  cairo_line_to(cr, -size * 0.8, size * 0.5);
  cairo_close_path(cr);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The controls picture of the options screen (drawn 0.5 W x 0.25 W). Its
// three groups sit over the three captions the menu writes at 16 %, 38 % and
// 60 % of its width: driving (arrow keys), gears (A / Z), handbrake and
// lights (space, L). Camera keys F1-F4 and Esc complete it on the right.
void Keyboard(const std::string& out) {
  const int w = 1024, h = 512;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 8, 8, w - 16, h - 16, 30);
  SetLinear(cr, 0, 0, 0, h, {{0, {0.08, 0.085, 0.1, 0.82}}, {1, {0.02, 0.02, 0.03, 0.82}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.12});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const double k = 86;  // key size
  // Arrows centred at 16 %.
  double ax = w * 0.16;
  Key(cr, ax - k / 2, 150, k, k, "", pal::kOrange);
  Key(cr, ax - k * 1.55, 150 + k * 1.08, k, k, "", pal::kOrange);
  Key(cr, ax - k / 2, 150 + k * 1.08, k, k, "", pal::kOrange);
  Key(cr, ax + k * 0.55, 150 + k * 1.08, k, k, "", pal::kOrange);
  Arrow(cr, ax, 150 + k / 2, 18, 0);
  Arrow(cr, ax - k * 1.05, 150 + k * 1.58, 18, -kPi / 2);
  Arrow(cr, ax, 150 + k * 1.58, 18, kPi);
  Arrow(cr, ax + k * 1.05, 150 + k * 1.58, 18, kPi / 2);
  // Gears at 38 %.
  double gx = w * 0.38;
  Key(cr, gx - k / 2, 150, k, k, "A", pal::kGreen);
  Key(cr, gx - k / 2, 150 + k * 1.08, k, k, "Z", pal::kGreen);
  Arrow(cr, gx + k * 0.75, 150 + k * 0.5, 12, 0);
  Arrow(cr, gx + k * 0.75, 150 + k * 1.58, 12, kPi);
  // Handbrake and lights at 60 %.
  double hx = w * 0.60;
  Key(cr, hx - k * 1.2, 150 + k * 1.08, k * 2.4, k, "", pal::kBlue);
  Key(cr, hx - k / 2, 150, k, k, "L", pal::kBlue);
  // Camera keys and escape on the right.
  double fx = w * 0.80;
  for (int i = 0; i < 4; ++i)
    Key(cr, fx - k * 0.4 + (i % 2) * k * 0.95, 150 + (i / 2) * k * 1.08, k * 0.85, k * 0.85,
        "F" + std::to_string(i + 1), pal::kOrangeLight);
  Key(cr, w - 120, 40, k * 0.9, k * 0.7, "Esc", pal::kRed);
  c.Save(out, "Textures/gui/keyboard.dds");
}

bool Run(const std::string& out) {
  Garagetop(out);
  Usedcarstop(out);
  Menutop(out);
  Blackbacks(out);
  Phone(out);
  SaveImage(ColorPicker(), out + "/Textures/gui/colorpicker.png");
  CarCard(out);
  Keyboard(out);
  return true;
}

assetgen::Register reg{{"gui-panels", 2, Run}};
}  // namespace
}  // namespace assetgen
