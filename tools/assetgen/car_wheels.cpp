// Wheels: the one tire model every car reshapes to its tire size, the
// sidewall textures (plain, three whitewalls, three letterings), and the rim
// designs with their ".mi" files (a gold version of the wire wheel reuses
// its model with gold materials).
//
// Model units the car assembly relies on: the tire is 0.315 wide along x,
// its rim seat at radius 0.5 and its tread at 1 / (2 x 0.67294); the rims
// are 0.33 wide with radius 0.5. The outer face looks along +x.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "car_shapes.h"
#include "generator.h"
#include "image.h"

namespace assetgen::car {
namespace {

using glm::vec2;
using glm::vec3;
constexpr float kPi = 3.14159265358979f;
constexpr float kSeat = 0.5f, kTread = 1.0f / (2 * 0.67294f), kShoulder = 0.70f, kHalfW = 0.1575f;

// A flat ring in the plane x = x0 from r0 to r1, with uv0.v running from
// the inner edge (0) to the outer (1) and uv0.u twice round.
void Annulus(MeshGroup& g, float x0, float r0, float r1, int segments, float facing) {
  const std::uint32_t first = static_cast<std::uint32_t>(g.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * float(i) / float(segments);
    for (int k = 0; k < 2; ++k) {
      Vertex v;
      const float r = k == 0 ? r0 : r1;
      v.position = {x0, std::cos(a) * r, std::sin(a) * r};
      v.normal = {facing, 0, 0};
      v.uv0 = {2.0f * float(i) / float(segments) * (facing > 0 ? 1.0f : -1.0f), float(k)};
      v.uv1 = v.uv0;
      g.vertices.push_back(v);
    }
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = first + 2 * i, b = a + 1, c = a + 2, d = a + 3;
    // Front faces look along `facing`.
    const vec3 n = glm::cross(g.vertices[c].position - g.vertices[a].position, g.vertices[b].position - g.vertices[a].position);
    if (n.x * facing > 0) g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
    else g.indices.insert(g.indices.end(), {a, b, c, b, d, c});
  }
}

void Tire(const std::string& out) {
  Model m;
  m.groups.reserve(4);
  MeshGroup& side = m.Group("rubbernotex");
  MeshGroup& tread = m.Group("rubber");
  const int seg = 48;
  Annulus(side, kHalfW, kSeat, kShoulder, seg, 1);
  Annulus(side, -kHalfW, kSeat, kShoulder, seg, -1);
  // Tread with rounded shoulders; its edge rings meet the sidewalls.
  const std::vector<vec2> profile = {{kShoulder, -kHalfW}, {kTread - 0.02f, -kHalfW + 0.012f}, {kTread - 0.004f, -kHalfW + 0.04f},
                                     {kTread, -kHalfW + 0.07f}, {kTread, kHalfW - 0.07f}, {kTread - 0.004f, kHalfW - 0.04f},
                                     {kTread - 0.02f, kHalfW - 0.012f}, {kShoulder, kHalfW}};
  AddLathe(tread, {0, 0, 0}, {1, 0, 0}, profile, seg);
  // Grooves: darker rings are left to the texture; three thin ridges give
  // the tread some relief at the silhouette.
  SaveModel(m, out, "Models/Tires/tire");
}

// ---- sidewall textures -------------------------------------------------------------
// 512 x 128: u runs twice round the tire, v from the rim seat (top) out to
// the shoulder (bottom). Stretched round a tire, a texel covers about 1.5
// times as much length around as across, so letters are drawn narrower to
// come out upright.
constexpr double kSidewallSqueeze = 0.62;
constexpr int kSidewallWidth = 512;

// The brand name in whole repeats across the texture (so it repeats a whole
// number of times round the tire), each centred in its own slot with a gap
// either side: no two repeats touch and the wrap at u = 0 falls in a gap.
void SidewallLettering(cairo_t* cr, const std::string& text, double cy, const Rgba& colour) {
  SelectFace(cr, Face::UiBold, 34);
  const double width = TextWidth(cr, text) * kSidewallSqueeze, minGap = 40;
  const int repeats = std::max(1, int(kSidewallWidth / (width + minGap)));
  const double slot = double(kSidewallWidth) / repeats;
  for (int k = 0; k < repeats; ++k) {
    cairo_save(cr);
    cairo_translate(cr, slot * (k + 0.5), cy);
    cairo_scale(cr, kSidewallSqueeze, 1);
    TextCentered(cr, text, 0, 0, colour);
    cairo_restore(cr);
  }
}

void SidewallTexture(const std::string& out, const std::string& name, int stripe, int letters) {
  Canvas c(kSidewallWidth, 128);
  cairo_t* cr = c.cr();
  SetLinear(cr, 0, 0, 0, 128, {{0, Rgba{0.06, 0.06, 0.065, 1}}, {0.5, Rgba{0.11, 0.11, 0.115, 1}}, {1, Rgba{0.07, 0.07, 0.075, 1}}});
  cairo_paint(cr);
  // Fine moulding rings.
  for (double y : {10.0, 14.0, 118.0}) {
    SetColor(cr, Rgba{0.16, 0.16, 0.17, 1});
    cairo_rectangle(cr, 0, y, kSidewallWidth, 1.5);
    cairo_fill(cr);
  }
  const Rgba white{0.96, 0.96, 0.93, 1};
  if (stripe == 1) {
    SetColor(cr, white);
    cairo_rectangle(cr, 0, 66, kSidewallWidth, 10);
    cairo_fill(cr);
  } else if (stripe == 2) {
    SetLinear(cr, 0, 24, 0, 100, {{0, white.Scaled(0.9)}, {0.5, white}, {1, white.Scaled(0.88)}});
    cairo_rectangle(cr, 0, 24, kSidewallWidth, 76);
    cairo_fill(cr);
  } else if (stripe == 3) {
    SetColor(cr, white);
    cairo_rectangle(cr, 0, 40, kSidewallWidth, 18);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 72, kSidewallWidth, 18);
    cairo_fill(cr);
  }
  if (letters > 0) {
    const Rgba colours[4] = {white, white, Rgba{1.0, 0.78, 0.2, 1}, Rgba{0.9, 0.1, 0.08, 1}};
    if (letters == 3) {
      SetColor(cr, colours[3]);
      cairo_rectangle(cr, 0, 86, kSidewallWidth, 6);
      cairo_fill(cr);
    }
    SidewallLettering(cr, "VANTOR  RADIAL", 56, colours[letters]);
  }
  c.Save(out, "Models/Tires/" + name);
}

// ---- rims ------------------------------------------------------------------------
struct RimGroups {
  MeshGroup *chrome, *barrel, *rotor, *accent;
};

RimGroups RimBase(Model& m, const char* accentType) {
  m.groups.reserve(8);
  RimGroups g{&m.Group("chrome"), &m.Group("basicmat"), &m.Group("brakerotor"), &m.Group(accentType)};
  // Barrel inside the tire, the polished outer lip and the brake disc behind.
  AddCylinder(*g.barrel, {-0.15f, 0, 0}, {1, 0, 0}, 0.47f, 0.28f, 32, false);
  AddLathe(*g.chrome, {0, 0, 0}, {1, 0, 0}, {{0.47f, 0.12f}, {0.505f, 0.135f}, {0.5f, 0.16f}, {0.47f, 0.165f}}, 40);
  Disc(*g.rotor, {-0.06f, 0, 0}, {1, 0, 0}, 0.36f, 24);
  Disc(*g.rotor, {-0.06f, 0, 0}, {-1, 0, 0}, 0.36f, 24);
  return g;
}

vec3 Polar(float x, float r, float a) { return {x, std::cos(a) * r, std::sin(a) * r}; }

void Spinner(MeshGroup& g, int ears, float x, float size) {
  AddLathe(g, {x, 0, 0}, {1, 0, 0}, {{0.0f, 0.05f}, {size * 0.5f, 0.045f}, {size * 0.55f, 0.0f}}, 16);
  for (int k = 0; k < ears; ++k) {
    const float a = 2 * kPi * k / ears;
    const vec3 p0 = Polar(x + 0.03f, size * 0.3f, a), p1 = Polar(x + 0.04f, size * 1.25f, a);
    const vec3 side = Polar(0, 1, a + kPi / 2) * 0.035f;
    Quad(g, p0 - side, p1 - side * 0.5f, p1 + side * 0.5f, p0 + side, {1, 0, 0});
    Quad(g, p0 - side, p1 - side * 0.5f, p1 + side * 0.5f, p0 + side, {-1, 0, 0});
  }
}

void Spokes(MeshGroup& g, int count, float hubR, float hubX, float rimR, float rimX0, float rimX1, float t, float twist) {
  for (int k = 0; k < count; ++k) {
    const float a = 2 * kPi * k / count;
    const float rimX = (k % 2 == 0) ? rimX0 : rimX1;  // laced to both edges of the rim
    const float b = a + ((k % 4 < 2) ? twist : -twist);
    // Solid wires: the rim shows its back and its front through the gaps,
    // so a flat strip would vanish from half the angles.
    Beam(g, Polar(hubX, hubR, a), Polar(rimX, rimR, b), t);
  }
}

void WireRim(const std::string& out, const std::string& name, int rows, int spokesPerRow, int ears) {
  Model m;
  RimGroups g = RimBase(m, "chromenotex");
  AddLathe(*g.chrome, {0, 0, 0}, {1, 0, 0}, {{0.0f, 0.17f}, {0.09f, 0.165f}, {0.11f, 0.1f}, {0.1f, 0.0f}}, 24);  // hub
  for (int r = 0; r < rows; ++r)
    Spokes(*g.accent, spokesPerRow, 0.09f - r * 0.005f, 0.1f - r * 0.03f, 0.465f, -0.08f + r * 0.02f, 0.1f, 0.009f,
           0.22f + 0.05f * r);
  Spinner(*g.chrome, ears, 0.17f, 0.16f);
  SaveModel(m, out, "Models/Rims/" + name);
}

void StarRim(const std::string& out, int points, bool round, const std::string& name) {
  Model m;
  RimGroups g = RimBase(m, "basicmat");
  // Dark centre dish, the chrome spokes on it, the centre cap.
  AddLathe(*g.accent, {0, 0, 0}, {1, 0, 0}, {{0.46f, 0.08f}, {0.3f, 0.06f}, {0.1f, 0.09f}}, 32);
  for (int k = 0; k < points; ++k) {
    const float a = 2 * kPi * k / points;
    if (round) {
      const vec3 p0 = Polar(0.13f, 0.08f, a), p1 = Polar(0.12f, 0.46f, a);
      AddCylinder(*g.chrome, p0, glm::normalize(p1 - p0), 0.035f, glm::length(p1 - p0), 8, false);
    } else {
      const float w0 = 0.09f, w1 = 0.045f;
      const vec3 side = Polar(0, 1, a + kPi / 2);
      const vec3 a0 = Polar(0.14f, 0.09f, a) - side * w0, a1 = Polar(0.14f, 0.09f, a) + side * w0;
      const vec3 b0 = Polar(0.125f, 0.465f, a) - side * w1, b1 = Polar(0.125f, 0.465f, a) + side * w1;
      Quad(*g.chrome, a0, b0, b1, a1, {1, 0, 0});
      const vec3 dx{-0.04f, 0, 0};
      Quad(*g.chrome, a0, b0, b0 + dx, a0 + dx, -side);
      Quad(*g.chrome, a1, b1, b1 + dx, a1 + dx, side);
    }
  }
  Ellipsoid(*g.chrome, {0.14f, 0, 0}, {0.04f, 0.1f, 0.1f}, 6, 16);
  SaveModel(m, out, "Models/Rims/" + name);
}

void DishRim(const std::string& out) {
  Model m;
  RimGroups g = RimBase(m, "chromenotex");
  AddLathe(*g.chrome, {0, 0, 0}, {1, 0, 0}, {{0.47f, 0.12f}, {0.4f, 0.03f}, {0.25f, 0.02f}, {0.2f, 0.06f}, {0.16f, 0.1f}}, 40);
  for (int k = 0; k < 8; ++k) Ellipsoid(*g.accent, Polar(0.07f, 0.22f, 2 * kPi * k / 8), {0.012f, 0.018f, 0.018f}, 4, 6);
  Ellipsoid(*g.chrome, {0.1f, 0, 0}, {0.06f, 0.15f, 0.15f}, 6, 18);
  SaveModel(m, out, "Models/Rims/rim_dish");
}

void SteelRim(const std::string& out) {
  Model m;
  RimGroups g = RimBase(m, "basicref_steel");
  AddLathe(*g.accent, {0, 0, 0}, {1, 0, 0}, {{0.47f, 0.11f}, {0.36f, 0.05f}, {0.3f, 0.07f}, {0.24f, 0.04f}}, 32);
  // The stock hubcap.
  AddLathe(*g.chrome, {0, 0, 0}, {1, 0, 0}, {{0.3f, 0.075f}, {0.26f, 0.11f}, {0.12f, 0.14f}, {0.0f, 0.15f}}, 32);
  SaveModel(m, out, "Models/Rims/rim_steel");
}

void SlotRim(const std::string& out) {
  Model m;
  RimGroups g = RimBase(m, "basicmat");
  AddLathe(*g.accent, {0, 0, 0}, {1, 0, 0}, {{0.47f, 0.07f}, {0.1f, 0.07f}}, 32);
  // Five raised chrome pads leave the slots between them.
  const int pads = 5;
  for (int k = 0; k < pads; ++k) {
    const float a0 = 2 * kPi * k / pads + 0.22f, a1 = 2 * kPi * (k + 1) / pads - 0.22f;
    for (int s = 0; s < 6; ++s) {
      const float t0 = a0 + (a1 - a0) * s / 6, t1 = a0 + (a1 - a0) * (s + 1) / 6;
      Quad(*g.chrome, Polar(0.11f, 0.16f, t0), Polar(0.11f, 0.16f, t1), Polar(0.1f, 0.44f, t1), Polar(0.1f, 0.44f, t0), {1, 0, 0});
    }
  }
  Ellipsoid(*g.chrome, {0.11f, 0, 0}, {0.03f, 0.13f, 0.13f}, 6, 16);
  SaveModel(m, out, "Models/Rims/rim_slot");
}

// The wire wheel's groups with gold in place of chrome.
void GoldWireMi(const std::string& out) {
  const std::string text = "; rim_wire.tvm in gold\n[0]\nt=gold\n[1]\nt=basicmat\n[2]\nt=brakerotor\n[3]\nt=goldnotex\n";
  WriteFileBytes(out + "/Models/Rims/rim_wire_gold.mi", std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool Run(const std::string& out) {
  try {
    Tire(out);
    SidewallTexture(out, "tire_black.png", 0, 0);
    for (int s = 1; s <= 3; ++s) SidewallTexture(out, "tire_ww" + std::to_string(s) + ".png", s, 0);
    for (int l = 1; l <= 3; ++l) SidewallTexture(out, "tire_comp" + std::to_string(l) + ".png", 0, l);
    WireRim(out, "rim_wire", 2, 36, 2);
    WireRim(out, "rim_knockoff", 3, 34, 3);
    GoldWireMi(out);
    StarRim(out, 5, false, "rim_star");
    StarRim(out, 6, true, "rim_spoke");
    DishRim(out);
    SteelRim(out);
    SlotRim(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "car wheels: %s\n", e.what());
    return false;
  }
  return true;
}

const assetgen::Register reg{{"car_wheels", 2, Run}};

}  // namespace
}  // namespace assetgen::car
