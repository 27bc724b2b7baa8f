#pragma once
// A race with no one at the wheel and nothing drawn: two AI cars on a
// track's route, from the car places to the finish line, stepped as fast
// as the machine goes. The racesim tool prints what it finds; the tests
// drive the shipped routes with it and the benchmark times it.
//
// Each fixed 1/120 s step is the race's: StepCars with both drivers as the
// cars' controllers, the finish line for each car still racing, the race
// places, and the barrier, safe-point and recovery rules for each car (the
// game applies them to the player's car; here both cars stand in for one).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "car/step_cars.h"
#include "common/engine_owner.h"

class TAIUnit;
class TCarUnit;
class TTrackUnit;

namespace racesim {

// The engine objects a race needs without a screen (headless graphics,
// scene, textures, materials, physics, particles and, for building cars,
// the shared render resources), made through the owner as start-up makes
// them, with programDir (ending in "/") as the program folder.
class THeadlessEngine {
 public:
  explicit THeadlessEngine(const std::string& programDir, bool renderResources = true);
  TEngineOwner& Owner() { return owner_; }

 private:
  TEngineOwner owner_;
};

// What to race. The simulator works on the engine objects of TV, made by
// THeadlessEngine or by a test rig.
struct TRaceSimOptions {
  std::string Track;         // folder under Models, e.g. "trasa1"
  int Route = 0;             // start.ini section
  std::string OpponentList;  // ai/<name>.txt; "" = "list" + the track's number, or "list1"
  std::array<int, 2> Entries{1, 2};  // the two cars: entries of that list
  // Simulated seconds before the race is called off; 0: RouteTimeLimitS of
  // the AI path's length.
  double TimeLimitS = 0;
  int Cars = 2;              // 1: the first car alone (the route tests)
};

struct TRaceSimCar {
  std::string Nick;
  bool Finished = false;
  double FinishTimeS = 0;
  int Recoveries = 0;  // put back at a safe point
  int Barriers = 0;    // sent back to the start place
  bool DriverStopped = false;  // the AI reached an end point of its path
};

struct TPlaceSample {
  double TimeS = 0;
  int PlaceOfFirst = 1;  // the first car's place, 1 or 2
  std::array<int, 2> NearestCheck{};
  std::array<double, 2> SpeedKmh{};
  std::array<std::array<double, 2>, 2> Position{};  // x, z of each car
};

// A generous limit for a route: half a minute to get going, then an
// average of 25 km/h over the path.
double RouteTimeLimitS(double pathLengthM);

class TRaceSim {
 public:
  // Loads the track and route, the opponent list, builds the cars on their
  // places and gives each its driver. Throws GameError when the route has
  // no AI path or its file is missing (nothing could drive).
  explicit TRaceSim(const TRaceSimOptions& options);
  ~TRaceSim();
  TRaceSim(const TRaceSim&) = delete;
  TRaceSim& operator=(const TRaceSim&) = delete;

  // One fixed step of the race.
  void Step();
  // The race's judgement of one car after a step: its finish, its place
  // fields, the barrier, safe-point and recovery rules.
  void JudgeCar(int car);
  // Every car finished, or the time limit passed.
  bool Done() const;
  // Steps until Done; a place sample every sampleEveryS simulated seconds.
  void Run(double sampleEveryS = 5);

  double SimulatedS() const { return steps_ / 120.0; }
  double TimeLimitS() const { return timeLimitS_; }
  // x/z length of the first car's AI path from its first target to its last point.
  double PathLengthM() const { return pathLengthM_; }
  int CarCount() const { return int(cars_.size()); }
  const TRaceSimCar& Result(int car) const { return results_[std::size_t(car)]; }
  const std::vector<TPlaceSample>& Places() const { return places_; }
  TCarUnit& Car(int car) { return *cars_[std::size_t(car)]; }
  TAIUnit& Driver(int car) { return *drivers_[std::size_t(car)]; }
  TTrackUnit& Track() { return *track_; }

 private:
  void Sample();

  std::unique_ptr<TTrackUnit> track_;
  std::vector<std::unique_ptr<TCarUnit>> cars_;
  std::vector<std::unique_ptr<TAIUnit>> drivers_;
  std::vector<TSteppedCar> stepped_;
  std::array<TRaceSimCar, 2> results_{};
  std::array<bool, 2> finished_{};
  std::vector<TPlaceSample> places_;
  long long steps_ = 0;
  double timeLimitS_ = 0, pathLengthM_ = 0;
};

}  // namespace racesim
