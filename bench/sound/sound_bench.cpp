// The sound manager's two costs that land inside a frame or a loading
// screen: loading the race's sound list (decoding every in-memory sound) and
// one UpdateSounds over a full table. Silent output; run with
//   build/<tree>/bench/sound/bench_sound
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/os/paths.h"
#include "platform_audio/sound_files.h"
#include "sound/vantor_sound_system.h"

namespace {

void LoadRaceList(benchmark::State& state) {
  const std::string base = std::string(HALVEX_GAME_DIR) + "/";
  if (!std::filesystem::exists(base + "sfx/race.rdi")) {
    state.SkipWithError("no sfx/race.rdi in the built game (build the game data first)");
    return;
  }
  TVantorSoundSystem manager(base, 100);
  int loaded = 0;
  for (auto _ : state) {
    manager.LoadSoundList("sfx/race.rdi");
    state.PauseTiming();
    loaded = manager.LoadedCount();
    manager.UnloadSoundList("sfx/race.rdi");
    state.ResumeTiming();
  }
  state.counters["sounds"] = loaded;
}
BENCHMARK(LoadRaceList)->Unit(benchmark::kMillisecond);

// 60 sounds, as in a race with two cars: all playing looped, a third of them
// in a fade that never ends within the run, every one touched this frame.
void UpdateSoundsWith60(benchmark::State& state) {
  soundtest::TempDir dir;
  for (int i = 0; i < 20; ++i)
    soundtest::WriteTone(dir / ("sfx/s" + std::to_string(i) + ".wav"), soundtest::FileKind::Wav, 0.5);
  TVantorSoundSystem manager(dir.Path() + "/", 100);
  for (int group = 0; group < 3; ++group)
    for (int i = 0; i < 20; ++i) manager.LoadSound("s" + std::to_string(i) + ".wav", 100, group, false, true, true);
  if (manager.LoadedCount() != 60) {
    state.SkipWithError("could not load the 60 test sounds");
    return;
  }
  for (int group = 0; group < 3; ++group)
    for (int i = 0; i < 20; ++i) {
      std::string name = "s" + std::to_string(i);
      manager.PlaySound(name, group);
      if (i % 3 == 0) manager.FadeDown(name, group, true, 1e-9);
    }
  for (auto _ : state) {
    manager.UpdateSounds(16);
  }
}
BENCHMARK(UpdateSoundsWith60)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
