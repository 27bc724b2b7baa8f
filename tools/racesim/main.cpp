// racesim: a headless race between two AI cars on one route of a track,
// run at full speed without drawing. Prints the finishing times, the places
// over time and how many simulated seconds pass per wall-clock second.
//
//   racesim [--game <folder>] <track> [<route>] [--list <name>] [--cars <a>,<b>]
//           [--limit <seconds>] [--every <seconds>]
//   racesim [--game <folder>] --generated [...]
//
// <track> is a folder under Models ("trasa2") or a track number ("2");
// --game the runtime folder (default: the one this build made); --list the
// opponent list under ai/ (default "list" + the track's number); --cars the
// two entries of that list (default 1,2); --limit the simulated seconds
// before the race is called off (default from the AI path's length);
// --every the seconds between place lines (default 5); --generated races on
// the simulator's own generated track (test_track.h) instead.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "car/car_unit.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"
#include "race_sim.h"
#include "test_track.h"

namespace {

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "racesim: " << problem << "\n"
            << "usage: racesim [--game <folder>] <track> [<route>] [--list <name>] [--cars <a>,<b>]"
               " [--limit <seconds>] [--every <seconds>] [--generated]\n";
  std::exit(2);
}

double Number(const std::string& option, const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(v >= 0)) Usage(option + " wants a number, not \"" + text + "\"");
  return v;
}

std::string TimeText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%06.3f", int(seconds / 60), seconds - 60 * int(seconds / 60));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::string game = HALVEX_GAME_DIR;
  racesim::TRaceSimOptions options;
  double every = 5;
  int positional = 0;
  bool generated = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage(a + " wants a value");
      return argv[++i];
    };
    if (a == "--generated") {
      generated = true;
    } else if (a == "--game") {
      game = value();
    } else if (a == "--list") {
      options.OpponentList = value();
    } else if (a == "--cars") {
      const std::string v = value();
      if (std::sscanf(v.c_str(), "%d,%d", &options.Entries[0], &options.Entries[1]) != 2)
        Usage("--cars wants two entries such as 1,2");
    } else if (a == "--limit") {
      options.TimeLimitS = Number(a, value());
    } else if (a == "--every") {
      every = Number(a, value());
    } else if (!a.empty() && a[0] == '-') {
      Usage("unknown option " + a);
    } else if (positional == 0) {
      options.Track = a.find_first_not_of("0123456789") == std::string::npos ? "trasa" + a : a;
      ++positional;
    } else if (positional == 1) {
      options.Route = int(Number("<route>", a.c_str()));
      ++positional;
    } else {
      Usage("too many arguments");
    }
  }
  if (game.empty() || game.back() != '/') game += '/';
  if (generated) {
    if (!options.Track.empty()) Usage("--generated or a track, not both");
    options.Track = racesim::kTestTrackName;
    game = racesim::MakeTestTrackFolder(
        game, (std::filesystem::temp_directory_path() / "halvex_racesim_generated").string());
  }
  if (options.Track.empty()) Usage("which track?");

  if (!os::DirectoryExists(game + "Models/" + options.Track)) {
    std::cerr << "racesim: there is no track folder Models/" << options.Track << " in " << game << '\n';
    return 1;
  }
  try {
    racesim::THeadlessEngine engine(game);
    racesim::TRaceSim race(options);
    std::printf("%s route %d: path %.0f m, limit %.0f s\n", options.Track.c_str(), options.Route,
                race.PathLengthM(), race.TimeLimitS());
    for (int i = 0; i < race.CarCount(); ++i)
      std::printf("car %d: %s (%s, %s)\n", i + 1, race.Result(i).Nick.c_str(), race.Car(i).BodyName.c_str(),
                  race.Car(i).EngineName.c_str());
    const auto start = std::chrono::steady_clock::now();
    race.Run(every);
    const double wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("\n  time    place of car 1   checkpoints   km/h          where (x z)\n");
    for (const racesim::TPlaceSample& s : race.Places())
      std::printf("%8.1f s      %d            %3d %3d    %5.0f %5.0f    %7.1f %7.1f  %7.1f %7.1f\n", s.TimeS,
                  s.PlaceOfFirst, s.NearestCheck[0], s.NearestCheck[1], s.SpeedKmh[0], s.SpeedKmh[1], s.Position[0][0],
                  s.Position[0][1], s.Position[1][0], s.Position[1][1]);
    std::printf("\n");
    for (int i = 0; i < race.CarCount(); ++i) {
      const racesim::TRaceSimCar& r = race.Result(i);
      std::printf("car %d %-12s %s  recovered %d, barrier %d\n", i + 1, r.Nick.c_str(),
                  r.Finished       ? ("finished " + TimeText(r.FinishTimeS)).c_str()
                  : r.DriverStopped ? "stopped at the path's end point"
                                    : "did not finish",
                  r.Recoveries, r.Barriers);
    }
    std::printf("simulated %.1f s in %.2f s: %.0f simulated seconds per wall second\n", race.SimulatedS(), wallS,
                wallS > 0 ? race.SimulatedS() / wallS : 0.0);
  } catch (const GameError& e) {
    std::cerr << "racesim: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
