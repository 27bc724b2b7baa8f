/*
 * Draws two pictures of a track with cairo from one shared world rectangle and one shared plan
 * routine. The road bounds are measured first, then each picture builds its own mapping from world
 * metres to pixels and hands it to the plan, which paints water, buildings, roads and the course
 * in that order so later layers cover earlier ones. The large map adds route markers, a scale bar,
 * a compass and a title. The small plan stops before the markers and uses thinner lines.
 */
#include "track_maps.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "map_marks.h"

namespace assetgen::track {

namespace {

constexpr double kPi = 3.14159265358979323846;

// World x/z to picture pixels: north (+z) up, east (+x) right, fitted into
// the box with a margin.
struct Fit {
  // Pixels per metre, the pixel position of the world's north-west corner, and that corner's world
  // x and z.
  double scale, ox, oy, x0, z1;
  Fit(glm::vec2 lo, glm::vec2 hi, double w, double h, double margin) {
    double sx = (w - 2 * margin) / (hi.x - lo.x), sz = (h - 2 * margin) / (hi.y - lo.y);
    // The smaller scale lets both extents fit. In the large map 884 x 780 pixels are usable, so a
    // 1000 x 600 m world gets min(0.884, 1.3) = 0.884, and the spare height is split evenly above
    // and below. The extents must not be zero.
    scale = std::min(sx, sz);
    ox = (w - (hi.x - lo.x) * scale) / 2;
    oy = (h - (hi.y - lo.y) * scale) / 2;
    x0 = lo.x;
    z1 = hi.y;
  }
  double X(double x) const { return ox + (x - x0) * scale; }
  double Y(double z) const { return oy + (z1 - z) * scale; }
};

void Bounds(const RoadNetwork& roads, glm::vec2& lo, glm::vec2& hi) {
  // The inverted start values let the first sample replace both corners, so at least one road with
  // samples is needed for a usable rectangle.
  lo = glm::vec2(1e30f);
  hi = glm::vec2(-1e30f);
  for (const auto& r : roads.Roads())
    for (const auto& s : r.path.Samples()) {
      // Samples lie on the centre line. Padding by the full width, twice the distance to the
      // road's edge, leaves room for the roadside too.
      lo = glm::min(lo, s.p - glm::vec2(r.width));
      hi = glm::max(hi, s.p + glm::vec2(r.width));
    }
}

// Only adds the line to the current path; the caller sets colour and width and strokes it. A
// positive offset lies to the right of the direction of travel.
void PathLine(cairo_t* cr, const Fit& fit, const Path& p, float offset) {
  bool first = true;
  for (const auto& s : p.Samples()) {
    glm::vec2 q = s.p + RightOf(s.dir) * offset;
    if (first) cairo_move_to(cr, fit.X(q.x), fit.Y(q.y));
    else cairo_line_to(cr, fit.X(q.x), fit.Y(q.y));
    first = false;
  }
}

void DrawPlan(Canvas& c, const Fit& fit, const TrackDesc& d, const RoadNetwork& roads, const CourseLayout& course,
              const Scenery& sc, double lineScale, bool routes) {
  cairo_t* cr = c.cr();
  for (const auto& w : d.water) {
    // Cairo wants the top left corner, which is the north edge, hence hi.y here.
    cairo_rectangle(cr, fit.X(w.lo.x), fit.Y(w.hi.y), (w.hi.x - w.lo.x) * fit.scale, (w.hi.y - w.lo.y) * fit.scale);
    SetColor(cr, {0.05, 0.14, 0.24, 1});
    cairo_fill(cr);
  }
  for (const auto& b : sc.footprints) {
    for (int k = 0; k < 4; ++k) {
      if (k == 0) cairo_move_to(cr, fit.X(b[k].x), fit.Y(b[k].y));
      else cairo_line_to(cr, fit.X(b[k].x), fit.Y(b[k].y));
    }
    cairo_close_path(cr);
  }
  // All footprints are one path by now, so a single fill and a single stroke paint them; the fill
  // must preserve the path for the outline.
  SetColor(cr, {0.17, 0.19, 0.24, 1});
  cairo_fill_preserve(cr);
  SetColor(cr, {0.25, 0.28, 0.34, 1});
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Pavements of all roads come before any carriageway, otherwise a road drawn later would lay its
  // pavement across the asphalt of one it crosses.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& r : roads.Roads()) {
      PathLine(cr, fit, r.path, 0);
      double w = (r.width + (pass == 0 ? 2 * std::max(r.pavement, 0.0f) : 0)) * fit.scale;
      SetColor(cr, pass == 0 ? Rgba{0.36, 0.38, 0.42, 1} : Rgba{0.10, 0.10, 0.12, 1});
      // The minimum widths keep streets visible at small scales: 8 m at 0.2 pixels per metre would
      // be 1.6 pixels and is drawn at 2.5.
      cairo_set_line_width(cr, std::max(w, pass == 0 ? 4.0 : 2.5));
      cairo_stroke(cr);
    }
  // The course, lit, with arrows in the forward direction.
  c.Glow(10 * lineScale, 0.9, [&](cairo_t* g) {
    PathLine(g, fit, course.centre, 0);
    SetColor(g, pal::kOrange);
    cairo_set_line_width(g, 9 * lineScale);
    cairo_stroke(g);
  });
  PathLine(cr, fit, course.centre, 0);
  SetColor(cr, pal::kOrangeLight);
  cairo_set_line_width(cr, 3.5 * lineScale);
  cairo_stroke(cr);
  const float len = course.centre.Length();
  // A 500 m course gets arrows at 60, 240 and 420 m; one of 90 m or less gets none.
  for (float s = 60; s < len - 30; s += 180) {
    PathSample p = course.centre.At(s);
    cairo_save(cr);
    cairo_translate(cr, fit.X(p.p.x), fit.Y(p.p.y));
    // Picture y grows downwards, so the z part is negated: a course running north turns the arrow
    // by -90 degrees, pointing it up.
    cairo_rotate(cr, std::atan2(-p.dir.y, p.dir.x));
    cairo_move_to(cr, 9 * lineScale, 0);
    cairo_line_to(cr, -6 * lineScale, -7 * lineScale);
    cairo_line_to(cr, -6 * lineScale, 7 * lineScale);
    cairo_close_path(cr);
    SetColor(cr, {0.12, 0.05, 0.0, 1});
    cairo_fill(cr);
    cairo_restore(cr);
  }
  if (!routes) return;
  // Each route's start: a numbered disc, green; its finish a chequered tick.
  for (std::size_t i = 0; i < course.routes.size(); ++i) {
    const auto& r = course.routes[i];
    glm::vec3 a = (r.finish1 + r.finish2) * 0.5f;
    // Finishes have a loop of their own ahead of the starts, so a start label always lies on top
    // of a finish mark.
    cairo_arc(cr, fit.X(a.x), fit.Y(a.z), 9, 0, 2 * kPi);
    SetColor(cr, pal::kWhite);
    cairo_fill(cr);
    cairo_arc(cr, fit.X(a.x), fit.Y(a.z), 5, 0, 2 * kPi);
    SetColor(cr, pal::kBlack);
    cairo_fill(cr);
  }
  for (std::size_t i = 0; i < course.routes.size(); ++i) {
    const auto& r = course.routes[i];
    glm::vec3 a = (r.start1 + r.start2) * 0.5f;
    // Offset the label sideways so routes that share a start stay readable.
    double lx = fit.X(a.x) + (r.reversed ? -26 : 26), ly = fit.Y(a.z) + (i % 2 ? 16 : -16);
    cairo_arc(cr, lx, ly, 17, 0, 2 * kPi);
    SetColor(cr, r.reversed ? pal::kBlue : pal::kGreen);
    cairo_fill(cr);
    cairo_move_to(cr, lx, ly);
    cairo_line_to(cr, fit.X(a.x), fit.Y(a.z));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    SelectFace(cr, Face::UiBold, 20);
    TextCentered(cr, std::to_string(i + 1), lx, ly, pal::kBlack);
  }
}

}  // namespace

void WriteTrackPictures(int number, const TrackDesc& d, const Theme& theme, const RoadNetwork& roads,
                        const CourseLayout& course, const Scenery& sc, const std::string& out) {
  glm::vec2 lo, hi;
  Bounds(roads, lo, hi);
  {
    const int w = 1024, h = 920;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    RoundedRect(cr, 0, 0, w, h, 24);
    SetLinear(cr, 0, 0, w, h, {{0, {0.07, 0.09, 0.12, 1}}, {1, {0.03, 0.04, 0.06, 1}}});
    cairo_fill(cr);
    Fit fit(lo, hi, w, h, 70);
    DrawPlan(c, fit, d, roads, course, sc, 1.0, true);
    // Scale bar (200 m) and compass.
    double bar = 200 * fit.scale;
    cairo_rectangle(cr, w - 70 - bar, h - 52, bar, 6);
    SetColor(cr, {1, 1, 1, 0.6});
    cairo_fill(cr);
    SelectFace(cr, Face::Ui, 18);
    TextCentered(cr, "200 m", w - 70 - bar / 2, h - 70, {1, 1, 1, 0.7});
    DrawMapCompass(cr, 70, h - 70);
    SelectFace(cr, Face::Display, 34);
    TextCentered(cr, d.name, w / 2.0, 38, pal::kWhite);
    DrawMapFrame(cr, w, h);
    c.Save(out, "Textures/gui/map_track" + std::to_string(number) + ".dds");
  }
  {
    const int w = 512, h = 256;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    RoundedRect(cr, 0, 0, w, h, 18);
    // The clip keeps the sky and the plan inside the rounded corners. It is lifted before the
    // border, whose 3 pixel line then covers 0.5 to 3.5 pixels from the edge.
    cairo_clip(cr);
    SetLinear(cr, 0, 0, 0, h, {{0, theme.skyTop}, {1, theme.skyHorizon}});
    cairo_paint(cr);
    Fit fit(lo, hi, w, h, 18);
    DrawPlan(c, fit, d, roads, course, sc, 0.5, false);
    cairo_reset_clip(cr);
    RoundedRect(cr, 2, 2, w - 4, h - 4, 16);
    SetColor(cr, pal::kOrange.WithAlpha(0.8));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    c.Save(out, "Textures/gui/track" + std::to_string(number) + ".png");
  }
}

}  // namespace assetgen::track
