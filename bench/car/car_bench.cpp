// Building cars: InitCar of the menu's fully dressed car (models, tire
// reshape, materials, emitters, gear textures) on the headless engine, the
// rebuilds a tuning shop click makes, and loading an opponent ladder with
// every car's figures. Run from the build
// tree: bench/car/bench_car
#include <benchmark/benchmark.h>

#include <memory>

#include "car/car_unit.h"
#include "car/opponents.h"
#include "common/engine_objects.h"
#include "common/settings.h"
#include "engine/render_resources.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/paths.h"

namespace {

struct HeadlessEngine {
  HeadlessEngine() {
    os::SetProgramDir(HALVEX_GAME_DIR);
    gfx::EngineDesc d;
    d.Headless = true;
    d.Width = 640;
    d.Height = 360;
    engine = std::make_unique<gfx::Engine>(d);
    engine->InitWindowed(nullptr);
    textures = std::make_unique<gfx::TextureFactory>(*engine);
    materials = std::make_unique<gfx::MaterialFactory>(*engine);
    scene = std::make_unique<gfx::Scene>(*engine);
    TV = {};
    TV.Engine = engine.get();
    TV.TextureFactory = textures.get();
    TV.MaterialFactory = materials.get();
    TV.Scene = scene.get();
    TV.PartSystem = scene->CreateParticleSystem("PartSystem");
    LoadCommonTextures();
    CreateShadersAndSurfaces();
    CreateMaterials();
  }
  ~HeadlessEngine() {
    TV = {};
    RenderResources = {};
  }
  std::unique_ptr<gfx::Engine> engine;
  std::unique_ptr<gfx::TextureFactory> textures;
  std::unique_ptr<gfx::MaterialFactory> materials;
  std::unique_ptr<gfx::Scene> scene;
};

void BM_InitCarFullyDressed(benchmark::State& state) {
  HeadlessEngine rig;
  for (auto _ : state) {
    TCarUnit car;
    car.Create(0);
    car.LoadFromOpponentFile("menu/car.ini", 1);
    car.InitCar(0, 0, 0, false, 0, true);
    benchmark::DoNotOptimize(car.CarValue);
  }
}
BENCHMARK(BM_InitCarFullyDressed)->Unit(benchmark::kMillisecond);

// What a tuning shop click rebuilds in place: both wheel meshes (a rim,
// tire size or stripe change) and the exhaust (an exhaust mod). Each must
// fit well inside one frame, since the shop shows no loading screen.
void BM_ShopRebuildWheels(benchmark::State& state) {
  HeadlessEngine rig;
  TCarUnit car;
  car.Create(0);
  car.LoadFromOpponentFile("menu/car.ini", 1);
  car.InitCar(0, 0, 0, false, 0, true);
  for (auto _ : state) {
    car.BuildTires(true);
    car.BuildRims(true);
  }
}
BENCHMARK(BM_ShopRebuildWheels)->Unit(benchmark::kMillisecond);

void BM_ShopRebuildExhaust(benchmark::State& state) {
  HeadlessEngine rig;
  TCarUnit car;
  car.Create(0);
  car.LoadFromOpponentFile("menu/car.ini", 1);
  car.InitCar(0, 0, 0, false, 0, true);
  for (auto _ : state) car.BuildExhaust(true);
}
BENCHMARK(BM_ShopRebuildExhaust)->Unit(benchmark::kMillisecond);

void BM_LoadOpponentLadder(benchmark::State& state) {
  os::SetProgramDir(HALVEX_GAME_DIR);
  for (auto _ : state) {
    LoadOpponentList("list2", true, true);
    benchmark::DoNotOptimize(OpponentCount);
  }
}
BENCHMARK(BM_LoadOpponentLadder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
