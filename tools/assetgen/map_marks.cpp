/*
 * Draws the shared map marks straight onto the caller's cairo context, the compass inside a save
 * and restore so its translation does not leak out.
 */
#include "map_marks.h"

#include "canvas.h"

namespace assetgen {

void DrawMapCompass(cairo_t* cr, double cx, double cy) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_move_to(cr, 0, -34);
  cairo_line_to(cr, 12, 0);
  cairo_line_to(cr, 0, 34);
  cairo_line_to(cr, -12, 0);
  cairo_close_path(cr);
  SetColor(cr, {1, 1, 1, 0.5});
  cairo_fill(cr);
  cairo_move_to(cr, 0, -34);
  cairo_line_to(cr, 12, 0);
  cairo_line_to(cr, -12, 0);
  cairo_close_path(cr);
  SetColor(cr, pal::kOrange);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawMapFrame(cairo_t* cr, int w, int h) {
  // The 4 wide stroke is centred 3 in from the border, so its outer edge stays 1 inside the
  // picture.
  RoundedRect(cr, 3, 3, w - 6, h - 6, 22);
  SetColor(cr, pal::kOrange.WithAlpha(0.7));
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

}  // namespace assetgen
