// A two-car race without drawing: the cost of one simulated second (120
// fixed steps of physics, drive-train, both AI drivers and the race's
// finish, place and recovery rules), on the simulator's generated track and
// on route 0 of each shipped race track present; and the AI driver with the
// race's rules alone, per car and step, on a straight and a few metres from
// the finish line, and with the car on the line (where the line is tested
// against the chassis mesh).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "car/car_unit.h"
#include "common/fixed_step.h"
#include "platform/os/paths.h"
#include "race_sim.h"
#include "test_track.h"
#include "world/ai_unit.h"
#include "world/track_unit.h"

namespace {

struct RaceSetup {
  std::string ProgramDir;
  std::string Track;
};

std::unique_ptr<racesim::TRaceSim> NewRace(const RaceSetup& setup) {
  racesim::TRaceSimOptions options;
  options.Track = setup.Track;
  return std::make_unique<racesim::TRaceSim>(options);
}

void RaceSecond(benchmark::State& state, const RaceSetup& setup) {
  racesim::THeadlessEngine engine(setup.ProgramDir);
  auto race = NewRace(setup);
  for (auto _ : state) {
    for (int i = 0; i < 120; ++i) {
      if (race->Done()) {
        state.PauseTiming();
        race.reset();
        race = NewRace(setup);
        state.ResumeTiming();
      }
      race->Step();
    }
  }
  const double steps = double(state.iterations()) * 120;
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["us_per_car_step"] =
      benchmark::Counter(steps * 2 / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

double FromFinishLine(TTrackUnit& track, const TCarUnit& car) {
  const Vector3 a = track.FinishLine[0], b = track.FinishLine[1];
  const double dx = b.x - a.x, dz = b.z - a.z;
  const double t = std::clamp(((car.Position.x - a.x) * dx + (car.Position.z - a.z) * dz) / (dx * dx + dz * dz), 0.0, 1.0);
  return std::hypot(car.Position.x - (a.x + t * dx), car.Position.z - (a.z + t * dz));
}

// Both drivers' steps and the race's rules for both cars, the physics held
// still at one moment of the race: 10 s in, or nearFinish metres before the
// finish line. On the line itself the first test finishes the car and the
// rules stop asking, so there only the finish test is repeated.
void DriverAndRules(benchmark::State& state, const RaceSetup& setup, double nearFinish, bool onLine) {
  racesim::THeadlessEngine engine(setup.ProgramDir);
  auto race = NewRace(setup);
  if (nearFinish > 0) {
    while (!race->Done() && FromFinishLine(race->Track(), race->Car(0)) > nearFinish) race->Step();
  } else {
    while (!race->Done() && race->SimulatedS() < 10) race->Step();
  }
  for (auto _ : state) {
    for (int c = 0; c < race->CarCount(); ++c) {
      race->Driver(c).DriveStep(race->Car(c), kPhysicsStepMs);
      if (onLine)
        benchmark::DoNotOptimize(race->Track().CarOnFinishLine(race->Car(c)));
      else
        race->JudgeCar(c);
    }
  }
  if (onLine && !race->Track().CarOnFinishLine(race->Car(0))) state.SkipWithError("the car is not on the line");
  state.counters["us_per_car_step"] = benchmark::Counter(double(state.iterations()) * race->CarCount() / 1e6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RegisterAll() {
  const std::string game = std::string(HALVEX_GAME_DIR) + "/";
  std::vector<std::pair<std::string, RaceSetup>> setups;
  setups.push_back({"generated", {racesim::MakeTestTrackFolder(
                                      game, (std::filesystem::temp_directory_path() / "halvex_bench_race").string()),
                                  racesim::kTestTrackName}});
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "trasa" + std::to_string(n);
    os::SetProgramDir(game);
    os::ClearPathCache();
    if (os::DirectoryExists(game + "Models/" + name)) setups.push_back({name, {game, name}});
  }
  for (const auto& [label, setup] : setups) {
    benchmark::RegisterBenchmark(("race/second/" + label).c_str(),
                                 [setup](benchmark::State& s) { RaceSecond(s, setup); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("race/driver_and_rules/" + label).c_str(),
                                 [setup](benchmark::State& s) { DriverAndRules(s, setup, 0, false); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("race/driver_and_rules_near_finish/" + label).c_str(),
                                 [setup](benchmark::State& s) { DriverAndRules(s, setup, 8, false); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("race/driver_and_finish_test_on_the_line/" + label).c_str(),
                                 [setup](benchmark::State& s) { DriverAndRules(s, setup, 0.5, true); })
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
