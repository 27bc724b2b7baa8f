// "komis": the used-car lot at night. Four cars stand in a row at
// (9, 0, 9), (3, 0, 9), (-3, 0, 9), (-9, 0, 9) turned -145° and the deal of
// the week at (-9, 0, -1.5) turned 90°, each on its painted spot under flood
// lights; the showroom camera looks at them from about 6 m on the -z side.
// Behind the row runs the street (lanes at z 24.5 and 27.8) where a car
// passes: it appears at (98.26, 0.2, 62.35) on the cross street at x 98,
// heading -z, turns onto the street and drives off west past the lot. The
// sales office with its neon stands in the lot's -x/-z corner, bunting
// hangs over the lot.
#include <string>
#include <vector>

#include "canvas.h"
#include "generator.h"
#include "scene_files.h"
#include "scene_geom.h"
#include "scene_location.h"
#include "scene_props.h"
#include "scene_textures.h"

namespace assetgen::scene {
namespace {

// A parked car's place on the ground, in metres, and its turn about the vertical in degrees.
struct Spot {
  glm::vec3 position;
  float heading;
};
// The order matters: Ground paints stall lines for entries 0 to 3 and puts the round pad under
// entry 4. The fly-in camera and the flood lights repeat some of these positions as plain numbers,
// so a moved spot has to be changed there too.
const Spot kSpots[5] = {{{9, 0, 9}, -145}, {{3, 0, 9}, -145}, {{-3, 0, 9}, -145}, {{-9, 0, 9}, -145}, {{-9, 0, -1.5f}, 90}};
const glm::vec3 kPassingStart{98.26f, 0.2f, 62.35f};
// The centre dashes lie between z 26.1 and 26.25, so each lane centre is about 1.6 m from them, on
// opposite sides.
constexpr float kLaneNear = 24.5f, kLaneFar = 27.8f;

void Ground(Location& loc) {
  // Each slot number is used once in this scene and carries its own model file and shader. Parts
  // that need another shader or effect therefore go into another slot.
  Model& m = loc.Slot(0, {"ground.tvm", shader::kRoad, fx::kNone, 0, true});
  MeshGroup& lot = Surface(m, "lot", loc.Texture("lot.png", 512, 512, [](Canvas& c) { tex::Concrete(c, Rgba{0.33, 0.33, 0.34, 0.5}, 51); }));
  // The same rectangle, x -20 to 20 and z -14 to 17, is repeated by the fence and the bunting
  // corners.
  Floor(lot, {-20, -14}, {20, 17}, 0, 2, 4);
  MeshGroup& road = Surface(m, "road", loc.Texture("asphalt.png", 512, 512, [](Canvas& c) { tex::Asphalt(c, 52); }));
  Floor(road, {-160, 20}, {120, 32}, 0, 4, 6);
  // The cross street starts at z 32, exactly where the street ends, so the two surfaces meet
  // without overlapping and flickering.
  Floor(road, {92, 32}, {106, 92}, 0, 4, 6);
  MeshGroup& walk = Surface(m, "sidewalk", loc.Texture("sidewalk.png", 256, 256, [](Canvas& c) { tex::Concrete(c, Rgba{0.5, 0.5, 0.48, 0.4}, 53); }));
  Floor(walk, {-160, 17}, {-20, 20}, 0, 4, 1.5f);
  Floor(walk, {-20, 17}, {120, 20}, 0, 4, 1.5f);
  // The far sidewalk is split in two, leaving x 92 to 106 open for the cross street.
  Floor(walk, {-160, 32}, {92, 35}, 0, 4, 1.5f);
  Floor(walk, {106, 32}, {120, 35}, 0, 4, 1.5f);
  Floor(walk, {-160, -14}, {-20, 17}, 0, 8, 1.5f);
  Floor(walk, {20, -14}, {92, 17}, 0, 8, 1.5f);
  // Lines: the stalls of the row, the deal-of-the-week pad, the road's dashes.
  MeshGroup& paint = Surface(m, "paint", loc.Texture("paint.png", 32, 32, [](Canvas& c) { tex::Grain(c, Rgba{0.9, 0.9, 0.85, 0.45}, 0.1); }));
  for (int i = 0; i < 4; ++i) {
    const Spot& s = kSpots[i];
    // One line on each side of the car, 1.4 m from its centre and turned with it, so a stall is
    // 2.8 m wide. The small lift keeps the paint from fighting with the floor for the same depth.
    for (float side : {-1.4f, 1.4f})
      TurnedBox(paint, s.position + Heading(s.heading + 90) * side + glm::vec3(0, 0.002f, 0), {0.12f, 0.004f, 5.8f}, s.heading);
  }
  MeshGroup& pad = Surface(m, "pad", loc.Texture("pad.png", 256, 256, [](Canvas& c) {
    tex::Concrete(c, Rgba{0.35, 0.35, 0.36, 0.5}, 54, false);
    cairo_t* cr = c.cr();
    SetColor(cr, pal::kOrange);
    cairo_set_line_width(cr, 12);
    // The ring's radius of 112 out of 256 pixels becomes about 2.98 m on the ground, because the
    // UVs below spread the picture over 6.8 m. The pad itself reaches 3.4 m.
    cairo_arc(cr, 128, 128, 112, 0, 6.2832);
    cairo_stroke(cr);
  }));
  // Remembers where the new vertices begin, so the loop below remaps just this cylinder.
  std::size_t from = pad.vertices.size();
  // The cylinder starts 0.02 m below ground and is 0.025 m high, so its top shows 0.005 m above
  // the lot.
  AddCylinder(pad, kSpots[4].position + glm::vec3(0, -0.02f, 0), {0, 1, 0}, 3.4f, 0.025f, 40, true);
  for (std::size_t i = from; i < pad.vertices.size(); ++i) {
    // Replaces the UVs from AddCylinder with a view from straight above. Dividing by the diameter
    // gives -0.5 to 0.5, and the added half moves that to 0 to 1: a vertex 3.4 m along +x gets u =
    // 1, the centre gets 0.5.
    const glm::vec3 d = (pad.vertices[i].position - kSpots[4].position) / 6.8f;
    pad.vertices[i].uv0 = {d.x + 0.5f, d.z + 0.5f};
  }
  // Dashes of 3 m with gaps of 3 m. The last one starts at x 112 and ends at 115, before the
  // road's end at 120.
  for (float x = -158; x < 118; x += 6) Box(paint, {x, 0, 26.1f}, {x + 3, 0.004f, 26.25f});
}

// Lit parts such as windows, lamp lenses and the shop front go into the glow model passed in by
// Run, and the unlit parts go into slot 1, since the two use different shaders.
void Surroundings(Location& loc, Model& glow) {
  Model& m = loc.Slot(1, {"lot.tvm", shader::kLightMap});
  MeshGroup& curb = Surface(m, "curb", loc.Texture("curb.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.55, 0.55, 0.53, 1}, 0.1); }));
  // The curbs are 0.15 m wide and end flush with the road edges at z 20 and 32. The far one stops
  // at x 92, where the cross street begins.
  Box(curb, {-160, 0, 19.85f}, {120, 0.12f, 20.0f});
  Box(curb, {-160, 0, 32.0f}, {92, 0.12f, 32.15f});
  MeshGroup& metal = Surface(m, "metal", loc.Texture("galv.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.5, 0.52, 0.55, 1}, 0.08); }));
  MeshGroup& walls = Surface(m, "walls", loc.Texture("brick.png", 256, 256, [](Canvas& c) { tex::Brick(c, Rgba{0.5, 0.22, 0.15, 1}, 55); }));
  MeshGroup& windows = Surface(glow, "windows", loc.Texture("facade.png", 512, 512, [](Canvas& c) {
    tex::Facade(c, Rgba{0.42, 0.36, 0.3, 1}, 4, 4, 56);
  }), loc.Texture("facade_glow.png", 512, 512, [](Canvas& c) { tex::FacadeGlow(c, 4, 4, 56); }));
  const glm::vec2 tile{14, 12.8f};
  // Across the street, and along the cross street the passing car comes down.
  float x = -150;
  const float widths[] = {22, 18, 26, 20, 24, 16, 28, 18, 22, 20, 26};
  for (int i = 0; x < 90; ++i) {
    // The term i * 37 % 5 runs through 0, 2, 4, 1, 3, so the heights repeat as 7, 12.2, 17.4, 9.6
    // and 14.8 m. The skyline looks irregular but comes out the same on every run.
    const float w = widths[i % 11], h = 7 + (i * 37 % 5) * 2.6f;
    Building(loc, walls, windows, {x, 0, 36}, {x + w, h, 50}, 8, tile);
    x += w + 2.5f;
  }
  // The number before tile follows from where the building stands as seen from the lot or street:
  // 1 on the -x side, 2 on the +x side, 4 on the -z side and 8 on the +z side. Corner blocks
  // combine two of these, as in 1 | 4.
  Building(loc, walls, windows, {108, 0, 36}, {126, 10, 90}, 2, tile);
  Building(loc, walls, windows, {76, 0, 52}, {90, 12, 90}, 1, tile);
  // Behind the lot and on its sides.
  Building(loc, walls, windows, {-46, 0, -34}, {-22, 9, -16}, 1 | 4, tile);
  Building(loc, walls, windows, {-20, 0, -30}, {22, 6, -16}, 4, tile);
  Building(loc, walls, windows, {24, 0, -34}, {52, 11, -16}, 2 | 4, tile);
  Building(loc, walls, windows, {26, 0, -10}, {48, 8, 14}, 2, tile);
  Building(loc, walls, windows, {-52, 0, -10}, {-26, 7, 14}, 1, tile);

  // The lot's fence and the sales office.
  MeshGroup& posts = Surface(m, "posts", loc.Texture("galv.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.5, 0.52, 0.55, 1}, 0.08); }));
  Model& mesh = loc.Slot(8, {"fence.tvm", shader::kLightMap, fx::kNone, 0, false, true, true});
  MeshGroup& wire = Surface(mesh, "chainlink", loc.Texture("chainlink.png", 128, 128, [](Canvas& c) { tex::ChainLink(c); }));
  // Three runs close the sides and the back; the edge at z 17 stays open towards the street.
  Fence(posts, wire, {-20, 0, 17}, {-20, 0, -14}, 2.2f);
  Fence(posts, wire, {20, 0, -14}, {20, 0, 17}, 2.2f);
  Fence(posts, wire, {-20, 0, -14}, {20, 0, -14}, 2.2f);
  MeshGroup& office = Surface(m, "office", loc.Texture("office.png", 256, 256, [](Canvas& c) {
    tex::BlockWall(c, Rgba{0.85, 0.82, 0.72, 1}, Rgba{0.15, 0.3, 0.55, 1}, 57);
  }));
  // Walls, roof, occluder, shop windows and door are all placed from these two corners and move
  // with them. The signs in Signs use fixed numbers and have to be moved by hand.
  const glm::vec3 lo{-19, 0, -13}, hi{-12, 3.2f, -6};
  Box(office, lo, hi, 3.2f);
  Box(metal, {lo.x - 0.3f, hi.y, lo.z - 0.3f}, {hi.x + 0.6f, hi.y + 0.25f, hi.z + 0.6f});
  Occlude(loc, lo, hi);
  MeshGroup& shop = Surface(glow, "shopwindow", loc.Texture("glass.png", 64, 64, [](Canvas& c) { tex::Glass(c, Rgba{0.15, 0.18, 0.2, 1}); }),
                            loc.Texture("shopglow.png", 256, 128, [](Canvas& c) { tex::ShopWindowGlow(c, Rgba{0.85, 0.75, 0.55, 1}, 58); }));
  // Set 0.02 m in front of the wall so the two do not share a depth. The edges are ordered so that
  // their cross product points out of the wall, here +x and on the next panel +z.
  Panel(shop, {hi.x + 0.02f, 0.5f, hi.z - 0.6f}, {0, 0, -5.6f}, {0, 2.2f, 0});
  Panel(shop, {lo.x + 0.6f, 0.5f, hi.z + 0.02f}, {3.4f, 0, 0}, {0, 2.2f, 0});
  MeshGroup& door = Surface(m, "door", loc.Texture("doorwood.png", 128, 256, [](Canvas& c) { tex::Wood(c, Rgba{0.35, 0.22, 0.12, 1}, 59); }));
  // The door spans x -14.6 to -13.5, which leaves 0.4 m of wall beside the window that ends at
  // -15.
  Panel(door, {lo.x + 4.4f, 0, hi.z + 0.02f}, {1.1f, 0, 0}, {0, 2.3f, 0});

  // Flood lights on the lot, street lamps along the street.
  MeshGroup& lens = Surface(glow, "lamps", loc.Texture("lens.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                            loc.Texture("sodium.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.72, 0.4, 1}); }));
  MeshGroup& flood = Surface(glow, "floods", loc.Texture("lens.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                             loc.Texture("floodglow.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{0.95, 0.97, 1.0, 1}); }));
  struct Pole {
    glm::vec3 base, aim;
  };
  // Three poles stand at z 15.5 and aim at the row of cars at z 9, the fourth aims at the
  // deal-of-the-week spot, and the fifth lights the +x side of the lot.
  const Pole poles[] = {{{-13, 0, 15.5f}, {-7, 0.5f, 9}}, {{0, 0, 15.5f}, {0, 0.5f, 9}}, {{13, 0, 15.5f}, {7, 0.5f, 9}},
                        {{-17.5f, 0, 3}, {-9, 0.5f, -1.5f}}, {{17.5f, 0, 3}, {6, 0.5f, 6}}};
  for (const Pole& p : poles) FloodPole(loc, metal, flood, p.base, p.aim, 7.5f, 2, {{0.95f, 0.96f, 1.0f}, 1.6f, 9, 30});
  for (float lx = -150; lx < 118; lx += 24) StreetLamp(loc, metal, lens, {lx, 0, 18.6f}, 0, 7.2f, 2.2f);
  // This row starts 12 m further along than the one opposite, half the spacing of 24 m, so the
  // lamps alternate across the street. The last one stands at x 78, clear of the cross street.
  for (float lx = -138; lx < 90; lx += 24) StreetLamp(loc, metal, lens, {lx, 0, 33.4f}, 180, 7.2f, 2.2f);
  for (float lz = 44; lz < 92; lz += 22) StreetLamp(loc, metal, lens, {106.8f, 0, lz}, -90, 7.2f, 2.2f);
}

void Signs(Location& loc) {
  Model& neon = loc.Slot(3, {"neon.tvm", shader::kLightMapEmissive, fx::kBlink, 0, false});
  MeshGroup& sign = Surface(neon, "sign", loc.Texture("signboard.png", 256, 64, [](Canvas& c) { tex::SignBoard(c, Rgba{0.06, 0.06, 0.08, 1}); }),
                            loc.Texture("neon_used.png", 1024, 256, [](Canvas& c) { tex::NeonText(c, "USED CARS", Rgba{0.2, 0.85, 1.0, 1}); }));
  // The roof slab's top is at 3.2 + 0.25 = 3.45 m, so both sign panels start 0.05 m above it, over
  // the part that overhangs the walls.
  Panel(sign, {-11.7f, 3.5f, -6.2f}, {0, 0, -6.4f}, {0, 1.6f, 0});
  Panel(sign, {-18.8f, 3.5f, -5.6f}, {6.2f, 0, 0}, {0, 1.6f, 0});
  loc.SetBlinkOffTexture([](Canvas& c) { tex::Grain(c, Rgba{0.02, 0.04, 0.06, 1}, 0.0); });
  Lamp glow;
  // One lamp serves both panels: it hangs diagonally outside the office corner at (-12, -6), in
  // front of either sign.
  glow.position = {-10.5f, 4.2f, -4.5f};
  glow.colour = {0.3f, 0.8f, 1.0f};
  glow.intensity = 0.7f;
  glow.range = 4;
  glow.castsShadows = false;
  loc.AddLamp(glow, false);
  // A slot takes a single effect, so the pulsing sign cannot share the blinking one's model.
  Model& pulse = loc.Slot(4, {"open.tvm", shader::kLightMapEmissive, fx::kPulse, 0, false, true});
  MeshGroup& open = Surface(pulse, "open", loc.Texture("openbase.png", 16, 16, [](Canvas& c) { tex::Grain(c, Rgba{1, 0.6, 0.2, 1}, 0.0); }),
                            loc.Texture("neon_open.png", 512, 256, [](Canvas& c) { tex::NeonText(c, "OPEN", Rgba{1.0, 0.45, 0.05, 1}); }));
  // Placed at z -5.93, which is 0.05 m in front of the shop window's panel at -5.98.
  Panel(open, {-16.0f, 1.9f, -5.93f}, {1.6f, 0, 0}, {0, 0.8f, 0});
}

void Flags(Location& loc) {
  Model& m = loc.Slot(6, {"bunting.tvm", shader::kLightMap, fx::kWobble, 0, false, false, true});
  MeshGroup& cord = Surface(m, "cord", loc.Texture("cord.png", 16, 16, [](Canvas& c) { tex::Grain(c, Rgba{0.2, 0.2, 0.2, 1}, 0.0); }));
  MeshGroup& flags = Surface(m, "pennants", loc.Texture("pennants.png", 64, 256, [](Canvas& c) { tex::Pennants(c); }));
  // Listed in order round the lot, so that i and i + 1 form a side, while 0-2 and 1-3 are the
  // diagonals.
  const glm::vec3 corners[4] = {{-20, 6.0f, 17}, {20, 6.0f, 17}, {20, 6.0f, -14}, {-20, 6.0f, -14}};
  Bunting(cord, flags, corners[0], corners[2], 1.8f, 60);
  Bunting(cord, flags, corners[1], corners[3], 1.8f, 60);
  for (int i = 0; i < 4; ++i) Bunting(cord, flags, corners[i], corners[(i + 1) % 4], 0.9f, 40);
  // The poles have a slot without an effect, since the bunting's slot has the wobble.
  Model& poles = loc.Slot(9, {"poles.tvm", shader::kLightMap});
  MeshGroup& metal = Surface(poles, "poles", loc.Texture("galv.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.5, 0.52, 0.55, 1}, 0.08); }));
  // Each pole ends 0.3 m above its bunting corner, at 6.3 m.
  for (const auto& c : corners) Rod(metal, {c.x, 0, c.z}, c + glm::vec3(0, 0.3f, 0), 0.07f, 8);
}

void WriteFreezeAndPaths(const std::string& out) {
  // Fly-in: from high over the street down to the view of the fourth car,
  // where the showroom camera then takes over.
  SaveFreeze(out + "/freeze/usedcars0.frz", {{38, 14, 27}, {-4, 0.5f, 6}, 60});
  // Looks at the fourth spot from 6 m away in z, 9 - 3. Its target repeats kSpots[3] in plain
  // numbers.
  SaveFreeze(out + "/freeze/usedcars1.frz", {{-9.6f, 1.45f, 3.0f}, {-9, 0.7f, 9}, 70});
  // The passing car's start, heading down the cross street.
  SaveFreeze(out + "/freeze/komis.frz", {{70, 2.5f, 22}, {98, 1, 45}, 60}, true, kPassingStart, {0, -180, 0});
  // Builds the route for either lane. The points of the turn are offsets from the lane's z, so
  // both routes share one curve shape: the near lane passes z 29, 25.7 and 24.5. The limit drops
  // to 30 and then 25 for the turn before the car reaches cruising speed again.
  auto drive = [](float lane, float cruise) {
    std::vector<PathPoint> p{{98.26f, 56, cruise, 0}, {98.3f, 46, cruise, 0}, {98.1f, 38, 30, 0},
                             {96.8f, lane + 4.5f, 25, 0}, {93.5f, lane + 1.2f, 25, 0}, {88, lane, 30, 0}};
    // A point every 12 m, the last at x -128. The end point, with type 1, follows at -138, while
    // the road continues to -160.
    for (float x = 76; x > -140; x -= 12) p.push_back({x, lane, cruise, 0});
    p.push_back({-138, lane, 20, 1});
    return p;
  };
  SavePath(out + "/ai/komis1.txt", "used-car lot: a car turns off the cross street and drives west in the near lane",
           drive(kLaneNear, 50));
  SavePath(out + "/ai/komis2.txt", "used-car lot: a car cruises slow and low past the lot in the far lane",
           drive(kLaneFar, 32));
}

bool Run(const std::string& out) {
  // The result goes back to main as the generator's success flag, and an exception from any step
  // would be caught and reported there.
  return BuildScene("komis", out, 2048, [&](Location& loc) {
    loc.Config().ambientSound = "amb_street.ogg";
    loc.Config().lightColour = {0.7f, 0.72f, 0.82f};
    loc.Config().roadReflection = 0.55f;
    Ground(loc);
    Surroundings(loc, loc.Slot(2, {"glow.tvm", shader::kLightMapEmissive}));
    Signs(loc);
    Flags(loc);
    // These files are written straight into the output folder, not through the Location.
    WriteFreezeAndPaths(out);
  });
}

// Constructing this object adds the scene to the registry before main runs; nothing here calls Run
// directly. The name is what --only matches, and the 1 is the version shown by --list.
const assetgen::Register reg{{"scene_komis", 1, Run}};

}  // namespace
}  // namespace assetgen::scene
