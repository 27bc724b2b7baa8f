#pragma once
// Putting a car back on the road. While a race runs, the player's car
// remembers a safe state whenever it stands on all four wheels near a
// checkpoint it has not saved at yet; a car that then falls far below (or
// is thrown far above) that height is put back at the saved checkpoint.
// Touching a barrier line sends the car back to its start place.
//
// The race calls ApplyRecoveryRules once a frame after its fixed steps, the
// test drive too (barrier only). Units: metres, degrees.
class TCarUnit;
class TTrackUnit;

// The safe state at the car's nearest_check, unless it was saved there
// already: the point 1 m above the chassis origin and the chassis angles.
void SaveLastGood(TCarUnit& car);
// Back to the last safe state: motion stopped, first gear, the drive-train
// at rest, the car set down at the saved checkpoint's x/z at the saved
// height and rotation, then the world advanced by one 13.3 ms step so it
// settles. Nothing on a track with one checkpoint or none, or before the
// first save. Returns whether the car was put back.
bool RecoverCar(const TTrackUnit& track, TCarUnit& car);

struct TRecoveryRules {
  bool Finished = false;     // the car has finished (or is out of the race)
  bool RaceRunning = false;  // the start has been given
  // Save and recover (the race). The test drive has only the barrier.
  bool SafePoints = true;
  // The barrier puts the car back even after its finish (the test drive).
  bool BarrierAfterFinish = false;
  // The car place (1 or 2) the barrier sends the car back to.
  int CarPlace = 1;
};

struct TRecoveryResult {
  bool Barrier = false;    // back at its start place
  bool Saved = false;      // a new safe state
  bool Recovered = false;  // put back at the safe state
};

// The frame's rules, in order: a car on a barrier line goes back to its
// car place (0.5 m up, its heading, standing still); a running race saves a
// safe state when the car is within 25 m of its nearest checkpoint
// (nearest_check_dist, refreshed by CompareRacePositions or
// RefreshNearestCheck) with all four wheels down; a running race recovers
// the car once it is more than 50 m above or below the saved height.
TRecoveryResult ApplyRecoveryRules(const TTrackUnit& track, TCarUnit& car, const TRecoveryRules& rules);
