// The hop competition as the game runs it: the real executable on the
// "hydrocomp" stage with the competition kit, the front switch worked in
// the bounce's rhythm from the start signal on.
//   headless_sim_step_us      no window: the cost of one 1/120 s simulation
//                             step of the stage (physics with the car's
//                             vehicle sub-steps, hydraulics, controls,
//                             drive-train, camera), from a run of frames of
//                             one step each against the same frames of twelve
//                             steps each (the drawing and the rest of the
//                             frame cancel out)
//   gl_hop_frame_1280x720     OpenGL at 1280x720 with the settings' default
//                             effects: frames per second through the
//                             countdown and the hops, the loading taken off
//                             (needs an X display)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "career/profiles.h"
#include "career/save_game.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::temp_directory_path() / "halvex_bench_hop_stage";

void WriteProfileAndScript() {
  fs::remove_all(kRoot);
  const fs::path dir = kRoot / "appdata/VantorGames/Halvexmontera/bench";
  fs::create_directories(dir);
  auto save = std::make_unique<TSaveGame>();
  NewProfile(*save);
  save->ProfileName = "bench";
  save->CurrentCar = 1;
  TCarSlot& slot = save->CarSlots[1];
  slot.Used = 1;
  slot.PaintRed = 0.8f;
  slot.PaintAlpha = 0.1f;
  for (std::string* part : slot.PartFiles()) *part = "bellamar";
  slot.EngineFile = "bellamar_v8big";
  slot.HydroFile = "hydro4_pro";
  save->EventFlags[10] = 1;  // the phone's introduction already read
  const auto bytes = SerializeSaveGame(*save);
  std::ofstream(dir / "save.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::ofstream(kRoot / "appdata/VantorGames/Halvexmontera/config.ini") << "[setup]\nfull_screen=0\nres=1280x720\n";
  // W down and up every 200 ms of game time from frame 0 on; the switches
  // count only once the contest runs, the frames' length does not matter.
  std::ofstream script(kRoot / "script.txt");
  for (int f = 0; f < 20000; f += 24) script << f << " key 17 down\n" << f + 12 << " key 17 up\n";
}

// Seconds of wall time for `frames` frames of `frameMs` each.
double RunHop(bool headless, int frames, double frameMs) {
  const std::string root = kRoot.string();
  std::string cmd = "env -u HALVEX_PROFILE APPDATA=" + root + "/appdata XDG_DATA_HOME=" + root +
                    "/appdata XDG_STATE_HOME=" + root + "/state HALVEX_START_STATE=70 HALVEX_PROFILE=bench"
                    " HALVEX_SEED=5 HALVEX_WIDTH=1280 HALVEX_HEIGHT=720 HALVEX_INPUT_SCRIPT=" + root +
                    "/script.txt HALVEX_FIXED_FRAME_MS=" + std::to_string(frameMs) +
                    " HALVEX_EXIT_AFTER_FRAMES=" + std::to_string(frames) +
                    (headless ? " HALVEX_HEADLESS=1" : " LIBGL_ALWAYS_SOFTWARE=1") + " " HALVEX_GAME_DIR
                    "/halvexmontera >/dev/null 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(cmd.c_str());
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (rc != 0) std::fprintf(stderr, "%s: exit %d\n", cmd.c_str(), rc);
  return rc == 0 ? s : -1;
}

void HeadlessSimStep(benchmark::State& state) {
  WriteProfileAndScript();
  constexpr int kFrames = 1200;
  double one = 0, twelve = 0;
  for (auto _ : state) {
    one = RunHop(true, kFrames, 8.34);   // one step a frame
    twelve = RunHop(true, kFrames, 100);  // twelve steps a frame
  }
  if (one <= 0 || twelve <= one) return state.SkipWithError("the game failed");
  state.counters["us_per_step"] = (twelve - one) * 1e6 / (kFrames * 11.0);
  state.counters["sim_s_per_wall_s"] = kFrames * 0.1 / twelve;
}

void GlHopFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no X display");
  WriteProfileAndScript();
  const int frames = std::getenv("HALVEX_BENCH_FRAMES") ? std::atoi(std::getenv("HALVEX_BENCH_FRAMES")) : 300;
  double load = 0, wall = 0;
  for (auto _ : state) {
    load = RunHop(false, 3, 20);
    wall = RunHop(false, frames + 3, 20);
  }
  if (load <= 0 || wall <= load) return state.SkipWithError("the game failed");
  state.counters["fps"] = frames / (wall - load);
  state.counters["ms_per_frame"] = (wall - load) * 1000 / frames;
}

BENCHMARK(HeadlessSimStep)->Name("headless_sim_step_us")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(GlHopFrame)->Name("gl_hop_frame_1280x720")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
