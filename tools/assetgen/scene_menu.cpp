// "menu": a street corner at night behind the main menu. The menu's car is
// parked at the kerb of the street along x, at (0, 0.1, 2.2) facing -x,
// in front of a row of shops with neon; the cross street runs along z at
// x -12. The freeze files place the car and the camera of each menu
// screen: the car stands on the left third of the picture, clear of the
// buttons on the right; the options and profile screens look up at the
// shop fronts, the credits put the car on the right.
#include <string>

#include "canvas.h"
#include "generator.h"
#include "scene_files.h"
#include "scene_geom.h"
#include "scene_location.h"
#include "scene_props.h"
#include "scene_textures.h"

namespace assetgen::scene {
namespace {

// AroundCar and the two freeze files that place the car read this point, so those shots follow
// when it moves. The premenu and menu2 cameras are fixed coordinates and have to be adjusted by
// hand.
const glm::vec3 kCar{0, 0.1f, 2.2f};
// Headings count 0 as +z and 90 as +x, so -90 faces -x. The cameras placed with AroundCar use
// offsets from this heading and turn with the car.
constexpr float kCarHeading = -90;

// Lays the street, sidewalks and paint into slot 0, which is marked for collision. The cross
// street is two pieces that stop at z -4 and 4, where the main street begins; running it straight
// through would put two surfaces at the same height and make them flicker.
void Ground(Location& loc) {
  Model& m = loc.Slot(0, {"ground.tvm", shader::kRoad, fx::kNone, 0, true});
  MeshGroup& road = Surface(m, "road", loc.Texture("asphalt.png", 512, 512, [](Canvas& c) { tex::Asphalt(c, 61); }));
  Floor(road, {-60, -4}, {60, 4}, 0, 3, 6);
  Floor(road, {-16, -60}, {-8, -4}, 0, 3, 6);
  Floor(road, {-16, 4}, {-8, 60}, 0, 3, 6);
  MeshGroup& walk = Surface(m, "sidewalk", loc.Texture("sidewalk.png", 256, 256, [](Canvas& c) { tex::Concrete(c, Rgba{0.5, 0.49, 0.46, 0.4}, 62); }));
  // Each pass lays one side of the street, 5 m deep, and leaves x -16 to -8 open for the cross
  // street. The lamps, hydrant, bench and signal posts in Street start at this 0.12 height, so
  // change them together.
  for (float z0 : {-9.0f, 4.0f}) {
    Floor(walk, {-60, z0}, {-16, z0 + 5}, 0.12f, 3, 1.5f);
    Floor(walk, {-8, z0}, {60, z0 + 5}, 0.12f, 3, 1.5f);
  }
  MeshGroup& paint = Surface(m, "paint", loc.Texture("paint.png", 32, 32, [](Canvas& c) { tex::Grain(c, Rgba{0.9, 0.88, 0.8, 0.45}, 0.1); }));
  // Dashes are 3 m long with 3 m gaps, raised 4 mm so they do not fight with the road surface. The
  // test below keeps them out of the junction: the dash from -22 to -19 stays, those starting at
  // -16 and -10 are skipped, and -4 is drawn again.
  for (float x = -58; x < 58; x += 6)
    if (x + 3 < -17 || x > -7) Box(paint, {x, 0, -0.08f}, {x + 3, 0.004f, 0.08f});
  // Bars start at -15.5 to -8.5, one per metre; the last one ends at -8, exactly the edge of the
  // cross street.
  for (float x = -15.5f; x < -8.4f; x += 1.0f) {  // the crossing
    Box(paint, {x, 0, -3.6f}, {x + 0.5f, 0.004f, -1.2f});
    Box(paint, {x, 0, 1.2f}, {x + 0.5f, 0.004f, 3.6f});
  }
}

// Puts the lit solids into slot 1 and what shines into `glow`, the slot 2 model that Run creates
// first. Requesting slot 1 here leaves the `glow` reference valid because Location keeps its slots
// in a deque.
void Street(Location& loc, Model& glow) {
  Model& m = loc.Slot(1, {"street.tvm", shader::kLightMap});
  MeshGroup& curb = Surface(m, "curb", loc.Texture("curb.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.55, 0.55, 0.53, 1}, 0.1); }));
  // The curb tops lie 1 cm above the sidewalk, so the two never share a plane along the edge.
  for (float z : {-4.15f, 4.0f}) {
    Box(curb, {-60, 0, z}, {-16, 0.13f, z + 0.15f});
    Box(curb, {-8, 0, z}, {60, 0.13f, z + 0.15f});
  }
  MeshGroup& metal = Surface(m, "metal", loc.Texture("metal.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.25, 0.27, 0.3, 1}, 0.08); }));
  MeshGroup& brick = Surface(m, "brick", loc.Texture("brick.png", 256, 256, [](Canvas& c) { tex::Brick(c, Rgba{0.5, 0.2, 0.13, 1}, 63); }));
  MeshGroup& stucco = Surface(m, "stucco", loc.Texture("stucco.png", 256, 256, [](Canvas& c) {
    tex::BlockWall(c, Rgba{0.78, 0.7, 0.55, 1}, Rgba{0.4, 0.25, 0.18, 1}, 64);
  }));
  // The facade and its glow picture get the same grid and final number (4, 4, 65); change them
  // together or the lit panes stop matching the painted windows.
  MeshGroup& windows = Surface(glow, "windows", loc.Texture("facade.png", 512, 512, [](Canvas& c) {
    tex::Facade(c, Rgba{0.4, 0.33, 0.28, 1}, 4, 4, 65);
  }), loc.Texture("facade_glow.png", 512, 512, [](Canvas& c) { tex::FacadeGlow(c, 4, 4, 65); }));
  // Metres covered by one repeat of the facade picture. With its 4 by 4 grid, a window cell is 3.5
  // m wide and 3.2 m high.
  const glm::vec2 tile{14, 12.8f};
  // The shop row behind the car: low shops with flats above further on.
  Box(stucco, {-8, 0, 9}, {14, 4.2f, 16}, 4.2f);
  // The flats sit on top of the stucco shops and are set back 1 m, from z 9 to z 10.
  Building(loc, brick, windows, {-8, 4.2f, 10}, {14, 11, 16}, 8, tile);
  Building(loc, brick, windows, {14, 0, 9}, {40, 13, 18}, 8, tile);
  // Buildings at the junction get a second front towards the cross street: 8 | 1 faces -z and +x,
  // 4 | 2 faces +z and -x.
  Building(loc, brick, windows, {-46, 0, 9}, {-16, 9, 20}, 8 | 1, tile);
  Building(loc, brick, windows, {-46, 0, -24}, {-16, 12, -9}, 4 | 1, tile);
  Building(loc, brick, windows, {-8, 0, -22}, {28, 8, -9}, 4 | 2, tile);
  Building(loc, brick, windows, {30, 0, -24}, {60, 15, -9}, 4, tile);
  Building(loc, brick, windows, {40, 0, 9}, {62, 10, 20}, 8, tile);
  // The shop storey is a plain Box, and unlike Building that adds no occluder; without this line
  // the baked lamp light would pass through it.
  Occlude(loc, {-8, 0, 9}, {14, 4.2f, 16});
  // Shop windows and a mural on the corner.
  MeshGroup& shop = Surface(glow, "shops", loc.Texture("glass.png", 64, 64, [](Canvas& c) { tex::Glass(c, Rgba{0.12, 0.14, 0.16, 1}); }),
                            loc.Texture("shopglow.png", 256, 128, [](Canvas& c) { tex::ShopWindowGlow(c, Rgba{0.9, 0.8, 0.6, 1}, 66); }));
  // Each pane starts at its high x end and runs towards -x, which makes it face the street like
  // Building's -z fronts. It stands 3 cm off the wall at z 9 to avoid flicker.
  for (float x : {-6.5f, 1.0f, 8.5f}) Panel(shop, {x + 4.5f, 0.6f, 8.97f}, {-4.5f, 0, 0}, {0, 2.3f, 0});
  MeshGroup& mural = Surface(m, "mural", loc.Texture("mural.png", 512, 768, [](Canvas& c) { tex::Poster(c, 2); }));
  Panel(mural, {-16.02f, 0.5f, 13.5f}, {0, 0, -4.0f}, {0, 6.0f, 0});
  MeshGroup& awning = Surface(m, "awning", loc.Texture("awning.png", 128, 128, [](Canvas& c) {
    cairo_t* cr = c.cr();
    for (int i = 0; i < 8; ++i) {
      SetColor(cr, i % 2 ? Rgba{0.85, 0.85, 0.8, 1} : Rgba{0.7, 0.1, 0.1, 1});
      cairo_rectangle(cr, i * 16, 0, 16, 128);
      cairo_fill(cr);
    }
  }));
  // Centred over the 4.5 m panes and 5 cm wider at each end; the back edge reaches z 9.05, just
  // inside the wall, so no gap shows.
  for (float x : {-6.5f, 1.0f, 8.5f}) TurnedBox(awning, {x + 2.25f, 3.15f, 8.4f}, {4.6f, 0.08f, 1.3f}, 0, 1.0f);
  // Fire hydrant, a bench, a phone box, a trash can.
  MeshGroup& red = Surface(m, "red", loc.Texture("red.png", 32, 32, [](Canvas& c) { tex::Grain(c, Rgba{0.75, 0.08, 0.05, 1}, 0.08); }));
  AddCylinder(red, {-5.5f, 0.12f, 5.0f}, {0, 1, 0}, 0.14f, 0.7f, 10, true);
  AddCylinder(red, {-5.5f, 0.82f, 5.0f}, {0, 1, 0}, 0.1f, 0.1f, 10, true);
  Rod(red, {-5.72f, 0.6f, 5.0f}, {-5.28f, 0.6f, 5.0f}, 0.05f, 8);
  Drum(metal, {6.0f, 0.12f, 4.7f}, 0.28f, 0.9f);
  MeshGroup& wood = Surface(m, "bench", loc.Texture("wood.png", 128, 128, [](Canvas& c) { tex::Wood(c, Rgba{0.45, 0.3, 0.18, 1}, 67); }));
  Box(wood, {2.0f, 0.55f, 7.6f}, {4.2f, 0.6f, 8.1f});
  Box(wood, {2.0f, 0.6f, 8.05f}, {4.2f, 1.05f, 8.12f});
  for (float x : {2.1f, 4.0f}) Box(metal, {x, 0.12f, 7.65f}, {x + 0.08f, 0.55f, 8.05f});
  // Traffic lights at the crossing and street lamps along the kerbs.
  MeshGroup& lens = Surface(glow, "lamps", loc.Texture("lens.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                            loc.Texture("sodium.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.7, 0.35, 1}); }));
  // Heading 180 points to -z and 0 to +z, so the arms on both kerbs reach over the road: a pole at
  // z 4.7 with a 2 m arm puts its head at z 2.7. The x positions alternate between the kerbs and
  // avoid the junction.
  for (float x : {-34.0f, -18.0f, 4.0f, 24.0f, 44.0f}) StreetLamp(loc, metal, lens, {x, 0.12f, 4.7f}, 180, 7.0f, 2.0f);
  for (float x : {-26.0f, -4.0f, 14.0f, 34.0f}) StreetLamp(loc, metal, lens, {x, 0.12f, -4.7f}, 0, 7.0f, 2.0f);
  MeshGroup& signal = Surface(glow, "signal", loc.Texture("black.png", 16, 16, [](Canvas& c) { tex::Grain(c, Rgba{0.05, 0.05, 0.05, 1}, 0.0); }),
                              loc.Texture("signalglow.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.6, 0.05, 1}); }));
  for (glm::vec3 p : {glm::vec3(-7.6f, 0.12f, 4.6f), glm::vec3(-16.4f, 0.12f, -4.6f)}) {
    Rod(metal, p, p + glm::vec3(0, 3.2f, 0), 0.07f, 8);
    Box(metal, p + glm::vec3(-0.18f, 3.2f, -0.18f), p + glm::vec3(0.18f, 4.1f, 0.18f));
    // The lens is deeper than its housing, 0.2 against 0.18, so it shows 2 cm on both street
    // faces.
    Box(signal, p + glm::vec3(-0.12f, 3.55f, -0.2f), p + glm::vec3(0.12f, 3.75f, 0.2f));
    Lamp amber;
    amber.position = p + glm::vec3(0, 3.65f, 0);
    amber.colour = {1.0f, 0.6f, 0.1f};
    amber.intensity = 0.4f;
    amber.range = 2.5f;
    amber.castsShadows = false;
    loc.AddLamp(amber);
  }
}

// The effect belongs to a whole slot, so the blinking, pulsing and steady signs each need their
// own. signboard.png is requested twice but painted once, so both of its painters must stay
// identical.
void Neon(Location& loc) {
  Model& blink = loc.Slot(3, {"neon.tvm", shader::kLightMapEmissive, fx::kBlink, 0, false});
  MeshGroup& sign = Surface(blink, "liquor", loc.Texture("signboard.png", 256, 64, [](Canvas& c) { tex::SignBoard(c, Rgba{0.05, 0.05, 0.06, 1}); }),
                            loc.Texture("neon_liquor.png", 1024, 256, [](Canvas& c) { tex::NeonText(c, "LIQUOR", Rgba{0.2, 1.0, 0.4, 1}); }));
  Panel(sign, {-1.5f, 3.45f, 8.95f}, {-4.0f, 0, 0}, {0, 1.0f, 0});
  loc.SetBlinkOffTexture([](Canvas& c) { tex::Grain(c, Rgba{0.02, 0.05, 0.03, 1}, 0.0); });
  Model& pulse = loc.Slot(4, {"tacos.tvm", shader::kLightMapEmissive, fx::kPulse, 0, false, true});
  MeshGroup& tacos = Surface(pulse, "tacos", loc.Texture("tacosbase.png", 16, 16, [](Canvas& c) { tex::Grain(c, Rgba{1, 0.6, 0.2, 1}, 0.0); }),
                             loc.Texture("neon_tacos.png", 1024, 256, [](Canvas& c) { tex::NeonText(c, "Tacos 24h", Rgba{1.0, 0.45, 0.05, 1}, true); }));
  Panel(tacos, {13.5f, 3.45f, 8.95f}, {-4.5f, 0, 0}, {0, 1.1f, 0});
  Model& steady = loc.Slot(5, {"signs.tvm", shader::kLightMapEmissive});
  MeshGroup& barber = Surface(steady, "barber", loc.Texture("signboard.png", 256, 64, [](Canvas& c) { tex::SignBoard(c, Rgba{0.05, 0.05, 0.06, 1}); }),
                              loc.Texture("neon_barber.png", 1024, 256, [](Canvas& c) { tex::NeonText(c, "BARBER", Rgba{0.3, 0.5, 1.0, 1}); }));
  Panel(barber, {6.0f, 3.45f, 8.95f}, {-4.0f, 0, 0}, {0, 1.0f, 0});
  // One small lamp hangs about 0.75 m in front of each sign, near its middle, to tint the wall and
  // pavement. The light is baked, so the green tint stays while the liquor sign blinks. No flare
  // is requested for these.
  for (auto [pos, colour] : {std::pair{glm::vec3(-3.5f, 3.6f, 8.2f), glm::vec3(0.2f, 1.0f, 0.4f)},
                             std::pair{glm::vec3(11.2f, 3.6f, 8.2f), glm::vec3(1.0f, 0.5f, 0.1f)},
                             std::pair{glm::vec3(4.0f, 3.6f, 8.2f), glm::vec3(0.3f, 0.5f, 1.0f)}}) {
    Lamp l;
    l.position = pos;
    l.colour = colour;
    l.intensity = 0.6f;
    l.range = 3.5f;
    l.castsShadows = false;
    loc.AddLamp(l, false);
  }
}

// A camera `distance` metres from the car in the direction `headingDeg`,
// looking at the car moved `shift` metres to the picture's right (negative:
// left), so the car stands off centre.
CameraPose AroundCar(float headingDeg, float distance, float height, float shift, float fov) {
  // For menu_normal the heading is -130 and the distance 7.4, which puts the camera near (-5.7,
  // 1.35, -2.6).
  const glm::vec3 camera = kCar + Heading(headingDeg) * distance + glm::vec3(0, height, 0);
  // Height is left out so that `right` stays level and has unit length; the shift is then in true
  // metres. The distance must not be zero, or there is no direction to normalize.
  const glm::vec3 forward = glm::normalize(glm::vec3(kCar.x - camera.x, 0, kCar.z - camera.z));
  // The engine's view is left-handed: the picture's right is up x forward.
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
  // Aiming to the right of the car leaves the car on the left. The 0.55 raises the aim from the
  // car's origin to its body.
  return {camera, kCar + right * shift + glm::vec3(0, 0.55f, 0), fov};
}

// The first two files also store the car's position and rotation; the others hold a camera alone.
void WriteFreezeFiles(const std::string& out) {
  const std::string dir = out + "/freeze/";
  const glm::vec3 rotation{0, kCarHeading, 0};
  SaveFreeze(dir + "menu_normal.frz", AroundCar(kCarHeading - 40, 7.4f, 1.25f, 1.5f, 62), true, kCar, rotation);
  // Same camera position as menu_normal, but aimed further right and with a smaller field of view.
  SaveFreeze(dir + "menu_wide.frz", AroundCar(kCarHeading - 40, 7.4f, 1.25f, 2.2f, 56), true, kCar, rotation);
  SaveFreeze(dir + "premenu.frz", {{-24, 11, -16}, {0, 0.5f, 2}, 62});
  SaveFreeze(dir + "menu1.frz", AroundCar(kCarHeading - 140, 6.4f, 1.15f, 1.9f, 60));
  // Aims at the liquor sign, which hangs at x -5.5 to -1.5 from y 3.45 up; move this target along
  // with the sign.
  SaveFreeze(dir + "menu2.frz", {{-6.5f, 1.7f, -1.5f}, {-4.0f, 3.4f, 9.0f}, 64});
  SaveFreeze(dir + "menu4.frz", AroundCar(kCarHeading + 35, 6.5f, 1.2f, -2.1f, 60));
}

bool Run(const std::string& out) {
  return BuildScene("menu", out, 1024, [&](Location& loc) {
    loc.Config().ambientSound = "amb_city.ogg";
    loc.Config().roadReflection = 0.6f;
    Ground(loc);
    // Slot 2 is created as the argument, before Street asks for slot 1.
    Street(loc, loc.Slot(2, {"glow.tvm", shader::kLightMapEmissive}));
    Neon(loc);
    WriteFreezeFiles(out);
  });
}

// Constructing this object at program start registers Run under its name; nothing else in the file
// calls it.
const assetgen::Register reg{{"scene_menu", 1, Run}};

}  // namespace
}  // namespace assetgen::scene
