// The race as the game runs it: the real executable racing route 0 of
// trasa1 (the shipped street) with the autopilot at the wheel.
//   headless_whole_race   no window, from loading to past the finish:
//                         simulated seconds per wall second of the whole
//                         mode (physics, AI, rules, HUD, loading included)
//   gl_race_frame_1280x720  OpenGL at 1280x720 with the settings' defaults
//                         for the renderer (on a software renderer: no
//                         multisampling, reflection cubes of 256 and a
//                         shadow map of 1024; every effect on): the race
//                         under way, frames 250 to 450 (HALVEX_BENCH_FRAMES
//                         changes the 200). fps and cpu_ms_per_frame (the
//                         processor time of the game and the renderer's
//                         threads) come from two runs whose difference takes
//                         the loading off; a third run times the frame pass
//                         by pass (HALVEX_PASS_TIMES, ms_<pass>). Needs an X
//                         display (Xvfb with Mesa's llvmpipe is what the
//                         notes use).
// HALVEX_BENCH_CONFIG adds lines to config.ini ("Antialiasing=6\nreflres=512"
// for the full sizes), e.g. to see what one setting costs.
// Needs Models/trasa1 in the runtime folder; skips without it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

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
  std::string extra = std::getenv("HALVEX_BENCH_CONFIG") ? std::getenv("HALVEX_BENCH_CONFIG") : "";
  for (std::size_t at = extra.find("\\n"); at != std::string::npos; at = extra.find("\\n")) extra.replace(at, 2, "\n");
  std::ofstream(kRoot / "appdata/VantorGames/Halvexmontera/config.ini")
      << "[setup]\nfull_screen=0\nres=1280x720\n" << extra << "\n";
}

struct RunCost {
  double WallS = -1;  // below 0: the game failed
  double CpuS = 0;    // the game's and its threads' processor time
};

double ChildrenCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// What the game takes for `frames` frames of the race; `env` adds settings.
RunCost RunRace(bool headless, int frames, const std::string& env = "") {
  std::string cmd = "env -u HALVEX_PROFILE APPDATA=" + (kRoot / "appdata").string() +
                    " XDG_DATA_HOME=" + (kRoot / "appdata").string() + " XDG_STATE_HOME=" + (kRoot / "state").string() +
                    " HALVEX_START_STATE=10 HALVEX_PROFILE=bench HALVEX_AUTOPILOT=1 HALVEX_FIXED_FRAME_MS=50"
                    " HALVEX_SEED=5 HALVEX_WIDTH=1280 HALVEX_HEIGHT=720 HALVEX_EXIT_AFTER_FRAMES=" +
                    std::to_string(frames) + (headless ? " HALVEX_HEADLESS=1" : " LIBGL_ALWAYS_SOFTWARE=1") + " " + env +
                    " " HALVEX_GAME_DIR "/halvexmontera >/dev/null 2>&1";
  const double cpu0 = ChildrenCpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(cmd.c_str());
  RunCost cost;
  cost.CpuS = ChildrenCpuSeconds() - cpu0;
  if (rc == 0) cost.WallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return cost;
}

bool HasTrack() { return fs::exists(HALVEX_GAME_DIR "/Models/trasa1/start.ini"); }

void HeadlessWholeRace(benchmark::State& state) {
  if (!HasTrack()) return state.SkipWithError("Models/trasa1 is not in the runtime folder");
  WriteProfile();
  constexpr int kFrames = 900;  // 45 simulated seconds: intro, lights, the run, the finish
  double wall = 0;
  for (auto _ : state) wall = RunRace(true, kFrames).WallS;
  if (wall <= 0) return state.SkipWithError("the game failed");
  state.counters["sim_s_per_wall_s"] = kFrames * 0.05 / wall;
  state.counters["wall_s"] = wall;
}

void GlRaceFrame(benchmark::State& state) {
  if (!HasTrack()) return state.SkipWithError("Models/trasa1 is not in the runtime folder");
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no X display");
  WriteProfile();
  // From frame 250 the cars are past the start at speed (50 ms frames).
  constexpr int kFrom = 250;
  const int frames = std::getenv("HALVEX_BENCH_FRAMES") ? std::atoi(std::getenv("HALVEX_BENCH_FRAMES")) : 200;
  const int to = kFrom + std::max(1, frames);
  const fs::path passFile = kRoot / "passes.json";
  RunCost head, whole;
  for (auto _ : state) {
    head = RunRace(false, kFrom);
    whole = RunRace(false, to);
    RunRace(false, to, "HALVEX_PASS_TIMES=" + std::to_string(kFrom) + ":" + passFile.string());
  }
  if (head.WallS <= 0 || whole.WallS <= head.WallS) return state.SkipWithError("the game failed");
  const double n = to - kFrom;
  state.counters["fps"] = n / (whole.WallS - head.WallS);
  state.counters["ms_per_frame"] = (whole.WallS - head.WallS) * 1000 / n;
  state.counters["cpu_ms_per_frame"] = (whole.CpuS - head.CpuS) * 1000 / n;
  std::ifstream in(passFile);
  nlohmann::json passes = nlohmann::json::parse(in, nullptr, false);
  if (passes.is_object() && passes["passes"].is_object()) {
    for (const auto& [pass, ms] : passes["passes"].items()) {
      std::string key = "ms_" + pass;
      for (char& c : key)
        if (c == ' ') c = '_';
      state.counters[key] = ms.get<double>();
    }
  }
  // The drawing thread's share: on a software renderer with many cores it is
  // what the frame waits for.
  if (passes.is_object() && passes["drawing_thread_cpu_ms_per_frame"].is_number())
    state.counters["drawing_thread_cpu_ms_per_frame"] = passes["drawing_thread_cpu_ms_per_frame"].get<double>();
}

BENCHMARK(HeadlessWholeRace)->Name("headless_whole_race")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(GlRaceFrame)->Name("gl_race_frame_1280x720")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
