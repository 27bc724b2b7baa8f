// The car bodies: seven classic lowriders of our own make, each a low-poly
// shell lofted from cross-sections along the car (wheel arches, character
// line, tumblehome), a greenhouse with glass and pillars, bumpers, grille,
// lights front and rear, chrome trim, an interior and a driver. Every group
// is named for its material type, so the body specials and the light rules
// find what they change. Written to Models/Cars/<body>.tvm with its ".mi".
//
// The wheel positions and radii match the body files in data/body/ and the
// stock tires in data/tire/: change both together.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "car_shapes.h"
#include "generator.h"

namespace assetgen::car {
namespace {

using glm::vec2;
using glm::vec3;

enum class Lamps { Round2, Round4, Square2, Square4 };

struct BodySpec {
  const char* key;
  float zFront, zRear, halfW, sill;
  float zf, zr, xf, xr, R;  // wheel centres (y = R) and stock tire radius
  std::vector<vec2> top;    // (z, y) of the shoulder line, front to rear
  float wsBase, wsTop, cStart, rwTop, rwBase, roofY, roofInset;
  float charY;
  Lamps lamps;
  bool fins = false, skirts = false, pickup = false, wagon = false, vinyl = false, bPillar = false;
  bool spear2 = false;  // a second-colour insert in the side spear
};

float Radius(float rim, float w, float p) { return rim * 0.0254f / 2 + w * p / 100000.0f; }

std::vector<BodySpec> Specs() {
  std::vector<BodySpec> v;
  v.push_back({"tacana", 2.29f, -2.37f, 0.88f, 0.25f, 1.31f, -1.31f, 0.72f, 0.72f, Radius(14, 195, 70),
               {{2.29f, 0.72f}, {2.12f, 0.80f}, {1.0f, 0.85f}, {0.55f, 0.88f}, {-1.55f, 0.90f}, {-2.2f, 0.89f}, {-2.37f, 0.80f}},
               0.55f, -0.02f, -0.72f, -0.95f, -1.55f, 1.33f, 0.15f, 0.63f, Lamps::Square2});
  v.push_back({"vireo", 2.41f, -2.49f, 0.89f, 0.25f, 1.39f, -1.39f, 0.74f, 0.73f, Radius(14, 205, 70),
               {{2.41f, 0.74f}, {2.28f, 0.82f}, {0.65f, 0.88f}, {-1.72f, 0.92f}, {-2.40f, 0.91f}, {-2.49f, 0.82f}},
               0.65f, 0.05f, -1.05f, -1.2f, -1.72f, 1.38f, 0.12f, 0.64f, Lamps::Square4});
  v.back().bPillar = true;
  v.push_back({"solano", 2.58f, -2.72f, 0.98f, 0.24f, 1.50f, -1.50f, 0.80f, 0.79f, Radius(14, 205, 75),
               {{2.58f, 0.72f}, {2.45f, 0.80f}, {0.75f, 0.84f}, {-1.55f, 0.87f}, {-2.60f, 0.86f}, {-2.72f, 0.76f}},
               0.75f, 0.15f, -0.62f, -0.85f, -1.55f, 1.36f, 0.14f, 0.62f, Lamps::Round4});
  v.back().spear2 = true;
  v.push_back({"marisol", 2.65f, -2.85f, 0.99f, 0.24f, 1.55f, -1.55f, 0.81f, 0.81f, Radius(15, 215, 70),
               {{2.65f, 0.74f}, {2.50f, 0.82f}, {0.80f, 0.86f}, {-2.75f, 0.89f}, {-2.85f, 0.82f}},
               0.80f, 0.20f, -2.42f, -2.60f, -2.80f, 1.45f, 0.10f, 0.62f, Lamps::Round4});
  v.back().wagon = true;
  v.back().bPillar = true;
  v.push_back({"toluca", 2.60f, -2.65f, 0.99f, 0.30f, 1.60f, -1.60f, 0.82f, 0.82f, Radius(15, 215, 75),
               {{2.60f, 0.86f}, {2.45f, 0.95f}, {0.80f, 1.00f}, {-2.55f, 1.00f}, {-2.65f, 0.94f}},
               0.80f, 0.30f, -0.42f, -0.52f, -0.62f, 1.70f, 0.08f, 0.70f, Lamps::Square2});
  v.back().pickup = true;
  v.push_back({"esperon", 2.80f, -2.88f, 1.00f, 0.24f, 1.62f, -1.55f, 0.82f, 0.81f, Radius(15, 215, 70),
               {{2.80f, 0.74f}, {2.65f, 0.82f}, {0.85f, 0.86f}, {-1.70f, 0.88f}, {-2.75f, 0.87f}, {-2.88f, 0.78f}},
               0.85f, 0.25f, -0.52f, -0.95f, -1.70f, 1.38f, 0.13f, 0.63f, Lamps::Square4});
  v.back().vinyl = true;
  v.back().skirts = true;
  v.push_back({"bellamar", 2.70f, -2.82f, 1.00f, 0.24f, 1.58f, -1.52f, 0.82f, 0.80f, Radius(14, 205, 75),
               {{2.70f, 0.70f}, {2.55f, 0.78f}, {0.80f, 0.82f}, {-1.45f, 0.84f}, {-2.70f, 0.83f}, {-2.82f, 0.74f}},
               0.80f, 0.22f, -0.45f, -0.65f, -1.45f, 1.35f, 0.15f, 0.58f, Lamps::Round4});
  v.back().fins = true;
  v.back().skirts = true;
  v.back().spear2 = true;
  return v;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// The shoulder line at z (keyframes run front to rear, z falling).
float TopAt(const BodySpec& b, float z) {
  const auto& t = b.top;
  if (z >= t.front().x) return t.front().y;
  for (std::size_t k = 0; k + 1 < t.size(); ++k)
    if (z <= t[k].x && z >= t[k + 1].x) return Lerp(t[k].y, t[k + 1].y, (t[k].x - z) / (t[k].x - t[k + 1].x));
  return t.back().y;
}

// Half width in plan: the ends pull in a little, like the rounded corners of
// the real thing.
float HalfWidthAt(const BodySpec& b, float z) {
  const float toEnd = std::min(b.zFront - z, z - b.zRear);
  const float k = std::clamp(toEnd / 0.45f, 0.0f, 1.0f);
  return b.halfW - 0.07f * (1 - std::sqrt(k));
}

float ArchR(const BodySpec& b) { return b.R + 0.075f; }

// Bottom of the body at z: the sill, or the arch where a wheel turns.
float BottomAt(const BodySpec& b, float z) {
  float y = b.sill;
  const float r = ArchR(b);
  for (int axle = 0; axle < 2; ++axle) {
    const float c = axle == 0 ? b.zf : b.zr;
    const float dz = z - c;
    if (std::fabs(dz) < r) {
      float arch = b.R + std::sqrt(r * r - dz * dz);
      // Fender skirts close the rear arch down to the hub.
      if (axle == 1 && b.skirts) arch = std::min(arch, b.R + 0.02f + 0.05f * (1 - std::fabs(dz) / r));
      y = std::max(y, arch);
    }
  }
  return y;
}

Section LowerSection(const BodySpec& b, float z) {
  Section s;
  s.z = z;
  const float yb = BottomAt(b, z), yt = TopAt(b, z), w = HalfWidthAt(b, z);
  // Over the top of an arch there is little side left between the arch and
  // the shoulder: the bounds then cross, and the middle of them keeps the
  // profile from folding over itself.
  auto within = [](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f; };
  const float yc = within(b.charY, yb + 0.05f, yt - 0.09f);
  const float ylow = within(yc - 0.05f, yb + 0.045f, yc - 0.01f);
  s.pts = {{0, yb},
           {w - 0.04f, yb},
           {w - 0.005f, std::min(yb + 0.04f, ylow - 0.005f)},
           {w, ylow},
           {w + 0.012f, yc},
           {w - 0.01f, yt - 0.06f},
           {w - 0.04f, yt - 0.015f},
           {w - 0.07f, yt},
           {0, yt + 0.015f}};
  s.sharp = {true, true, false, false, true, false, false, true, false};
  // Up the side the profile keeps rising: a dip or a level step out and
  // back would fold the shell over itself.
  for (std::size_t j = 2; j + 1 < s.pts.size(); ++j) s.pts[j].y = std::max(s.pts[j].y, s.pts[j - 1].y + 0.002f);
  return s;
}

// Stations along the car: dense enough for smooth curves, with pairs at
// the arch edges where the bottom jumps.
std::vector<float> Stations(const BodySpec& b) {
  std::vector<float> z;
  for (float t = b.zFront; t > b.zRear; t -= 0.09f) z.push_back(t);
  z.push_back(b.zRear);
  const float r = ArchR(b);
  for (float c : {b.zf, b.zr}) {
    for (float e : {c + r, c - r}) {
      z.push_back(e + 0.002f);
      z.push_back(e - 0.002f);
    }
    for (int k = -6; k <= 6; ++k) z.push_back(c + r * 0.98f * float(k) / 6.0f);
  }
  for (float g : {b.wsBase, b.wsTop, b.cStart, b.rwTop, b.rwBase}) z.push_back(g);
  std::sort(z.begin(), z.end(), std::greater<float>());
  std::vector<float> out;
  for (float v : z)
    if (v <= b.zFront && v >= b.zRear && (out.empty() || out.back() - v > 0.001f)) out.push_back(v);
  return out;
}

struct Groups {
  MeshGroup *body, *body2, *basicmat, *glass, *chrome, *chromenotex, *rubber, *headlights, *standlights,
      *standlightsWhite, *standlightsRed, *stoplights, *revlight, *hazard, *leather, *driver, *basic, *trim;
};

Groups MakeGroups(Model& m) {
  // The order is the group order of the model and of its ".mi" file.
  Groups g{};
  m.groups.reserve(32);  // pointers into the list stay valid while it grows
  g.body = &m.Group("body");
  g.body2 = &m.Group("body2");
  g.basicmat = &m.Group("basicmat");
  g.glass = &m.Group("glass");
  g.chrome = &m.Group("chrome");
  g.chromenotex = &m.Group("chromenotex");
  g.rubber = &m.Group("rubber");
  g.headlights = &m.Group("headlights");
  g.standlights = &m.Group("standlights");
  g.standlightsWhite = &m.Group("standlights_white");
  g.standlightsRed = &m.Group("standlights_red");
  g.stoplights = &m.Group("stoplights");
  g.revlight = &m.Group("revlight");
  g.hazard = &m.Group("hazard");
  g.leather = &m.Group("leather");
  g.driver = &m.Group("driver");
  g.basic = &m.Group("basic");
  g.trim = &m.Group("basicnospec");  // interior trim: the shelf and floor seen through the glass
  return g;
}

// Pointers into m.groups stay valid: every group exists before any is filled.
void Shell(const BodySpec& b, Model& m, const Groups& g) {
  std::vector<Section> lower;
  for (float z : Stations(b)) lower.push_back(LowerSection(b, z));
  auto inCabin = [&](float z) { return z <= b.wsBase + 0.001f && z >= b.rwBase - 0.001f; };
  auto inBed = [&](float z) { return b.pickup && z < b.rwBase - 0.05f && z > b.zRear + 0.12f; };
  Loft(m, lower,
       [&](int i, int j) -> MeshGroup* {
         const float zm = (lower[i].z + lower[i + 1].z) * 0.5f;
         if (j == 0) return g.basicmat;  // underbody and wheel-well roofs
         // The trimmed shelf and floor the glass looks onto; the pickup's tonneau.
         if (j == 7 && inCabin(zm)) return g.trim;
         if (j == 7 && inBed(zm)) return g.basicmat;
         return g.body;
       },
       true, g.body);

  // Wheel-well liners keep the view from going through the car.
  const float r = ArchR(b);
  for (int axle = 0; axle < 2; ++axle) {
    const float c = axle == 0 ? b.zf : b.zr, x = (axle == 0 ? b.xf : b.xr) - 0.13f;
    for (float sx : {1.0f, -1.0f}) {
      Quad(*g.basicmat, {sx * x, b.sill, c + r}, {sx * x, b.sill, c - r}, {sx * x, b.R + r, c - r},
           {sx * x, b.R + r, c + r}, {sx, 0, 0});
    }
  }

  // The greenhouse: belt to roof, glass all round, roof and pillars painted.
  std::vector<Section> gh;
  for (const Section& ls : lower) {
    const float z = ls.z;
    if (z > b.wsBase + 0.001f || z < b.rwBase - 0.001f) continue;
    float h = 1;
    if (z > b.wsTop) h = (b.wsBase - z) / (b.wsBase - b.wsTop);
    if (z < b.rwTop) h = (z - b.rwBase) / (b.rwTop - b.rwBase);
    h = std::clamp(h, 0.0f, 1.0f);
    const float belt = TopAt(b, z), wb = HalfWidthAt(b, z) - 0.07f;
    const float roof = Lerp(belt, b.roofY, std::sqrt(h));
    const float wt = Lerp(wb, wb - b.roofInset, h);
    Section s;
    s.z = z;
    s.pts = {{wb, belt}, {wt, roof}, {wt - 0.1f * h, roof + 0.02f * h}, {0, roof + 0.035f * h}};
    s.sharp = {true, true, false, false};
    gh.push_back(s);
  }
  Loft(m, gh,
       [&](int i, int j) -> MeshGroup* {
         const float zm = (gh[i].z + gh[i + 1].z) * 0.5f;
         const bool screen = zm > b.wsTop || zm < b.rwTop;
         if (j == 0) {
           if (zm < b.cStart && !b.wagon) return g.body;  // C pillar
           if (b.wagon && zm < b.cStart) return g.body;   // D pillar
           return g.glass;
         }
         if (screen) return g.glass;
         return b.vinyl ? g.body2 : g.body;
       },
       false);

  // A pillars, and B pillars on the four-door cars.
  for (float sx : {1.0f, -1.0f}) {
    const float wb = HalfWidthAt(b, b.wsBase) - 0.07f, wt = HalfWidthAt(b, b.wsTop) - 0.07f - b.roofInset;
    Beam(*g.body, {sx * (wb - 0.01f), TopAt(b, b.wsBase), b.wsBase}, {sx * (wt - 0.01f), b.roofY, b.wsTop}, 0.06f);
    if (b.bPillar) {
      const float zb = (b.wsTop + b.cStart) * 0.5f - 0.05f, w = HalfWidthAt(b, zb) - 0.07f;
      Beam(*g.body, {sx * (w + 0.005f), TopAt(b, zb), zb}, {sx * (w - b.roofInset + 0.005f), b.roofY, zb - 0.05f}, 0.08f);
    }
    // Chrome around the side glass and along the belt.
    const float zb0 = b.wsBase - 0.02f, zb1 = b.wagon ? b.rwBase + 0.05f : b.cStart;
    Beam(*g.chromenotex, {sx * (HalfWidthAt(b, zb0) - 0.065f), TopAt(b, zb0) + 0.008f, zb0},
         {sx * (HalfWidthAt(b, zb1) - 0.065f), TopAt(b, zb1) + 0.008f, zb1}, 0.022f);
    Beam(*g.chromenotex, {sx * (wt - 0.005f), b.roofY - 0.01f, b.wsTop}, {sx * (wt - 0.005f), b.roofY - 0.01f, b.cStart}, 0.02f);
    // Rocker trim.
    Beam(*g.chromenotex, {sx * (b.halfW - 0.005f), b.sill + 0.05f, b.zf - ArchR(b) - 0.05f},
         {sx * (b.halfW - 0.005f), b.sill + 0.05f, b.zr + ArchR(b) + 0.05f}, 0.03f);
  }

  // Pickup bed rails and tailgate trim; wagon roof rack.
  if (b.pickup) {
    for (float sx : {1.0f, -1.0f})
      Beam(*g.chromenotex, {sx * (b.halfW - 0.08f), TopAt(b, -1.0f) + 0.02f, b.rwBase - 0.05f},
           {sx * (b.halfW - 0.08f), TopAt(b, -2.5f) + 0.02f, b.zRear + 0.1f}, 0.05f);
  }
  if (b.wagon) {
    for (float sx : {1.0f, -1.0f})
      Beam(*g.chromenotex, {sx * 0.62f, b.roofY + 0.06f, b.wsTop - 0.2f}, {sx * 0.62f, b.roofY + 0.06f, b.rwTop + 0.1f}, 0.035f);
    for (float z : {b.wsTop - 0.4f, (b.wsTop + b.rwTop) * 0.5f, b.rwTop + 0.3f})
      Beam(*g.chromenotex, {-0.62f, b.roofY + 0.07f, z}, {0.62f, b.roofY + 0.07f, z}, 0.03f);
  }

  // Fins rise at the back of the rear quarters, with the tail lamps at their ends.
  if (b.fins) {
    for (float sx : {1.0f, -1.0f}) {
      const float z0 = -0.9f, z1 = b.zRear + 0.02f, x = sx * (b.halfW - 0.06f);
      const float y0 = TopAt(b, z0), y1 = TopAt(b, z1) + 0.22f;
      MeshGroup& body = *g.body;
      const vec3 a{x - sx * 0.03f, y0 - 0.01f, z0}, c{x - sx * 0.03f, TopAt(b, z1) - 0.02f, z1}, d{x, y1, z1 + 0.05f};
      const vec3 a2{x + sx * 0.03f, y0 - 0.01f, z0}, c2{x + sx * 0.03f, TopAt(b, z1) - 0.02f, z1}, d2{x + sx * 0.005f, y1, z1 + 0.05f};
      Tri(body, a, c, d, {-sx, 0, 0});
      Tri(body, a2, c2, d2, {sx, 0, 0});
      Quad(body, a, d, d2, a2, {0, 1, 0.3f});
      Quad(body, c, d, d2, c2, {0, 0.2f, -1});
      Quad(body, a, c, c2, a2, {0, -1, 0});  // closes the fin where it sinks into the deck
      // A bullet lamp in the fin's tip, pointing back.
      Ellipsoid(*g.stoplights, {x + sx * 0.005f, y1 - 0.07f, z1 - 0.01f}, {0.05f, 0.05f, 0.06f}, 6, 12);
    }
  }
}

void FrontAndRear(const BodySpec& b, Model& m, const Groups& g) {
  (void)m;
  const float zf = b.zFront, zr = b.zRear;
  const float wF = HalfWidthAt(b, zf), wR = HalfWidthAt(b, zr);
  const float yTopF = TopAt(b, zf), yTopR = TopAt(b, zr);
  // Bumpers: chrome bars with a rubber strip, wrapping round the corners.
  auto bumper = [&](float z, float dir, float w, float y0, float y1) {
    RoundedBox(*g.chrome, {-w + 0.02f, y0, dir > 0 ? z - 0.05f : z - 0.14f}, {w - 0.02f, y1, dir > 0 ? z + 0.14f : z + 0.05f}, 0.05f, 2);
    for (float sx : {1.0f, -1.0f})
      RoundedBox(*g.chrome, {sx > 0 ? w - 0.16f : -w - 0.03f, y0, dir > 0 ? z - 0.30f : z - 0.02f},
                 {sx > 0 ? w + 0.03f : -w + 0.16f, y1, dir > 0 ? z + 0.02f : z + 0.30f}, 0.05f, 2);
    const float zs = dir > 0 ? z + 0.142f : z - 0.142f;
    Quad(*g.rubber, {-w * 0.8f, (y0 + y1) * 0.5f - 0.02f, zs}, {w * 0.8f, (y0 + y1) * 0.5f - 0.02f, zs},
         {w * 0.8f, (y0 + y1) * 0.5f + 0.02f, zs}, {-w * 0.8f, (y0 + y1) * 0.5f + 0.02f, zs}, {0, 0, dir});
    // Guards on the bumper face.
    for (float sx : {0.45f, -0.45f})
      RoundedBox(*g.rubber, {sx * w - 0.04f, y0 - 0.01f, dir > 0 ? z + 0.1f : z - 0.2f},
                 {sx * w + 0.04f, y1 + 0.04f, dir > 0 ? z + 0.2f : z - 0.1f}, 0.03f, 2);
  };
  const float by0 = b.sill + 0.04f, by1 = b.sill + 0.2f;
  bumper(zf, 1, wF, by0, by1);
  bumper(zr, -1, wR, by0, by1 + (b.pickup ? 0.02f : 0.0f));

  // Grille: a dark recess crossed by chrome bars, framed in chrome.
  const float gx = wF * (b.lamps == Lamps::Round4 || b.lamps == Lamps::Square4 ? 0.5f : 0.55f);
  const float gy0 = by1 + 0.01f, gy1 = yTopF - 0.04f, gz = zf + 0.004f;
  Quad(*g.basicmat, {-gx, gy0, gz}, {gx, gy0, gz}, {gx, gy1, gz}, {-gx, gy1, gz}, {0, 0, 1});
  const int bars = 5;
  for (int k = 0; k <= bars; ++k) {
    const float y = Lerp(gy0, gy1, float(k) / bars);
    Beam(*g.chrome, {-gx, y, gz + 0.01f}, {gx, y, gz + 0.01f}, 0.018f);
  }
  for (int k = 0; k <= 8; ++k) {
    const float x = Lerp(-gx, gx, float(k) / 8);
    Beam(*g.chrome, {x, gy0, gz + 0.012f}, {x, gy1, gz + 0.012f}, 0.012f);
  }
  if (std::string(b.key) == "bellamar" || std::string(b.key) == "esperon") {
    // Hood ornament.
    Ellipsoid(*g.chrome, {0, yTopF + 0.05f, zf - 0.25f}, {0.02f, 0.04f, 0.07f}, 6, 8);
  }

  // Head lamps: round pairs or square units with a chrome bezel, and the
  // amber parking lamps under them.
  const float ly = (gy0 + gy1) * 0.5f;
  auto lamp = [&](float x, float rad, bool square) {
    if (square) {
      RoundedBox(*g.chromenotex, {x - rad - 0.015f, ly - rad * 0.8f - 0.015f, zf - 0.02f}, {x + rad + 0.015f, ly + rad * 0.8f + 0.015f, zf + 0.008f}, 0.01f, 1);
      RoundedBox(*g.headlights, {x - rad, ly - rad * 0.8f, zf}, {x + rad, ly + rad * 0.8f, zf + 0.02f}, 0.01f, 1);
    } else {
      Torus(*g.chromenotex, {x, ly, zf + 0.01f}, {0, 0, 1}, rad + 0.008f, 0.012f, 20, 6);
      Ellipsoid(*g.headlights, {x, ly, zf}, {rad, rad, 0.025f}, 6, 16);
    }
  };
  // Round tail lamps: a red lens proud of the rear panel in a chrome bezel.
  auto tailLamp = [&](vec2 c, float rad) {
    Torus(*g.chromenotex, {c.x, c.y, zr - 0.008f}, {0, 0, 1}, rad + 0.008f, 0.012f, 20, 6);
    Ellipsoid(*g.stoplights, {c.x, c.y, zr - 0.004f}, {rad, rad, 0.03f}, 6, 16);
  };
  const bool square = b.lamps == Lamps::Square2 || b.lamps == Lamps::Square4;
  const bool four = b.lamps == Lamps::Round4 || b.lamps == Lamps::Square4;
  for (float sx : {1.0f, -1.0f}) {
    if (four) {
      lamp(sx * (gx + 0.09f), 0.07f, square);
      lamp(sx * (gx + 0.25f), 0.07f, square);
    } else {
      lamp(sx * (gx + 0.14f), 0.09f, square);
    }
    RoundedBox(*g.standlights, {sx * (gx * 0.6f) - 0.07f, by0 + 0.03f, zf + 0.13f}, {sx * (gx * 0.6f) + 0.07f, by0 + 0.08f, zf + 0.15f}, 0.01f, 1);
    // White cornering lamps on the front corners, amber repeaters on the fenders.
    RoundedBox(*g.standlightsWhite, {sx * (wF + 0.004f) - 0.01f, ly - 0.03f, zf - 0.2f}, {sx * (wF + 0.004f) + 0.01f, ly + 0.03f, zf - 0.08f}, 0.005f, 1);
    RoundedBox(*g.hazard, {sx * (HalfWidthAt(b, b.zf + 0.6f) + 0.006f) - 0.008f, b.charY + 0.03f, b.zf + 0.52f},
               {sx * (HalfWidthAt(b, b.zf + 0.6f) + 0.006f) + 0.008f, b.charY + 0.07f, b.zf + 0.64f}, 0.005f, 1);
    // Red side markers at the back, tail lamps, reversing lamps.
    RoundedBox(*g.standlightsRed, {sx * (wR + 0.004f) - 0.01f, b.charY - 0.02f, zr + 0.1f}, {sx * (wR + 0.004f) + 0.01f, b.charY + 0.03f, zr + 0.22f}, 0.005f, 1);
    const float ty0 = by1 + 0.03f, ty1 = yTopR - 0.05f;
    if (!b.fins) {
      const float tx0 = wR * 0.35f, tx1 = wR - 0.04f;
      if (b.lamps == Lamps::Round4 && !b.wagon) {
        for (float f : {0.45f, 0.78f}) tailLamp({sx * wR * f, (ty0 + ty1) * 0.5f}, 0.075f);
      } else {
        RoundedBox(*g.stoplights, {sx > 0 ? tx0 : -tx1, ty0, zr - 0.02f}, {sx > 0 ? tx1 : -tx0, ty1, zr + 0.01f}, 0.015f, 1);
      }
    } else {
      // Under the fins: a round tail lamp over the amber turn lamp.
      tailLamp({sx * wR * 0.62f, ty1 - 0.07f}, 0.06f);
      RoundedBox(*g.hazard, {sx * wR * 0.62f - 0.1f, by1 + 0.03f, zr - 0.02f}, {sx * wR * 0.62f + 0.1f, by1 + 0.09f, zr + 0.01f}, 0.02f, 1);
    }
    RoundedBox(*g.revlight, {sx * wR * 0.2f - 0.05f, by1 + 0.03f, zr - 0.022f}, {sx * wR * 0.2f + 0.05f, by1 + 0.08f, zr + 0.005f}, 0.01f, 1);
  }
  // Licence plate holder.
  Quad(*g.basic, {-0.16f, by1 + 0.06f, zr - 0.012f}, {0.16f, by1 + 0.06f, zr - 0.012f}, {0.16f, by1 + 0.21f, zr - 0.012f},
       {-0.16f, by1 + 0.21f, zr - 0.012f}, {0, 0, -1});
}

void SideTrim(const BodySpec& b, const Groups& g) {
  const float z0 = b.zf + ArchR(b) * 0.3f + 0.3f, z1 = b.zr - ArchR(b) * 0.2f;
  for (float sx : {1.0f, -1.0f}) {
    // The spear along the character line.
    const float xa = sx * (HalfWidthAt(b, z0) + 0.016f), xb = sx * (HalfWidthAt(b, z1) + 0.016f);
    Beam(*g.chrome, {xa, b.charY + 0.005f, z0}, {xb, b.charY + 0.005f, z1}, 0.025f);
    if (b.spear2) {
      Quad(*g.body2, {xa + sx * 0.003f, b.charY - 0.05f, z0 - 0.5f}, {xb + sx * 0.003f, b.charY - 0.05f, z1 + 0.3f},
           {xb + sx * 0.003f, b.charY - 0.01f, z1 + 0.3f}, {xa + sx * 0.003f, b.charY - 0.01f, z0 - 0.5f}, {sx, 0, 0});
      Beam(*g.chrome, {xa, b.charY - 0.06f, z0 - 0.5f}, {xb, b.charY - 0.06f, z1 + 0.3f}, 0.015f);
    }
    // Door handle and the mirror on the driver's side.
    const float zh = b.cStart + 0.12f;
    RoundedBox(*g.chromenotex, {sx * (HalfWidthAt(b, zh) + 0.005f) - 0.012f, TopAt(b, zh) - 0.09f, zh - 0.08f},
               {sx * (HalfWidthAt(b, zh) + 0.005f) + 0.012f, TopAt(b, zh) - 0.06f, zh + 0.08f}, 0.008f, 1);
    const float zm = b.wsBase - 0.12f, wm = HalfWidthAt(b, zm);
    Beam(*g.chrome, {sx * (wm - 0.05f), TopAt(b, zm) + 0.01f, zm}, {sx * (wm + 0.05f), TopAt(b, zm) + 0.09f, zm}, 0.025f);
    RoundedBox(*g.chrome, {sx * (wm + 0.05f) - 0.05f, TopAt(b, zm) + 0.07f, zm - 0.04f},
               {sx * (wm + 0.05f) + 0.05f, TopAt(b, zm) + 0.14f, zm + 0.02f}, 0.02f, 2);
  }
  // Chrome lips over the front arches.
  const float r = ArchR(b);
  for (int axle = 0; axle < (b.skirts ? 1 : 2); ++axle) {
    const float c = axle == 0 ? b.zf : b.zr;
    for (float sx : {1.0f, -1.0f})
      for (int k = 0; k < 12; ++k) {
        const float a0 = 3.14159f * k / 12, a1 = 3.14159f * (k + 1) / 12;
        const vec3 p0{0, b.R + std::sin(a0) * r, c + std::cos(a0) * r}, p1{0, b.R + std::sin(a1) * r, c + std::cos(a1) * r};
        Beam(*g.chromenotex, {sx * (HalfWidthAt(b, p0.z) + 0.005f), p0.y, p0.z}, {sx * (HalfWidthAt(b, p1.z) + 0.005f), p1.y, p1.z}, 0.018f);
      }
  }
}

void Interior(const BodySpec& b, const Groups& g) {
  const float belt = TopAt(b, (b.wsBase + b.rwBase) * 0.5f);
  const float w = HalfWidthAt(b, 0) - 0.12f;
  // Dashboard and steering wheel.
  RoundedBox(*g.basicmat, {-w, belt - 0.05f, b.wsBase - 0.32f}, {w, belt + 0.1f, b.wsBase + 0.02f}, 0.04f, 2);
  const vec3 wheel{-0.38f, belt + 0.18f, b.wsBase - 0.5f};
  Torus(*g.basic, wheel, glm::normalize(vec3(0, 0.45f, 1)), 0.19f, 0.015f, 24, 6);
  Beam(*g.basic, wheel, wheel + vec3(0, -0.1f, 0.25f), 0.03f);
  // Bench seats.
  const float seatZ = b.wsTop - 0.55f;
  RoundedBox(*g.leather, {-w, belt - 0.1f, seatZ - 0.12f}, {w, belt + 0.38f, seatZ}, 0.05f, 2);
  if (!b.pickup) {
    const float rearZ = std::max(b.cStart - 0.1f, b.rwBase + 0.2f);
    RoundedBox(*g.leather, {-w, belt - 0.1f, rearZ - 0.12f}, {w, belt + 0.33f, rearZ}, 0.05f, 2);
  }
  // The driver, low in the seat with a flat cap.
  const vec3 head{-0.38f, std::min(belt + 0.4f, b.roofY - 0.2f), seatZ + 0.18f};
  Ellipsoid(*g.driver, head, {0.085f, 0.11f, 0.1f}, 6, 10);
  RoundedBox(*g.driver, {head.x - 0.1f, head.y + 0.05f, head.z - 0.1f}, {head.x + 0.1f, head.y + 0.09f, head.z + 0.14f}, 0.03f, 1);
  RoundedBox(*g.driver, {head.x - 0.2f, belt - 0.05f, seatZ + 0.02f}, {head.x + 0.2f, belt + 0.33f, seatZ + 0.24f}, 0.07f, 2);
  for (float s : {-1.0f, 1.0f}) {
    const vec3 shoulder{head.x + s * 0.18f, belt + 0.28f, seatZ + 0.15f};
    const vec3 hand = wheel + vec3(s * 0.16f, 0.04f, 0.02f);
    Beam(*g.driver, shoulder, (shoulder + hand) * 0.5f + vec3(0, -0.08f, 0), 0.07f);
    Beam(*g.driver, (shoulder + hand) * 0.5f + vec3(0, -0.08f, 0), hand, 0.06f);
  }
}

void BuildBody(const BodySpec& b, const std::string& out) {
  Model m;
  const Groups g = MakeGroups(m);
  Shell(b, m, g);
  FrontAndRear(b, m, g);
  SideTrim(b, g);
  Interior(b, g);
  SaveModel(m, out, "Models/Cars/" + std::string(b.key));
}

bool Run(const std::string& out) {
  try {
    for (BodySpec b : Specs()) {
    // Windshields rake back about half a metre; the roof takes the rest.
    b.wsTop = std::max(b.wsTop, b.wsBase - 0.48f);
    BuildBody(b, out);
  }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cars: %s\n", e.what());
    return false;
  }
  return true;
}

const assetgen::Register reg{{"cars", 2, Run}};

}  // namespace
}  // namespace assetgen::car
