// The application icon the desktop shows in its launcher and task bar: a low
// coupe against a night street's orange horizon, in the sizes of the icon
// theme's hicolor folders. Drawn once per size rather than scaled down, so
// the small ones keep their edges crisp.
#include <string>

#include "canvas.h"
#include "generator.h"
#include "icons.h"

namespace assetgen {
namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256, 512};

void DrawAppIcon(cairo_t* cr, double s) {
  cairo_save(cr);
  cairo_scale(cr, s / 256.0, s / 256.0);
  const double margin = 8, side = 256 - 2 * margin, radius = 48;

  // Tile: dusk sky going from violet at the top to an orange horizon.
  RoundedRect(cr, margin, margin, side, side, radius);
  SetLinear(cr, 0, margin, 0, margin + side,
            {{0, {0.10, 0.06, 0.22, 1}}, {0.55, {0.36, 0.10, 0.34, 1}}, {0.78, pal::kOrangeDeep}, {1, pal::kOrange}});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 6);
  SetColor(cr, {0.05, 0.03, 0.10, 1});
  cairo_stroke(cr);

  // A low sun half behind the street.
  cairo_new_path(cr);
  cairo_arc(cr, 128, 178, 54, 3.14159265358979, 2 * 3.14159265358979);
  SetLinear(cr, 0, 124, 0, 178, {{0, pal::kGold}, {1, pal::kOrangeLight}});
  cairo_fill(cr);

  // The street, and the car on it: a dark silhouette with a chrome line.
  cairo_new_path(cr);
  cairo_rectangle(cr, margin + 3, 178, side - 6, 26);
  SetColor(cr, {0.06, 0.04, 0.09, 1});
  cairo_fill(cr);
  cairo_new_path(cr);
  CarSidePath(cr, 30, 122, 196, 62);
  SetColor(cr, {0.04, 0.03, 0.06, 1});
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 4);
  SetColor(cr, pal::kBlue.WithAlpha(0.9));
  cairo_stroke(cr);

  // Under-glow: the lowrider sits a finger's width off the ground.
  cairo_new_path(cr);
  cairo_rectangle(cr, 44, 186, 168, 5);
  SetColor(cr, pal::kBlue.WithAlpha(0.65));
  cairo_fill(cr);
  cairo_restore(cr);
}

bool Run(const std::string& out) {
  for (int size : kSizes) {
    Canvas c(size, size);
    DrawAppIcon(c.cr(), size);
    c.Save(out, "icons/halvexmontera_" + std::to_string(size) + ".png");
  }
  return true;
}

assetgen::Register reg{{"app_icon", 1, Run}};
}  // namespace
}  // namespace assetgen
