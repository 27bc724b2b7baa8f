#pragma once
// The sounds of one car, played through the sound manager in the car's own
// group (CarGroup): two engine layers and an idle layer following revs and
// throttle, the exhaust loop, tire traction and skid, road noise, gear
// changes, the turbo or supercharger whine with its blow-off, and hits.
// The player's car (group 0) alone has the exhaust loop, skid, road noise
// and hits. UpdateCarSounds also works out BoostLevel for the HUD.
//
// Every operation does nothing without a sound manager, and a sound the car
// did not load (sounds off, a car built without them) is left alone
// instead of being asked for every frame.
#include <string>
#include <vector>

class TCarUnit;

// A car sound's name and the settings it is loaded with.
struct TCarSoundEntry {
  std::string Name;
  int Volume = 100;
  bool Positional = true;
  bool Loop = true;
};
// The car's sounds in load order, for its engine and exhaust names and its
// group (0 the player).
std::vector<TCarSoundEntry> CarSoundTable(const TCarUnit& car);

void LoadCarSounds(TCarUnit& car);
void UnloadCarSounds(TCarUnit& car);
// Starts the engine layers, the forced-intake whine and (player) the
// exhaust and road loops at volume 0 when they are not playing. The first
// call sets SoundsStarted1, the next SoundsStarted2; the race calls it until
// the second is set, so the loops start over two frames.
void StartCarSounds(TCarUnit& car);
// Stops the loops and clears both started flags (pause, end of a mode, Destroy).
void StopCarSounds(TCarUnit& car);
// Each frame of a driving mode after the physics steps: volumes, pitches,
// one-shot sounds, positions and the listener (TV.MainCamera). Nothing for a
// car that is not built.
void UpdateCarSounds(TCarUnit& car);

// Volume factors of the engine's low and high layers and of the idle
// layer at `rpm` (0..1).
double LowLayerFactor(double rpm);
double HighLayerFactor(double rpm);
double IdleLayerFactor(double rpm);

