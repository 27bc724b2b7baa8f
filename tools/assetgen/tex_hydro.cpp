// The hydraulics screens: the switch panel (the car from above with a socket
// under each of the nine switches), the switch in both positions, the pump
// lamp, the dance target strip and the nine letter tiles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "generator.h"
#include "icons.h"

namespace assetgen {
namespace {
constexpr double kPi = 3.14159265358979323846;

struct SwitchSpot {
  const char* letter;
  double dx, dy;  // centre offset in panel sides, as the panel places the switch
};
// Laid out like the car seen from above, front up.
constexpr SwitchSpot kSpots[9] = {{"q", -0.25, -0.24}, {"w", 0, -0.4},  {"e", 0.25, -0.24},
                                  {"a", -0.25, 0},     {"s", 0, 0.1},   {"d", 0.25, 0},
                                  {"z", -0.25, 0.24},  {"x", 0, 0.4},   {"c", 0.25, 0.24}};

// Row colours shared by the panel's key letters and the dance tiles: front
// orange, middle green, rear blue.
Rgba RowColour(int index) {
  int row = index / 3;
  return row == 0 ? pal::kOrange : row == 1 ? pal::kGreen : pal::kBlue;
}

std::string Upper(const char* s) {
  std::string u(s);
  for (auto& ch : u) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return u;
}

// Where a switch's key letter goes: up and out from the corner and side
// sockets; beside the front and rear sockets, which touch the panel's top
// and bottom; above the middle one, whose sides are taken by A and D. The
// letter must stay on the panel and clear of every socket: a layout that
// breaks that stops the family rather than ship a cut or covered letter.
void KeyLabelSpot(cairo_t* cr, int index, const std::string& letter, int side, double socketR, double& lx, double& ly) {
  const SwitchSpot& spot = kSpots[index];
  const double x = side / 2.0 + spot.dx * side, y = side / 2.0 + spot.dy * side;
  cairo_text_extents_t e;
  cairo_text_extents(cr, letter.c_str(), &e);
  const double gap = 6, hw = e.width / 2, hh = e.height / 2;
  if (spot.dx != 0) {
    lx = x + (spot.dx < 0 ? -1 : 1) * 0.15 * side;
    ly = y - 0.1 * side;
  } else if (index == 4) {
    lx = x;
    ly = y - socketR - gap - hh - 3;
  } else {
    lx = x + socketR + gap + hw + 3;
    ly = y;
  }
  const double margin = 0.07 * side;  // inside the panel's rim and its rounded corners
  if (lx - hw < margin || lx + hw > side - margin || ly - hh < margin || ly + hh > side - margin)
    throw std::runtime_error("hydro panel: key letter " + letter + " runs off the panel");
  for (const SwitchSpot& other : kSpots) {
    const double ox = side / 2.0 + other.dx * side, oy = side / 2.0 + other.dy * side;
    const double nx = std::clamp(ox, lx - hw, lx + hw), ny = std::clamp(oy, ly - hh, ly + hh);
    if (std::hypot(nx - ox, ny - oy) < socketR + gap)
      throw std::runtime_error("hydro panel: key letter " + letter + " touches the socket of " + other.letter);
  }
}

void Panel(const std::string& out) {
  const int s = 512;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  c.Glow(14, 0.8, [&](cairo_t* g) {
    RoundedRect(g, 16, 20, s - 32, s - 32, 48);
    SetColor(g, {0, 0, 0, 1});
    cairo_fill(g);
  });
  GlossyPanel(cr, 12, 12, s - 24, s - 24, 48, pal::kOrange, 0.9);
  // Diamond-plate texture, a nod to the trunk installs.
  cairo_save(cr);
  RoundedRect(cr, 24, 24, s - 48, s - 48, 40);
  cairo_clip(cr);
  for (int y = 0; y < s; y += 22)
    for (int x = (y / 22) % 2 * 11; x < s; x += 22) {
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, ((x / 11 + y / 22) % 2) ? 0.8 : -0.8);
      RoundedRect(cr, -7, -2, 14, 4, 2);
      cairo_restore(cr);
    }
  SetColor(cr, {1, 1, 1, 0.035});
  cairo_fill(cr);
  cairo_restore(cr);
  // The car from above, nose up, wheels under the corner switches.
  double cx = s / 2.0;
  auto sx = [&](double d) { return cx + d * s; };
  for (int side = -1; side <= 1; side += 2)
    for (int end = -1; end <= 1; end += 2) {
      RoundedRect(cr, sx(side * 0.25) - 22, sx(end * 0.24) - 44, 44, 88, 10);
      SetColor(cr, {0.02, 0.02, 0.02, 1});
      cairo_fill(cr);
    }
  CarTopPath(cr, sx(-0.2), sx(-0.47), 0.4 * s, 0.94 * s);
  SetLinear(cr, sx(-0.2), 0, sx(0.2), 0, {{0, {0.22, 0.23, 0.26, 1}}, {0.5, {0.34, 0.35, 0.39, 1}},
                                          {1, {0.22, 0.23, 0.26, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, pal::kOrange.WithAlpha(0.7));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Windscreen and rear window.
  RoundedRect(cr, sx(-0.15), sx(-0.17), 0.3 * s, 0.08 * s, 14);
  RoundedRect(cr, sx(-0.15), sx(0.2), 0.3 * s, 0.06 * s, 14);
  SetColor(cr, {0.05, 0.08, 0.12, 0.9});
  cairo_fill(cr);
  // Sockets and the key letters beside them.
  const double socketR = 0.105 * s;
  for (int i = 0; i < 9; ++i) {
    cairo_arc(cr, sx(kSpots[i].dx), sx(kSpots[i].dy), socketR, 0, 2 * kPi);
    SetColor(cr, {0, 0, 0, 0.65});
    cairo_fill_preserve(cr);
    SetColor(cr, RowColour(i).WithAlpha(0.9));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  SelectFace(cr, Face::UiBold, 24);
  for (int i = 0; i < 9; ++i) {
    const std::string letter = Upper(kSpots[i].letter);
    double lx, ly;
    KeyLabelSpot(cr, i, letter, s, socketR, lx, ly);
    TextCentered(cr, letter, lx, ly, RowColour(i));
  }
  c.Save(out, "Textures/gui/hydropanel.dds");
}

// A toggle switch seen from above: chrome bat lever on a round base; on,
// the lever points forward and the ring glows green.
void Switch(const std::string& out, bool on) {
  const int s = 128;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  double m = s / 2.0;
  Rgba ring = on ? pal::kGreen : Rgba{0.55, 0.1, 0.08, 1};
  if (on)
    c.Glow(10, 1.0, [&](cairo_t* g) {
      cairo_arc(g, m, m, 52, 0, 2 * kPi);
      SetColor(g, pal::kGreen);
      cairo_set_line_width(g, 10);
      cairo_stroke(g);
    });
  cairo_arc(cr, m, m, 54, 0, 2 * kPi);
  SetRadial(cr, m, m, 10, 56, {{0, {0.3, 0.31, 0.34, 1}}, {1, {0.08, 0.08, 0.09, 1}}});
  cairo_fill(cr);
  cairo_arc(cr, m, m, 50, 0, 2 * kPi);
  SetColor(cr, ring);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_arc(cr, m, m, 22, 0, 2 * kPi);
  SetRadial(cr, m - 6, m - 6, 2, 24, {{0, {0.9, 0.9, 0.93, 1}}, {1, {0.3, 0.3, 0.33, 1}}});
  cairo_fill(cr);
  double dir = on ? -1 : 1;  // up when on
  c.Glow(5, 0.8, [&](cairo_t* g) {
    cairo_move_to(g, m + 3, m + 3);
    cairo_line_to(g, m + 3, m + dir * 40 + 3);
    SetColor(g, {0, 0, 0, 1});
    cairo_set_line_width(g, 16);
    cairo_set_line_cap(g, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(g);
  });
  cairo_move_to(cr, m, m);
  cairo_line_to(cr, m, m + dir * 40);
  SetLinear(cr, m - 8, 0, m + 8, 0, {{0, {0.55, 0.56, 0.6, 1}}, {0.4, {1, 1, 1, 1}}, {1, {0.45, 0.46, 0.5, 1}}});
  cairo_set_line_width(cr, 14);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_arc(cr, m, m + dir * 40, 10, 0, 2 * kPi);
  SetRadial(cr, m - 3, m + dir * 40 - 3, 1, 11, {{0, pal::kWhite}, {1, {0.55, 0.56, 0.6, 1}}});
  cairo_fill(cr);
  c.Save(out, on ? "Textures/gui/hydroswitch1.dds" : "Textures/gui/hydroswitch0.dds");
}

// A pump motor with its lamp; the game tints it red while the pump runs and
// grey when the pump is not fitted, so it is drawn in light neutral tones.
// The game stacks the four lamps closer than their square is wide (a
// square of 0.08 screen widths every 0.06 screen heights), so the pump is a
// low strip across the middle of its square with clear space above and
// below: the lamps stand one over another without covering each other.
void Pump(const std::string& out) {
  const int s = 128;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  RoundedRect(cr, 8, 44, s - 16, 40, 12);
  SetLinear(cr, 0, 44, 0, 84, {{0, {0.42, 0.43, 0.46, 0.9}}, {1, {0.15, 0.155, 0.17, 0.9}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.6});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Motor body: a ribbed cylinder lying across, the reservoir at its end.
  RoundedRect(cr, 18, 52, 62, 24, 8);
  SetLinear(cr, 0, 52, 0, 76, {{0, {0.95, 0.95, 0.96, 1}}, {0.5, {0.7, 0.71, 0.74, 1}}, {1, {0.45, 0.46, 0.5, 1}}});
  cairo_fill(cr);
  for (int i = 0; i < 6; ++i) cairo_rectangle(cr, 24 + i * 9, 54, 3, 20);
  SetColor(cr, {0, 0, 0, 0.25});
  cairo_fill(cr);
  RoundedRect(cr, 80, 56, 12, 16, 3);
  SetColor(cr, {0.75, 0.76, 0.8, 1});
  cairo_fill(cr);
  // The lamp.
  cairo_arc(cr, 104, 64, 10, 0, 2 * kPi);
  SetRadial(cr, 101, 61, 1, 11, {{0, pal::kWhite}, {1, {0.75, 0.75, 0.78, 1}}});
  cairo_fill_preserve(cr);
  SetColor(cr, {0.2, 0.2, 0.22, 1});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  c.Save(out, "Textures/gui/hydropump.dds");
}

// The dance strip's target (drawn 0.3 W by 0.075 W, over the scrolling
// tiles): an open ring in the middle where the tile must be, and a rail that
// fades out to both sides.
void DanceCircle(const std::string& out) {
  const int w = 1024, h = 256;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  double cx = w / 2.0, cy = h / 2.0, r = 112;
  for (int side = -1; side <= 1; side += 2) {
    double x0 = cx + side * (r + 10), x1 = cx + side * (w / 2.0);
    SetLinear(cr, x0, 0, x1, 0, {{0, {1, 1, 1, 0.55}}, {1, {1, 1, 1, 0}}});
    cairo_rectangle(cr, std::min(x0, x1), cy - 3, std::fabs(x1 - x0), 6);
    cairo_fill(cr);
    for (int k = 1; k <= 6; ++k) {
      double x = cx + side * (r + 10 + k * 56);
      double a = 0.5 * (1 - k / 7.0);
      cairo_rectangle(cr, x - 2, cy - 18, 4, 36);
      SetColor(cr, {1, 1, 1, a});
      cairo_fill(cr);
    }
  }
  c.Glow(16, 1.0, [&](cairo_t* g) {
    cairo_arc(g, cx, cy, r, 0, 2 * kPi);
    SetColor(g, pal::kOrange);
    cairo_set_line_width(g, 12);
    cairo_stroke(g);
  });
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  SetColor(cr, pal::kOrangeLight);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // Marks of the hit window on the ring.
  for (int i = 0; i < 4; ++i) {
    double a = i * kPi / 2;
    cairo_move_to(cr, cx + (r - 12) * std::cos(a), cy + (r - 12) * std::sin(a));
    cairo_line_to(cr, cx + (r + 12) * std::cos(a), cy + (r + 12) * std::sin(a));
  }
  SetColor(cr, pal::kWhite);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  c.Save(out, "Textures/gui/dancecircle.dds");
}

// A letter tile: the key, in the colour of its row, with a small map of
// where the switch lies on the car.
void LetterTile(const std::string& out, int index) {
  const int s = 128;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  Rgba col = RowColour(index);
  c.Glow(6, 0.8, [&](cairo_t* g) {
    RoundedRect(g, 8, 10, s - 16, s - 16, 22);
    SetColor(g, col.Scaled(0.6));
    cairo_fill(g);
  });
  GlossyPanel(cr, 8, 8, s - 16, s - 16, 22, col, 1.0);
  RoundedRect(cr, 9.5, 9.5, s - 19, s - 19, 21);
  SetColor(cr, col);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  SelectFace(cr, Face::UiBold, 62);
  c.Glow(5, 0.9, [&](cairo_t* g) {
    SelectFace(g, Face::UiBold, 62);
    cairo_new_path(g);
    TextPathCentered(g, Upper(kSpots[index].letter), 52, 62);
    SetColor(g, col);
    cairo_fill(g);
  });
  TextCentered(cr, Upper(kSpots[index].letter), 52, 62, pal::kWhite);
  for (int i = 0; i < 9; ++i) {
    double x = 98 + (i % 3) * 9 - 9, y = 28 + (i / 3) * 9;
    cairo_arc(cr, x, y, 3.2, 0, 2 * kPi);
    SetColor(cr, i == index ? col.Mix(pal::kWhite, 0.3) : Rgba{1, 1, 1, 0.22});
    cairo_fill(cr);
  }
  c.Save(out, std::string("Textures/gui/") + kSpots[index].letter + ".dds");
}

bool Run(const std::string& out) {
  try {
    Panel(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return false;
  }
  Switch(out, false);
  Switch(out, true);
  Pump(out);
  DanceCircle(out);
  for (int i = 0; i < 9; ++i) LetterTile(out, i);
  return true;
}

assetgen::Register reg{{"hydro", 2, Run}};
}  // namespace
}  // namespace assetgen
