#pragma once
// Pictograms of the interface: button icons and small symbols, drawn in a
// 100 x 100 box with the context's current source (the caller sets colour
// and transform). `cut` is the colour of knock-outs (the $ on a tag, the
// window of a car), normally the panel colour behind the icon.
#include <cairo.h>

#include "canvas.h"

namespace assetgen {

enum class Icon {
  Dealer,      // car with a price tag: go to the used-car lot
  TestDrive,   // steering wheel
  Map,         // folded map with a route and a pin
  Tuning,      // crossed spanners
  CarList,     // car key with its fob: choose a car
  Specs,       // chart with torque and power curves
  Back,        // curved arrow back
  Accept,      // tick in a ring: buy, accept
  Next,        // chevron right: next, plus
  Previous,    // chevron left: previous, minus
  Go,          // chequered flag
  Pause,       // two bars
  TestMenu,    // stopwatch
  HydroTest,   // car lifted on a piston with arrows
  Sell,        // price tag with a coin
  Ranking,     // podium with a star
  HydroPanel,  // the nine switches
  MouseOrbit,  // mouse with the right button lit and a turn arrow
  Lock,        // padlock
  Tick,        // bare tick
  Star,        // five-point star
  Turbo        // snail housing spiral
};

// Fills (and strokes) the icon with the current source.
void DrawIcon(cairo_t* cr, Icon icon, const Rgba& cut);
// The side silhouette of a long, low coupe, nose to the right, in the box
// (x, y, w, h); the path is left for the caller to fill.
void CarSidePath(cairo_t* cr, double x, double y, double w, double h);
// The car seen from above, nose up, in the box; path only.
void CarTopPath(cairo_t* cr, double x, double y, double w, double h);

}  // namespace assetgen
