/*
 * Runs a race of one or two AI cars without a window. THeadlessEngine sets up the engine and
 * physics that the rest relies on, so it has to exist before a TRaceSim is made. The TRaceSim
 * constructor loads the track, cars and drivers; Run then repeats Step, which moves the cars and
 * judges each one, until Done. Results gather per car, and samples of the places are taken along
 * the way.
 */
#include "race_sim.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "car/opponents.h"
#include "common/engine_objects.h"
#include "common/settings.h"
#include "engine/render_resources.h"
#include "platform/gfx/engine.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"
#include "world/ai_unit.h"
#include "world/car_recovery.h"
#include "world/track_unit.h"

namespace racesim {

// The program folder is set before anything is created. Without renderResources the constructor
// stops after the physics and particle system, which leaves out the common textures, shaders and
// materials; the release that empties RenderResources is registered only when they were made.
THeadlessEngine::THeadlessEngine(const std::string& programDir, bool renderResources) {
  os::SetProgramDir(programDir);
  os::ClearPathCache();
  Settings = TGameSettings{};
  gfx::EngineDesc d;
  d.Headless = true;
  d.Width = 640;
  d.Height = 480;
  owner_.CreateEngine(d).InitWindowed(nullptr);
  owner_.CreateSceneAndCameras();
  owner_.CreateTextureFactory();
  owner_.CreateMaterialFactory();
  InitPhysics(owner_.CreatePhysicsWorld());
  owner_.AddRelease(CleanUpPhysics);
  owner_.CreateParticleSystem();
  if (!renderResources) return;
  LoadCommonTextures();
  CreateShadersAndSurfaces();
  CreateMaterials();
  owner_.AddRelease([] { RenderResources = TRenderResources{}; });
}

// Half a minute plus the time to drive the path at 25 km/h; dividing by 3.6 gives metres per
// second. A 1000 m path gets 30 + 144 = 174 s.
double RouteTimeLimitS(double pathLengthM) { return 30 + pathLengthM / (25 / 3.6); }

namespace {

// "trasa3" races against list3; a location without a number uses list1.
std::string DefaultOpponentList(const std::string& track) {
  // Collects digits from anywhere in the name and joins them, so "trasa12" gives "list12".
  std::string digits;
  for (char c : track)
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  return "list" + (digits.empty() ? std::string("1") : digits);
}

// Adds up straight ground distances from the car through the driver's target point to the last
// point, ignoring height. With the car at (0, 0) and points (3, 4) and (3, 10) that is 5 + 6 = 11.
// The driver must have its path loaded and have been started from the car.
double PathLength(const TAIUnit& driver, const TCarUnit& car) {
  double length = 0;
  double x = car.Position.x, z = car.Position.z;
  for (int i = driver.TargetPoint; i <= driver.LastPoint; ++i) {
    const PathPoint& p = driver.Points[std::size_t(i)];
    length += std::hypot(p.x - x, p.z - z);
    x = p.x;
    z = p.z;
  }
  return length;
}

}  // namespace

TRaceSim::TRaceSim(const TRaceSimOptions& options) {
  track_ = TTrackUnit::LoadMap(options.Track, options.Route);
  if (track_->AIPathName.empty())
    throw GameError("Models/" + options.Track + "/start.ini: route " + std::to_string(options.Route) +
                    " names no AI path (aipath)");
  const std::string list = options.OpponentList.empty() ? DefaultOpponentList(options.Track) : options.OpponentList;
  LoadOpponentList(list, false, true);
  // Any value other than 1 means two cars.
  const int count = options.Cars == 1 ? 1 : 2;
  for (int i = 0; i < count; ++i) {
    const int entry = options.Entries[std::size_t(i)];
    // Entries count from 1, while the car index i counts from 0.
    if (entry < 1 || entry > OpponentCount)
      throw GameError("ai/" + list + ".txt: no opponent entry " + std::to_string(entry) + " (it has " +
                      std::to_string(std::max(OpponentCount, 0)) + ")");
    auto car = std::make_unique<TCarUnit>();
    car->Create(i);
    car->LoadFromOpponentEntry(entry);
    const Vector3 place = track_->GetCarPlace(i + 1);
    car->InitCar(place.x, place.y, place.z, false, track_->GetCarHeading(i + 1), true);
    auto driver = std::make_unique<TAIUnit>();
    driver->LoadPath(track_->AIPathName, track_->Reversed);
    if (!driver->PathLoaded)
      throw GameError("Models/" + options.Track + "/start.ini: route " + std::to_string(options.Route) +
                      ": the AI path ai/" + track_->AIPathName + " is missing");
    driver->StartFromCar(*car);
    results_[std::size_t(i)].Nick = car->Nick;
    // The unique_ptr is moved into drivers_ below, so the step callback keeps the plain pointer.
    // The driver itself stays at the same address when the vector grows. stepped_ owns neither car
    // nor driver, so it must not be stepped once they are freed.
    TAIUnit* d = driver.get();
    stepped_.push_back({car.get(), [d](TCarUnit& c, double stepMs) { d->DriveStep(c, stepMs); }, false});
    cars_.push_back(std::move(car));
    drivers_.push_back(std::move(driver));
  }
  // Each driver knows the other car, to pass it rather than run into it.
  if (count == 2) {
    drivers_[0]->Rival = cars_[1].get();
    drivers_[1]->Rival = cars_[0].get();
  }
  // Measured for the first car only; the limit applies to the whole race. A TimeLimitS of zero or
  // less selects the computed limit.
  pathLengthM_ = PathLength(*drivers_[0], *cars_[0]);
  timeLimitS_ = options.TimeLimitS > 0 ? options.TimeLimitS : RouteTimeLimitS(pathLengthM_);
}

TRaceSim::~TRaceSim() {
  // Drivers go first because they hold plain Rival pointers to the cars.
  drivers_.clear();
  track_.reset();  // the race frees its location before its cars
  cars_.clear();
}

void TRaceSim::Step() {
  StepCars(*TV.Physics, stepped_);
  ++steps_;
  // In car order, as the race tests the player's car first: two cars on the
  // line in the same step both finish in it.
  for (int i = 0; i < CarCount(); ++i) JudgeCar(i);
}

void TRaceSim::JudgeCar(int i) {
  TCarUnit& car = *cars_[std::size_t(i)];
  TAIUnit& driver = *drivers_[std::size_t(i)];
  TRaceSimCar& result = results_[std::size_t(i)];
  // Counts the first crossing only, so a later touch of the line cannot overwrite the finishing
  // time.
  if (!finished_[std::size_t(i)] && track_->CarOnFinishLine(car)) {
    finished_[std::size_t(i)] = true;
    result.Finished = true;
    result.FinishTimeS = SimulatedS();
    driver.Stopped = true;
  }
  track_->RefreshNearestCheck(car);
  TRecoveryRules rules;
  // Read after the finish test, so a car that crosses the line in this step is already treated as
  // finished by the recovery rules.
  rules.Finished = finished_[std::size_t(i)];
  rules.RaceRunning = true;
  rules.CarPlace = i + 1;
  const TRecoveryResult r = ApplyRecoveryRules(*track_, car, rules);
  result.Recoveries += r.Recovered;
  result.Barriers += r.Barrier;
  // Put back somewhere else, the driver picks up the path from there.
  if (r.Recovered || r.Barrier) driver.StartFromCar(car);
  // Worked out afresh each step, after a possible restart of the driver. A driver stopped by
  // finishing does not count here.
  result.DriverStopped = driver.Stopped && !result.Finished;
}

// The race ends at the time limit, or once each car has either finished or has a stopped driver.
// One stopped car does not end it for the other.
bool TRaceSim::Done() const {
  if (SimulatedS() >= timeLimitS_) return true;
  for (int i = 0; i < CarCount(); ++i)
    if (!finished_[std::size_t(i)] && !drivers_[std::size_t(i)]->Stopped) return false;
  return true;
}

void TRaceSim::Sample() {
  TPlaceSample s;
  s.TimeS = SimulatedS();
  // Comparing places needs two cars; with one, PlaceOfFirst keeps its initial value.
  if (CarCount() == 2) s.PlaceOfFirst = track_->CompareRacePositions(*cars_[0], *cars_[1], finished_);
  for (int i = 0; i < CarCount(); ++i) {
    s.NearestCheck[std::size_t(i)] = cars_[std::size_t(i)]->nearest_check;
    s.SpeedKmh[std::size_t(i)] = cars_[std::size_t(i)]->Speed;
    s.Position[std::size_t(i)] = {cars_[std::size_t(i)]->Position.x, cars_[std::size_t(i)]->Position.z};
  }
  places_.push_back(s);
}

void TRaceSim::Run(double sampleEveryS) {
  // Converts seconds to steps at 120 per second, so 5 s is 600 steps. The minimum of 1 keeps an
  // interval of 0 from causing a division by zero in the remainder below, and samples every step
  // instead.
  const long long every = std::max(1LL, std::llround(sampleEveryS * 120));
  while (!Done()) {
    Step();
    if (steps_ % every == 0) Sample();
  }
  // Records the closing state even when the race ends between two sampling points.
  Sample();
}

}  // namespace racesim
