/*
 * Compares a car's sound table from before a change with its present one and reloads only what
 * differs. The caller must take the `before` table before changing the car, since FollowCarSounds
 * reads the new one from the car itself.
 */
#include "modes/shop_car_sounds.h"

#include <algorithm>
#include <string>

#include "car/car_unit.h"
#include "sound/vantor_sound_system.h"

namespace {

bool Among(const std::vector<TCarSoundEntry>& table, const std::string& name) {
  return std::any_of(table.begin(), table.end(), [&](const TCarSoundEntry& e) { return e.Name == name; });
}

}  // namespace

// Entries are matched by name alone: {a, b} against {b, c} gives a as gone and c as added, and b
// is left untouched even if its volume differs.
TCarSoundChange CarSoundChange(const std::vector<TCarSoundEntry>& before, const std::vector<TCarSoundEntry>& now) {
  TCarSoundChange change;
  for (const TCarSoundEntry& e : before)
    if (!Among(now, e.Name)) change.Gone.push_back(e);
  for (const TCarSoundEntry& e : now)
    if (!Among(before, e.Name)) change.Added.push_back(e);
  return change;
}

void FollowCarSounds(TCarUnit& car, const std::vector<TCarSoundEntry>& before) {
  const TCarSoundChange change = CarSoundChange(before, CarSoundTable(car));
  if (!change.Any()) return;
  if (SoundManager) {
    for (const TCarSoundEntry& e : change.Gone) {
      SoundManager->StopSound(e.Name, car.CarGroup);
      SoundManager->UnloadSound(e.Name, car.CarGroup);
    }
    for (const TCarSoundEntry& e : change.Added)
      SoundManager->LoadSound(e.Name, e.Volume, car.CarGroup, false, e.Positional, e.Loop, 1);
  }
  // Cleared even without a sound manager, so the flags do not depend on whether sound is present.
  car.SoundsStarted1 = car.SoundsStarted2 = false;
}
