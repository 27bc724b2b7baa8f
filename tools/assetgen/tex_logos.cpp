// The game's logo, the studio's and the two partners' marks shown by the
// intro, and the small row of marks on the menu.
#include <cmath>

#include "canvas.h"
#include "generator.h"

namespace assetgen {
namespace {
// Draws five logo pictures with cairo and saves each under the output folder. The mark functions
// draw a sign at any centre and size, so one shape serves the glow layer, the sharp drawing over
// it and the small white row for the menu. The single logos share one course: canvas, glow, mark,
// letter-spaced name as a path, fill, save. Run makes them in turn, and the static object at the
// end hands Run to the generator. No picture uses another's result, so their order is free.
constexpr double kPi = 3.14159265358979323846;

// Text with extra space between letters, centred on (cx, cy); path only.
void SpacedTextPath(cairo_t* cr, const std::string& text, double cx, double cy, double spacing) {
  double total = 0;
  std::vector<double> widths;
  for (char ch : text) {
    char s[2] = {ch, 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    widths.push_back(e.x_advance);
    total += e.x_advance;
  }
  // Gaps lie only between letters: GAMES at spacing 40 has four, adding 160 to the summed
  // advances.
  total += spacing * (text.size() - 1);
  cairo_text_extents_t all;
  cairo_text_extents(cr, text.c_str(), &all);
  // The baseline is set so that the ink, not the font's line box, is centred on cy. With a
  // y_bearing of -80 and a height of 80 it falls at cy + 40, and the ink runs from cy - 40 to cy +
  // 40.
  double x = cx - total / 2, y = cy - all.y_bearing - all.height / 2;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char s[2] = {text[i], 0};
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s);
    x += widths[i] + spacing;
  }
}

// Polished chrome over a dark outline with a warm glow: the look of the
// badge script on the cars themselves.
void ChromeFill(cairo_t* cr, double top, double bottom) {
  double m = (top + bottom) / 2;
  SetLinear(cr, 0, top, 0, bottom,
            {{0, {1, 1, 1, 1}}, {0.35, {0.78, 0.82, 0.9, 1}}, {0.5, {0.22, 0.24, 0.3, 1}},
             {0.52, {0.45, 0.35, 0.25, 1}}, {0.75, {1.0, 0.85, 0.6, 1}}, {1, {0.6, 0.55, 0.5, 1}}});
  (void)m;
}

void GameLogo(const std::string& out) {
  const int w = 1024, h = 512;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  const std::string name = "HALVEXMONTERA";
  // The size starts at 150 and drops by 4 until the name fits 920 of the 1024 pixels. The floor
  // test comes before the step, so the smallest size it can reach is 38. The size is lowered
  // inside the call, which keeps the variable equal to the selected face for the glow below.
  double size = 150;
  SelectFace(cr, Face::Display, size);
  while (TextWidth(cr, name) > 920 && size > 40) SelectFace(cr, Face::Display, size -= 4);
  const double cy = 230;
  cairo_text_extents_t e;
  cairo_text_extents(cr, name.c_str(), &e);
  double top = cy - e.height / 2, bottom = cy + e.height / 2;
  // The swoosh under the name: a lowrider's pinstripe.
  auto swoosh = [&](cairo_t* g) {
    // Two curves, out to the right and back, meet in a point at both ends, so filling them gives a
    // stripe that swells and tapers.
    cairo_move_to(g, 80, 330);
    cairo_curve_to(g, 300, 300, 650, 380, 950, 318);
    cairo_curve_to(g, 700, 360, 320, 320, 80, 330);
    cairo_close_path(g);
  };
  c.Glow(30, 0.9, [&](cairo_t* g) {
    // The face is selected again because the glow draws on its own context, g.
    SelectFace(g, Face::Display, size);
    cairo_new_path(g);
    TextPathCentered(g, name, w / 2.0, cy);
    swoosh(g);
    SetColor(g, pal::kOrange);
    cairo_fill(g);
  });
  swoosh(cr);
  SetLinear(cr, 80, 0, 950, 0, {{0, pal::kOrangeDeep}, {0.5, pal::kOrange}, {1, pal::kOrangeLight}});
  cairo_fill(cr);
  cairo_move_to(cr, 120, 346);
  cairo_curve_to(cr, 360, 330, 640, 392, 900, 340);
  SetColor(cr, {1, 1, 1, 0.8});
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_new_path(cr);
  TextPathCentered(cr, name, w / 2.0, cy);
  SetColor(cr, {0.02, 0.02, 0.03, 1});
  cairo_set_line_width(cr, 14);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The stroke straddles the letter edge, 7 pixels to each side. The chrome fill then covers the
  // inner half, so only the outer half stays as the dark outline; filling first would let the
  // outline eat into the letters. The path is preserved for the fill and the thin highlight after
  // it.
  cairo_stroke_preserve(cr);
  ChromeFill(cr, top, bottom);
  cairo_fill_preserve(cr);
  SetColor(cr, {1, 1, 1, 0.6});
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  c.Save(out, "Textures/intro/logo.dds");
}

// The studio's mark: a shield with a V cut from two blades.
void VantorMark(cairo_t* cr, double cx, double cy, double s, bool mono) {
  cairo_new_path(cr);
  cairo_move_to(cr, cx - s, cy - s * 0.9);
  cairo_line_to(cr, cx + s, cy - s * 0.9);
  cairo_curve_to(cr, cx + s, cy + s * 0.1, cx + s * 0.5, cy + s * 0.7, cx, cy + s);
  cairo_curve_to(cr, cx - s * 0.5, cy + s * 0.7, cx - s, cy + s * 0.1, cx - s, cy - s * 0.9);
  cairo_close_path(cr);
  if (mono) SetColor(cr, pal::kWhite);
  else SetLinear(cr, 0, cy - s, 0, cy + s, {{0, pal::kOrangeLight}, {0.6, pal::kOrange}, {1, pal::kOrangeDeep}});
  cairo_fill(cr);
  Rgba cut = mono ? Rgba{0, 0, 0, 0} : Rgba{0.06, 0.06, 0.07, 1};
  cairo_move_to(cr, cx - s * 0.62, cy - s * 0.62);
  cairo_line_to(cr, cx - s * 0.28, cy - s * 0.62);
  cairo_line_to(cr, cx, cy + s * 0.18);
  cairo_line_to(cr, cx + s * 0.28, cy - s * 0.62);
  cairo_line_to(cr, cx + s * 0.62, cy - s * 0.62);
  cairo_line_to(cr, cx + s * 0.1, cy + s * 0.66);
  cairo_line_to(cr, cx - s * 0.1, cy + s * 0.66);
  cairo_close_path(cr);
  // CLEAR ignores the colour and wipes the canvas to transparent inside the V, along with anything
  // drawn there earlier. The operator stays set on the context, so it must go back to OVER or
  // later drawing would erase too.
  if (mono) cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  SetColor(cr, cut);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void VantorLogo(const std::string& out) {
  const int s = 1024;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  c.Glow(40, 0.7, [&](cairo_t* g) { VantorMark(g, s / 2.0, 380, 230, false); });
  VantorMark(cr, s / 2.0, 380, 230, false);
  SelectFace(cr, Face::UiBold, 120);
  cairo_new_path(cr);
  SpacedTextPath(cr, "VANTOR", s / 2.0, 740, 24);
  SetLinear(cr, 0, 680, 0, 800, {{0, pal::kWhite}, {1, {0.75, 0.76, 0.8, 1}}});
  cairo_fill(cr);
  SelectFace(cr, Face::Ui, 56);
  cairo_new_path(cr);
  SpacedTextPath(cr, "GAMES", s / 2.0, 850, 40);
  SetColor(cr, pal::kOrange);
  cairo_fill(cr);
  c.Save(out, "Textures/intro/vantorlogo.dds");
}

// A partner: a ring with a swept wing.
void OrlinMark(cairo_t* cr, double cx, double cy, double s, const Rgba& col) {
  // An arc is joined by a line to any point left in the path, so the path is emptied first.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, s, 0, 2 * kPi);
  SetColor(cr, col);
  cairo_set_line_width(cr, s * 0.12);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - s * 0.7, cy + s * 0.25);
  cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.1, cx + s * 0.2, cy - s * 0.7, cx + s * 0.75, cy - s * 0.45);
  cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.2, cx + s * 0.1, cy + s * 0.2, cx + s * 0.35, cy + s * 0.5);
  cairo_curve_to(cr, cx, cy + s * 0.2, cx - s * 0.4, cy + s * 0.3, cx - s * 0.7, cy + s * 0.25);
  cairo_close_path(cr);
  // The wing takes the colour set for the ring. All its curve points lie within 0.94 s of the
  // centre, the ring's inner edge, so it never touches the ring.
  cairo_fill(cr);
}

void OrlinLogo(const std::string& out) {
  const int s = 512;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  c.Glow(20, 0.6, [&](cairo_t* g) { OrlinMark(g, s / 2.0, 200, 130, pal::kBlue); });
  OrlinMark(cr, s / 2.0, 200, 130, pal::kBlue.Mix(pal::kWhite, 0.3));
  SelectFace(cr, Face::Display, 84);
  cairo_new_path(cr);
  SpacedTextPath(cr, "ORLIN", s / 2.0, 420, 14);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
  c.Save(out, "Textures/intro/orlinlogo.dds");
}

// The other partner: a rounded tile with rising sound bars.
void MoxtelMark(cairo_t* cr, double cx, double cy, double s, const Rgba& col, bool cutBars) {
  cairo_new_path(cr);
  RoundedRect(cr, cx - s, cy - s, 2 * s, 2 * s, s * 0.35);
  SetColor(cr, col);
  cairo_fill(cr);
  const double bars[] = {0.35, 0.6, 0.9, 0.6, 0.35};
  for (int i = 0; i < 5; ++i) {
    // Bars stand centred on cy, 0.18 s wide with gaps of 0.14 s, and a corner radius of half the
    // width rounds their ends. At s = 200 they are 98, 168, 252, 168 and 98 high.
    double bh = s * 1.4 * bars[i], bx = cx - s * 0.7 + i * s * 0.32;
    RoundedRect(cr, bx, cy - bh / 2, s * 0.18, bh, s * 0.09);
  }
  if (cutBars) cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  SetColor(cr, {0.05, 0.05, 0.06, 1});
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void MoxtelLogo(const std::string& out) {
  const int s = 1024;
  Canvas c(s, s);
  cairo_t* cr = c.cr();
  c.Glow(40, 0.6, [&](cairo_t* g) { MoxtelMark(g, s / 2.0, 400, 200, pal::kGreen, false); });
  cairo_new_path(cr);
  // This tile repeats the mark's own outline so that it can carry a gradient: centre 400 and
  // half-size 200 give 200 to 600, and the radius 70 is 0.35 of 200. Change these numbers together
  // with the mark calls.
  RoundedRect(cr, s / 2.0 - 200, 200, 400, 400, 70);
  SetLinear(cr, 0, 200, 0, 600, {{0, pal::kGreen.Mix(pal::kWhite, 0.3)}, {1, pal::kGreenDeep}});
  cairo_fill(cr);
  // The transparent colour makes the mark's tile paint nothing, so only the dark bars land on the
  // gradient.
  MoxtelMark(cr, s / 2.0, 400, 200, {0, 0, 0, 0}, false);
  SelectFace(cr, Face::UiBold, 130);
  cairo_new_path(cr);
  SpacedTextPath(cr, "MOXTEL", s / 2.0, 800, 18);
  SetColor(cr, pal::kWhite);
  cairo_fill(cr);
  c.Save(out, "Textures/intro/moxtellogo.dds");
}

// The menu's corner: the three marks in white (the menu draws it faint).
void Loga(const std::string& out) {
  const int w = 512, h = 256;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // The cut shapes erase whatever lies under them, so the marks must stay apart. They span about
  // 20 to 160, 190 to 322 and 358 to 486 across.
  VantorMark(cr, 90, 128, 70, true);
  OrlinMark(cr, 256, 128, 62, pal::kWhite);
  MoxtelMark(cr, 422, 128, 64, pal::kWhite, true);
  c.Save(out, "Textures/gui/loga.png");
}

bool Run(const std::string& out) {
  GameLogo(out);
  VantorLogo(out);
  OrlinLogo(out);
  MoxtelLogo(out);
  Loga(out);
  return true;
}

assetgen::Register reg{{"logos", 1, Run}};
}  // namespace
}  // namespace assetgen
