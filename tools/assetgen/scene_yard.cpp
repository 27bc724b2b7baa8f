// "hydrotest": the quiet yard behind a workshop where the player tries the
// hydraulics. The car drops onto the concrete at (0, 0.5, 0), heading 90°;
// the arena orbit camera circles it at about 7.2 m, so the yard keeps 8.5 m
// clear: the workshop with its open, lit door on the -x side, a fence with
// a gate along +x, tires, drums and pallets by the walls, one flood light
// over the door and a lamp at the gate.
#include <string>

#include "canvas.h"
#include "generator.h"
#include "scene_geom.h"
#include "scene_location.h"
#include "scene_props.h"
#include "scene_textures.h"

namespace assetgen::scene {
namespace {

void Ground(Location& loc) {
  Model& m = loc.Slot(0, {"ground.tvm", shader::kRoad, fx::kNone, 0, true});
  MeshGroup& slab = Surface(m, "slab", loc.Texture("slab.png", 512, 512, [](Canvas& c) { tex::Concrete(c, Rgba{0.5, 0.5, 0.48, 0.45}, 71); }));
  Floor(slab, {-13, -14}, {15, 14}, 0, 2, 4);
  MeshGroup& dirt = Surface(m, "gravel", loc.Texture("gravel.png", 256, 256, [](Canvas& c) {
    tex::Grain(c, Rgba{0.26, 0.24, 0.21, 0.2}, 0.35, 72);
  }));
  Floor(dirt, {-40, -40}, {40, -14}, 0, 4, 3);
  Floor(dirt, {-40, 14}, {40, 40}, 0, 4, 3);
  Floor(dirt, {-40, -14}, {-13, 14}, 0, 4, 3);
  Floor(dirt, {15, -14}, {40, 14}, 0, 4, 3);
}

void Yard(Location& loc, Model& glow) {
  Model& m = loc.Slot(1, {"yard.tvm", shader::kLightMap});
  MeshGroup& shed = Surface(m, "shed", loc.Texture("corrugated.png", 256, 256, [](Canvas& c) {
    tex::Corrugated(c, Rgba{0.45, 0.5, 0.52, 1}, 73);
  }));
  // The workshop: a shell with an open door 5 m wide facing +x.
  const float x0 = -22, x1 = -13, h = 5.5f;
  Box(shed, {x0, 0, -10}, {x1, h, -9.7f}, 3);
  Box(shed, {x0, 0, 9.7f}, {x1, h, 10}, 3);
  Box(shed, {x0, 0, -10}, {x0 + 0.3f, h, 10}, 3);
  Box(shed, {x1 - 0.3f, 0, -10}, {x1, h, -2.5f}, 3);
  Box(shed, {x1 - 0.3f, 0, 2.5f}, {x1, h, 10}, 3);
  Box(shed, {x1 - 0.3f, 4.0f, -2.5f}, {x1, h, 2.5f}, 3);
  Box(shed, {x0, h, -10.3f}, {x1 + 0.4f, h + 0.2f, 10.3f}, 3);
  for (const auto& [lo, hi] : {std::pair{glm::vec3(x0, 0, -10), glm::vec3(x1, h, -9.7f)},
                               std::pair{glm::vec3(x0, 0, 9.7f), glm::vec3(x1, h, 10)},
                               std::pair{glm::vec3(x1 - 0.3f, 0, -10), glm::vec3(x1, h, -2.5f)},
                               std::pair{glm::vec3(x1 - 0.3f, 0, 2.5f), glm::vec3(x1, h, 10)}})
    Occlude(loc, lo, hi);
  // Inside: a bench and a tool wall catch the light through the door.
  MeshGroup& tools = Surface(m, "toolwall", loc.Texture("toolwall.png", 1024, 512, [](Canvas& c) { tex::ToolWall(c, 9); }));
  Panel(tools, {x0 + 0.32f, 1.0f, 3.0f}, {0, 0, -6.0f}, {0, 1.6f, 0});
  MeshGroup& wood = Surface(m, "wood", loc.Texture("wood.png", 256, 256, [](Canvas& c) { tex::Wood(c, Rgba{0.5, 0.35, 0.2, 1}, 74); }));
  Box(wood, {x0 + 0.3f, 0.86f, -3}, {x0 + 1.1f, 0.93f, 3}, 1.5f);
  // Pallets, tires and drums along the fence, a fuel tank.
  for (int i = 0; i < 3; ++i) {
    const float z = -12.8f + i * 1.3f;
    for (int k = 0; k < 1 + i % 2; ++k) Box(wood, {8.5f, 0.14f * k, z}, {9.7f, 0.14f * k + 0.13f, z + 1.0f}, 1.2f);
  }
  MeshGroup& rubber = Surface(m, "rubber", loc.Texture("rubber.png", 256, 64, [](Canvas& c) { tex::Rubber(c); }));
  TireStack(rubber, {-10.5f, 0, -8.6f}, 5);
  TireStack(rubber, {-9.8f, 0, -7.9f}, 3);
  TireStack(rubber, {11.5f, 0, 12.5f}, 4);
  MeshGroup& drums = Surface(m, "drums", loc.Texture("drum.png", 128, 128, [](Canvas& c) { tex::Grain(c, Rgba{0.65, 0.2, 0.08, 1}, 0.15, 75); }));
  for (glm::vec3 p : {glm::vec3(-11, 0, 8.6f), glm::vec3(-10.3f, 0, 9.0f), glm::vec3(-11.1f, 0, 7.9f), glm::vec3(13.4f, 0, -12.8f)})
    Drum(drums, p);
  MeshGroup& tank = Surface(m, "tank", loc.Texture("tank.png", 128, 128, [](Canvas& c) { tex::Grain(c, Rgba{0.8, 0.78, 0.7, 1}, 0.1, 76); }));
  AddCylinder(tank, {6, 1.1f, 12.8f}, {1, 0, 0}, 0.9f, 3.2f, 16, true);
  for (float x : {6.3f, 8.9f}) Box(tank, {x, 0, 12.3f}, {x + 0.2f, 0.5f, 13.3f});

  // The fence with a gate on +x, the yard's far side walls.
  MeshGroup& posts = Surface(m, "posts", loc.Texture("galv.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.5, 0.52, 0.55, 1}, 0.08); }));
  Model& mesh = loc.Slot(8, {"fence.tvm", shader::kLightMap, fx::kNone, 0, false, true, true});
  MeshGroup& wire = Surface(mesh, "chainlink", loc.Texture("chainlink.png", 128, 128, [](Canvas& c) { tex::ChainLink(c); }));
  Fence(posts, wire, {15, 0, -14}, {15, 0, -3}, 2.4f);
  Fence(posts, wire, {15, 0, 3}, {15, 0, 14}, 2.4f);
  Fence(posts, wire, {-13, 0, 14}, {15, 0, 14}, 2.4f);
  Fence(posts, wire, {15, 0, -14}, {-13, 0, -14}, 2.4f);
  MeshGroup& brick = Surface(m, "brick", loc.Texture("brick.png", 256, 256, [](Canvas& c) { tex::Brick(c, Rgba{0.42, 0.22, 0.16, 1}, 77); }));
  MeshGroup& windows = Surface(glow, "windows", loc.Texture("facade.png", 512, 512, [](Canvas& c) {
    tex::Facade(c, Rgba{0.36, 0.32, 0.3, 1}, 4, 4, 78);
  }), loc.Texture("facade_glow.png", 512, 512, [](Canvas& c) { tex::FacadeGlow(c, 4, 4, 78); }));
  Building(loc, brick, windows, {-30, 0, 22}, {20, 9, 34}, 8, {14, 12.8f});
  Building(loc, brick, windows, {26, 0, -30}, {40, 12, 26}, 2, {14, 12.8f});
  Building(loc, brick, windows, {-34, 0, -34}, {18, 7, -22}, 4, {14, 12.8f});

  // Light: the door's flood, the workshop's own strips, the gate lamp.
  MeshGroup& housing = Surface(m, "housing", loc.Texture("housing.png", 32, 32, [](Canvas& c) { tex::Grain(c, Rgba{0.3, 0.3, 0.32, 1}, 0.05); }));
  MeshGroup& lens = Surface(glow, "lens", loc.Texture("lens.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                            loc.Texture("floodglow.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.9, 0.7, 1}); }));
  Fixture(loc, housing, lens, {x1 + 0.35f, 4.6f, 0}, {0.4f, 0.25f, 0.7f}, {{1.0f, 0.88f, 0.65f}, 1.5f, 9, 70}, true);
  for (float z : {-6.0f, 0.0f, 6.0f})
    Fixture(loc, housing, lens, {x0 + 4.5f, h - 0.3f, z}, {0.3f, 0.1f, 1.4f}, {{0.9f, 0.95f, 1.0f}, 0.8f, 4, 0}, false);
  MeshGroup& metal = Surface(m, "metal", loc.Texture("metal.png", 32, 32, [](Canvas& c) { tex::Grain(c, Rgba{0.25, 0.27, 0.3, 1}, 0.08); }));
  MeshGroup& sodium = Surface(glow, "sodium", loc.Texture("lens.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                              loc.Texture("sodium.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.7, 0.35, 1}); }));
  // A flood on a pole by the gate lights the middle of the yard.
  FloodPole(loc, metal, lens, {13.5f, 0, -11.5f}, {0, 0, 0}, 7.0f, 1, {{0.95f, 0.96f, 1.0f}, 1.8f, 11, 38});
  // Festoon lights from the workshop's eaves to poles by the fence.
  MeshGroup& cord = Surface(m, "cord", loc.Texture("cord.png", 16, 16, [](Canvas& c) { tex::Grain(c, Rgba{0.12, 0.12, 0.12, 1}, 0.0); }));
  MeshGroup& bulbs = Surface(glow, "bulbs", loc.Texture("lens.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                             loc.Texture("bulbglow.png", 32, 32, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.75, 0.4, 1}); }));
  for (float z : {-8.0f, 0.0f, 8.0f}) {
    Rod(metal, {13.6f, 0, z}, {13.6f, 4.3f, z}, 0.06f, 8);
    StringLights(loc, cord, bulbs, {x1, 4.7f, z * 0.8f}, {13.6f, 4.2f, z}, 0.9f, 22, {1.0f, 0.72f, 0.4f});
  }
  StreetLamp(loc, metal, sodium, {16.5f, 0, 4.0f}, -90, 6.5f, 1.6f, {{1.0f, 0.75f, 0.45f}, 1.3f, 7, 65});
  StreetLamp(loc, metal, sodium, {-6.0f, 0, 15.5f}, 180, 6.5f, 1.6f, {{1.0f, 0.75f, 0.45f}, 1.0f, 6, 65});
}

bool Run(const std::string& out) {
  return BuildScene("hydrotest", out, 1024, [](Location& loc) {
    loc.Config().ambientSound = "amb_night.ogg";
    loc.Config().roadReflection = 0.4f;
    loc.Config().flareSize = 2.0f;
    loc.Light().skyAmbient = {0.07f, 0.075f, 0.1f};
    loc.Light().groundAmbient = {0.035f, 0.035f, 0.045f};
    Ground(loc);
    Yard(loc, loc.Slot(2, {"glow.tvm", shader::kLightMapEmissive}));
  });
}

const assetgen::Register reg{{"scene_hydrotest", 1, Run}};

}  // namespace
}  // namespace assetgen::scene
