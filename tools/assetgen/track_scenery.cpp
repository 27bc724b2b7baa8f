/*
 * Turns a track description and its road network into the meshes, lights, flares and building
 * footprints of the scenery. FrameFor comes first, because its rectangle is passed to the mesh
 * calls and also sets the size of the ground plain. BuildRoads adds the road surfaces, and
 * BuildScenery runs a Builder over the description's lists. Meshes are sorted into slots by how
 * they are shown, and solid things add a plain box to the collision slot besides their visible
 * mesh. One random stream and one list of placed buildings run through the whole build, so the
 * order of the steps shapes the result.
 */
#include "track_scenery.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "location_shapes.h"
#include "track_textures.h"

namespace assetgen::track {

namespace {

constexpr float kPi = 3.14159265358979f;
// A facade picture covers 12.8 m, which is four floors of 3.2 m and four bays of the same width. A
// quarter of the picture is therefore one floor or one bay, and the wall code counts in those
// quarters.
constexpr float kFloor = 3.2f, kFacadeTile = 12.8f, kShopFloor = 4.0f;
// Walls catch much less of a street lamp than the ground under it: they
// take their own, dimmer bake of the same lights.
const char* const kWallLight = "lightmap_wall.dds";

// Fetches a group of the slot's model and sets its base, lightmap and emissive textures; entry 2
// is left alone. The textures are written again on each call, so callers sharing a group name
// within a slot must pass the same ones.
MeshGroup& Group(Model& m, const std::string& name, const std::string& base, const std::string& emissive = "",
                 const std::string& lightmap = "lightmap.dds") {
  // Builders hold on to several groups of one model at once: room for all
  // of them up front keeps those references valid.
  if (m.groups.capacity() < 32) m.groups.reserve(32);
  MeshGroup& g = m.Group(name);
  // Past 32 the vector may have moved its groups, leaving references held by builders dangling, so
  // the build stops here.
  if (m.groups.size() > 32) throw std::logic_error("a slot model with more than 32 groups");
  g.textures[0] = base;
  g.textures[1] = lightmap;
  g.textures[3] = emissive;
  return g;
}

float Rad(float deg) { return deg * kPi / 180; }

// The road and its side at arc length s: the point at a lateral offset and
// the outward direction (away from the carriageway).
struct Side {
  // The point carries the height of the road's path, without any kerb; callers that stand things
  // on a pavement add the kerb height themselves.
  glm::vec3 point;
  // Horizontal directions. Unlike out, along is the same for both sides: it follows the path.
  glm::vec3 out, along;
  float y;
};
// Side 0 is the left and 1 the right of the path's direction, and offset is measured from the
// centre line, not from the road's edge.
Side RoadSide(const RoadStrip& r, float s, int side, float offset) {
  PathSample p = r.path.At(s);
  float sign = side ? 1.0f : -1.0f;
  glm::vec2 o = RightOf(p.dir) * sign;
  glm::vec2 q = p.p + o * offset;
  return {{q.x, p.y, q.y}, {o.x, 0, o.y}, {p.dir.x, 0, p.dir.y}, p.y};
}

// The margin trims both ends: 10 to 50 with a margin of 3 accepts 13 to 47. An interval shorter
// than twice the margin accepts nothing.
bool InIntervals(const std::vector<Interval>& iv, float s, float margin) {
  for (const auto& i : iv)
    if (s >= i.s0 + margin && s <= i.s1 - margin) return true;
  return false;
}

// Takes the first road with that name. An unknown name throws with the file and the given line, so
// a misspelt road stops the build instead of silently dropping a row or a lamp line.
std::size_t RoadIndex(const TrackDesc& d, const RoadNetwork& roads, const std::string& name, int line) {
  for (std::size_t i = 0; i < roads.Roads().size(); ++i)
    if (roads.Roads()[i].name == name) return i;
  throw std::runtime_error(d.file + ":" + std::to_string(line) + ": no road named " + name);
}

// --- buildings -------------------------------------------------------------------------------

struct Footprint {
  glm::vec2 c, fwd;  // centre, direction the front faces (towards the road)
  // w runs along the front and depth runs along fwd; fwd must have length 1 for the overlap test
  // to measure in metres.
  float w, depth;
};

// Two rectangles are apart if a gap shows along one of their four edge directions, so one such
// axis settles it and only a full pass means overlap.
bool Overlaps(const Footprint& a, const Footprint& b) {
  // Separating axes of two rectangles in the ground plane.
  auto axes = [](const Footprint& f) {
    glm::vec2 r(f.fwd.y, -f.fwd.x);
    return std::pair<glm::vec2, glm::vec2>{f.fwd, r};
  };
  auto extent = [](const Footprint& f, glm::vec2 ax) {
    glm::vec2 r(f.fwd.y, -f.fwd.x);
    // Half the length of the rectangle's shadow on the axis; along its own fwd this is just depth
    // / 2.
    return std::fabs(glm::dot(f.fwd, ax)) * f.depth / 2 + std::fabs(glm::dot(r, ax)) * f.w / 2;
  };
  // The 5 cm allowance lets walls touch: two aligned 10 m fronts with centres 10 m apart give 10 >
  // 9.95 and count as separate.
  for (const Footprint* f : {&a, &b}) {
    auto [ax1, ax2] = axes(*f);
    for (glm::vec2 ax : {ax1, ax2})
      if (std::fabs(glm::dot(a.c - b.c, ax)) > extent(a, ax) + extent(b, ax) - 0.05f) return false;
  }
  return true;
}

// Holds references to the caller's data, so it must not outlive them. Each random draw shifts the
// ones after it: adding, removing or reordering a draw anywhere changes the scenery built later,
// even from the same seed.
struct Builder {
  const TrackDesc& d;
  const Theme& t;
  const RoadNetwork& roads;
  const LightmapFrame& f;
  Scenery& out;
  Rng rng;
  // Accepted buildings of all rows so far, so a row also keeps clear of the rows before it.
  std::vector<Footprint> placed;

  Model& M(SlotIndex i) { return out.slots[i]; }

  // The box stands on base and rises by size.y; size.z lies along the heading.
  void Collider(glm::vec3 base, float heading, glm::vec3 size) {
    AddTurnedBox(M(kCollision).Group("collision"), base, heading, size, BoxUv::Tiled({1, 1}), f);
  }

  // Facade walls of a box building from y0 to y1, texture top-aligned to the roof.
  void Walls(MeshGroup& g, glm::vec3 base, glm::vec2 fwd, float w, float depth, float y0, float y1, float uOffset,
             float roofY) {
    glm::vec3 F(fwd.x, 0, fwd.y), R(fwd.y, 0, -fwd.x), up(0, 1, 0);
    struct Wall { glm::vec3 centre, n; float width; };
    // Front, back and the two ends, each with its outward normal and its own width.
    Wall walls[4] = {{base + F * (depth / 2), F, w}, {base - F * (depth / 2), -F, w},
                     {base + R * (w / 2), R, depth}, {base - R * (w / 2), -R, depth}};
    float u = uOffset;
    for (const auto& wl : walls) {
      glm::vec3 r = FaceRight(wl.n, up);
      glm::vec3 bl = wl.centre - r * (wl.width / 2) + glm::vec3(0, y0, 0);
      // v counts down from the roof, so whole floors line up whatever the height. A shop building
      // with three floors has its roof at 13.6 m, and its walls, starting at 4 m, end at v = 9.6 /
      // 12.8 = 0.75.
      AddPanel(g, bl, r, up, wl.width, y1 - y0, {u, (roofY - y1) / kFacadeTile},
               {u + wl.width / kFacadeTile, (roofY - y0) / kFacadeTile}, f);
      // Moves on by whole bays so that the next wall starts at a bay's edge: a 10 m wall rounds to
      // 3 bays, 9.6 m, which is 0.75 of the picture.
      u += std::round(wl.width / kFloor) * kFloor / kFacadeTile;
    }
  }

  // Places a randomly chosen sign picture on a front, with a frame behind it and a coloured light
  // before it. The front's foot is given, and y is the height of the sign's lower edge above it.
  void Sign(glm::vec3 frontCentre, glm::vec2 fwd, float w, float y, bool blink) {
    glm::vec3 F(fwd.x, 0, fwd.y), up(0, 1, 0);
    glm::vec3 r = FaceRight(F, up);
    int cell = static_cast<int>(rng.Next() % (kSignCols * kSignRows));
    // Cells are counted row by row from the picture's first corner.
    float cu = static_cast<float>(cell % kSignCols) / kSignCols, cv = static_cast<float>(cell / kSignCols) / kSignRows;
    float h = std::min(1.6f, w / 2);
    // The frame is 0.3 m deep and starts at the wall, so 0.32 m puts the face 2 cm in front of it;
    // in the same plane the two would flicker.
    glm::vec3 face = frontCentre + F * 0.32f + glm::vec3(0, y, 0);
    // Blinking signs go to the slot whose emissive layer flips to the
    // switched-off picture; the others glow steadily with the shops.
    MeshGroup& g = blink ? Group(M(kNeonBlink), "neon", "signs.dds", "signs_e.dds", kWallLight)
                         : Group(M(kShops), "signs", "signs.dds", "signs_e.dds", kWallLight);
    AddPanel(g, face - r * (w / 2), r, up, w, h, {cu, cv}, {cu + 1.0f / kSignCols, cv + 1.0f / kSignRows}, f);
    // The frame: a metal box behind the face.
    AddTurnedBox(Group(M(kTrims), "frames", "palette.dds", "", ""), frontCentre + F * 0.15f +
                 glm::vec3(0, y - 0.05f, 0), std::atan2(fwd.x, fwd.y), {w + 0.1f, h + 0.1f, 0.3f},
                 BoxUv::Swatch(PaletteUv(kDarkSteel)), f);
    // Picking the colour by cell gives the same picture the same light everywhere. The theme must
    // have at least one neon colour.
    Rgba c = t.neon[cell % t.neon.size()];
    out.lights.push_back({face + F * 1.0f, y + 0.5f, {float(c.r), float(c.g), float(c.b)}, 0.12f});
  }

  // A square sign of glowing tubes taken from a single row of cells. Unlike Sign it has no frame
  // and adds no light.
  void PulseSign(glm::vec3 frontCentre, glm::vec2 fwd, float y) {
    glm::vec3 F(fwd.x, 0, fwd.y), up(0, 1, 0);
    glm::vec3 r = FaceRight(F, up);
    int cell = static_cast<int>(rng.Next() % kTubeCells);
    float size = 2.2f;
    glm::vec3 bl = frontCentre + F * 0.25f + glm::vec3(0, y, 0) - r * (size / 2);
    float cu = static_cast<float>(cell) / kTubeCells;
    AddPanel(Group(M(kNeonPulse), "tubes", "tubes.dds", "tubes_e.dds", kWallLight), bl, r, up, size, size, {cu, 0},
             {cu + 1.0f / kTubeCells, 1}, f);
  }

  // Builds one accepted footprint: walls and roof first, then the collider, then the extras of its
  // style. groundY is the height the building stands on.
  void Building(const RowDesc& row, const Footprint& fp, float groundY) {
    const bool shops = row.style == "shops", tower = row.style == "tower", ware = row.style == "warehouse",
               house = row.style == "house", office = row.style == "offices";
    // Both limits are included: 2 to 5 floors gives 2 plus a remainder of 0 to 3. floorsMax must
    // not be below floorsMin, or the divisor could become zero.
    int floors = row.floorsMin + static_cast<int>(rng.Next() % (row.floorsMax - row.floorsMin + 1));
    float groundFloor = shops ? kShopFloor : 0;
    float roof = groundFloor + floors * kFloor;
    glm::vec3 base(fp.c.x, groundY, fp.c.y);
    std::string facade = ware ? "facade_w" : (tower || office) ? "facade_o" : (rng.Real() < 0.55 ? "facade_a" : "facade_b");
    // Houses have already used a draw in the line above although the result is replaced here.
    // Skipping that draw would change the buildings after them.
    if (house) facade = "facade_b";
    MeshGroup& wall = Group(M(kBuildings), facade, facade + ".dds", facade + "_e.dds", kWallLight);
    // Starts the facade at one of its four bays, so neighbours with the same picture don't show
    // the same windows.
    float uOff = std::floor(rng.Real() * 4) * 0.25f;
    // For shops the walls begin above the 4 m ground floor; the street level is closed further
    // down.
    Walls(wall, base, fp.fwd, fp.w, fp.depth, groundFloor, roof, uOff, roof);
    glm::vec3 F(fp.fwd.x, 0, fp.fwd.y);
    const float heading = std::atan2(fp.fwd.x, fp.fwd.y);
    // Roof, with a plant room or a water tank on some.
    glm::vec3 up(0, 1, 0);
    {
      // The roof lies flat, with the front direction serving as the panel's up, so its picture is
      // turned with the building.
      glm::vec3 r = FaceRight(up, F);
      AddPanel(Group(M(kBuildings), "roof", "roof.dds", "", kWallLight), base + glm::vec3(0, roof, 0) - F * (fp.depth / 2) - r * (fp.w / 2),
               r, F, fp.w, fp.depth, {0, 0}, {fp.w / 8, fp.depth / 8}, f);
      if (rng.Real() < 0.4)
        AddTurnedBox(Group(M(kBuildings), "roof", "roof.dds", "", kWallLight), base + glm::vec3(0, roof, 0) - F * (fp.depth * 0.15f),
                     heading, {fp.w * 0.3f, 2.2f, fp.depth * 0.3f}, BoxUv::Tiled({4, 4}), f);
    }
    // One box up to the roof height, shop floor included; the plant room on top is left out.
    Collider(base, heading, {fp.w, roof, fp.depth});
    glm::vec3 front = base + F * (fp.depth / 2);
    glm::vec3 r = FaceRight(F, up);
    if (shops) {
      MeshGroup& sf = Group(M(kShops), "shopfronts", "shop.dds", "shop_e.dds", kWallLight);
      int cell = static_cast<int>(rng.Next() % kShopCells);
      // The shop picture is two cells by two, each half as wide and high as the whole: cell 3
      // starts at 0.5, 0.5. The chosen cell is stretched over the full front.
      float cu = (cell % 2) * 0.5f, cv = (cell / 2) * 0.5f;
      AddPanel(sf, front - r * (fp.w / 2), r, up, fp.w, groundFloor, {cu, cv}, {cu + 0.5f, cv + 0.5f}, f);
      // The shop's sides and back at street level are plain wall.
      MeshGroup& plain = Group(M(kBuildings), facade, facade + ".dds", facade + "_e.dds", kWallLight);
      glm::vec3 back = base - F * (fp.depth / 2);
      for (auto [c, n, w] : {std::tuple<glm::vec3, glm::vec3, float>{back, -F, fp.w},
                             {base + r * (fp.w / 2), r, fp.depth},
                             {base - r * (fp.w / 2), -r, fp.depth}}) {
        glm::vec3 rr = FaceRight(n, up);
        AddPanel(plain, c - rr * (w / 2), rr, up, w, groundFloor, {0, 0.75f}, {w / kFacadeTile, 0.75f + groundFloor / kFacadeTile}, f);
      }
      // A single draw decides: 30 % get a blinking sign, 20 % pulsing tubes and the other 50 % a
      // steady sign.
      double k = rng.Real();
      float signW = std::min(fp.w * 0.7f, 7.0f);
      if (k < 0.3) Sign(front, fp.fwd, signW, groundFloor + 0.3f, true);
      else if (k < 0.5) PulseSign(front + r * (fp.w * 0.2f), fp.fwd, groundFloor + 0.6f);
      else Sign(front, fp.fwd, signW, groundFloor + 0.3f, false);
      const Rgba& wl = t.windowWarm;
      // Light from the shop window, 2 m out from the front and 2.5 m up.
      out.lights.push_back({front + F * 2.0f + glm::vec3(0, 2.5f, 0), 2.5f,
                            {float(wl.r), float(wl.g), float(wl.b)}, 0.18f});
    }
    if (tower) {
      // A glass crown over the office floors.
      AddTurnedBox(Group(M(kGlass), "glass", "glass.dds", "", ""), base + glm::vec3(0, roof, 0), heading,
                   {fp.w * 0.8f, 9.0f, fp.depth * 0.8f}, BoxUv::Tiled({4, 4}), f);
      Collider(base + glm::vec3(0, roof, 0), heading, {fp.w * 0.8f, 9.0f, fp.depth * 0.8f});
    }
    // The style is tested first, so only warehouses use up a draw here.
    if (ware && rng.Real() < 0.6) {
      // A loading-bay lamp over the door.
      glm::vec3 lamp = front + F * 0.8f + glm::vec3(0, 4.5f, 0);
      AddTurnedBox(Group(M(kChrome), "metal", "palette.dds", "", ""), lamp - F * 0.4f, heading, {0.6f, 0.2f, 0.8f},
                   BoxUv::Swatch(PaletteUv(kDarkSteel)), f);
      out.flares.push_back(lamp - glm::vec3(0, 0.15f, 0));
      out.lights.push_back({lamp, 4.5f, t.lampLight, 0.6f});
    }
  }

  // Walks along one side of a road trying a building at each stop. Size is drawn anew on each try,
  // so a spot refused for a wide building may still take a narrower one a few metres on.
  void Row(const RowDesc& row, int line) {
    std::size_t ri = RoadIndex(d, roads, row.road, line);
    const RoadStrip& road = roads.Roads()[ri];
    // A negative end means the end of the road.
    float to = row.to < 0 ? road.path.Length() : row.to;
    // Distance from the centre line to the building's front. With a width of 8, a pavement of 3,
    // no verge and a setback of 2 it is 9 m, and a 10 m deep building has its centre at 14 m.
    float edge = road.width / 2 + std::max(road.pavement, 0.0f) + road.verge + row.setback;
    float s = row.from;
    while (s < to) {
      float w = row.style == "shops" ? 9 + rng.Real() * 7 : row.style == "tower" ? 22 + rng.Real() * 10
                : row.style == "warehouse" ? 24 + rng.Real() * 20 : row.style == "house" ? 11 + rng.Real() * 5
                                                                   : 14 + rng.Real() * 10;
      // Between 85 % and 115 % of the row's depth, so the backs don't line up.
      float depth = row.depth * (0.85f + 0.3f * static_cast<float>(rng.Real()));
      float mid = s + w / 2;
      // The test uses the middle, so the last building may reach past the end by up to half its
      // width.
      if (mid > to) break;
      Side sd = RoadSide(road, mid, row.side, edge + depth / 2);
      // The front faces against the outward direction, that is, towards the road.
      Footprint fp{{sd.point.x, sd.point.z}, {-sd.out.x, -sd.out.z}, w, depth};
      bool ok = true;
      glm::vec2 rr(fp.fwd.y, -fp.fwd.x);
      // Checks both corners and the middle of the front and back edges against the whole network,
      // so a building can't block another road nearby. Half the setback is enough here, because on
      // a bend the flat front comes closer to its own road than at its middle.
      for (float a : {-0.5f, 0.0f, 0.5f})
        for (float b : {-0.5f, 0.5f}) {
          glm::vec2 q = fp.c + rr * (a * w) + fp.fwd * (b * depth);
          if (roads.Clearance(q) < row.setback * 0.5f) ok = false;
        }
      for (const auto& o : placed)
        if (ok && Overlaps(fp, o)) ok = false;
      if (ok) {
        placed.push_back(fp);
        // The corners go around the rectangle, so the map can join them in order without crossing
        // lines.
        std::array<glm::vec2, 4> corners;
        for (int k = 0; k < 4; ++k)
          corners[k] = fp.c + rr * ((k == 1 || k == 2 ? 0.5f : -0.5f) * w) + fp.fwd * ((k >= 2 ? 0.5f : -0.5f) * depth);
        out.footprints.push_back(corners);
        // A row on the plain stands at height 0 instead of following its road up a hill.
        Building(row, fp, row.onPlain ? 0.0f : sd.y);
        // Houses leave a garden of 6 to 14 m; in other rows 30 % leave an alley of 1 to 4 m and
        // the rest only 0.2 m.
        s += w + (row.style == "house" ? 6 + rng.Real() * 8 : rng.Real() < 0.3 ? 1 + rng.Real() * 3 : 0.2f);
      } else {
        // A refused spot still moves on, which is what ends the loop when nothing fits.
        s += 3;
      }
    }
  }

  // --- street furniture ----------------------------------------------------------------------

  void Lamp(glm::vec3 foot, glm::vec3 out3, float heading) {
    MeshGroup& metal = Group(M(kChrome), "metal", "palette.dds", "", "");
    // AddCylinder takes no swatch, so the new vertices, from this index on, are pointed at a
    // palette colour afterwards. Palms, hydrants and fence posts do the same.
    auto first = metal.vertices.size();
    AddCylinder(metal, foot, {0, 1, 0}, 0.1f, 8.0f, 8, true);
    for (auto i = first; i < metal.vertices.size(); ++i) metal.vertices[i].uv0 = PaletteUv(kSteel);
    glm::vec3 inward = -out3;
    // The head hangs 1.6 m from the pole towards the road, at the end of the arm, so the light
    // falls on the carriageway side.
    glm::vec3 head = foot + inward * 1.6f + glm::vec3(0, 8.0f, 0);
    AddTurnedBox(metal, foot + inward * 0.8f + glm::vec3(0, 7.9f, 0), heading, {0.12f, 0.12f, 1.7f},
                 BoxUv::Swatch(PaletteUv(kSteel)), f);
    AddTurnedBox(metal, head - glm::vec3(0, 0.15f, 0), heading, {0.45f, 0.2f, 0.8f}, BoxUv::Swatch(PaletteUv(kDarkSteel)), f);
    // The lamp's glass glows (emissive palette cell) under the head.
    glm::vec3 glassC = head - glm::vec3(0, 0.17f, 0);
    glm::vec3 F = HeadingForward(heading), R = HeadingRight(heading);
    // The palette is also passed as the emissive picture, so the glass glows in its own cell's
    // colour.
    AddPanel(Group(M(kShops), "lampglass", "palette.dds", "palette.dds"), glassC - R * 0.2f - F * 0.35f, R, F,
             0.4f, 0.7f, PaletteUv(kLampGlass), PaletteUv(kLampGlass), f);
    out.flares.push_back(glassC - glm::vec3(0, 0.1f, 0));
    out.lights.push_back({glassC, glassC.y - foot.y + 0.15f, t.lampLight, 1.0f});
    Collider(foot, heading, {0.3f, 8, 0.3f});
  }

  void Lamps(const LampsDesc& l, int line) {
    std::size_t ri = RoadIndex(d, roads, l.road, line);
    const RoadStrip& road = roads.Roads()[ri];
    float to = l.to < 0 ? road.path.Length() : l.to;
    for (int side = 0; side < 2; ++side) {
      // Bit 0 is the left side and bit 1 the right, so 3 lights both.
      if (!(l.sides & (1 << side))) continue;
      // Staggered sides: the right side's lamps sit between the left's.
      for (float s = l.from + (side ? l.spacing / 2 : 4); s < to - 2; s += l.spacing) {
        // The intervals break where the roadside does, so a lamp falling in a gap or within 3 m of
        // one is left out, and the others keep their places.
        bool onPavement = road.pavement > 0 && InIntervals(roads.Pavement(ri, side), s, 3);
        bool onVerge = road.pavement <= 0 && road.verge > 0 && InIntervals(roads.Verge(ri, side), s, 3);
        if (!onPavement && !onVerge) continue;
        float lift = road.pavement > 0 ? road.kerbHeight : 0;
        Side sd = RoadSide(road, s, side, road.width / 2 + 0.7f);
        Lamp(sd.point + glm::vec3(0, lift, 0), sd.out, std::atan2(sd.out.x, sd.out.z));
      }
    }
  }

  void Palm(glm::vec3 foot) {
    float h = 7 + static_cast<float>(rng.Real()) * 4;
    MeshGroup& trunk = Group(M(kBuildings), "props", "palette.dds");
    auto first = trunk.vertices.size();
    AddCylinder(trunk, foot, glm::normalize(glm::vec3(rng.Range(-0.08, 0.08), 1, rng.Range(-0.08, 0.08))), 0.2f, h, 6, false);
    for (auto i = first; i < trunk.vertices.size(); ++i) trunk.vertices[i].uv0 = PaletteUv(kPalmTrunk);
    // The fronds start at the last vertex of the trunk, so they follow its lean. This counts on
    // AddCylinder adding its top ring last.
    glm::vec3 top = trunk.vertices.back().position;
    MeshGroup& fronds = Group(M(kFences), "palm", "palm.dds");
    for (int k = 0; k < 8; ++k) {
      // Eight fronds 45 degrees apart, each turned by up to 0.3 radians more so that the crown
      // looks uneven.
      float a = k * kPi / 4 + static_cast<float>(rng.Real()) * 0.3f;
      glm::vec3 dir(std::sin(a), -0.35f, std::cos(a));
      glm::vec3 side = glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0)));
      AddPanel(fronds, top - side * 0.6f, glm::normalize(dir) * 1.0f, side, 4.0f, 1.2f, {0, 0}, {1, 1}, f);
    }
    Collider(foot, 0, {0.4f, h, 0.4f});
  }

  // Builds one prop at its described place. Each kind picks its own slots, and only the branches
  // that call Collider add a collision box.
  void Prop(const PlacedDesc& p) {
    // Props are solid: one on the carriageway is a wall a car drives into.
    if (roads.OnCarriageway(p.p, 0))
      throw std::runtime_error(d.file + ":" + std::to_string(p.line) + ": the " + p.kind + " at " +
                               std::to_string(int(std::lround(p.p.x))) + " " + std::to_string(int(std::lround(p.p.y))) +
                               " stands on the carriageway");
    float y = roads.GroundHeight(p.p);
    if (roads.Clearance(p.p) < 0) y += 0.15f;  // on a pavement
    glm::vec3 foot(p.p.x, y, p.p.y);
    float h = Rad(p.heading);
    MeshGroup& props = Group(M(kBuildings), "props", "palette.dds");
    // Turns every part by the prop's heading; offsets must be built from F and R to turn along
    // with it.
    auto box = [&](glm::vec3 c, glm::vec3 size, int swatch, MeshGroup& g) {
      AddTurnedBox(g, c, h, size, BoxUv::Swatch(PaletteUv(swatch)), f);
    };
    glm::vec3 F = HeadingForward(h), R = HeadingRight(h);
    if (p.kind == "palm") {
      Palm(foot);
    } else if (p.kind == "bench") {
      box(foot + glm::vec3(0, 0.42f, 0), {1.8f, 0.06f, 0.45f}, kBench, props);
      box(foot - F * 0.2f + glm::vec3(0, 0.5f, 0), {1.8f, 0.45f, 0.06f}, kBench, props);
      for (float s : {-0.8f, 0.8f})
        box(foot + R * s, {0.08f, 0.42f, 0.4f}, kDarkSteel, Group(M(kChrome), "metal", "palette.dds", "", ""));
    } else if (p.kind == "busstop") {
      MeshGroup& metal = Group(M(kChrome), "metal", "palette.dds", "", "");
      for (float s : {-1.9f, 1.9f}) box(foot + R * s - F * 0.6f, {0.1f, 2.6f, 0.1f}, kSteel, metal);
      box(foot + glm::vec3(0, 2.6f, 0), {4.1f, 0.12f, 1.6f}, kSteel, metal);
      box(foot - F * 0.65f, {3.8f, 2.5f, 0.04f}, kGlassDark, Group(M(kGlass), "glass", "glass.dds", "", ""));
      box(foot - F * 0.3f + glm::vec3(0, 0.45f, 0), {3.0f, 0.06f, 0.4f}, kBench, props);
      // Just below the roof, which starts at 2.6 m.
      glm::vec3 lightPos = foot + glm::vec3(0, 2.45f, 0);
      out.lights.push_back({lightPos, 2.4f, {0.8f, 0.9f, 1.0f}, 0.5f});
      Collider(foot - F * 0.65f, h, {3.8f, 2.5f, 0.1f});
    } else if (p.kind == "hydrant") {
      MeshGroup& metal = Group(M(kChrome), "metal", "palette.dds", "", "");
      auto first = metal.vertices.size();
      AddCylinder(metal, foot, {0, 1, 0}, 0.14f, 0.75f, 8, true);
      AddCylinder(metal, foot + glm::vec3(0, 0.45f, 0) - R * 0.25f, R, 0.06f, 0.5f, 6, true);
      for (auto i = first; i < metal.vertices.size(); ++i) metal.vertices[i].uv0 = PaletteUv(kRed);
    } else if (p.kind == "container") {
      // One or two high, each in one of four liveries.
      int levels = rng.Real() < 0.5 ? 2 : 1;
      for (int level = 0; level < levels; ++level) {
        std::string livery = "container" + std::to_string(rng.Next() % 4);
        AddTurnedBox(Group(M(kBuildings), livery, livery + ".dds"), foot + glm::vec3(0, 2.6f * level, 0), h,
                     {2.44f, 2.6f, 12.2f}, BoxUv::Tiled({6.1f, 2.6f}), f);
      }
      Collider(foot, h, {2.44f, 2.6f * levels, 12.2f});
    } else if (p.kind == "crane") {
      // A quay crane: four legs, a portal and a boom over the water.
      MeshGroup& steel = Group(M(kBuildings), "props", "palette.dds");
      // Each leg has its own collider, which leaves the space under the portal open to drive
      // through.
      for (float a : {-6.0f, 6.0f})
        for (float b : {-5.0f, 5.0f}) {
          box(foot + R * a + F * b, {0.8f, 26, 0.8f}, kYellow, steel);
          Collider(foot + R * a + F * b, h, {0.8f, 26, 0.8f});
        }
      box(foot + glm::vec3(0, 26, 0), {13, 3, 11}, kYellow, steel);
      // The 46 m boom is centred 14 m ahead and so reaches from 9 m behind to 37 m ahead; the
      // first flare sits near its tip at 36 m and the second above the cabin box.
      box(foot + glm::vec3(0, 29, 0) + F * 14.0f, {2, 1.6f, 46}, kYellow, steel);
      box(foot + glm::vec3(0, 29, 0), {4, 4, 5}, kRed, steel);
      glm::vec3 light = foot + glm::vec3(0, 30.8f, 0) + F * 36.0f;
      out.flares.push_back(light);
      out.flares.push_back(foot + glm::vec3(0, 33.2f, 0));
    } else if (p.kind == "planter") {
      box(foot, {1.4f, 0.6f, 1.4f}, kConcrete, props);
      box(foot + glm::vec3(0, 0.6f, 0), {1.1f, 0.5f, 1.1f}, kLeaf, props);
      Collider(foot, h, {1.4f, 0.6f, 1.4f});
    } else {
      throw std::runtime_error(d.file + ":" + std::to_string(p.line) + ": unknown prop kind '" + p.kind +
                               "' (palm, bench, busstop, hydrant, container, crane, planter)");
    }
  }

  void Person(glm::vec3 foot, float heading) {
    MeshGroup& g = Group(M(kPeople), "people", "palette.dds", "", "");
    int skin = kSkin0 + static_cast<int>(rng.Next() % 4);
    int top = std::vector<int>{kRedCloth, kWhiteCloth, kBlackCloth, kCloth2, kDenim}[rng.Next() % 5];
    int legs = rng.Real() < 0.6 ? kDenim : kBlackCloth;
    // A body size of 0.9 to 1.1 times the 1.77 m figure, roughly 1.6 to 1.95 m.
    float s = 0.9f + static_cast<float>(rng.Real()) * 0.2f;
    glm::vec3 R = HeadingRight(heading);
    auto box = [&](glm::vec3 c, glm::vec3 size, int sw) {
      // Offset and size are scaled together, so the parts stay joined at any body size.
      AddTurnedBox(g, foot + c * s, heading, size * s, BoxUv::Swatch(PaletteUv(sw)), f);
    };
    box(R * -0.1f, {0.15f, 0.85f, 0.2f}, legs);
    box(R * 0.1f, {0.15f, 0.85f, 0.2f}, legs);
    box({0, 0.85f, 0}, {0.44f, 0.62f, 0.26f}, top);
    box(R * -0.28f + glm::vec3(0, 0.88f, 0), {0.1f, 0.58f, 0.12f}, top);
    box(R * 0.28f + glm::vec3(0, 0.88f, 0), {0.1f, 0.58f, 0.12f}, top);
    box({0, 1.5f, 0}, {0.2f, 0.24f, 0.22f}, skin);
    box({0, 1.7f, 0}, {0.22f, 0.07f, 0.24f}, kHair);
  }

  // Puts groups at random places on the road's pavements. The count is of groups, not persons, so
  // 10 can mean up to 30 people.
  void People(const PeopleDesc& pd) {
    std::size_t ri = RoadIndex(d, roads, pd.road, 0);
    const RoadStrip& road = roads.Roads()[ri];
    if (road.pavement <= 0) return;
    int placedCount = 0;
    // Six tries for each wanted group: a road whose pavement has many gaps ends up with fewer
    // instead of looping on.
    for (int tries = 0; tries < pd.count * 6 && placedCount < pd.count; ++tries) {
      int side = static_cast<int>(rng.Next() % 2);
      float s = static_cast<float>(rng.Real()) * road.path.Length();
      if (!InIntervals(roads.Pavement(ri, side), s, 2)) continue;
      // With a width of 8 and a pavement of 3 this gives 5.2 to 6.2 m, keeping 1.2 m from the kerb
      // and 0.8 m from the back edge.
      float lat = road.width / 2 + 1.2f + static_cast<float>(rng.Real()) * (road.pavement - 2.0f);
      Side sd = RoadSide(road, s, side, lat);
      // Small groups of two or three chatting, or one walking.
      int group = rng.Real() < 0.5 ? 1 : 2 + static_cast<int>(rng.Next() % 2);
      for (int k = 0; k < group; ++k) {
        float a = static_cast<float>(rng.Real()) * 2 * kPi;
        glm::vec3 off = group > 1 ? glm::vec3(std::sin(a), 0, std::cos(a)) * 0.55f : glm::vec3(0);
        // In a group each person stands at angle a around the centre and turns half a circle from
        // it, so they look inwards. Someone alone faces one way or the other along the road.
        float facing = group > 1 ? a + kPi : std::atan2(sd.along.x, sd.along.z) + (rng.Real() < 0.5 ? 0 : kPi);
        Person(sd.point + off + glm::vec3(0, road.kerbHeight, 0), facing);
      }
      ++placedCount;
    }
  }

  void Fence(const LineDesc& l) {
    for (std::size_t i = 0; i + 1 < l.points.size(); ++i) {
      glm::vec2 a = l.points[i], b = l.points[i + 1];
      float len = glm::length(b - a);
      // Skips repeated points, whose direction could not be computed by dividing by the length.
      if (len < 0.1f) continue;
      glm::vec2 dir = (b - a) / len;
      float heading = std::atan2(dir.x, dir.y);
      // One height for the whole segment, taken at its middle, so a line on a slope needs short
      // segments to follow the ground.
      float y = roads.GroundHeight((a + b) * 0.5f);
      glm::vec3 mid((a.x + b.x) / 2, y, (a.y + b.y) / 2);
      if (l.solid) {
        // Concrete barrier with red and white hazard bands.
        MeshGroup& g = Group(M(kBuildings), "props", "palette.dds");
        // A 7 m segment gives pieces of 2, 2, 2 and 1 m, starting with white; the 4 cm taken off
        // each one shows as a joint.
        for (float s = 0; s < len - 0.01f; s += 2) {
          float piece = std::min(2.0f, len - s);
          glm::vec2 c = a + dir * (s + piece / 2);
          int sw = static_cast<int>(s / 2) % 2 ? kStripeRed : kWhiteCloth;
          AddTurnedBox(g, {c.x, y, c.y}, heading, {0.6f, l.height, piece - 0.04f}, BoxUv::Swatch(PaletteUv(sw)), f);
        }
      } else {
        MeshGroup& g = Group(M(kFences), "fence", "fence.dds");
        glm::vec3 A(a.x, y, a.y), B(b.x, y, b.y);
        glm::vec3 r = glm::normalize(B - A);
        // The mesh picture repeats every 2.5 m, the same as the spacing of the posts.
        AddPanel(g, A, r, {0, 1, 0}, len, l.height, {0, 0}, {len / 2.5f, 1}, f);
        MeshGroup& metal = Group(M(kChrome), "metal", "palette.dds", "", "");
        // The small allowance keeps rounding from dropping the last post, and the min holds it on
        // the segment: 10 m gives posts at 0, 2.5, 5, 7.5 and 10.
        for (float s = 0; s <= len + 0.01f; s += 2.5f) {
          glm::vec2 p = a + dir * std::min(s, len);
          auto first = metal.vertices.size();
          AddCylinder(metal, {p.x, y, p.y}, {0, 1, 0}, 0.04f, l.height, 6, true);
          for (auto k = first; k < metal.vertices.size(); ++k) metal.vertices[k].uv0 = PaletteUv(kSteel);
        }
      }
      // At least 1.2 m high even where the visible fence is lower.
      Collider(mid, heading, {0.3f, std::max(l.height, 1.2f), len});
    }
  }

  void GuardRails() {
    // Hill roads get a steel rail along the pavement edge of the downhill side.
    for (std::size_t ri = 0; ri < roads.Roads().size(); ++ri) {
      const RoadStrip& road = roads.Roads()[ri];
      for (int side = 0; side < 2; ++side) {
        float bank = side ? road.bankRight : road.bankLeft;
        // The bank is negative where the ground falls away from the road; falls of 1 m or less get
        // no rail.
        if (bank > -1.0f) continue;
        // Following these intervals makes the rail stop at the same gaps as the roadside, leaving
        // junctions open.
        const auto& parts = road.verge > 0 ? roads.Verge(ri, side) : roads.Pavement(ri, side);
        for (const auto& iv : parts) {
          for (float s = iv.s0 + 1; s < iv.s1 - 1; s += 4) {
            // The last piece is cut short: an interval from 0 to 20 gives pieces from 1, 5, 9, 13
            // and 17, the last ending at 19.
            float e = std::min(s + 4, iv.s1 - 1);
            float lat = road.width / 2 + std::max(road.pavement, 0.0f) + 0.3f;
            Side a = RoadSide(road, s, side, lat), b = RoadSide(road, e, side, lat);
            glm::vec3 dir = b.point - a.point;
            float len = glm::length(dir);
            float heading = std::atan2(dir.x, dir.z);
            glm::vec3 mid = (a.point + b.point) * 0.5f + glm::vec3(0, road.pavement > 0 ? road.kerbHeight : 0, 0);
            MeshGroup& metal = Group(M(kChrome), "metal", "palette.dds", "", "");
            // The extra 5 cm makes neighbouring pieces overlap, which hides the joints on bends.
            AddTurnedBox(metal, mid + glm::vec3(0, 0.45f, 0), heading, {0.06f, 0.32f, len + 0.05f},
                         BoxUv::Swatch(PaletteUv(kSteel)), f);
            AddTurnedBox(metal, a.point + glm::vec3(0, road.pavement > 0 ? road.kerbHeight : 0, 0), heading,
                         {0.1f, 0.8f, 0.1f}, BoxUv::Swatch(PaletteUv(kDarkSteel)), f);
            Collider(mid, heading, {0.3f, 1.2f, len});
          }
        }
      }
    }
  }

  // Hangs a banner or a lit ticker board between two posts across the road. sp.height is the clear
  // height beneath it.
  void Span(const SpanDesc& sp, bool ticker) {
    std::size_t ri = RoadIndex(d, roads, sp.road, 0);
    const RoadStrip& road = roads.Roads()[ri];
    // The posts stand at most 1.2 m beyond the carriageway: a width of 8 with a pavement of 3
    // gives 5.2 m from the centre, and without a pavement 4.2 m.
    float reach = road.width / 2 + std::min(std::max(road.pavement, 0.0f), 1.0f) + 0.2f;
    Side l = RoadSide(road, sp.at, 0, reach), r = RoadSide(road, sp.at, 1, reach);
    MeshGroup& metal = Group(M(kChrome), "metal", "palette.dds", "", "");
    float heading = std::atan2(l.along.x, l.along.z);
    float lift = road.pavement > 0 ? road.kerbHeight : 0;
    for (const Side* s : {&l, &r}) {
      // The extra 1.4 m of post carries whatever hangs above the clear height; it is exactly the
      // height of the banner.
      AddTurnedBox(metal, s->point + glm::vec3(0, lift, 0), heading, {0.3f, sp.height + 1.4f, 0.3f},
                   BoxUv::Swatch(PaletteUv(kSteel)), f);
      Collider(s->point + glm::vec3(0, lift, 0), heading, {0.4f, sp.height + 1.4f, 0.4f});
    }
    glm::vec3 a = l.point + glm::vec3(0, sp.height + lift, 0), b = r.point + glm::vec3(0, sp.height + lift, 0);
    glm::vec3 across = b - a;
    float width = glm::length(across);
    glm::vec3 dirAcross = across / width;
    if (ticker) {
      AddTurnedBox(metal, (a + b) * 0.5f + glm::vec3(0, 1.1f, 0), std::atan2(dirAcross.x, dirAcross.z),
                   {0.25f, 0.25f, width}, BoxUv::Swatch(PaletteUv(kSteel)), f);
      // The board faces both ways, 1 m high and 60 % of the road wide.
      float bw = width * 0.6f;
      MeshGroup& g = Group(M(kTicker), "ticker", "ticker.dds", "ticker.dds");
      glm::vec3 mid = (a + b) * 0.5f;
      glm::vec3 up(0, 1, 0);
      for (float facing : {1.0f, -1.0f}) {
        glm::vec3 n = l.along * facing;
        glm::vec3 rr = FaceRight(n, up);
        // The picture stands for 40 m of text, so a wider board shows more of it instead of
        // stretching the letters. A 6.24 m board shows 0.156 of it. The 0.16 m offset is 1 cm
        // outside the 0.3 m thick frame.
        AddPanel(g, mid + n * 0.16f - rr * (bw / 2), rr, up, bw, 1.0f, {0, 0}, {bw / 40.0f, 1}, f);
      }
      AddTurnedBox(Group(M(kTrims), "frames", "palette.dds", "", ""), mid - glm::vec3(0, 0.05f, 0),
                   std::atan2(dirAcross.x, dirAcross.z), {0.3f, 1.1f, bw + 0.2f}, BoxUv::Swatch(PaletteUv(kDarkSteel)), f);
      out.lights.push_back({mid, sp.height + 0.5f, {1.0f, 0.6f, 0.15f}, 0.3f});
    } else {
      MeshGroup& g = Group(M(kBanner), "banner", "banner.dds");
      // The banner is a single panel whose front looks along the road's forward direction.
      glm::vec3 n = l.along;
      glm::vec3 rr = FaceRight(n, {0, 1, 0});
      float bw = width * 0.8f;
      glm::vec3 mid = (a + b) * 0.5f;
      AddPanel(g, mid - rr * (bw / 2), rr, {0, 1, 0}, bw, 1.4f, {0, 0}, {1, 1}, f);
      AddTurnedBox(metal, mid + glm::vec3(0, 1.45f, 0), std::atan2(dirAcross.x, dirAcross.z), {0.04f, 0.04f, width},
                   BoxUv::Swatch(PaletteUv(kSteel)), f);
    }
  }

  // w.y is the water level and should lie below the ground at height 0, because the quay walls
  // fill the height between.
  void Water(const AreaDesc& w) {
    MeshGroup& g = Group(M(kGlass), "water", "water.dds", "", "");
    glm::vec3 up(0, 1, 0), F(0, 0, 1);
    glm::vec3 r = FaceRight(up, F);
    glm::vec2 size = w.hi - w.lo;
    AddPanel(g, {w.lo.x, w.y, w.lo.y}, r, F, size.x, size.y, {0, 0}, {size.x / 20, size.y / 20}, f);
    // Quay walls on all four sides facing the water, down from the ground.
    MeshGroup& wall = Group(M(kGround), "wall", "wall.dds");
    glm::vec3 c[4] = {{w.lo.x, 0, w.lo.y}, {w.hi.x, 0, w.lo.y}, {w.hi.x, 0, w.hi.y}, {w.lo.x, 0, w.hi.y}};
    for (int k = 0; k < 4; ++k) {
      glm::vec3 a = c[k], b = c[(k + 1) % 4];
      glm::vec3 dir = glm::normalize(b - a);
      float len = glm::length(b - a);
      // Inward normal (towards the water's middle) is the left of a counter-clockwise walk.
      glm::vec3 n = glm::cross(glm::vec3(0, 1, 0), dir) * -1.0f;
      glm::vec3 rr = FaceRight(n, up);
      // FaceRight may run against the walk around the basin. Starting from the other corner then
      // keeps the panel on its own side.
      glm::vec3 start = glm::dot(rr, dir) > 0 ? a : b;
      // The wall goes from 1 m under the surface up to the ground: at a level of -2 it starts at
      // -3 and is 3 m high.
      AddPanel(wall, start + glm::vec3(0, w.y - 1.0f, 0), rr, up, len, -w.y + 1.0f, {0, 0},
               {len / 4, (-w.y + 1.0f) / 4}, f);
    }
  }
};

}  // namespace

// Covers the road centre lines and the water with 90 m to spare on each side. The same rectangle
// becomes the ground plain and its outer walls, so scenery set further out than that would stand
// beyond both.
LightmapFrame FrameFor(const TrackDesc& d, const RoadNetwork& roads) {
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const auto& r : roads.Roads())
    for (const auto& s : r.path.Samples()) {
      lo = glm::min(lo, s.p);
      hi = glm::max(hi, s.p);
    }
  for (const auto& w : d.water) {
    lo = glm::min(lo, w.lo);
    hi = glm::max(hi, w.hi);
  }
  return LightmapFrame(lo - glm::vec2(90), hi + glm::vec2(90), 1.0f, 1024);
}

void BuildRoads(const RoadNetwork& roads, const LightmapFrame& f, Scenery& out) {
  for (std::size_t i = 0; i < roads.Roads().size(); ++i) {
    const RoadStrip& r = roads.Roads()[i];
    // Roads with the same number of lanes share a group and a picture: two lanes use road2.dds.
    std::string tex = "road" + std::to_string(r.lanes) + ".dds";
    roads.MeshCarriageway(i, Group(out.slots[kRoad], "road" + std::to_string(r.lanes), tex), f, 12);
    roads.MeshKerbs(i, Group(out.slots[kGround], "kerb", "kerb.dds"), f);
    roads.MeshPavements(i, Group(out.slots[kGround], "pavement", "pavement.dds"), f, 2);
    // Two groups of the same slot are held at once here, which works because Group reserves their
    // room beforehand.
    roads.MeshVerges(i, Group(out.slots[kGround], "ground", "ground.dds"), Group(out.slots[kGround], "wall", "wall.dds"),
                     f, 8);
  }
}

void BuildScenery(const TrackDesc& d, const Theme& theme, const RoadNetwork& roads, const LightmapFrame& f,
                  Scenery& out) {
  // The seed comes from the description alone, so the same description gives the same scenery. The
  // values must follow the order of the Builder's fields.
  Builder b{d, theme, roads, f, out, Rng(d.seed * 7919u + 13u), {}};
  // The plain the town stands on, with holes where water lies.
  {
    MeshGroup& g = Group(out.slots[kGround], "ground", "ground.dds");
    glm::vec2 lo = f.Lo(), hi = f.Lo() + f.Size();
    // Starts as one rectangle, and each water area cuts the pieces left by the areas before it.
    std::vector<std::pair<glm::vec2, glm::vec2>> rects = {{lo, hi}};
    for (const auto& w : d.water) {
      std::vector<std::pair<glm::vec2, glm::vec2>> next;
      for (auto [a, c] : rects) {
        // A piece that only touches the water or misses it is kept whole.
        if (w.hi.x <= a.x || w.lo.x >= c.x || w.hi.y <= a.y || w.lo.y >= c.y) {
          next.push_back({a, c});
          continue;
        }
        // Cuts up to four pieces: full strips on the low and high x sides, then what remains
        // between them. From a 100 m square, water at x 40 to 60 and z 30 to 50 leaves 40 x 100
        // twice, 20 x 30 and 20 x 50, with no overlap.
        if (w.lo.x > a.x) next.push_back({a, {w.lo.x, c.y}});
        if (w.hi.x < c.x) next.push_back({{w.hi.x, a.y}, c});
        float x0 = std::max(a.x, w.lo.x), x1 = std::min(c.x, w.hi.x);
        if (w.lo.y > a.y) next.push_back({{x0, a.y}, {x1, w.lo.y}});
        if (w.hi.y < c.y) next.push_back({{x0, w.hi.y}, {x1, c.y}});
      }
      rects = next;
    }
    glm::vec3 up(0, 1, 0), F(0, 0, 1);
    glm::vec3 r = FaceRight(up, F);
    // The plain lies 5 cm under height 0 so it doesn't flicker against flat roads. Its texture
    // follows world positions, one repeat per 8 m, so the pattern runs on across the cuts.
    for (auto [a, c] : rects)
      AddPanel(g, {a.x, -0.05f, a.y}, r, F, c.x - a.x, c.y - a.y, {a.x / 8, a.y / 8}, {c.x / 8, c.y / 8}, f);
    // Nobody drives off the edge of the world.
    glm::vec2 mid = (lo + hi) * 0.5f, size = hi - lo;
    // These four walls exist only in the collision slot and are not drawn.
    b.Collider({mid.x, 0, lo.y}, 0, {size.x, 6, 1});
    b.Collider({mid.x, 0, hi.y}, 0, {size.x, 6, 1});
    b.Collider({lo.x, 0, mid.y}, 0, {1, 6, size.y});
    b.Collider({hi.x, 0, mid.y}, 0, {1, 6, size.y});
  }
  for (const auto& w : d.water) b.Water(w);
  for (const auto& l : d.lamps) b.Lamps(l, 0);
  // Rows, props and people are the steps that draw random numbers, so swapping them changes the
  // scenery. Earlier rows also claim space first, which makes the order of the rows in the
  // description count.
  for (const auto& row : d.rows) b.Row(row, 0);
  for (const auto& p : d.props) b.Prop(p);
  for (const auto& p : d.people) b.People(p);
  for (const auto& l : d.fences) b.Fence(l);
  b.GuardRails();
  for (const auto& s : d.banners) b.Span(s, false);
  for (const auto& s : d.tickers) b.Span(s, true);
}

}  // namespace assetgen::track
