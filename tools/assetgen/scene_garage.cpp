// "garaz": the player's garage at night. The current car stands on a
// turntable at the origin (heading 90°) and the orbit camera circles it at
// about 5.6 m, so everything else keeps 6.8 m clear of the centre: block
// walls with a tool wall and workbench, a two-post lift, posters, a roller
// door, tire racks, ceiling strip lights and a blinking neon sign.
#include <cmath>

#include "canvas.h"
#include "car_shapes.h"
#include "generator.h"
#include "scene_geom.h"
#include "scene_location.h"
#include "scene_props.h"
#include "scene_textures.h"

namespace assetgen::scene {
namespace {

// Half extents: the inside of the room runs from x -9 to 9 and z -8 to 8. Much of the furniture
// below is placed with plain numbers measured from these walls (x -8.95, z -7.95), so resizing the
// room means moving those too.
constexpr float kHalfX = 9, kHalfZ = 8, kHeight = 4.6f;
// Shared by the plate here and by the glowing ring and chrome ring, which are set 0.06 and 0.16 m
// outside it.
constexpr float kTurntableRadius = 2.9f;

void BuildFloor(Location& loc) {
  Model& m = loc.Slot(0, {"floor.tvm", shader::kRoad, fx::kNone, 0, true});
  MeshGroup& floor = Surface(m, "floor", loc.Texture("epoxy.png", 512, 512, [](Canvas& c) {
    tex::Concrete(c, Rgba{0.42, 0.44, 0.46, 0.55}, 21);
  }));
  // 18 by 16 m in 2 m tiles gives 9 x 8 = 72 quads, while the picture repeats every 4 m, across
  // two tiles each way.
  Floor(floor, {-kHalfX, -kHalfZ}, {kHalfX, kHalfZ}, 0, 2, 4);
  // The turntable: a tread-plate disc flush with the floor.
  MeshGroup& plate = Surface(m, "turntable", loc.Texture("tread.png", 256, 256, [](Canvas& c) { tex::TreadPlate(c); }));
  std::size_t from = plate.vertices.size();
  // The disc runs from y -0.03 to 0.015, so its top stands 1.5 cm above the floor and the two
  // surfaces never share a plane. The vertex count taken just before limits PlanarUv to the disc.
  AddCylinder(plate, {0, -0.03f, 0}, {0, 1, 0}, kTurntableRadius, 0.045f, 48, true);
  PlanarUv(plate, from, 1.2f);
  // Yellow safety lines round the lift bay.
  MeshGroup& lines = Surface(m, "lines", loc.Texture("yellow.png", 64, 64, [](Canvas& c) {
    tex::Grain(c, Rgba{0.95, 0.75, 0.1, 0.5}, 0.1, 3);
  }));
  // Two strips, 4 mm high, run out from the wall at z -2.9 and 2.9. The next box joins their ends
  // at x -5.6, leaving the bay outlined on three sides.
  for (float z : {-2.9f, 2.9f}) Box(lines, {-8.9f, 0, z - 0.06f}, {-5.6f, 0.004f, z + 0.06f});
  Box(lines, {-5.66f, 0, -2.9f}, {-5.54f, 0.004f, 2.9f});
}

// Fills two models in one pass: solid things go into slot 1, and whatever glows goes into `glow`,
// which the caller made as slot 2. References such as `dark` and `paint` are kept and used far
// below while more groups are added, which works because Slot reserves room for the groups.
void Room(Location& loc, Model& glow) {
  Model& m = loc.Slot(1, {"room.tvm", shader::kLightMap, fx::kNone, 0, true});
  MeshGroup& walls = Surface(m, "walls", loc.Texture("blockwall.png", 512, 512, [](Canvas& c) {
    tex::BlockWall(c, Rgba{0.62, 0.62, 0.58, 1}, Rgba{0.2, 0.22, 0.26, 1}, 5);
  }));
  const float t = 0.3f;
  // The walls grow outwards by t, so their inner faces lie exactly on the half extents. The two z
  // walls also cover the corners, and the x walls fit between them. One texture repeat per kHeight
  // spans the wall once from floor to ceiling.
  Box(walls, {-kHalfX - t, 0, -kHalfZ - t}, {kHalfX + t, kHeight, -kHalfZ}, kHeight);
  Box(walls, {-kHalfX - t, 0, kHalfZ}, {kHalfX + t, kHeight, kHalfZ + t}, kHeight);
  Box(walls, {-kHalfX - t, 0, -kHalfZ}, {-kHalfX, kHeight, kHalfZ}, kHeight);
  // The +x wall holds the roller door (z -2.6 .. 2.6, 3.6 m high).
  Box(walls, {kHalfX, 0, -kHalfZ}, {kHalfX + t, kHeight, -2.6f}, kHeight);
  // The wall pieces beside and above the door use the same world-anchored mapping, so the block
  // pattern runs on across their seams.
  Box(walls, {kHalfX, 0, 2.6f}, {kHalfX + t, kHeight, kHalfZ}, kHeight);
  Box(walls, {kHalfX, 3.6f, -2.6f}, {kHalfX + t, kHeight, 2.6f}, kHeight);
  MeshGroup& door = Surface(m, "door", loc.Texture("shutter.png", 256, 256, [](Canvas& c) {
    tex::Shutter(c, Rgba{0.55, 0.58, 0.62, 1});
  }));
  // With right along +z and up along +y the panel faces -x, into the room. The u range of 0 to 2
  // puts two repeats over the 5.2 m width.
  Panel(door, {kHalfX - 0.05f, 0, -2.6f}, {0, 0, 5.2f}, {0, 3.6f, 0}, {0, 0, 2, 1});
  MeshGroup& ceiling = Surface(m, "ceiling", loc.Texture("ceiling.png", 256, 256, [](Canvas& c) {
    tex::Corrugated(c, Rgba{0.35, 0.36, 0.38, 1}, 8);
  }));
  Box(ceiling, {-kHalfX - t, kHeight, -kHalfZ - t}, {kHalfX + t, kHeight + 0.2f, kHalfZ + t}, 3);
  // Steel beams under the roof.
  MeshGroup& steel = Surface(m, "steel", loc.Texture("steel.png", 128, 128, [](Canvas& c) {
    tex::Grain(c, Rgba{0.32, 0.18, 0.12, 1}, 0.12, 4);
  }));
  // Beams at x -6, -2, 2 and 6; the limit of 6.1 leaves slack for float steps. Their undersides
  // are at y 4.25, and the strip lights further down use the same x values at y 4.15.
  for (float x = -6; x <= 6.1f; x += 4) Box(steel, {x - 0.12f, kHeight - 0.35f, -kHalfZ}, {x + 0.12f, kHeight, kHalfZ}, 1);

  // Tool wall, workbench and the red tool chest along -z.
  MeshGroup& tools = Surface(m, "toolwall", loc.Texture("toolwall.png", 1024, 512, [](Canvas& c) { tex::ToolWall(c, 3); }));
  // Kept 3 cm off the wall so the two surfaces do not fight for the same depth. It spans the same
  // x range as the worktop below it.
  Panel(tools, {-6.5f, 1.0f, -kHalfZ + 0.03f}, {6, 0, 0}, {0, 1.6f, 0});
  MeshGroup& wood = Surface(m, "wood", loc.Texture("wood.png", 256, 256, [](Canvas& c) {
    tex::Wood(c, Rgba{0.55, 0.38, 0.22, 1}, 6);
  }));
  Box(wood, {-6.5f, 0.86f, -kHalfZ}, {-0.5f, 0.93f, -7.25f}, 1.5f);
  MeshGroup& paint = Surface(m, "redpaint", loc.Texture("red.png", 64, 64, [](Canvas& c) {
    tex::Grain(c, Rgba{0.72, 0.06, 0.05, 1}, 0.05, 2);
  }));
  MeshGroup& dark = Surface(m, "darkmetal", loc.Texture("dark.png", 64, 64, [](Canvas& c) {
    tex::Grain(c, Rgba{0.16, 0.17, 0.19, 1}, 0.08, 5);
  }));
  // The legs end at y 0.86, where the worktop begins.
  for (float x : {-6.35f, -0.65f}) Box(dark, {x - 0.06f, 0, -7.95f}, {x + 0.06f, 0.86f, -7.35f});
  Box(dark, {-6.4f, 0.25f, -7.95f}, {-0.6f, 0.29f, -7.35f});
  Box(paint, {0.2f, 0.1f, -kHalfZ}, {1.6f, 1.15f, -7.35f});
  // Strips 19 cm apart in front of the chest's face at z -7.35; the last, d = 4, spans y 0.96 to
  // 0.98, below the chest's top at 1.15.
  for (int d = 0; d < 5; ++d) Box(dark, {0.25f, 0.2f + d * 0.19f, -7.34f}, {1.55f, 0.22f + d * 0.19f, -7.32f});
  Box(paint, {2.0f, 0.1f, -kHalfZ}, {2.8f, 1.5f, -7.45f});
  // Feet 0.1 m high fill the gap under both red boxes, which start at y 0.1: the first two x
  // values belong to the wide one, the last two to the tall one.
  for (float x : {0.3f, 1.5f, 2.1f, 2.7f}) AddCylinder(dark, {x, 0, -7.5f}, {0, 1, 0}, 0.05f, 0.1f, 8, true);

  // A two-post lift on the -x side, arms folded in.
  MeshGroup& yellow = Surface(m, "liftpaint", loc.Texture("liftpaint.png", 64, 64, [](Canvas& c) {
    tex::Grain(c, Rgba{0.95, 0.68, 0.05, 1}, 0.06, 7);
  }));
  for (float z : {-2.3f, 2.3f}) {
    Box(yellow, {-7.6f, 0, z - 0.22f}, {-7.1f, 3.9f, z + 0.22f});
    Box(dark, {-7.7f, 0, z - 0.35f}, {-7.0f, 0.05f, z + 0.35f});
    Box(dark, {-7.1f, 1.1f, z - 0.12f}, {-6.9f, 1.3f, z + 0.12f});
    // The arm's centre is pulled in to z 1.725 or -1.725, and the yaw changes sign with z so that
    // the two arms mirror each other. One shared angle would swing them the same way round.
    TurnedBox(dark, {-6.5f, 1.2f, z * 0.75f}, {0.14f, 0.08f, 1.3f}, z > 0 ? 20.0f : -20.0f);
  }
  Box(yellow, {-7.6f, 3.9f, -2.5f}, {-7.1f, 4.1f, 2.5f});
  Box(dark, {-8.95f, 0, 3.6f}, {-8.4f, 1.6f, 4.4f});  // the lift's power unit

  // Tires and drums in the corners, a parts shelf.
  MeshGroup& rubber = Surface(m, "rubber", loc.Texture("rubber.png", 256, 64, [](Canvas& c) { tex::Rubber(c); }));
  TireStack(rubber, {7.9f, 0, -7.1f}, 5);
  TireStack(rubber, {7.2f, 0, -7.4f}, 3);
  TireStack(rubber, {-4.8f, 0, 7.3f}, 4);
  MeshGroup& drum = Surface(m, "drums", loc.Texture("drum.png", 128, 128, [](Canvas& c) {
    tex::Grain(c, Rgba{0.1, 0.3, 0.65, 1}, 0.1, 8);
  }));
  Drum(drum, {7.9f, 0, 7.2f});
  Drum(drum, {7.25f, 0, 7.45f});
  Drum(drum, {7.85f, 0, 6.5f});
  // The boards are 4 cm thick, so their tops lie at 0.09, 0.94, 1.79 and 2.64. The boxes in the
  // loop below start at 0.94 and 1.79 to rest on the middle two; moving a board means moving its
  // boxes.
  for (float y : {0.05f, 0.9f, 1.75f, 2.6f}) Box(dark, {-8.95f, y, 5.2f}, {-8.3f, y + 0.04f, 7.9f});
  for (float z : {5.22f, 7.88f}) Box(dark, {-8.95f, 0, z - 0.02f}, {-8.3f, 2.65f, z + 0.02f});
  for (int i = 0; i < 6; ++i) {
    float z = 5.5f + i * 0.4f;
    // The two rows mix colours at different rates: here odd i is red, while in the next row only i
    // = 0 and 3 are.
    Box(i % 2 ? paint : drum, {-8.85f, 0.94f, z}, {-8.45f, 1.2f, z + 0.3f});
    Box(i % 3 ? drum : paint, {-8.85f, 1.79f, z + 0.05f}, {-8.5f, 2.0f, z + 0.28f});
  }

  // Posters along +z.
  int variant = 0;
  for (float x : {-6.0f, -3.6f, 3.6f, 6.0f}) {
    const std::string file = "poster" + std::to_string(variant) + ".png";
    // The file name above is built before the increment, so file, group and picture share one
    // number. Each poster needs its own group because a group has a single base texture.
    const int v = variant++;
    MeshGroup& poster = Surface(m, "poster" + std::to_string(v), loc.Texture(file, 256, 384, [v](Canvas& c) { tex::Poster(c, v); }));
    // Right runs towards -x, which turns the panel to face -z, into the room, and starting at x +
    // 0.5 centres it on x. The size of 1 by 1.5 m matches the 256 by 384 picture.
    Panel(poster, {x + 0.5f, 1.3f, kHalfZ - 0.02f}, {-1.0f, 0, 0}, {0, 1.5f, 0});
  }

  // Strip lights under the beams; one warm lamp over the bench.
  MeshGroup& housing = Surface(glow, "housing", loc.Texture("housing.png", 64, 64, [](Canvas& c) {
    tex::Grain(c, Rgba{0.85, 0.86, 0.88, 1}, 0.03, 2);
  }));
  MeshGroup& tube = Surface(glow, "tubes", loc.Texture("white.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                            loc.Texture("coolglow.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{0.8, 0.88, 1.0, 1}); }));
  LampStyle strip{{0.92, 0.95, 1.0}, 0.5f, 4.0f, 0};
  for (float x : {-6.0f, -2.0f, 2.0f, 6.0f})
    for (float z : {-4.5f, 0.0f, 4.5f}) Fixture(loc, housing, tube, {x, kHeight - 0.45f, z}, {0.3f, 0.1f, 1.6f}, strip, false);
  // The base picture has the same file name as that of the tubes, so Texture does not paint it
  // again. Only the glow picture differs, and that is why this is a separate group.
  MeshGroup& warm = Surface(glow, "warm", loc.Texture("white.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                            loc.Texture("warmglow.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.75, 0.4, 1}); }));
  Fixture(loc, housing, warm, {-3.5f, 2.7f, -7.6f}, {1.2f, 0.12f, 0.25f}, {{1.0f, 0.8f, 0.5f}, 1.2f, 2.5f, 0}, true);
  // Four spots on the turntable.
  for (int i = 0; i < 4; ++i) {
    // The spots hang at headings 45, 135, 225 and 315 degrees, 3.2 m out and at y 4.2; the first
    // stands at about x 2.26, z 2.26.
    const glm::vec3 p = Heading(45.0f + 90.0f * i) * 3.2f + glm::vec3(0, kHeight - 0.4f, 0);
    Lamp spot;
    spot.position = p;
    spot.colour = {1.0f, 0.96f, 0.9f};
    spot.intensity = 1.3f;
    spot.range = 5;
    // Target minus position: the beam points at a spot 0.3 m above the turntable's centre. Light
    // is full within 22 degrees of that line and gone at 34.
    spot.direction = glm::normalize(glm::vec3(0, 0.3f, 0) - p);
    spot.coneDeg = 22;
    spot.softDeg = 12;
    loc.AddLamp(spot);
    // This cube encloses the lamp, so it must not become an occluder: SegmentHitsBox would then
    // report every ray to the lamp as blocked.
    Box(housing, p - glm::vec3(0.12f, 0.12f, 0.12f), p + glm::vec3(0.12f, 0.12f, 0.12f));
  }
  // A ring of light round the turntable's edge.
  MeshGroup& ring = Surface(glow, "ring", loc.Texture("white.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                            loc.Texture("ringglow.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.5, 0.1, 1}); }));
  // Centred at floor height, so only the upper half shows. It reaches 2.995 m from the centre,
  // just short of the chrome ring's inner edge at 3.015 m.
  car::Torus(ring, {0, 0.0f, 0}, {0, 1, 0}, kTurntableRadius + 0.06f, 0.035f, 64, 6);
  // Drawn geometry casts no baked shadow by itself, as LightAt tests only the occluder list. These
  // boxes repeat the worktop, the chest and the lift posts, and must be changed together with
  // them.
  Occlude(loc, {-6.5f, 0.86f, -kHalfZ}, {-0.5f, 0.93f, -7.25f});
  Occlude(loc, {0.2f, 0.1f, -kHalfZ}, {1.6f, 1.15f, -7.35f});
  for (float z : {-2.3f, 2.3f}) Occlude(loc, {-7.6f, 0, z - 0.22f}, {-7.1f, 3.9f, z + 0.22f});
}

void Sign(Location& loc) {
  // The blink effect on this slot is what makes Write save the picture for the sign's dark phase.
  Model& m = loc.Slot(3, {"neon.tvm", shader::kLightMapEmissive, fx::kBlink, 0, false});
  MeshGroup& sign = Surface(m, "sign", loc.Texture("signboard.png", 256, 64, [](Canvas& c) { tex::SignBoard(c, Rgba{0.05, 0.05, 0.06, 1}); }),
                            loc.Texture("neon_kustom.png", 512, 128, [](Canvas& c) {
                              tex::NeonText(c, "Kustom Shop", Rgba{1.0, 0.15, 0.55, 1}, true);
                            }));
  // 3.2 by 0.8 m has the 4:1 shape of the neon picture. The panel faces -z and fills the space
  // between the inner posters, which end at x -3.1 and 3.1.
  Panel(sign, {1.6f, 2.6f, kHalfZ - 0.04f}, {-3.2f, 0, 0}, {0, 0.8f, 0});
  loc.SetBlinkOffTexture([](Canvas& c) { tex::Grain(c, Rgba{0.08, 0.02, 0.05, 1}, 0.0); });
  Lamp neon;
  // Level with the middle of the sign and 0.6 m in front of the wall, so that it lights the wall
  // around it. Its light is baked as a steady glow.
  neon.position = {0, 3.0f, kHalfZ - 0.6f};
  neon.colour = {1.0f, 0.2f, 0.6f};
  neon.intensity = 0.5f;
  neon.range = 2.5f;
  loc.AddLamp(neon, false);
}

void Chrome(Location& loc) {
  // The chrome shader is not among those LightMapped accepts, so Write bakes nothing for this
  // slot.
  Model& m = loc.Slot(4, {"chrome.tvm", shader::kChrome});
  MeshGroup& chrome = Surface(m, "chrome", "");
  car::Torus(chrome, {0, 0.0f, 0}, {0, 1, 0}, kTurntableRadius + 0.16f, 0.045f, 64, 8);
  // Spare rims on the wall, hung over the shelf.
  for (int i = 0; i < 3; ++i) {
    // The rims reach 0.35 m from their centres: the lowest point is y 2.95, above the shelf's
    // uprights at 2.65, and the last one ends at z 7.95, just short of the wall.
    glm::vec3 c{-8.9f, 3.3f, 5.8f + i * 0.9f};
    car::Torus(chrome, c, {1, 0, 0}, 0.3f, 0.05f, 24, 6);
    car::Disc(chrome, c + glm::vec3(0.03f, 0, 0), {1, 0, 0}, 0.18f, 16);
  }
}

bool Run(const std::string& out) {
  return BuildScene("garaz", out, 1024, [](Location& loc) {
    loc.Config().lightColour = {0.85f, 0.85f, 0.9f};
    loc.Config().ambientSound = "amb_garage.ogg";
    loc.Config().roadReflection = 0.45f;
    loc.Config().flareSize = 1.2f;
    loc.Config().bloomThreshold = 0.7f;
    loc.Sky().moon = false;
    loc.Light().skyAmbient = {0.12f, 0.12f, 0.13f};
    loc.Light().groundAmbient = {0.07f, 0.07f, 0.075f};
    BuildFloor(loc);
    // Slot 2 is created before Room adds slot 1. The order is free, since Write sorts the slots by
    // index, but the reference passed here must stay valid while that slot is added.
    Room(loc, loc.Slot(2, {"lights.tvm", shader::kLightMapEmissive}));
    Sign(loc);
    Chrome(loc);
  });
}

const assetgen::Register reg{{"scene_garaz", 1, Run}};

}  // namespace
}  // namespace assetgen::scene
