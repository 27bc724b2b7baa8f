// Frames per second of a driving frame at 1280 x 720: the test street scene
// with every effect, then with the post effects, the reflections or the
// shadow switched off, each for a fixed number of frames. Run under an X
// display (Xvfb and Mesa's llvmpipe are what the figures in the notes use):
//
//   xvfb-run -s "-screen 0 1920x1080x24" build/release/bench/frame/bench_frame
//
// HALVEX_BENCH_FRAMES sets the frames per configuration (default 120),
// HALVEX_BENCH_SIZE the render size ("1280x720"), HALVEX_BENCH_SHOTS a folder
// that receives each configuration's last frame as <name>.png (and its
// reflection cubes as <name>_carcube.png, <name>_roadcube.png), to see what
// was measured.
//
// Besides the wall-clock figures each configuration reports cpu_ms_per_frame:
// the processor time of the whole process (the software renderer's worker
// threads included) per frame. On a machine shared with other work it moves
// far less than the wall clock, so it is the figure to compare changes by;
// --benchmark_repetitions=<n> adds the minimum of n runs ("_min").
//
// After the measured frames, HALVEX_BENCH_PASS_FRAMES more (default 30; 0
// for none) run with a wait for the renderer after each pass of the frame;
// the ms_<pass> counters give each pass's share of those frames in
// milliseconds, so a change shows which pass it made cheaper. The waits take
// away the overlap between passes: they add up to more than ms_per_frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "common/settings.h"
#include "engine/render_resources.h"
#include "frame_scene.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/pass_timer.h"
#include "platform/gfx/render_surface.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int Frames() {
  const char* v = std::getenv("HALVEX_BENCH_FRAMES");
  int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 120;
}

// Frames timed pass by pass after the measured ones.
int TimedFrames() {
  const char* v = std::getenv("HALVEX_BENCH_PASS_FRAMES");
  int n = v ? std::atoi(v) : -1;
  return n >= 0 ? n : 30;
}

void ApplySize(FrameSceneOptions& o) {
  const char* v = std::getenv("HALVEX_BENCH_SIZE");
  int w = 0, h = 0;
  if (v && std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
    o.Width = w;
    o.Height = h;
  }
}

void RunScene(benchmark::State& state, const std::string& name, FrameSceneOptions o) {
  ApplySize(o);
  FrameScene scene(o);
  if (!scene.Ready()) {
    state.SkipWithError("no X display or no OpenGL 3.3 context");
    return;
  }
  // The first frames upload geometry and textures and fill the caches.
  for (int i = 0; i < 3; ++i) scene.RenderFrame();
  const double cpuStart = ProcessCpuSeconds();
  for (auto _ : state) scene.RenderFrame();
  const double cpuSeconds = ProcessCpuSeconds() - cpuStart;
  if (const char* shots = std::getenv("HALVEX_BENCH_SHOTS")) {
    const std::string base = std::string(shots) + "/" + name.substr(name.find('/') + 1);
    scene.Engine().Screenshot(base + ".png");
    // The reflection cubes as the last frame left them, six faces side by side.
    if (Settings.carreflex) RenderResources.CarCubeMap->SaveTexture(base + "_carcube.png");
    if (Settings.roadreflex) RenderResources.RoadCubeMap->SaveTexture(base + "_roadcube.png");
  }
  // Then a few frames with a wait after each pass, to see where the time
  // goes (the waits cost the overlap between passes, so these add up to
  // more than ms_per_frame).
  gfx::PassTimer& timer = scene.Engine().Passes();
  timer.SetEnabled(true);
  timer.Reset();
  for (int i = 0; i < TimedFrames(); ++i) scene.RenderFrame();
  for (const auto& [pass, ms] : timer.TotalsMs()) {
    std::string key = "ms_" + pass;
    std::replace(key.begin(), key.end(), ' ', '_');
    state.counters[key] = ms / std::max(1, timer.Frames());
  }
  timer.SetEnabled(false);
  const double frames = double(state.iterations());
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["ms_per_frame"] =
      benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cpu_ms_per_frame"] = cpuSeconds * 1000.0 / std::max(1.0, frames);
}

FrameSceneOptions All() { return {}; }
FrameSceneOptions NoPost() {
  FrameSceneOptions o;
  o.Post = false;
  return o;
}
FrameSceneOptions NoReflections() {
  FrameSceneOptions o;
  o.CarReflection = o.RoadReflection = false;
  return o;
}
FrameSceneOptions NoShadow() {
  FrameSceneOptions o;
  o.CarShadow = false;
  return o;
}
FrameSceneOptions Nothing() {
  FrameSceneOptions o;
  o.Post = o.CarShadow = o.CarReflection = o.RoadReflection = false;
  return o;
}

void Register() {
  const struct {
    const char* Name;
    FrameSceneOptions (*Options)();
  } configs[] = {{"frame/all_effects", All},
                 {"frame/post_off", NoPost},
                 {"frame/reflections_off", NoReflections},
                 {"frame/shadow_off", NoShadow},
                 {"frame/all_off", Nothing}};
  for (const auto& c : configs)
    benchmark::RegisterBenchmark(c.Name, [f = c.Options, n = std::string(c.Name)](benchmark::State& s) {
      RunScene(s, n, f());
    })
        ->Iterations(Frames())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
