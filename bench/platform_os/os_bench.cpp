// How much a file access costs the game: path resolution (every open goes
// through it) and INI look-ups (track object files hold thousands of keys).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/ini_file.h"
#include "platform/os/paths.h"

namespace {

// Builds a throwaway folder in the constructor, with 200 empty texture files and an INI of 5000
// sections with four keys each, and deletes it in the destructor.
struct Tree {
  std::string root;
  Tree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvex_bench_XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern has to be a writable string.
    root = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(root + "/Models/Track1");
    for (int i = 0; i < 200; ++i) std::ofstream(root + "/Models/Track1/tex" + std::to_string(i) + ".dds");
    std::ofstream ini(root + "/Models/Track1/obj.ini");
    for (int i = 0; i < 5000; ++i) {
      ini << "[obj" << i << "]\nmesh=m" << i << ".tvm\npos=1.5,2.5,3.5\nrot=0\nscale=1\n\n";
    }
  }
  ~Tree() { std::filesystem::remove_all(root); }
};

// Built on the first call and shared by the benchmarks until the program exits. They call it
// before their timed loops, so creating the files is not measured.
Tree& SharedTree() {
  static Tree tree;
  return tree;
}

void BM_GamePathExact(benchmark::State& state) {
  std::string path = SharedTree().root + "\\Models\\Track1\\tex150.dds";
  for (auto _ : state) benchmark::DoNotOptimize(os::GamePath(path));
}
BENCHMARK(BM_GamePathExact);

void BM_GamePathOtherCaseCached(benchmark::State& state) {
  std::string path = SharedTree().root + "\\models\\TRACK1\\TEX150.DDS";
  // Resolves the path once untimed, so the loop repeats a look-up already made.
  os::GamePath(path);
  for (auto _ : state) benchmark::DoNotOptimize(os::GamePath(path));
}
BENCHMARK(BM_GamePathOtherCaseCached);

void BM_GamePathOtherCaseUncached(benchmark::State& state) {
  std::string path = SharedTree().root + "\\models\\TRACK1\\TEX150.DDS";
  for (auto _ : state) {
    // Clearing is inside the timed loop, so its cost is part of the result.
    os::ClearPathCache();
    benchmark::DoNotOptimize(os::GamePath(path));
  }
}
BENCHMARK(BM_GamePathOtherCaseUncached);

void BM_IniLoad5000Sections(benchmark::State& state) {
  std::string path = SharedTree().root + "/Models/Track1/obj.ini";
  for (auto _ : state) {
    os::IniFile ini(path);
    benchmark::DoNotOptimize(ini.Exists());
  }
}
BENCHMARK(BM_IniLoad5000Sections)->Unit(benchmark::kMillisecond);

void BM_IniReadKeyIn5000Sections(benchmark::State& state) {
  os::IniFile ini(SharedTree().root + "/Models/Track1/obj.ini");
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ini.ReadString("OBJ" + std::to_string(i), "Pos", ""));
    // 997 shares no factor with 5000, so the index goes 0, 997, ... 4985, 982 and reaches every
    // section before repeating.
    i = (i + 997) % 5000;
  }
}
BENCHMARK(BM_IniReadKeyIn5000Sections);

}  // namespace
