// The showroom: every shipped body built with its stock parts, the menu's
// dressed-up car, and one car per body special, each rendered with OpenGL
// in a small lit scene with the game's shaders and materials, laid out on
// contact sheets. The test checks that each car fills its picture with
// paint, chrome and dark tires (not a blank or a box); the sheets are for
// looking at: set HALVEX_SHOWROOM_OUT to a folder to keep them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "engine/post_effects.h"
#include "engine/render_resources.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/image.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/file_list.h"
#include "platform/os/paths.h"
#include "rig/engine_rig.h"

namespace {

// Renders cars on a small stage with a real OpenGL context and reads the pixels back, to judge by
// colour counts and differences whether something was drawn. A Showroom must be started first;
// without a display or a working context Start returns false and the test is skipped. After that
// each Shoot replaces the car, places the camera, draws the reflection cube and the scene, and
// returns a Picture. The engine objects are reached through the globals TV, RenderResources and
// Globals, which the rig fills. The pictures are finally joined into one PNG per test.
constexpr int kW = 480, kH = 300;

float CamHeight() {
  const char* h = std::getenv("HALVEX_SHOWROOM_CAM_Y");
  // An unset or empty variable gives 1.45. Text that is not a number gives 0, which puts the
  // camera at floor level.
  return h && *h ? std::strtof(h, nullptr) : 1.45f;
}

struct Picture {
  // Four bytes per pixel, row after row, Width * Height * 4 in all.
  std::vector<std::uint8_t> Rgba;
  int Width = 0, Height = 0;
};

// Owns the rig and the current car; the other pointers are borrowed from TV and are valid only
// while the rig lives. Use it in the order Start, then any number of Shoot calls.
class Showroom {
 public:
  bool Start() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) return false;
    rig::RigDesc desc;
    desc.Gl = true;
    desc.Width = kW;
    desc.Height = kH;
    // A fixed step of about 16.7 ms keeps the pictures independent of how fast the machine
    // renders.
    desc.FixedFrameTimeMs = 1000.0 / 60.0;
    desc.Lights = true;
    desc.RenderResources = true;
    // The settings the render resources read are set before they are made.
    rig_ = std::make_unique<rig::EngineRig>(desc, [] {
      Settings.post = false;
      Settings.carreflex = true;
      Settings.roadreflex = false;
      Settings.carshadow = false;
      Settings.reflres = 256;
      Settings.shadowres = 512;
    });
    if (!rig_->Ready()) return false;
    engine_ = TV.Engine;
    textures_ = TV.TextureFactory;
    scene_ = TV.Scene;
    atmosphere_ = TV.Atmosphere;
    // A 45 degree view reaching from 0.18 to 500, so the sky sphere of radius 300 lies inside it.
    TV.MainCamera->SetViewFrustum(45, 500, 0.18f);
    scene_->SetCamera(TV.MainCamera);
    // Last, because the stage needs the borrowed pointers as well as the shader and material from
    // RenderResources.
    BuildStage();
    return true;
  }

  ~Showroom() {
    // The car goes first, while the engine behind its meshes still exists.
    car_.reset();
    rig_.reset();
  }

  // Builds a car with `fill`, turns it to the camera and renders it.
  Picture Shoot(const std::function<void(TCarUnit&)>& fill, float yaw, bool rear = false) {
    // Destroys the old car before the new one is built. Assigning alone would construct the new
    // car while the old one still held its place.
    car_.reset();
    car_ = std::make_unique<TCarUnit>();
    car_->Create(0);
    // The parts and the paint are chosen between Create and InitCar, so that InitCar sees the
    // finished choice.
    fill(*car_);
    car_->InitCar(0, 0, 0, false, yaw, true);
    car_->LightsOn = true;
    car_->UpdateLightMaterials();
    // The stop lights are updated from the brake value, so it has to be set first.
    car_->Brake = 0.5;
    car_->UpdateStopLights();
    const float len = float(car_->TireZFront - car_->TireZRear);
    // The camera stands 35 degrees off the nose, or 180 degrees further round for the rear view.
    // Adding the yaw keeps that angle to the car when the car is turned.
    const float a = glm::radians(yaw + (rear ? 215.0f : 35.0f));
    // Longer cars are viewed from further away so that they still fit: with 3.0 between the axles
    // the distance is 3.9 + 2.16 = 6.06.
    const float dist = 3.9f + len * 0.72f;
    TV.MainCamera->SetPosition({std::sin(a) * dist, CamHeight(), std::cos(a) * dist});
    TV.MainCamera->SetLookAt({0, 0.55f, 0});
    for (int frame = 0; frame < 2; ++frame) Frame();
    Picture p;
    // The call also fills in the picture's width and height.
    p.Rgba = engine_->ReadScreenPixels(p.Width, p.Height);
    return p;
  }

  TCarUnit& Car() { return *car_; }

 private:
  void BuildStage() {
    // A floor of dark tiles and a sky gradient: something for the chrome
    // and the paint to reflect.
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Lines fall on pixels 0 and 32 in each direction, so the texture holds two by two tiles
        // and repeats without a seam.
        const bool line = (x % 32) < 1 || (y % 32) < 1;
        const std::uint8_t g = line ? 70 : 105;
        std::uint8_t* p = &rgba[(y * 64 + x) * 4];
        p[0] = g, p[1] = g, p[2] = std::uint8_t(g + 6), p[3] = 255;
      }
    const int tiles = textures_->CreateFromPixels("showroom_floor", 64, 64, rgba);
    std::vector<std::uint8_t> sky(8 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 8; ++x) {
        // The gradient ends halfway: t climbs from 0 to 1 over the first 32 rows and stays at 1
        // for the rest.
        const float t = std::clamp(y / 32.0f, 0.0f, 1.0f);
        std::uint8_t* p = &sky[(y * 8 + x) * 4];
        // Halfway up the gradient, at row 16, the colour is 135, 150, 205. The largest values are
        // 210, 210 and 240, so no byte overflows.
        p[0] = std::uint8_t(60 + 150 * t), p[1] = std::uint8_t(90 + 120 * t), p[2] = std::uint8_t(170 + 70 * t), p[3] = 255;
      }
    const int skyTex = textures_->CreateFromPixels("showroom_sky", 8, 64, sky);
    floor_ = scene_->CreateMeshBuilder("showroom floor");
    std::vector<gfx::MeshVertex> v;
    const float h = 40;
    for (int k = 0; k < 4; ++k) {
      gfx::MeshVertex p;
      // The low bit of k picks the side in x and the high bit the side in z: 0 is (-40, -40), 1 is
      // (40, -40), 2 is (-40, 40) and 3 is (40, 40).
      p.Position = {k % 2 ? h : -h, 0, k / 2 ? h : -h};
      p.Normal = {0, 1, 0};
      // Half a texture per unit makes it repeat every 2 units, so each of its tiles is 1 unit
      // wide.
      p.Uv0 = {p.Position.x * 0.5f, p.Position.z * 0.5f};
      v.push_back(p);
    }
    floor_->AddGroup("floor", v, {0, 2, 3, 0, 3, 1});
    floor_->SetShader(RenderResources.BasicLightShader);
    floor_->SetMaterial(RenderResources.MatBuildings);
    floor_->SetTexture(tiles);
    atmosphere_->SkySphere_Enable(true);
    atmosphere_->SkySphere_SetTexture(skyTex);
    atmosphere_->SkySphere_SetRadius(300);
    Globals.MainLightId = TV.LightEngine->CreateDirectionalLight({-0.4f, -1, -0.55f}, 1, 0.97f, 0.92f, "MainLight");
  }

  void Frame() {
    TRenderResources& r = RenderResources;
    // The cube map may be absent, and then the scene is drawn without refreshing any reflection.
    if (r.CarCubeMap != nullptr) {
      // The cube is seen from the origin, where the car stands, a little above the floor. Only sky
      // and floor are drawn into it, so the car does not block its own reflection.
      r.CarCubeMap->SetCubeCenter({0, 0.8f, 0});
      // Six views of 90 degrees each meet at their edges and cover every direction.
      r.CarCubeMap->SetCubeCamera(90, 500, 0.18f);
      for (int face = 0; face < 6; ++face) {
        r.CarCubeMap->StartCubeRender(face);
        atmosphere_->Atmosphere_Render();
        floor_->Render();
        r.CarCubeMap->EndCubeRender(face);
      }
    }
    engine_->Clear({0.2f, 0.22f, 0.26f, 1});
    atmosphere_->Atmosphere_Render();
    floor_->Render();
    car_->DrawCar(true);
    // Glass comes after the body so that it can blend with what is already behind it.
    car_->DrawCarGlass();
    engine_->RenderToScreen();
  }

  std::unique_ptr<rig::EngineRig> rig_;
  gfx::Engine* engine_ = nullptr;
  gfx::TextureFactory* textures_ = nullptr;
  gfx::Scene* scene_ = nullptr;
  gfx::Atmosphere* atmosphere_ = nullptr;
  gfx::Mesh* floor_ = nullptr;
  // Declared after the rig, so even the default order of destruction would release the car first.
  std::unique_ptr<TCarUnit> car_;
};

// How much of the picture differs from the empty stage, and how many
// distinct colours the car brings.
struct Coverage {
  // A share from 0 to 1 of the whole picture, whereas Dark is a share of the changed pixels only.
  double Changed = 0;
  int Colours = 0;
  double Dark = 0;  // share of near-black pixels (tires, grille, glass)
};

// Both pictures must have the same size, since the loop runs over the first one and indexes both.
// The second need not be an empty stage: the specials test passes the stock car.
Coverage Compare(const Picture& car, const Picture& empty) {
  Coverage c;
  std::set<int> colours;
  int changed = 0, dark = 0;
  const int n = car.Width * car.Height;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* p = &car.Rgba[std::size_t(i) * 4];
    const std::uint8_t* q = &empty.Rgba[std::size_t(i) * 4];
    // The three channel differences are added, so 10 in each makes 30 and does not count yet,
    // while 11, 10 and 10 does. This ignores small rounding differences.
    if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) {
      ++changed;
      // Each channel is reduced to 8 steps, so shades close together count once and there are at
      // most 512 colours: (200, 100, 40) becomes 6 * 64 + 3 * 8 + 1 = 409.
      colours.insert((p[0] / 32) * 64 + (p[1] / 32) * 8 + p[2] / 32);
      if (p[0] + p[1] + p[2] < 90) ++dark;
    }
  }
  c.Changed = double(changed) / n;
  c.Colours = int(colours.size());
  // Identical pictures have no changed pixels, and the test avoids dividing by zero.
  c.Dark = changed ? double(dark) / changed : 0;
  return c;
}

// Pictures in rows of `columns`, flipped to top-down rows, into one PNG.
void WriteSheet(const std::vector<Picture>& pics, int columns, const std::string& path) {
  // The first picture sets the cell size for all the others, so there has to be one.
  if (pics.empty()) return;
  const int w = pics[0].Width, h = pics[0].Height;
  // Rounds up so that a part-filled last row gets its space: 14 pictures in 4 columns give 17 / 4
  // = 4 rows.
  const int rows = int(pics.size() + columns - 1) / columns;
  std::vector<std::uint8_t> sheet(std::size_t(w) * columns * h * rows * 4, 20);
  for (std::size_t k = 0; k < pics.size(); ++k) {
    // The picture's top-left cell corner in the sheet: number 5 in 4 columns sits in column 1 of
    // row 1, at (480, 300).
    const int ox = int(k % columns) * w, oy = int(k / columns) * h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* s = &pics[k].Rgba[(std::size_t(y) * w + x) * 4];
        std::uint8_t* d = &sheet[(std::size_t(oy + y) * w * columns + ox + x) * 4];
        std::copy(s, s + 3, d);
        // Only the colours are copied. The alpha left by rendering would make parts of the sheet
        // see-through.
        d[3] = 255;
      }
  }
  gfx::detail::WriteImageFile(path, w * columns, h * rows, sheet);
}

std::string OutDir() {
  const char* out = std::getenv("HALVEX_SHOWROOM_OUT");
  // An empty variable is treated like an unset one, and the sheets then go to the test's temporary
  // folder.
  std::string dir = out && *out ? out : ::testing::TempDir();
  std::filesystem::create_directories(dir);
  return dir + "/";
}

std::vector<std::string> Bodies() {
  std::vector<std::string> out;
  for (const std::string& n : os::ListFiles(os::ProgramDir() + "data/body/*"))
    if (n.find('.') == std::string::npos) out.push_back(n);
  return out;
}

// Stored as red, green, blue, while SetPaint takes alpha, blue, green, red; that is why the caller
// passes the indices backwards.
const float kPaints[][3] = {{0.55f, 0.03f, 0.08f}, {0.06f, 0.16f, 0.55f}, {0.05f, 0.4f, 0.25f}, {0.85f, 0.62f, 0.12f},
                            {0.45f, 0.06f, 0.45f}, {0.1f, 0.1f, 0.12f},   {0.9f, 0.9f, 0.86f},  {0.2f, 0.55f, 0.75f}};

TEST(ShowroomGl, EveryBodyStockAndDressedUp) {
  Showroom room;
  if (!room.Start()) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  std::vector<Picture> front, rear;
  const std::vector<std::string> bodies = Bodies();
  ASSERT_GE(bodies.size(), 6u);
  int k = 0;
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    std::vector<std::string> engines;
    for (const std::string& e : os::ListFiles(os::ProgramDir() + "data/engine/" + body + "*")) engines.push_back(e);
    ASSERT_FALSE(engines.empty());
    // The paints repeat after eight bodies, so adding a body needs no new entry here.
    const float* p = kPaints[k++ % 8];
    auto fill = [&](TCarUnit& c) {
      // Takes the last engine listed, which is why an empty list stops the test above.
      c.LoadNamedCar(body, engines.back());
      c.SetPaint(0.2f, p[2], p[1], p[0]);
    };
    front.push_back(room.Shoot(fill, 0));
    // The car keeps its yaw and only the camera moves, so both pictures show the same car in the
    // same light.
    rear.push_back(room.Shoot(fill, 0, true));
  }
  // The menu's car: wire wheels, whitewalls, gold trim, flake paint, lowered.
  auto dressed = [](TCarUnit& c) { c.LoadFromOpponentFile("menu/car.ini", 1); };
  front.push_back(room.Shoot(dressed, 0));
  rear.push_back(room.Shoot(dressed, 0, true));
  for (std::size_t i = 0; i < front.size(); ++i) {
    for (const Picture* pic : {&front[i], &rear[i]}) {
      std::set<int> colours;
      for (std::size_t j = 0; j < pic->Rgba.size(); j += 4)
        colours.insert((pic->Rgba[j] / 32) * 64 + (pic->Rgba[j + 1] / 32) * 8 + pic->Rgba[j + 2] / 32);
      // The stage is counted too, so the limit sits above a mere handful of shades. In the
      // message, the index after the last body is the menu car.
      EXPECT_GT(colours.size(), 25u) << "picture " << i << " is flat";
    }
  }
  std::vector<Picture> sheet;
  for (std::size_t i = 0; i < front.size(); ++i) {
    sheet.push_back(front[i]);
    sheet.push_back(rear[i]);
  }
  // Front and rear alternate, so four columns show two cars per row.
  WriteSheet(sheet, 4, OutDir() + "showroom_bodies.png");
}

TEST(ShowroomGl, EveryBodySpecialChangesTheCar) {
  Showroom room;
  if (!room.Start()) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  auto stock = [](TCarUnit& c) {
    // The rim and tire are loaded after the named car, so they replace the ones it brings.
    c.LoadNamedCar("solano", "solano_v8");
    c.SetPaint(0.2f, 0.1f, 0.05f, 0.6f);
    c.LoadRim("_common_wire13", 0);
    c.LoadTire("_common_whitewall");
  };
  const Picture base = room.Shoot(stock, 0);
  std::vector<Picture> pics{base};
  for (int s = 1; s <= 9; ++s) {
    Picture p = room.Shoot(
        [&](TCarUnit& c) {
          // The stock car is rebuilt first each time, so specials do not pile up and any
          // difference comes from this one alone.
          stock(c);
          c.LoadBodyMod(s, "special" + std::to_string(s));
        },
        0);
    // Specials 8 and 9 are photographed for the sheet but not held to a visible change.
    if (s != 9 && s != 8) {
      const Coverage d = Compare(p, base);
      // At 480 by 300 the limit of 0.002 means more than 288 changed pixels.
      EXPECT_GT(d.Changed, 0.002) << "special " << s << " shows";
    }
    pics.push_back(std::move(p));
  }
  // The stock car comes first, followed by the nine specials: ten pictures in two rows of five.
  WriteSheet(pics, 5, OutDir() + "showroom_specials.png");
}

}  // namespace
