// Saving and loading a career. A save happens as a mode hands over, in the
// middle of a fade, so it must stay well under one frame (16 ms).
//
//   bench_profiles [--benchmark_filter=Save]
//
// Profiles go to a fresh folder under the temp folder ($APPDATA is pointed
// there), never the player's own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/os/paths.h"
#include "career/profiles.h"
#include "career/save_game.h"

namespace {

// A career with every car slot in use, so nothing is cheaper than in play.
void FillCareer() {
  Profile = TSaveGame();
  NewProfile();
  Profile.ProfileName = "bench";
  Profile.CurrentCar = 1;
  for (int i = 1; i <= 255; ++i) {
    TCarSlot& slot = Profile.CarSlots[i];
    slot.Used = 1;
    slot.BodyFile = "body_" + std::to_string(i) + ".ini";
    slot.EngineFile = "engine_v8_big_block.ini";
    for (auto& mod : slot.BodyMods) mod = "bodymod_spoiler_wide.ini";
    slot.Summary = "Long body name, Long engine name, Five-speed box, 12 345 $";
    slot.CarValue = 12345;
  }
}

class UserFolder {
 public:
  UserFolder() {
    root_ = std::filesystem::temp_directory_path() / ("halvex-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    ::setenv("APPDATA", root_.c_str(), 1);
    os::ClearPathCache();
  }
  ~UserFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::filesystem::path root_;
};

void BM_SerializeSaveGame(benchmark::State& state) {
  FillCareer();
  for (auto _ : state) benchmark::DoNotOptimize(SerializeSaveGame(Profile));
}
BENCHMARK(BM_SerializeSaveGame)->Unit(benchmark::kMillisecond);

void BM_SaveProfile(benchmark::State& state) {
  UserFolder folder;
  FillCareer();
  for (auto _ : state) SaveProfile();  // includes the flush to disk
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond);

void BM_LoadProfile(benchmark::State& state) {
  UserFolder folder;
  FillCareer();
  SaveProfile();
  for (auto _ : state) LoadProfile();
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
