// The race as the game runs it: the real executable racing route 0 of
// trasa1 with the autopilot at the wheel, from loading to past the finish.
//   headless_whole_race   no window: simulated seconds per wall second of
//                         the whole mode (physics, AI, rules, HUD and the
//                         recorded drawing)
//   gl_race_frame_1280x720  OpenGL at 1280x720 with every effect of the
//                         settings' defaults (shadow map, both reflection
//                         cubes, bloom, radial blur, light rays): frames per
//                         second over the intro, the start and the race,
//                         the loading taken off (needs an X display)
// Needs Models/trasa1 in the runtime folder; skips without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "career/profiles.h"
#include "career/save_game.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::temp_directory_path() / "halvex_bench_race_mode";

void FillSlot(TCarSlot& slot, const std::string& car, const std::string& engine) {
  slot.Used = 1;
  slot.PaintRed = 0.8f;
  slot.PaintAlpha = 0.1f;
  for (std::string* part : slot.PartFiles()) *part = car;
  slot.EngineFile = engine;
  slot.HydroFile.clear();
}

void WriteProfile() {
  fs::remove_all(kRoot);
  const fs::path dir = kRoot / "appdata/VantorGames/Halvexmontera/bench";
  fs::create_directories(dir);
  auto save = std::make_unique<TSaveGame>();
  NewProfile(*save);
  save->ProfileName = "bench";
  save->CurrentCar = 1;
  FillSlot(save->CarSlots[1], "bellamar", "bellamar_v8big");
  FillSlot(save->CarSlots[255], "tacana", "tacana_r4");
  const auto bytes = SerializeSaveGame(*save);
  std::ofstream(dir / "save.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Sound off the machine's devices, the window at the bench size.
  std::ofstream(kRoot / "appdata/VantorGames/Halvexmontera/config.ini")
      << "[setup]\nfull_screen=0\nres=1280x720\n";
}

// Seconds of wall time the game takes for `frames` frames of the race.
double RunRace(bool headless, int frames) {
  std::string cmd = "env -u HALVEX_PROFILE APPDATA=" + (kRoot / "appdata").string() +
                    " XDG_DATA_HOME=" + (kRoot / "appdata").string() + " XDG_STATE_HOME=" + (kRoot / "state").string() +
                    " HALVEX_START_STATE=10 HALVEX_PROFILE=bench HALVEX_AUTOPILOT=1 HALVEX_FIXED_FRAME_MS=50"
                    " HALVEX_SEED=5 HALVEX_WIDTH=1280 HALVEX_HEIGHT=720 HALVEX_EXIT_AFTER_FRAMES=" +
                    std::to_string(frames) + (headless ? " HALVEX_HEADLESS=1" : " LIBGL_ALWAYS_SOFTWARE=1") + " " +
                    HALVEX_GAME_DIR "/halvexmontera >/dev/null 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(cmd.c_str());
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

bool HasTrack() { return fs::exists(HALVEX_GAME_DIR "/Models/trasa1/start.ini"); }

void HeadlessWholeRace(benchmark::State& state) {
  if (!HasTrack()) return state.SkipWithError("Models/trasa1 is not in the runtime folder");
  WriteProfile();
  constexpr int kFrames = 900;  // 45 simulated seconds: intro, lights, the run, the finish
  double wall = 0;
  for (auto _ : state) wall = RunRace(true, kFrames);
  if (wall <= 0) return state.SkipWithError("the game failed");
  state.counters["sim_s_per_wall_s"] = kFrames * 0.05 / wall;
  state.counters["wall_s"] = wall;
}

void GlRaceFrame(benchmark::State& state) {
  if (!HasTrack()) return state.SkipWithError("Models/trasa1 is not in the runtime folder");
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no X display");
  WriteProfile();
  const int frames = std::getenv("HALVEX_BENCH_FRAMES") ? std::atoi(std::getenv("HALVEX_BENCH_FRAMES")) : 300;
  double load = 0, wall = 0;
  for (auto _ : state) {
    load = RunRace(false, 3);
    wall = RunRace(false, frames + 3);
  }
  if (load <= 0 || wall <= load) return state.SkipWithError("the game failed");
  state.counters["fps"] = frames / (wall - load);
  state.counters["ms_per_frame"] = (wall - load) * 1000 / frames;
}

BENCHMARK(HeadlessWholeRace)->Name("headless_whole_race")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(GlRaceFrame)->Name("gl_race_frame_1280x720")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
