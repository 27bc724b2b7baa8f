// LoadMap and UnLoadMap of a location, on a headless engine with a physics
// world (the collision trees are what a load spends its time on): each
// shipped race track (trasa1 .. trasa4, those present in the runtime
// folder), and a generated location with one 180000-triangle ground slot,
// once without and once with its collision cache beside the model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dds_writer.h"
#include "glb_writer.h"
#include "mesh.h"
#include "platform/gfx/scene.h"
#include "platform/os/paths.h"
#include "race_sim.h"
#include "world/track_unit.h"

namespace {

void LoadAndUnload(benchmark::State& state, const std::string& programDir, const std::string& name, int route) {
  racesim::THeadlessEngine e(programDir, false);  // no car is built: no render resources
  for (auto _ : state) {
    auto track = TTrackUnit::LoadMap(name, route);
    benchmark::DoNotOptimize(track.get());
    track.reset();
  }
}

// 1.2 km of rolling ground in 4 m cells, two triangles each: 180000.
std::filesystem::path GeneratedLocation(bool withCache) {
  const auto dir = std::filesystem::temp_directory_path() / (withCache ? "halvex_bench_track_cached" : "halvex_bench_track");
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Models/ground/sky");
  std::filesystem::create_directories(dir / "Textures");
  assetgen::Image image(4, 4);
  assetgen::WriteDds(image, (dir / "Models/ground/sky/sky.dds").string());
  assetgen::WriteDds(image, (dir / "Textures/flare6.dds").string());
  std::ofstream(dir / "Models/ground/flare.ini") << "";
  std::ofstream(dir / "Models/ground/track.ini") << "[slot0]\nmodel=ground.tvm\ncollision=1\ncollisionoptimize=1\nshader=1\n";
  assetgen::Model model;
  assetgen::MeshGroup& g = model.Group("road");
  constexpr int kCells = 300;
  constexpr float kCell = 4.0f;
  const auto height = [](float x, float z) { return 0.6f * std::sin(x * 0.05f) * std::cos(z * 0.04f); };
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) {
      const float px = float(x - kCells / 2) * kCell, pz = float(z - kCells / 2) * kCell;
      g.vertices.push_back({{px, height(px, pz), pz}, {0, 1, 0}, {px * 0.1f, pz * 0.1f}, {0, 0}});
    }
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      const std::uint32_t a = std::uint32_t(z * (kCells + 1) + x), b = a + 1, c = a + kCells + 1, d = c + 1;
      g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
    }
  assetgen::WriteGlb(model, (dir / "Models/ground/ground.tvm").string());
  if (withCache) {
    // Written by a load that prepares the mesh as the game does.
    racesim::THeadlessEngine e(dir.string() + "/", false);  // no car is built: no render resources
    TTrackEngine writer = TTrackEngine::FromTV();
    writer.WriteCollisionCaches = true;
    TTrackUnit::LoadMap("ground", -1, writer);
  }
  return dir;
}

void GeneratedGround(benchmark::State& state, bool withCache) {
  const auto dir = GeneratedLocation(withCache);
  LoadAndUnload(state, dir.string() + "/", "ground", -1);
  std::filesystem::remove_all(dir);
}

void RegisterAll() {
  const std::string game = std::string(HALVEX_GAME_DIR) + "/";
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "trasa" + std::to_string(n);
    os::SetProgramDir(game);
    os::ClearPathCache();
    if (!os::FileExists(game + "Models/" + name + "/track.ini")) continue;
    benchmark::RegisterBenchmark(("track/LoadMap/" + name).c_str(),
                                 [game, name](benchmark::State& s) { LoadAndUnload(s, game, name, 0); })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("track/LoadMap/generated_180k_triangles",
                               [](benchmark::State& s) { GeneratedGround(s, false); })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("track/LoadMap/generated_180k_triangles_cached",
                               [](benchmark::State& s) { GeneratedGround(s, true); })
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
