/*
 * Builds shared scene furniture by appending simple solids and textured panels to mesh groups the
 * caller owns. Props that give light also add a Lamp to the Location, and buildings add a box to
 * its light rig so that they cast baked shadows. Nothing is kept between calls, so the same
 * arguments give the same prop. Lamps and occluders take effect when Location::Write bakes the
 * light maps, so place every prop before that call.
 */
#include "scene_props.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "car_shapes.h"
#include "scene_geom.h"

namespace assetgen::scene {

// Draws nothing: a solid that should be seen and also block light needs its own Box call, as in
// Building.
void Occlude(Location& loc, glm::vec3 lo, glm::vec3 hi) { loc.Light().occluders.push_back({lo, hi}); }

// Works from the pole top out to the head, then hangs the light under the lens. With base (4,
// 0.12, 4.7), heading 180, height 7 and arm 2, the head is at (4, 7.12, 2.7) and the lamp at y
// 7.0. The lamp's direction is left at its default.
void StreetLamp(Location& loc, MeshGroup& metal, MeshGroup& lens, glm::vec3 base, float headingDeg, float height,
                float armLength, const LampStyle& style) {
  const glm::vec3 dir = Heading(headingDeg);
  Rod(metal, base, base + glm::vec3(0, 0.5f, 0), 0.14f, 10);
  Rod(metal, base, base + glm::vec3(0, height, 0), 0.08f, 10);
  const glm::vec3 top = base + glm::vec3(0, height, 0), head = top + dir * armLength;
  // The arm starts 5 cm below the pole top and so rises slightly towards the head.
  Rod(metal, top - glm::vec3(0, 0.05f, 0), head, 0.05f, 8);
  // The head: a flat housing over a glowing lens.
  TurnedBox(metal, head + glm::vec3(0, 0.06f, 0), {0.34f, 0.12f, 0.7f}, headingDeg, 1);
  TurnedBox(lens, head - glm::vec3(0, 0.02f, 0), {0.26f, 0.05f, 0.56f}, headingDeg, 1);
  Lamp lamp;
  lamp.position = head - glm::vec3(0, 0.12f, 0);
  lamp.colour = style.colour;
  lamp.intensity = style.intensity;
  lamp.range = style.range;
  lamp.coneDeg = style.coneDeg;
  loc.AddLamp(lamp);
}

void FloodPole(Location& loc, MeshGroup& metal, MeshGroup& lens, glm::vec3 base, glm::vec3 aim, float height, int heads,
               const LampStyle& style) {
  const glm::vec3 top = base + glm::vec3(0, height, 0);
  Rod(metal, base, top, 0.11f, 10);
  // The cross bar runs along x whatever the aim, so choose pole positions with that in mind.
  if (heads > 1) Box(metal, top - glm::vec3(0.9f, 0.05f, 0.08f), top + glm::vec3(0.9f, 0.05f, 0.08f));
  for (int i = 0; i < heads; ++i) {
    // A single head sits over the pole; a pair sits at -0.6 and 0.6. A third would land on the
    // second, hence the limit of two.
    const glm::vec3 head = top + glm::vec3(heads > 1 ? (i ? 0.6f : -0.6f) : 0.0f, 0.25f, 0);
    // Taken from each head rather than from the pole, so both beams meet at `aim`. The target must
    // not coincide with a head.
    const glm::vec3 dir = glm::normalize(aim - head);
    Box(metal, head - glm::vec3(0.22f, 0.2f, 0.22f), head + glm::vec3(0.22f, 0.2f, 0.22f));
    // The housing does not turn; the lens cube is pushed 0.2 m towards the target so that it
    // sticks out on that side.
    Box(lens, head + dir * 0.2f - glm::vec3(0.17f), head + dir * 0.2f + glm::vec3(0.17f));
    Lamp l;
    l.position = head + dir * 0.45f;
    l.colour = style.colour;
    l.intensity = style.intensity;
    l.range = style.range;
    l.direction = dir;
    l.coneDeg = style.coneDeg;
    l.softDeg = 15;
    loc.AddLamp(l);
  }
}

// Stacks the housing on the lens; they meet at 0.1 * size.y below the centre. With size.y 0.2 the
// lens spans -0.10 to -0.02, the housing -0.02 to 0.18, and the lamp sits at -0.12, just under the
// lens. Leave 0.9 * size.y of room above `centre`.
void Fixture(Location& loc, MeshGroup& housing, MeshGroup& lens, glm::vec3 centre, glm::vec3 size,
             const LampStyle& style, bool flare) {
  Box(housing, centre - size * 0.5f + glm::vec3(0, size.y * 0.4f, 0), centre + size * 0.5f + glm::vec3(0, size.y * 0.4f, 0));
  Box(lens, centre - glm::vec3(size.x * 0.45f, size.y * 0.5f, size.z * 0.45f),
      centre + glm::vec3(size.x * 0.45f, -size.y * 0.1f, size.z * 0.45f));
  Lamp lamp;
  lamp.position = centre - glm::vec3(0, size.y * 0.6f, 0);
  lamp.colour = style.colour;
  lamp.intensity = style.intensity;
  lamp.range = style.range;
  lamp.coneDeg = style.coneDeg;
  lamp.castsShadows = true;
  loc.AddLamp(lamp, flare);
}

// Draws one solid box and lays a window panel over each requested side. The picture repeats by
// size, not per wall: a front 22 m wide with a 14 m tile shows 1.57 repeats, so windows are cut at
// the edge unless the width fits the tile.
void Building(Location& loc, MeshGroup& walls, MeshGroup& windows, glm::vec3 lo, glm::vec3 hi, int fronts,
              glm::vec2 tile) {
  Box(walls, lo, hi, 2);
  Occlude(loc, lo, hi);
  // Panels float 3 cm off the wall, since sharing its plane would make them flicker.
  const float off = 0.03f, h = hi.y - lo.y;
  auto front = [&](glm::vec3 corner, glm::vec3 right, float width) {
    Panel(windows, corner, right * width, {0, h, 0}, {0, 0, width / tile.x, h / tile.y});
  };
  // In each case `right` crossed with up points out of the wall; reversing it would turn the panel
  // inwards.
  if (fronts & 1) front({hi.x + off, lo.y, hi.z}, {0, 0, -1}, hi.z - lo.z);
  if (fronts & 2) front({lo.x - off, lo.y, lo.z}, {0, 0, 1}, hi.z - lo.z);
  if (fronts & 4) front({lo.x, lo.y, hi.z + off}, {1, 0, 0}, hi.x - lo.x);
  if (fronts & 8) front({hi.x, lo.y, lo.z - off}, {-1, 0, 0}, hi.x - lo.x);
}

// The seed fixes the whole crowd. Random draws happen in a set order per person (angle, radius,
// height, figure), so adding one changes everybody after it.
void Crowd(MeshGroup& g, glm::vec3 centre, float rMin, float rMax, float fromDeg, float toDeg, int count,
           unsigned seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // Each person gets an equal slice of the arc and stays within its middle 80%, which prevents
    // two from sharing an angle. For 9 people over 0 to 90 degrees, the first stands between 1 and
    // 9, the second between 11 and 19.
    const float a = static_cast<float>(fromDeg + (toDeg - fromDeg) * (i + rng.Range(0.1, 0.9)) / count);
    const float r = static_cast<float>(rng.Range(rMin, rMax));
    const glm::vec3 towards = Heading(a);  // from the centre out to the person
    const glm::vec3 feet = centre + towards * r;
    const glm::vec3 right = glm::normalize(glm::cross(towards, glm::vec3(0, 1, 0)));  // so it faces the centre
    const float height = static_cast<float>(rng.Range(1.62, 1.92)), width = height * 0.5f;
    const int k = static_cast<int>(rng.Next() % 16);
    // Picks a cell of the 8 by 2 sheet using integer division: k = 11 is column 3, row 1, giving u
    // 0.375 to 0.5 and v 0.5 to 1.
    const glm::vec4 uv{(k % 8) / 8.0f, (k / 8) / 2.0f, (k % 8 + 1) / 8.0f, (k / 8 + 1) / 2.0f};
    Panel(g, feet - right * (width * 0.5f), right * width, {0, height, 0}, uv);
  }
}

void Truss(MeshGroup& g, glm::vec3 a, glm::vec3 b, float size) {
  const glm::vec3 axis = glm::normalize(b - a);
  // A nearly vertical truss is crossed with x instead of y, because the product with a parallel
  // axis vanishes and cannot be normalized.
  const glm::vec3 helper = std::fabs(axis.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper)) * (size * 0.5f);
  const glm::vec3 v = glm::normalize(glm::cross(axis, u)) * (size * 0.5f);
  // Listed in ring order, so corner s and (s + 1) % 4 always share a side.
  const glm::vec3 corners[4] = {u + v, u - v, -u - v, -u + v};
  for (const auto& c : corners) Rod(g, a + c, b + c, 0.025f, 6, false);
  const float len = glm::length(b - a);
  // Whole bays stretched to fit: 3 m at size 0.4 gives 7 bays of about 0.43 m. A truss shorter
  // than its size still gets one.
  const int bays = std::max(1, static_cast<int>(len / size));
  for (int i = 0; i < bays; ++i) {
    const glm::vec3 p0 = a + (b - a) * (float(i) / bays), p1 = a + (b - a) * (float(i + 1) / bays);
    for (int s = 0; s < 4; ++s) {
      const glm::vec3 c0 = corners[s], c1 = corners[(s + 1) % 4];
      Rod(g, p0 + c0, p1 + c1, 0.012f, 4, false);
      Rod(g, p0 + c0, p0 + c1, 0.012f, 4, false);
    }
  }
}

void Bunting(MeshGroup& line, MeshGroup& flags, glm::vec3 a, glm::vec3 b, float sag, int count) {
  // 4t(1 - t) is 0 at both ends and 1 halfway, so the middle hangs exactly `sag` below the
  // straight line; a quarter of the way along, the drop is 0.75 * sag.
  auto at = [&](float t) { return a + (b - a) * t - glm::vec3(0, sag * 4 * t * (1 - t), 0); };
  const int pieces = 12;
  for (int i = 0; i < pieces; ++i) Rod(line, at(float(i) / pieces), at(float(i + 1) / pieces), 0.006f, 4, false);
  // The ends must not lie directly above each other, or this product is zero.
  const glm::vec3 side = glm::normalize(glm::cross(b - a, glm::vec3(0, 1, 0)));
  for (int i = 0; i < count; ++i) {
    const float t0 = (i + 0.1f) / count, t1 = (i + 0.9f) / count;
    const glm::vec3 p0 = at(t0), p1 = at(t1), tip = (p0 + p1) * 0.5f - glm::vec3(0, 0.32f, 0);
    // Remembers where the new flag's vertices begin, so that only their texture coordinates are
    // replaced below.
    const std::size_t from = flags.vertices.size();
    car::Tri(flags, p0, p1, tip, side);
    // Flag 5 takes band 1, so its v starts at 0.375, the middle of 0.25 to 0.5. The 0.02 steps
    // stay inside the band for up to seven vertices.
    const float band = (i % 4) / 4.0f;
    for (std::size_t k = from; k < flags.vertices.size(); ++k)
      flags.vertices[k].uv0 = {0.5f, band + 0.125f + (k - from) * 0.02f};
  }
}

void StringLights(Location& loc, MeshGroup& cord, MeshGroup& bulbs, glm::vec3 a, glm::vec3 b, float sag, int count,
                  glm::vec3 colour, int lampEvery) {
  auto at = [&](float t) { return a + (b - a) * t - glm::vec3(0, sag * 4 * t * (1 - t), 0); };
  const int pieces = 16;
  for (int i = 0; i < pieces; ++i) Rod(cord, at(float(i) / pieces), at(float(i + 1) / pieces), 0.008f, 4, false);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 p = at((i + 0.5f) / count) - glm::vec3(0, 0.09f, 0);
    car::Ellipsoid(bulbs, p, {0.05f, 0.07f, 0.05f}, 4, 6);
    // Bulb 0 gets a lamp, then every lampEvery-th: 10 bulbs at 3 light numbers 0, 3, 6 and 9.
    // lampEvery must not be zero.
    if (i % lampEvery != 0) continue;
    Lamp l;
    l.position = p - glm::vec3(0, 0.1f, 0);
    l.colour = colour;
    l.intensity = 0.35f;
    l.range = 2.2f;
    l.castsShadows = false;
    loc.AddLamp(l, false);
  }
}

void Barrier(MeshGroup& g, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 up{0, 1, 0};
  Rod(g, a + up * 0.1f, b + up * 0.1f, 0.02f, 6);
  Rod(g, a + up * 1.1f, b + up * 1.1f, 0.025f, 6);
  Rod(g, a + up * 0.1f, a + up * 1.1f, 0.025f, 6);
  Rod(g, b + up * 0.1f, b + up * 1.1f, 0.025f, 6);
  const int bars = 9;
  // Starts at 1 and stops before 9 because the end posts are already drawn.
  for (int i = 1; i < bars; ++i) {
    glm::vec3 p = a + (b - a) * (float(i) / bars);
    Rod(g, p + up * 0.1f, p + up * 1.1f, 0.01f, 4);
  }
  const glm::vec3 side = glm::normalize(glm::cross(b - a, up)) * 0.3f;
  // The feet lie at the height of a and b, so pass points on the ground.
  for (glm::vec3 p : {a + (b - a) * 0.1f, a + (b - a) * 0.9f}) Rod(g, p - side, p + side, 0.02f, 4);
}

void Fence(MeshGroup& posts, MeshGroup& mesh, glm::vec3 a, glm::vec3 b, float height) {
  const float len = glm::length(b - a);
  // Rounds up so that posts stand at most 3 m apart: 10 m gives 4 spans of 2.5 m and 5 posts. The
  // minimum of 1 keeps the division below valid for a zero length.
  const int n = std::max(1, static_cast<int>(std::ceil(len / 3.0f)));
  for (int i = 0; i <= n; ++i) {
    glm::vec3 p = a + (b - a) * (float(i) / n);
    Rod(posts, p, p + glm::vec3(0, height, 0), 0.03f, 6);
  }
  Rod(posts, a + glm::vec3(0, height, 0), b + glm::vec3(0, height, 0), 0.02f, 6);
  Panel(mesh, a, b - a, {0, height, 0}, {0, 0, len / 1.2f, height / 1.2f});
}

void Drum(MeshGroup& g, glm::vec3 base, float radius, float height) {
  AddCylinder(g, base, {0, 1, 0}, radius, height, 14, true);
  // The two ribs stand 12 mm proud of the drum's side so that they stay visible.
  for (float f : {0.33f, 0.66f}) AddCylinder(g, base + glm::vec3(0, height * f, 0), {0, 1, 0}, radius + 0.012f, 0.03f, 14, false);
}

// Tires are 0.2 m thick and spaced 0.21 m apart, leaving 1 cm between them; the third is centred
// 0.53 m above the base.
void TireStack(MeshGroup& g, glm::vec3 base, int count) {
  for (int i = 0; i < count; ++i)
    car::Torus(g, base + glm::vec3(0, 0.11f + i * 0.21f, 0), {0, 1, 0}, 0.26f, 0.1f, 14, 6);
}

}  // namespace assetgen::scene
