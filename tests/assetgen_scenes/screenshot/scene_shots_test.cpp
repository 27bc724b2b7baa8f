// The fixed scenes as the game shows them: each scene's slots loaded with
// their track.ini shader codes, its sky, flares and light settings, a car
// body where the mode puts one, seen from the camera the mode uses. The
// shots are saved as scene_<name>.png in the test's folder (to look at) and
// must show a lit scene: bright lamps, a readable middle, no blank frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "assetgen_scenes/scene_files.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "engine/driving_frame.h"
#include "engine/post_effects.h"
#include "engine/render_resources.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/image.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"
#include "rig/engine_rig.h"
#include "world/track_unit.h"

namespace {

struct View {
  std::string scene;
  std::string name;
  const char* freeze;  // the camera (and car) come from this file when set
  gfx::Vec3 camera, lookAt;
  float fov;
  std::vector<std::pair<gfx::Vec3, gfx::Vec3>> cars;  // position, rotation (degrees)
  int route = -1;  // the race tracks load route 0
};

// The shared rig with real OpenGL, and the settings a mode's frame reads.
class SceneRig {
 public:
  bool Start(int w, int h) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    rig::RigDesc d;
    d.Gl = true;
    d.Width = w;
    d.Height = h;
    d.Scene = true;
    d.Materials = true;
    d.Lights = true;
    d.RenderResources = true;
    rig_ = std::make_unique<rig::EngineRig>(d);
    if (!rig_->Ready()) return false;
    Settings.post = true;
    Settings.carshadow = false;
    Settings.carreflex = false;
    Settings.roadreflex = true;
    TV.Scene->SetCamera(TV.MainCamera);
    Globals.MainLightId = TV.LightEngine->CreateDirectionalLight(gfx::Vec3(1, -1, 1), 1, 1, 1, "MainLight");
    return true;
  }
  ~SceneRig() { track.reset(); }

  // The scene through the game's location loader, as a mode loads it.
  void Load(const std::string& name, int route = -1) {
    TTrackEngine e = TTrackEngine::FromTV();
    e.Sound = nullptr;
    e.LoadingScreen = nullptr;
    track = TTrackUnit::LoadMap(name, route, e);
  }

  void PlaceCar(gfx::Vec3 position, gfx::Vec3 rotation) {
    gfx::Mesh* car = TV.Scene->CreateMeshBuilder("car");
    cars.push_back(car);
    car->LoadTVM(GamePath("Models/Cars/bellamar.tvm"));
    car->SetShader(RenderResources.BasicLightShader);
    car->SetMaterial(RenderResources.MatChrome);
    car->SetColor({0.55f, 0.1f, 0.12f, 1});
    car->SetPosition(position);
    car->SetRotation(rotation);
  }

  std::vector<std::uint8_t> Shoot(const View& v, int& w, int& h) {
    TV.MainCamera->SetViewFrustum(v.fov, 3000, 0.18f);
    TV.MainCamera->SetPosition(v.camera);
    TV.MainCamera->SetLookAt(v.lookAt);
    DrivingFrameSteps steps;
    steps.TrackPasses = [&] {
      // The road reflection as the track's pass draws it, without a car.
      TRenderResources& r = RenderResources;
      gfx::Vec3 eye = TV.MainCamera->GetPosition();
      r.RoadCubeMap->SetCubeCenter({eye.x, -eye.y, eye.z});
      r.RoadCubeMap->SetCubeCamera(90, 1000, 0.18f);
      for (int face = 0; face < 6; ++face) {
        r.RoadCubeMap->StartCubeRender(face);
        track->RenderReflectedSlots();
        r.RoadCubeMap->EndCubeRender(face);
      }
    };
    steps.Scenery = [&] { track->RenderSlots(); };
    steps.Cars = [&] {
      for (gfx::Mesh* car : cars) car->Render();
    };
    steps.FlaresAndParticles = [&] { track->RenderFlares(); };
    for (int i = 0; i < 3; ++i) {
      RunDrivingFrame(steps);
      track->AnimateSlotEffects(1.0 / 60.0);
    }
    return TV.Engine->ReadScreenPixels(w, h);
  }

  std::unique_ptr<TTrackUnit> track;
  std::vector<gfx::Mesh*> cars;

 private:
  std::unique_ptr<rig::EngineRig> rig_;
};

// The orbit camera of the garage and the stages at its start angle (-45°),
// height 1.3, radius as the modes give it for a typical car.
View Orbit(const char* scene, const char* name, float radius, float lookY, gfx::Vec3 car, float angleDeg = -45) {
  const float a = glm::radians(angleDeg);
  return {scene, name, nullptr, {std::cos(a) * radius, 1.3f, -std::sin(a) * radius}, {0, lookY, 0}, 66, {{car, {0, 90, 0}}}};
}

View FromFreeze(const char* scene, const char* name, const char* file,
                std::vector<std::pair<gfx::Vec3, gfx::Vec3>> cars) {
  return {scene, name, file, {}, {}, 0, std::move(cars)};
}

// Points (x, z) of an AI path file as the driver reads them.
std::vector<gfx::Vec3> PathPoints(const std::string& file) {
  std::vector<gfx::Vec3> points;
  for (const AiPoint& p : ReadAiPath(file)) points.push_back({float(p.X), 0, float(p.Z)});
  return points;
}

// A race track seen along its route 0, as a chase camera would: the view at
// `share` of the way along the AI path, a car on the path just ahead.
View AlongRoute(int track, float share) {
  const std::string name = "trasa" + std::to_string(track);
  const std::vector<gfx::Vec3> path = PathPoints("ai/" + name + "_route0.txt");
  View v{name, name + "_route0_" + std::to_string(int(share * 100)), nullptr, {}, {}, 64, {}, 0};
  if (path.size() < 8) return v;
  const std::size_t i = std::min(path.size() - 4, std::size_t(share * float(path.size() - 1)));
  const gfx::Vec3 at = path[i], ahead = path[i + 3];
  const gfx::Vec3 dir = glm::normalize(ahead - at);
  v.camera = at - dir * 7.0f + gfx::Vec3(0, 2.4f, 0);
  v.lookAt = at + dir * 12.0f + gfx::Vec3(0, 0.8f, 0);
  v.cars.push_back({at + gfx::Vec3(0, 0.1f, 0), {0, glm::degrees(std::atan2(dir.x, dir.z)), 0}});
  return v;
}

// The route's views are placed from the AI path, which has no heights: the
// camera, look-at point and car go up to the nearest checkpoint's height (the
// hillside track climbs 44 m).
void LiftToTheRoad(View& v, const TTrackUnit& track) {
  auto heightAt = [&](const gfx::Vec3& p) {
    float best = 1e30f, y = 0;
    for (int i = 0; i <= track.LastCheckpoint; ++i) {
      const Vector3& c = track.Checkpoints[i];
      const float d = float((c.x - p.x) * (c.x - p.x) + (c.z - p.z) * (c.z - p.z));
      if (d < best) best = d, y = float(c.y);
    }
    return y;
  };
  v.camera.y += heightAt(v.camera);
  v.lookAt.y += heightAt(v.lookAt);
  for (auto& car : v.cars) car.first.y += heightAt(car.first);
}

// The lobby's view of a race track: its spot freeze file.
View LobbySpot(int track) {
  const std::string name = "trasa" + std::to_string(track);
  static std::vector<std::string> files;
  files.push_back("freeze/track" + std::to_string(track) + "spot.frz");
  View v{name, name + "_lobby", files.back().c_str(), {}, {}, 0, {}, -1};
  return v;
}

// A freeze file's camera, and its car when it has one.
void ApplyFreeze(View& v) {
  const Freeze f = ReadFreeze(v.freeze);
  auto v3 = [](const Vector3& p) { return gfx::Vec3(float(p.x), float(p.y), float(p.z)); };
  if (f.HasCar) v.cars.push_back({v3(f.CarPosition), v3(f.CarRotation)});
  v.camera = v3(f.CameraPosition);
  v.lookAt = v3(f.LookAt);
  v.fov = float(f.Fov);
}

}  // namespace

namespace {
void PrintTo(const View& v, std::ostream* os) { *os << v.name; }
}  // namespace

class SceneShots : public ::testing::TestWithParam<View> {};

TEST_P(SceneShots, ShowALitScene) {
  View v = GetParam();
  if (v.freeze) ApplyFreeze(v);
  constexpr int kW = 800, kH = 450;
  SceneRig rig;
  if (!rig.Start(kW, kH)) GTEST_SKIP() << "no X display or no OpenGL 3.3 context";
  rig.Load(v.scene, v.route);
  if (v.route >= 0) LiftToTheRoad(v, *rig.track);
  for (const auto& [position, rotation] : v.cars) rig.PlaceCar(position, rotation);
  int w = 0, h = 0;
  const auto pixels = rig.Shoot(v, w, h);
  ASSERT_EQ(w, kW);
  gfx::detail::WriteImageFile("scene_" + v.name + ".png", w, h, pixels);
  // A night scene: mostly dark, but with a readable middle and bright lamps.
  std::vector<int> luma;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) luma.push_back((pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3);
  std::sort(luma.begin(), luma.end());
  const int median = luma[luma.size() / 2], top = luma[luma.size() * 9995 / 10000];
  EXPECT_GT(median, 10) << v.name << ": the middle of the picture is too dark";
  EXPECT_LT(median, 170) << v.name << ": washed out";
  EXPECT_GT(top, 160) << v.name << ": no lamp or sign shows";
}

const std::vector<std::pair<gfx::Vec3, gfx::Vec3>> kDealerCars{
    {{9, 0, 9}, {0, -145, 0}}, {{3, 0, 9}, {0, -145, 0}}, {{-3, 0, 9}, {0, -145, 0}}, {{-9, 0, 9}, {0, -145, 0}},
    {{-9, 0, -1.5f}, {0, 90, 0}}};

INSTANTIATE_TEST_SUITE_P(Scenes, SceneShots,
                         ::testing::Values(FromFreeze("komis", "komis_flyin", "freeze/usedcars0.frz", kDealerCars),
                                           FromFreeze("komis", "komis_shown", "freeze/usedcars1.frz", kDealerCars),
                                           View{"komis", "komis_deal", nullptr, {-3.9f, 1.45f, 1.45f}, {-9, 0.7f, -1.5f}, 70, kDealerCars},
                                           Orbit("garaz", "garaz", 5.6f, 0.4f, {0, 0, 0}),
                                           Orbit("garaz", "garaz_door", 5.6f, 0.4f, {0, 0, 0}, 160),
                                           Orbit("garaz", "garaz_posters", 5.6f, 0.4f, {0, 0, 0}, -120),
                                           FromFreeze("menu", "menu_normal", "freeze/menu_normal.frz", {}),
                                           FromFreeze("menu", "menu_wide", "freeze/menu_wide.frz", {}),
                                           FromFreeze("menu", "premenu", "freeze/premenu.frz", {{{0, 0.1f, 2.2f}, {0, -90, 0}}}),
                                           FromFreeze("menu", "menu1", "freeze/menu1.frz", {{{0, 0.1f, 2.2f}, {0, -90, 0}}}),
                                           FromFreeze("menu", "menu2", "freeze/menu2.frz", {{{0, 0.1f, 2.2f}, {0, -90, 0}}}),
                                           FromFreeze("menu", "menu4", "freeze/menu4.frz", {{{0, 0.1f, 2.2f}, {0, -90, 0}}}),
                                           Orbit("hydrotest", "hydrotest", 7.2f, 0.67f, {0, 0, 0}),
                                           Orbit("hydrocomp", "hydrocomp", 7.2f, 0.67f, {0, 0, 0}),
                                           Orbit("hydrocomp_dance", "hydrocomp_dance", 7.2f, 0.67f, {0, 0, 0}),
                                           Orbit("hydrocomp", "hydrocomp_crowd", 7.2f, 0.67f, {0, 0, 0}, 100)),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(RaceTracks, SceneShots,
                         ::testing::Values(AlongRoute(1, 0.1f), AlongRoute(1, 0.5f), AlongRoute(1, 0.9f),
                                           AlongRoute(2, 0.1f), AlongRoute(2, 0.5f), AlongRoute(2, 0.9f),
                                           AlongRoute(3, 0.1f), AlongRoute(3, 0.5f), AlongRoute(3, 0.9f),
                                           AlongRoute(4, 0.1f), AlongRoute(4, 0.5f), AlongRoute(4, 0.9f),
                                           LobbySpot(1), LobbySpot(2), LobbySpot(3), LobbySpot(4)),
                         [](const auto& info) { return info.param.name; });
