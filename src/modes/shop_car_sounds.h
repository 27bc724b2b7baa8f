#pragma once
// The car's own sounds following a change made in the shop: a new engine
// names other engine and exhaust loops than the old one.
#include <vector>

#include "car/car_sounds.h"

class TCarUnit;

struct TCarSoundChange {
  std::vector<TCarSoundEntry> Gone;   // used before, not any more
  std::vector<TCarSoundEntry> Added;  // used now, not before
  bool Any() const { return !Gone.empty() || !Added.empty(); }
};
TCarSoundChange CarSoundChange(const std::vector<TCarSoundEntry>& before, const std::vector<TCarSoundEntry>& now);

// The car's sounds as they were before the change (CarSoundTable then)
// against what it uses now: the gone ones stop and are unloaded, the added
// ones are loaded, and the started flags are cleared so the mode's frame
// starts the new loops. Nothing when the sounds are the same.
void FollowCarSounds(TCarUnit& car, const std::vector<TCarSoundEntry>& before);
