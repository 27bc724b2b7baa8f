// The driving HUD: speedometer and tachometer faces whose marks sit exactly
// where the game turns the needles, the needles, the limiter mark, the boost
// scale, the steering-wheel icon, the penalty card, the gear indicators of
// every gearbox and the start lights.
#include <cmath>

#include "canvas.h"
#include "generator.h"
#include "icons.h"

namespace assetgen {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kDial = 512;
constexpr double kC = kDial / 2.0;

// Needle angles of the HUD, degrees clockwise from straight up.
double SpeedAngle(double v) { return std::min(v, 260.0) / 20 * 22.5 - 157.5; }
double RpmAngle(double rpm) { return rpm / 1000 * 30 - 120; }
double BoostAngle(double level) { return level * 140 - 70; }

double Rad(double deg) { return deg * kPi / 180; }
double Px(double r, double deg) { return kC + r * std::sin(Rad(deg)); }
double Py(double r, double deg) { return kC - r * std::cos(Rad(deg)); }
// cairo's arcs run clockwise from +x; convert from the dial's angles.
double ArcAngle(double deg) { return Rad(deg - 90); }

void Tick(cairo_t* cr, double deg, double r0, double r1, double width, const Rgba& c) {
  cairo_move_to(cr, Px(r0, deg), Py(r0, deg));
  cairo_line_to(cr, Px(r1, deg), Py(r1, deg));
  SetColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
}

// The dial body both faces share: chrome bezel, dark glass, the lit scale arc.
void DialBody(Canvas& c, double fromDeg, double toDeg) {
  cairo_t* cr = c.cr();
  c.Glow(10, 0.8, [](cairo_t* g) {
    cairo_arc(g, kC, kC + 4, 246, 0, 2 * kPi);
    SetColor(g, {0, 0, 0, 1});
    cairo_fill(g);
  });
  cairo_arc(cr, kC, kC, 250, 0, 2 * kPi);
  SetLinear(cr, 0, 0, 0, kDial, {{0, {0.85, 0.86, 0.9, 1}}, {0.45, {0.35, 0.36, 0.4, 1}},
                                 {0.55, {0.2, 0.2, 0.23, 1}}, {1, {0.7, 0.71, 0.75, 1}}});
  cairo_fill(cr);
  cairo_arc(cr, kC, kC, 238, 0, 2 * kPi);
  SetRadial(cr, kC, kC - 40, 20, 250, {{0, {0.13, 0.14, 0.16, 0.96}}, {0.8, {0.04, 0.045, 0.05, 0.96}},
                                        {1, {0.01, 0.01, 0.012, 0.96}}});
  cairo_fill(cr);
  // The scale arc, softly lit in the accent colour.
  c.Glow(8, 0.9, [&](cairo_t* g) {
    cairo_arc(g, kC, kC, 224, ArcAngle(fromDeg), ArcAngle(toDeg));
    SetColor(g, pal::kOrange);
    cairo_set_line_width(g, 6);
    cairo_stroke(g);
  });
  cairo_arc(cr, kC, kC, 224, ArcAngle(fromDeg), ArcAngle(toDeg));
  SetColor(cr, pal::kOrangeLight);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
}

// Glass highlight over the upper half, last so it lies over the numbers.
void DialGlass(cairo_t* cr) {
  cairo_save(cr);
  cairo_arc(cr, kC, kC, 236, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_arc(cr, kC - 60, kC - 300, 380, 0, 2 * kPi);
  SetLinear(cr, 0, 0, 0, kC, {{0, {1, 1, 1, 0.10}}, {1, {1, 1, 1, 0.0}}});
  cairo_fill(cr);
  cairo_restore(cr);
}

// A scale number at `deg`, its ink box as far out as it goes without
// reaching radius `inner` (just inside the long marks). Wide numbers lie
// along the scale where it runs across the top, so pushing each box out by
// its own extent towards the marks gives them the room the wider arc has
// there instead of crowding them at one radius.
void DialLabel(cairo_t* cr, const std::string& text, double deg, double inner, const Rgba& c) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  const double reach = std::fabs(std::sin(Rad(deg))) * e.width / 2 + std::fabs(std::cos(Rad(deg))) * e.height / 2;
  const double r = inner - reach;
  TextCentered(cr, text, Px(r, deg), Py(r, deg), c);
}

void SpeedFace(const std::string& out) {
  Canvas c(kDial, kDial);
  cairo_t* cr = c.cr();
  DialBody(c, SpeedAngle(0), SpeedAngle(260));
  for (int v = 0; v <= 260; v += 5) {
    double a = SpeedAngle(v);
    if (v % 20 == 0) Tick(cr, a, 222, 192, 4.5, pal::kWhite);
    else if (v % 10 == 0) Tick(cr, a, 222, 204, 3, {1, 1, 1, 0.8});
    else Tick(cr, a, 222, 212, 1.5, {1, 1, 1, 0.5});
  }
  SelectFace(cr, Face::UiBold, 28);
  for (int v = 0; v <= 260; v += 20)
    DialLabel(cr, std::to_string(v), SpeedAngle(v), 184, v >= 200 ? pal::kOrangeLight : pal::kWhite);
  DialGlass(cr);
  c.Save(out, "Textures/2d/speed-cyfry.dds");
}

void RpmFace(const std::string& out) {
  Canvas c(kDial, kDial);
  cairo_t* cr = c.cr();
  DialBody(c, RpmAngle(0), RpmAngle(8000));
  for (int r = 0; r <= 8000; r += 250) {
    double a = RpmAngle(r);
    if (r % 1000 == 0) Tick(cr, a, 222, 190, 5, pal::kWhite);
    else if (r % 500 == 0) Tick(cr, a, 222, 204, 3, {1, 1, 1, 0.8});
    else Tick(cr, a, 222, 213, 1.5, {1, 1, 1, 0.5});
  }
  SelectFace(cr, Face::UiBold, 44);
  for (int k = 0; k <= 8; ++k) DialLabel(cr, std::to_string(k), RpmAngle(k * 1000), 182, pal::kWhite);
  SelectFace(cr, Face::UiBold, 18);
  TextCentered(cr, "x1000", kC, kC + 78, {1, 1, 1, 0.55});
  DialGlass(cr);
  c.Save(out, "Textures/2d/rpm-cyfry.dds");
}

// The boost scale lies inside the tachometer, drawn over its face with a
// transparent surround; the white arrow (0.6 of the dial) points at it.
void BoostFace(const std::string& out) {
  Canvas c(kDial, kDial);
  cairo_t* cr = c.cr();
  c.Glow(6, 0.9, [](cairo_t* g) {
    cairo_arc(g, kC, kC, 124, ArcAngle(BoostAngle(0)), ArcAngle(BoostAngle(1)));
    SetColor(g, pal::kBlue);
    cairo_set_line_width(g, 6);
    cairo_stroke(g);
  });
  cairo_arc(cr, kC, kC, 124, ArcAngle(BoostAngle(0)), ArcAngle(BoostAngle(1)));
  SetColor(cr, pal::kBlue.Mix(pal::kWhite, 0.4));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (int i = 0; i <= 8; ++i) {
    double a = BoostAngle(i / 8.0);
    Tick(cr, a, 124, i % 4 == 0 ? 106 : 114, i % 4 == 0 ? 4 : 2, pal::kWhite);
  }
  SelectFace(cr, Face::UiBold, 19);
  const char* labels[] = {"0", ".5", "1"};
  for (int i = 0; i < 3; ++i) {
    double a = BoostAngle(i / 2.0);
    TextCentered(cr, labels[i], Px(92, a), Py(92, a), pal::kBlue.Mix(pal::kWhite, 0.5));
  }
  cairo_save(cr);
  cairo_translate(cr, kC - 14, kC - 78);
  cairo_scale(cr, 0.28, 0.28);
  SetColor(cr, pal::kBlue.WithAlpha(0.85));
  DrawIcon(cr, Icon::Turbo, {0, 0, 0, 0});
  cairo_restore(cr);
  c.Save(out, "Textures/2d/boost-cyfry.dds");
}

// A needle pointing straight up from the texture's centre (angle 0).
void Needle(const std::string& out, const std::string& rel, int size, double tip, double tail,
            double base, const Rgba& colour, double capR) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  double m = size / 2.0;
  auto shape = [&](cairo_t* g) {
    cairo_move_to(g, m - base / 2, m + tail);
    cairo_line_to(g, m - base * 0.18, m - tip);
    cairo_line_to(g, m + base * 0.18, m - tip);
    cairo_line_to(g, m + base / 2, m + tail);
    cairo_close_path(g);
  };
  c.Glow(size / 60.0, 0.9, [&](cairo_t* g) {
    shape(g);
    SetColor(g, colour.Mix({0, 0, 0, 1}, 0.2));
    cairo_fill(g);
  });
  shape(cr);
  SetLinear(cr, m - base / 2, 0, m + base / 2, 0,
            {{0, colour.Mix(pal::kWhite, 0.5)}, {0.5, colour}, {1, colour.Scaled(0.7)}});
  cairo_fill(cr);
  // Pivot cap.
  cairo_arc(cr, m, m, capR, 0, 2 * kPi);
  SetRadial(cr, m - capR * 0.3, m - capR * 0.3, 1, capR * 1.2,
            {{0, {0.75, 0.76, 0.8, 1}}, {0.6, {0.22, 0.22, 0.25, 1}}, {1, {0.08, 0.08, 0.09, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, colour.WithAlpha(0.8));
  cairo_set_line_width(cr, std::max(1.5, capR * 0.12));
  cairo_stroke(cr);
  c.Save(out, rel);
}

// The rev limit: the game turns this mark to the limit and tints it red, so
// it is white: a notch at the limit and a band over the revs beyond it.
void Limiter(const std::string& out) {
  Canvas c(kDial, kDial);
  cairo_t* cr = c.cr();
  const double span = 36;  // degrees of the band (1200 rpm)
  for (int i = 0; i < 36; ++i) {
    double a0 = span * i / 36, a1 = span * (i + 1) / 36;
    cairo_arc(cr, kC, kC, 213, ArcAngle(a0), ArcAngle(a1));
    SetColor(cr, {1, 1, 1, 0.9 * (1 - 0.6 * i / 36.0)});
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, Px(236, 0) - 10, Py(236, 0));
  cairo_line_to(cr, Px(236, 0) + 10, Py(236, 0));
  cairo_line_to(cr, Px(196, 0), Py(196, 0));
  cairo_close_path(cr);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
  c.Save(out, "Textures/2d/limiter.dds");
}

// A three-spoke wheel with a wrapped rim and a marker at twelve o'clock, so
// its turn reads at a glance.
void SteeringWheelIcon(const std::string& out) {
  const int s = 256;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  double m = s / 2.0;
  c.Glow(8, 0.8, [&](cairo_t* g) {
    cairo_arc(g, m, m + 3, 104, 0, 2 * kPi);
    SetColor(g, {0, 0, 0, 1});
    cairo_set_line_width(g, 30);
    cairo_stroke(g);
  });
  for (double a : {90.0, 210.0, 330.0}) {
    double r = Rad(a);
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, m + 100 * std::cos(r), m + 100 * std::sin(r));
  }
  SetColor(cr, {0.55, 0.56, 0.6, 1});
  cairo_set_line_width(cr, 22);
  cairo_stroke(cr);
  cairo_arc(cr, m, m, 102, 0, 2 * kPi);
  SetLinear(cr, 0, 0, 0, s, {{0, {0.38, 0.38, 0.42, 1}}, {1, {0.12, 0.12, 0.14, 1}}});
  cairo_set_line_width(cr, 26);
  cairo_stroke(cr);
  // Grip wrap.
  for (int i = 0; i < 72; ++i) {
    double a = i * kPi / 36;
    cairo_move_to(cr, m + 90 * std::cos(a), m + 90 * std::sin(a));
    cairo_line_to(cr, m + 114 * std::cos(a + 0.03), m + 114 * std::sin(a + 0.03));
  }
  SetColor(cr, {1, 1, 1, 0.12});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, m, m, 102, ArcAngle(-9) , ArcAngle(9));
  SetColor(cr, pal::kOrange);
  cairo_set_line_width(cr, 26);
  cairo_stroke(cr);
  cairo_arc(cr, m, m, 34, 0, 2 * kPi);
  SetRadial(cr, m - 10, m - 10, 2, 40, {{0, {0.6, 0.61, 0.65, 1}}, {1, {0.1, 0.1, 0.11, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, pal::kOrange.WithAlpha(0.8));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  c.Save(out, "Textures/2d/steer.dds");
}

void PenaltyCard(const std::string& out) {
  const int s = 64;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  cairo_translate(cr, s / 2.0, s / 2.0);
  cairo_rotate(cr, -0.15);
  // The shadow layer starts with the card's turn already applied.
  c.Glow(3, 0.7, [](cairo_t* g) {
    cairo_translate(g, 1, 2);
    RoundedRect(g, -17, -25, 34, 50, 4);
    SetColor(g, {0, 0, 0, 1});
    cairo_fill(g);
  });
  RoundedRect(cr, -17, -25, 34, 50, 4);
  SetLinear(cr, -17, -25, 17, 25, {{0, {1, 0.95, 0.4, 1}}, {0.5, {1, 0.82, 0.05, 1}}, {1, {0.9, 0.65, 0.0, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {0.35, 0.25, 0.0, 1});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, -14, -22);
  cairo_line_to(cr, 2, -22);
  cairo_line_to(cr, -14, 4);
  cairo_close_path(cr);
  SetColor(cr, {1, 1, 1, 0.35});
  cairo_fill(cr);
  c.Save(out, "Textures/2d/yellow.dds");
}

// Gear indicator: the gear's glyph; a manual box also shows one pip per gear
// with the engaged one lit, an automatic shows "D" with the gear in use.
void Gear(const std::string& out, const std::string& rel, int gear, int topGear, bool automatic) {
  const int s = 128;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 6, 6, s - 12, s - 12, 20);
  SetLinear(cr, 0, 6, 0, s - 6, {{0, {0.12, 0.125, 0.14, 0.85}}, {1, {0.03, 0.03, 0.035, 0.85}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.18});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  std::string glyph = gear < 0 ? "R" : gear == 0 ? "N" : automatic ? "D" : std::to_string(gear);
  Rgba colour = gear < 0 ? pal::kRed : gear == 0 ? pal::kGreen : pal::kWhite;
  double gy = (automatic || gear <= 0) ? 60 : 56;
  SelectFace(cr, Face::Display, 78);
  c.Glow(7, 0.9, [&](cairo_t* g) {
    SelectFace(g, Face::Display, 78);
    cairo_new_path(g);
    TextPathCentered(g, glyph, automatic && gear > 0 ? 54 : 64, gy);
    SetColor(g, gear > 0 ? pal::kOrange : colour);
    cairo_fill(g);
  });
  TextCentered(cr, glyph, automatic && gear > 0 ? 54 : 64, gy, colour);
  if (automatic && gear > 0) {
    SelectFace(cr, Face::UiBold, 30);
    TextCentered(cr, std::to_string(gear), 96, 82, pal::kOrangeLight);
  }
  if (!automatic && topGear > 0) {
    double pitch = std::min(16.0, 96.0 / topGear);
    double x0 = 64 - pitch * (topGear - 1) / 2;
    for (int i = 1; i <= topGear; ++i) {
      cairo_arc(cr, x0 + (i - 1) * pitch, 108, 4.5, 0, 2 * kPi);
      SetColor(cr, i == gear ? pal::kOrange : Rgba{1, 1, 1, 0.25});
      cairo_fill(cr);
    }
  }
  c.Save(out, rel);
}

// Start lights: three lamps come on red one by one ("3", "2", "1"), then all
// turn green ("0").
void StartLights(const std::string& out) {
  for (int state = 0; state <= 3; ++state) {
    Canvas c(512, 256);
    cairo_t* cr = c.cr();
    c.Glow(12, 0.8, [](cairo_t* g) {
      RoundedRect(g, 30, 44, 452, 180, 40);
      SetColor(g, {0, 0, 0, 1});
      cairo_fill(g);
    });
    GlossyPanel(cr, 26, 36, 460, 184, 40, state == 0 ? pal::kGreen : pal::kRed, 0.8);
    int lit = state == 0 ? 3 : 4 - state;
    for (int i = 0; i < 3; ++i) {
      double cx = 106 + i * 150, cy = 124;
      bool on = i < lit;
      Rgba lamp = state == 0 ? pal::kGreen : pal::kRed;
      cairo_arc(cr, cx, cy, 60, 0, 2 * kPi);
      SetColor(cr, {0.02, 0.02, 0.025, 1});
      cairo_fill(cr);
      if (on) {
        c.Glow(22, 1.0, [&](cairo_t* g) {
          cairo_arc(g, cx, cy, 56, 0, 2 * kPi);
          SetColor(g, lamp);
          cairo_fill(g);
        });
        cairo_arc(cr, cx, cy, 50, 0, 2 * kPi);
        SetRadial(cr, cx - 12, cy - 14, 4, 56, {{0, lamp.Mix(pal::kWhite, 0.8)}, {0.45, lamp}, {1, lamp.Scaled(0.5)}});
        cairo_fill(cr);
      } else {
        cairo_arc(cr, cx, cy, 50, 0, 2 * kPi);
        SetRadial(cr, cx - 12, cy - 14, 4, 56, {{0, {0.25, 0.25, 0.27, 1}}, {1, {0.06, 0.06, 0.07, 1}}});
        cairo_fill(cr);
      }
      cairo_arc(cr, cx, cy, 58, 0, 2 * kPi);
      SetColor(cr, {0.6, 0.6, 0.65, 0.6});
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
    c.Save(out, "Textures/2d/sl/" + std::to_string(state) + ".png");
  }
}

bool Run(const std::string& out) {
  SpeedFace(out);
  RpmFace(out);
  BoostFace(out);
  Needle(out, "Textures/2d/arrow.dds", kDial, 226, 44, 16, pal::kOrange, 26);
  Needle(out, "Textures/2d/arroww.dds", 256, 110, 18, 9, pal::kWhite, 12);
  Limiter(out);
  SteeringWheelIcon(out);
  PenaltyCard(out);
  for (int n = -1; n <= 6; ++n)
    Gear(out, "Textures/2d/gears/auto/" + std::to_string(n) + ".png", n, 0, true);
  for (int top = 1; top <= 6; ++top)
    for (int n = -1; n <= top; ++n)
      Gear(out, "Textures/2d/gears/" + std::to_string(top) + "/" + std::to_string(n) + ".png", n,
           top, false);
  StartLights(out);
  return true;
}

assetgen::Register reg{{"hud", 3, Run}};
}  // namespace
}  // namespace assetgen
