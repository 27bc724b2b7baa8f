#pragma once
// The marks every garage map picture shares: the compass rose (north up)
// and the orange frame round the picture.
#include <cairo.h>

namespace assetgen {

void DrawMapCompass(cairo_t* cr, double cx, double cy);
void DrawMapFrame(cairo_t* cr, int width, int height);

}  // namespace assetgen
