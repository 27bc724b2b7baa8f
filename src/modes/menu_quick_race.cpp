/*
 * Chooses a track, a route and two cars at random and leaves them in Globals, Profile and the car
 * slots. The steps of SetUpQuickRace depend on each other: the track names the opponent list, the
 * loaded list supplies the cars, and the player's entry decides which rivals come into question.
 */
#include "modes/menu_quick_race.h"

#include <string>

#include "car/car_unit.h"
#include "car/opponents.h"
#include "career/profiles.h"
#include "common/game_globals.h"
#include "common/random.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "world/track_unit.h"

namespace {

constexpr int kPlayerSlot = 0;
constexpr int kRivalSlot = 255;
constexpr int kRivalSpread = 3;

// Needs a non-empty list: the upper bound is size - 1, which would be -1 for an empty one.
int Draw(const std::vector<int>& from) { return from[static_cast<std::size_t>(RandomInt(0, static_cast<int>(from.size()) - 1))]; }

// A part list only: the slots keep names, not meshes.
void StoreEntry(int entry, int slot) {
  TCarUnit car;
  car.LoadFromOpponentEntry(entry);
  StoreToCarSlot(car, slot);
}

}  // namespace

// With keys 1 and 3 held the result is 3, because the loop goes on after a hit.
int QuickRaceTrack(int randomTrack, const std::array<bool, 4>& held) {
  int track = randomTrack;
  for (int i = 0; i < 4; ++i)
    if (held[static_cast<std::size_t>(i)]) track = i + 1;
  return track;
}

// Entries are numbered from 1, and these numbers are what StoreEntry and ChosenOpponent take. The
// smaller of the two limits keeps the loop inside the table.
std::vector<int> QuickRaceCars() {
  std::vector<int> cars;
  for (int i = 1; i <= std::min(OpponentCount, kOpponentEntries); ++i)
    if (Opponents[static_cast<std::size_t>(i)].Used) cars.push_back(i);
  return cars;
}

// Never returns an empty list, so Draw can take it as it is. For w = 5 the near entries are 2 to 8
// without 5.
std::vector<int> QuickRaceRivals(int w) {
  std::vector<int> near, others;
  for (int c : QuickRaceCars()) {
    if (c == w) continue;
    (c >= w - kRivalSpread && c <= w + kRivalSpread ? near : others).push_back(c);
  }
  if (!near.empty()) return near;
  if (!others.empty()) return others;
  return {w};
}

void SetUpQuickRace(const std::array<bool, 4>& held) {
  Globals.QuickRace = true;
  Globals.SelectedTrack = QuickRaceTrack(RandomInt(1, 4), held);
  Globals.SelectedRoute = RandomInt(0, CountTrackRoutes(Globals.SelectedTrack) - 1);
  const std::string list = "list" + std::to_string(Globals.SelectedTrack);
  LoadOpponentList(list, false, false);

  Profile.ProfileName = kQuickRaceProfileName;
  NewProfile();

  const std::vector<int> cars = QuickRaceCars();
  // Has to come before the first Draw, which cannot take an empty list.
  if (cars.empty()) throw GameError("quick race: the opponent list ai/" + list + ".txt holds no car");
  const int w = Draw(cars);
  os::LogLine("quick race : pl " + std::to_string(w));
  const int c = Draw(QuickRaceRivals(w));
  os::LogLine("quick race : cp " + std::to_string(c));
  Profile.CurrentCar = kPlayerSlot;
  StoreEntry(w, kPlayerSlot);
  StoreEntry(c, kRivalSlot);
  Globals.ChosenOpponent = c;
}
