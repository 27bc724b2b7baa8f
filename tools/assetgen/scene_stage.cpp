// "hydrocomp" and "hydrocomp_dance": the hydraulics competition stages. The
// car drops onto a round stage whose top is y = 0 (it is placed at
// (0, 0.5, 0), heading 90°) and the arena orbit camera circles it at about
// 7.2 m, over a crowd that stands on the lot 0.6 m below, behind barriers
// from 8 m out. Truss towers carry the spot lights and banners; the
// backdrop with its neon and the DJ's speakers stand on the -z side.
// The hop stage is a night parking lot; the dance stage a street party
// with a lit dance floor in purple and cyan.
#include <cmath>
#include <string>

#include "canvas.h"
#include "car_shapes.h"
#include "generator.h"
#include "glb_writer.h"
#include "scene_geom.h"
#include "scene_location.h"
#include "scene_props.h"
#include "scene_textures.h"

namespace assetgen::scene {
namespace {

constexpr float kStageRadius = 6.0f;
constexpr float kLotY = -0.6f;      // the crowd's ground, below the stage top
constexpr float kBarrierRadius = 8.0f;
constexpr float kTrussHalf = 9.0f;  // towers at (+-9, +-9)
constexpr float kTrussTop = 6.6f;

struct StageStyle {
  const char* name;
  bool dance;
  const char* headline;
  const char* sub;
  const char* neon;
  Rgba neonColour;
  glm::vec3 washA, washB;  // coloured light over the crowd
  unsigned seed;
};

void Ground(Location& loc, const StageStyle& s) {
  Model& m = loc.Slot(0, {"ground.tvm", shader::kRoad, fx::kNone, 0, true});
  MeshGroup& lot = Surface(m, "lot", loc.Texture("asphalt.png", 512, 512, [&](Canvas& c) { tex::Asphalt(c, s.seed); }));
  Floor(lot, {-48, -48}, {48, 48}, kLotY, 3, 6);
  // Painted bays round the lot's edge.
  MeshGroup& paint = Surface(m, "lines", loc.Texture("paint.png", 32, 32, [](Canvas& c) { tex::Grain(c, Rgba{0.85, 0.85, 0.8, 0.4}, 0.1); }));
  for (float x = -40; x <= 40; x += 3.2f)
    for (float z : {-30.0f, 30.0f}) Box(paint, {x - 0.06f, kLotY, z - 2.5f}, {x + 0.06f, kLotY + 0.004f, z + 2.5f});
  // The stage: a round top and a black skirt.
  MeshGroup& top = Surface(m, "stage", s.dance ? loc.Texture("danceboards.png", 256, 256, [](Canvas& c) { tex::StageBoards(c); })
                                               : loc.Texture("boards.png", 512, 512, [](Canvas& c) { tex::StageBoards(c); }));
  std::size_t from = top.vertices.size();
  AddCylinder(top, {0, kLotY, 0}, {0, 1, 0}, kStageRadius, -kLotY, 40, true);
  PlanarUv(top, from, 4);
}

void Arena(Location& loc, const StageStyle& s, Model& glow, Model& chrome) {
  Model& m = loc.Slot(1, {"arena.tvm", shader::kLightMap});
  MeshGroup& black = Surface(m, "black", loc.Texture("black.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.06, 0.06, 0.07, 1}, 0.1); }));
  MeshGroup& grille = Surface(m, "speaker", loc.Texture("speaker.png", 128, 128, [](Canvas& c) {
    tex::Grain(c, Rgba{0.1, 0.1, 0.11, 1}, 0.05);
    cairo_t* cr = c.cr();
    for (double y : {32.0, 96.0}) {
      SetRadial(cr, 64, y, 6, 28, {{0.0, Rgba{0.25, 0.25, 0.27, 1}}, {0.7, Rgba{0.03, 0.03, 0.03, 1}}, {1.0, Rgba{0.2, 0.2, 0.22, 1}}});
      cairo_arc(cr, 64, y, 28, 0, 6.2832);
      cairo_fill(cr);
    }
  }));
  MeshGroup& metal = Surface(m, "metal", loc.Texture("galv.png", 64, 64, [](Canvas& c) { tex::Grain(c, Rgba{0.55, 0.57, 0.6, 1}, 0.08); }));
  // Backdrop wall and the DJ's table with speaker stacks either side.
  Box(black, {-7, kLotY, -12.4f}, {7, 5.5f, -12.0f}, 3);
  Box(black, {-1.6f, kLotY, -11.6f}, {1.6f, 0.6f, -10.6f}, 2);
  for (float x : {-5.5f, -3.6f, 3.6f, 5.5f}) {
    Box(grille, {x - 0.8f, kLotY, -11.8f}, {x + 0.8f, 1.5f, -10.9f}, 1.6f);
    Box(grille, {x - 0.7f, 1.5f, -11.7f}, {x + 0.7f, 2.9f, -11.0f}, 1.4f);
  }
  // Barriers round the crowd's edge, open towards the backdrop.
  for (int i = 0; i < 26; ++i) {
    const float a0 = 210 + i * 11.5f, a1 = a0 + 11.0f;
    Barrier(metal, Heading(a0) * kBarrierRadius + glm::vec3(0, kLotY, 0), Heading(a1) * kBarrierRadius + glm::vec3(0, kLotY, 0));
  }
  // Buildings round the lot, their windows in the glow slot.
  MeshGroup& walls = Surface(m, "walls", loc.Texture("brick.png", 256, 256, [&](Canvas& c) { tex::Brick(c, Rgba{0.45, 0.2, 0.14, 1}, s.seed); }));
  MeshGroup& windows = Surface(glow, "windows", loc.Texture("facade.png", 512, 512, [&](Canvas& c) {
    tex::Facade(c, Rgba{0.35, 0.3, 0.27, 1}, 4, 4, s.seed);
  }), loc.Texture("facade_glow.png", 512, 512, [&](Canvas& c) { tex::FacadeGlow(c, 4, 4, s.seed); }));
  const glm::vec2 tile{14, 12.8f};
  Building(loc, walls, windows, {-46, kLotY, 38}, {-18, 12, 52}, 8, tile);
  Building(loc, walls, windows, {-14, kLotY, 40}, {10, 18, 54}, 8, tile);
  Building(loc, walls, windows, {14, kLotY, 38}, {44, 9, 50}, 8, tile);
  Building(loc, walls, windows, {38, kLotY, -30}, {52, 15, 30}, 2, tile);
  Building(loc, walls, windows, {-52, kLotY, -34}, {-38, 10, 30}, 1, tile);
  Building(loc, walls, windows, {-40, kLotY, -54}, {36, 8, -40}, 4, tile);

  // Street lamps round the lot.
  MeshGroup& lens = Surface(glow, "lamps", loc.Texture("lens.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                            loc.Texture("sodium.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.7, 0.35, 1}); }));
  for (float x : {-30.0f, 0.0f, 30.0f}) {
    StreetLamp(loc, metal, lens, {x, kLotY, 34}, 180, 7.5f);
    StreetLamp(loc, metal, lens, {x, kLotY, -36}, 0, 7.5f);
  }
  for (float z : {-15.0f, 15.0f}) {
    StreetLamp(loc, metal, lens, {34, kLotY, z}, -90, 7.5f);
    StreetLamp(loc, metal, lens, {-34, kLotY, z}, 90, 7.5f);
  }

  // Truss towers, the top ring and the spots hanging from it.
  MeshGroup& truss = Surface(chrome, "truss", "");
  const float h = kTrussHalf;
  const glm::vec3 corners[4] = {{h, kTrussTop, h}, {-h, kTrussTop, h}, {-h, kTrussTop, -h}, {h, kTrussTop, -h}};
  for (int i = 0; i < 4; ++i) {
    Truss(truss, {corners[i].x, kLotY, corners[i].z}, corners[i]);
    Truss(truss, corners[i], corners[(i + 1) % 4]);
    Box(black, {corners[i].x - 0.5f, kLotY, corners[i].z - 0.5f}, {corners[i].x + 0.5f, kLotY + 0.1f, corners[i].z + 0.5f});
  }
  MeshGroup& spotLens = Surface(glow, "spots", loc.Texture("lens.png", 16, 16, [](Canvas& c) { tex::Grain(c, pal::kWhite, 0.0); }),
                                loc.Texture("spotglow.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.95, 0.85, 1}); }));
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 a = corners[i / 2], b = corners[(i / 2 + 1) % 4];
    const glm::vec3 p = a + (b - a) * (i % 2 ? 0.7f : 0.3f) - glm::vec3(0, 0.45f, 0);
    Box(black, p - glm::vec3(0.18f, 0.2f, 0.18f), p + glm::vec3(0.18f, 0.25f, 0.18f));
    Box(spotLens, p - glm::vec3(0.13f, 0.23f, 0.13f), p + glm::vec3(0.13f, -0.18f, 0.13f));
    Lamp spot;
    spot.position = p - glm::vec3(0, 0.3f, 0);
    spot.colour = {1.0f, 0.96f, 0.9f};
    spot.intensity = 2.2f;
    spot.range = 9;
    spot.direction = glm::normalize(glm::vec3(0, 0, 0) - spot.position);
    spot.coneDeg = 26;
    spot.softDeg = 12;
    spot.castsShadows = false;
    loc.AddLamp(spot);
  }
  // Coloured wash over the crowd, from low on the towers.
  for (int i = 0; i < 4; ++i) {
    Lamp wash;
    wash.position = corners[i] * glm::vec3(1.0f, 0.5f, 1.0f);
    wash.colour = i % 2 ? s.washA : s.washB;
    wash.intensity = 1.5f;
    wash.range = 10;
    wash.castsShadows = false;
    loc.AddLamp(wash, false);
  }
  // The backdrop's own glow.
  Lamp back;
  back.position = {0, 3.5f, -10.5f};
  back.colour = glm::vec3(s.neonColour.r, s.neonColour.g, s.neonColour.b);
  back.intensity = 0.8f;
  back.range = 5;
  back.castsShadows = false;
  loc.AddLamp(back, false);
  Occlude(loc, {-7, kLotY, -12.4f}, {7, 5.5f, -12.0f});
}

void Dressing(Location& loc, const StageStyle& s) {
  // The neon over the backdrop blinks.
  Model& neon = loc.Slot(3, {"neon.tvm", shader::kLightMapEmissive, fx::kBlink, 0, false});
  MeshGroup& sign = Surface(neon, "sign", loc.Texture("signboard.png", 256, 64, [](Canvas& c) { tex::SignBoard(c, Rgba{0.04, 0.04, 0.05, 1}); }),
                            loc.Texture("neon.png", 1024, 256, [&](Canvas& c) { tex::NeonText(c, s.neon, s.neonColour); }));
  Panel(sign, {-5.5f, 3.1f, -11.95f}, {11, 0, 0}, {0, 2.4f, 0});
  loc.SetBlinkOffTexture([](Canvas& c) { tex::Grain(c, Rgba{0.05, 0.02, 0.06, 1}, 0.0); });

  // A neon ring round the stage edge pulses.
  Model& pulse = loc.Slot(4, {"ring.tvm", shader::kLightMapEmissive, fx::kPulse, 0, false, true});
  MeshGroup& ring = Surface(pulse, "ring", loc.Texture("ringbase.png", 16, 16, [](Canvas& c) { tex::Grain(c, Rgba{1, 0.6, 0.2, 1}, 0.0); }),
                            loc.Texture("ringglow.png", 64, 64, [](Canvas& c) { tex::LampGlow(c, Rgba{1.0, 0.5, 0.05, 1}); }));
  car::Torus(ring, {0, -0.08f, 0}, {0, 1, 0}, kStageRadius + 0.04f, 0.05f, 80, 6);
  car::Torus(ring, {0, kLotY + 0.08f, 0}, {0, 1, 0}, kStageRadius + 0.04f, 0.04f, 80, 6);

  // The crowd, densest near the barriers.
  Model& people = loc.Slot(5, {"crowd.tvm", shader::kPeople, fx::kNone, 0, false, true, true});
  MeshGroup& crowd = Surface(people, "people", loc.Texture("people.png", 1024, 512, [&](Canvas& c) { tex::People(c, s.seed); }));
  const glm::vec3 lot{0, kLotY, 0};
  Crowd(crowd, lot, kBarrierRadius + 0.5f, kBarrierRadius + 1.6f, 212, 508, 90, s.seed);
  Crowd(crowd, lot, kBarrierRadius + 1.6f, kBarrierRadius + 3.5f, 214, 506, 110, s.seed + 1);
  Crowd(crowd, lot, kBarrierRadius + 3.5f, kBarrierRadius + 6.5f, 216, 504, 90, s.seed + 2);

  // Banners on the truss and bunting across the lot wobble in the wind.
  Model& flags = loc.Slot(6, {"banners.tvm", shader::kLightMap, fx::kWobble, 0, false, false, true});
  MeshGroup& banner = Surface(flags, "banner", loc.Texture("banner.png", 1024, 256, [&](Canvas& c) {
    tex::Banner(c, s.headline, s.sub, s.dance ? Rgba{0.3, 0.05, 0.45, 1} : Rgba{0.55, 0.05, 0.05, 1}, pal::kGold);
  }));
  const float y = kTrussTop - 0.3f;
  // Facing the stage.
  Panel(banner, {6, y - 1.6f, kTrussHalf}, {-12, 0, 0}, {0, 1.6f, 0});
  Panel(banner, {kTrussHalf, y - 1.6f, -6}, {0, 0, 12}, {0, 1.6f, 0});
  Panel(banner, {-kTrussHalf, y - 1.6f, 6}, {0, 0, -12}, {0, 1.6f, 0});
  MeshGroup& cord = Surface(flags, "cord", loc.Texture("cord.png", 16, 16, [](Canvas& c) { tex::Grain(c, Rgba{0.2, 0.2, 0.2, 1}, 0.0); }));
  MeshGroup& pennants = Surface(flags, "pennants", loc.Texture("pennants.png", 64, 256, [](Canvas& c) { tex::Pennants(c); }));
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 a{kTrussHalf * (i < 2 ? 1.0f : -1.0f), kTrussTop, kTrussHalf * (i % 2 ? 1.0f : -1.0f)};
    const glm::vec3 far = glm::normalize(glm::vec3(a.x, 0, a.z)) * 30.0f + glm::vec3(0, 6.5f, 0);
    Bunting(cord, pennants, a, far, 1.4f, 28);
  }
}

// The hop judges' measuring stick: a 2 m board in inches, a loose object
// the hop mode stands beside the car's front wheel.
void HopStick(const std::string& out) {
  Model m;
  MeshGroup& g = m.Group("stick");
  g.textures[0] = "hop_stick.png";
  AddBox(g, {0, 0, 0}, {0.08f, 2.0f, 0.3f});
  Canvas c(64, 512);
  cairo_t* cr = c.cr();
  SetColor(cr, Rgba{0.95, 0.95, 0.92, 1});
  cairo_paint(cr);
  for (int inch = 0; inch <= 78; ++inch) {
    const double y = 512 - inch * 512.0 / 78.7;
    SetColor(cr, inch % 12 == 0 ? pal::kRed : pal::kBlack);
    cairo_rectangle(cr, 0, y - 1, inch % 6 == 0 ? 40 : 20, 2);
    cairo_fill(cr);
  }
  c.Save(out, "Models/obj/hop_stick.png");
  WriteGlb(m, out + "/Models/obj/hop_stick.tvm");
}

bool Build(const std::string& out, const StageStyle& s) {
  return BuildScene(s.name, out, 1024, [&](Location& loc) {
    loc.Config().lightColour = {0.75f, 0.75f, 0.85f};
    loc.Config().ambientSound = "amb_crowd.ogg";
    loc.Config().roadReflection = 0.5f;
    loc.Config().flareSize = 2.4f;
    Ground(loc, s);
    Model& glow = loc.Slot(2, {"glow.tvm", shader::kLightMapEmissive, fx::kNone, 0, s.dance});
    Arena(loc, s, glow, loc.Slot(7, {"truss.tvm", shader::kChrome}));
    if (s.dance) {
      // The lit dance floor lies on the stage, in the glow slot so it can shine.
      MeshGroup& floor = Surface(glow, "dancefloor", loc.Texture("dancefloor.png", 256, 256, [](Canvas& c) { tex::DanceFloor(c, false); }),
                                 loc.Texture("dancefloor_glow.png", 256, 256, [](Canvas& c) { tex::DanceFloor(c, true); }));
      const float half = kStageRadius * 0.68f;
      Floor(floor, {-half, -half}, {half, half}, 0.004f, 1.4f, 2.8f);
    } else {
      HopStick(out);
      loc.AddObject({{1.6f, 1.0f, -1.4f}, {0, 0, 0}, "hop_stick.tvm", 20, 1});
    }
    Dressing(loc, s);
  });
}

const StageStyle kHop{"hydrocomp", false, "HYDRO CLASH", "HOP  OFF  -  HIGHEST  FRONT  WINS", "HOP OFF",
                      Rgba{1.0, 0.2, 0.1, 1}, {1.0f, 0.45f, 0.1f}, {0.9f, 0.8f, 0.5f}, 31};
const StageStyle kDance{"hydrocomp_dance", true, "SWITCH  DANCE", "DANCE  -  FREESTYLE  -  3  WHEEL  MOTION", "Dance Off",
                        Rgba{0.75, 0.2, 1.0, 1}, {0.6f, 0.2f, 1.0f}, {0.1f, 0.75f, 1.0f}, 47};

const assetgen::Register hop{{"scene_hydrocomp", 1, [](const std::string& out) { return Build(out, kHop); }}};
const assetgen::Register dance{{"scene_hydrocomp_dance", 1, [](const std::string& out) { return Build(out, kDance); }}};

}  // namespace
}  // namespace assetgen::scene
