/*
 * Builds a list of named readers for the state dump. Each entry holds a small function that
 * fetches its value when called, so one list made at the start keeps giving current figures. The
 * car and the splits are held by pointer and must outlive the list; the race flags, clock and
 * profile are read from globals.
 */
#include "modes/race_dump.h"

#include "car/car_unit.h"
#include "career/profiles.h"
#include "modes/race_rules.h"

std::vector<StateDumpField> RaceDumpFields(const TCarUnit& player, const std::array<TEventClock, 8>* splits) {
  using nlohmann::json;
  const TCarUnit* car = &player;
  std::vector<StateDumpField> f;
  f.emplace_back("RaceRunning", [] { return json(RaceState.RaceRunning); });
  f.emplace_back("StartLight", [] { return json(RaceState.StartLight); });
  f.emplace_back("Finished", [] { return json::array({RaceState.Finished[0], RaceState.Finished[1]}); });
  f.emplace_back("PlayerWon", [] { return json(RaceState.PlayerWon); });
  f.emplace_back("OpponentWon", [] { return json(RaceState.OpponentWon); });
  f.emplace_back("Paused", [] { return json(RaceState.Paused); });
  f.emplace_back("AtStartLine", [car] { return json(car->AtStartLine); });
  f.emplace_back("Speed", [car] { return json(car->Speed); });
  f.emplace_back("Gear", [car] { return json(int(car->Gear)); });
  f.emplace_back("Rpm", [car] { return json(car->EngineRpm); });
  f.emplace_back("Position", [car] { return json::array({car->Position.x, car->Position.y, car->Position.z}); });
  f.emplace_back("RaceClock", [] { return json(ClockTotalMs(EventClock)); });
  // Without splits the field is left out altogether, rather than written as null or an empty
  // array.
  if (splits)
    f.emplace_back("Splits", [splits] {
      json a = json::array();
      for (const TEventClock& s : *splits) a.push_back(ClockTotalMs(s));
      return a;
    });
  f.emplace_back("Money", [] { return json(Profile.Money); });
  f.emplace_back("Respect", [] { return json(Profile.Respect); });
  f.emplace_back("Day", [] { return json(Profile.Day); });
  f.emplace_back("PenaltyCount", [car] { return json(car->PenaltyCount); });
  return f;
}
