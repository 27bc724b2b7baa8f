#pragma once
// The rules of a race and a test drive that need no screen: the start
// lights' timing, who finished first and what a win pays, the best time of
// a track and route, the place on a track's ranking, and the test drive's
// splits. The modes call them from their frames; the tests call them alone.
//
// Times are seconds (dtS) unless a name says otherwise.
#include <array>
#include <string>

#include "common/event_clock.h"

struct TSaveGame;
struct TOpponentTable;

// The state of the race (and the test drive) in progress, one for the
// process as only one of them runs at a time. Index 0 of Finished is the
// player, 1 the opponent.
struct TRaceState {
  std::array<bool, 2> Finished{};  // touched the finish line (player: or disqualified)
  bool PlayerWon = false, OpponentWon = false;
  bool RaceRunning = false;  // the "0" light has shown
  bool AIActive = false;     // the opponent's driver steps (from the "3" light)
  bool SkipIntro = false;    // Space during the intro
  bool Paused = false;       // the pause dialog is open
  double StartLightTimer = -2;  // seconds; 0..5 while the lights show
  double StartLightAlpha = 0;   // 0..1
  std::string StartLight;       // "3", "2", "1", "0" or "" before the first
};
extern TRaceState RaceState;

// What a race is for: the stake, where it runs and whom against.
struct TRaceTerms {
  int Stake = 0;
  int Track = 1, Route = 0;
  bool QuickRace = false;
  int OpponentSection = 0;  // the section of the chosen opponent entry
};

// The race state as the start lights' loader leaves it: timer -2, alpha 0,
// nothing running, no light shown, nobody finished, not paused.
void ResetRaceState(TRaceState& state);

// What the start lights' step asks the mode to do.
enum class StartLightCue {
  None,
  Light,  // a new "3", "2" or "1": the short beep
  Go,     // the "0": the long tone
};
// One step of the countdown, run while every car is at the line and the
// game is not paused: the timer advances (it stops once past 5 s), the
// light changes once per value ("3" from 0 s, which also wakes the AI, "2"
// from 1 s, "1" from 2 s, "0" from 3 s with RaceRunning), and the image
// fades in, then out after 3 s.
StartLightCue UpdateStartLightState(TRaceState& state, double dtS);
// The start-light image shows while 0 < timer <= 5.
bool StartLightsShown(const TRaceState& state);
// While the lights are up to "1" (-2 .. 2 s) a car at the line is held.
bool StartLightsHoldCars(const TRaceState& state);

// A time in whole milliseconds: the parts rounded down and added up.
long long ClockTotalMs(const TEventClock& clock);
// Stores `time` as the best time of the track and route unless the stored
// one is smaller (an equal time is stored). Returns whether it was stored.
bool StoreBestTime(TSaveGame& save, int track, int route, const TEventClock& time);

// The player's place on a track's ranking: the first opponent in list
// order (entries 1..count) not yet beaten gives count + 2 - its entry; 1
// once every one is beaten.
int ComputeTrackPlace(const TSaveGame& save, int track, const TOpponentTable& table);

// The player touched the finish line (the race clock is stopped by the
// caller first): the best time, the flags, and on a win the payout of twice
// the stake and track x 10 respect, and unless a quick race the beaten
// opponent and the new track place. Returns whether the player won.
bool PlayerFinishes(TRaceState& state, TSaveGame& save, const TRaceTerms& terms, const TEventClock& time,
                    const TOpponentTable& table);
// The opponent touched the finish line: it has finished, and won when the
// player has not. Returns whether this was its first touch.
bool OpponentFinishes(TRaceState& state);
// Three penalties: the player is out (finished without a winner).
inline constexpr int kDisqualifyingPenalties = 3;
bool Disqualified(int penaltyCount);

// ---- the test drive's splits -----------------------------------------------
inline constexpr int kTestDriveSplits = 8;
// Splits 1..4: the speed reaching 50, 100, 150, 200 km/h; 5..7: the car's
// z reaching -500, -400, -200; (8: the finish, captured by the finish).
// Each is captured once, from the clock as it reads now.
void CaptureTestDriveSplits(std::array<TEventClock, kTestDriveSplits>& splits, const TEventClock& clock,
                            double speedKmh, double positionZ);
