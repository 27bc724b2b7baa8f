/*
 * Decides the countdown, the results and the rankings as plain functions over the state and save
 * passed in. The countdown step moves a timer and reports a cue for the caller to sound; the
 * finish functions set the flags in the order the cars are reported, so the caller's order settles
 * a tie. A player's finish flows on into the best time, the payout, the beaten flag and the track
 * place.
 */
#include "modes/race_rules.h"

#include <algorithm>
#include <cmath>

#include "car/opponents.h"
#include "career/save_game.h"
#include "platform/os/log.h"

TRaceState RaceState;

namespace {

// BeatenOpponents holds opponents 1..200 of tracks 1..10; an opponent list
// may number its sections higher, and those have no flag to keep.
bool HasBeatenFlag(int track, int section) {
  return track >= 1 && track <= save_layout::kTrackCount && section >= 1 &&
         section <= save_layout::kOpponentsPerTrack;
}

// Neighbouring steps share a bound, and the first match is taken: at exactly 1 s the light is
// still "3", just after it "2".
struct LightStep {
  double From, To;
  const char* Light;
  StartLightCue Cue;
};
constexpr LightStep kLightSteps[] = {
    {0, 1, "3", StartLightCue::Light},
    {1, 2, "2", StartLightCue::Light},
    {2, 3, "1", StartLightCue::Light},
    {3, 5, "0", StartLightCue::Go},
};

}  // namespace

void ResetRaceState(TRaceState& state) { state = TRaceState{}; }

StartLightCue UpdateStartLightState(TRaceState& state, double dtS) {
  if (state.StartLightTimer > 5) return StartLightCue::None;
  state.StartLightTimer += dtS;
  StartLightCue cue = StartLightCue::None;
  for (const LightStep& step : kLightSteps) {
    // A timer still below zero matches no step, so no light is set and the AI stays asleep.
    if (state.StartLightTimer < step.From || state.StartLightTimer > step.To) continue;
    // Compares the text, not the pointer, so the cue and its side effects come once per light
    // however many frames it lasts.
    if (state.StartLight != step.Light) {
      state.StartLight = step.Light;
      cue = step.Cue;
      if (state.StartLight == "3") state.AIActive = true;
      if (cue == StartLightCue::Go) state.RaceRunning = true;
    }
    break;
  }
  // The image fades out at half a unit a second, so a full alpha at 3 s reaches 0 at about 5 s,
  // just when StartLightsShown turns false.
  if (state.StartLightTimer > 3)
    state.StartLightAlpha = std::max(0.0, state.StartLightAlpha - dtS * 0.5);
  else
    state.StartLightAlpha = std::min(1.0, state.StartLightAlpha + dtS);
  return cue;
}

bool StartLightsShown(const TRaceState& state) {
  return state.StartLightTimer > 0 && state.StartLightTimer <= 5;
}

bool StartLightsHoldCars(const TRaceState& state) {
  return state.StartLightTimer >= -2 && state.StartLightTimer <= 2;
}

long long ClockTotalMs(const TEventClock& clock) {
  // Example: 1 minute, 23.9 seconds and 456.7 milliseconds give 60000 + 23000 + 456 = 83456.
  return static_cast<long long>(std::floor(clock.Minutes)) * 60000 +
         static_cast<long long>(std::floor(clock.Seconds)) * 1000 +
         static_cast<long long>(std::floor(clock.Milliseconds));
}

bool StoreBestTime(TSaveGame& save, int track, int route, const TEventClock& time) {
  if (track < 0 || track >= save_layout::kTimeTracks || route < 0 || route >= save_layout::kTimeRoutes) return false;
  TEventClock& best = save.BestTimes[std::size_t(track)][std::size_t(route)];
  if (ClockTotalMs(best) < ClockTotalMs(time)) return false;
  best.Minutes = time.Minutes;
  best.Seconds = time.Seconds;
  best.Milliseconds = time.Milliseconds;
  return true;
}

int ComputeTrackPlace(const TSaveGame& save, int track, const TOpponentTable& table) {
  const int count = std::min(table.OpponentCount, kOpponentEntries);
  for (int i = 1; i <= count; ++i) {
    const int section = table.Opponents[std::size_t(i)].Section;
    const bool beaten = HasBeatenFlag(track, section) && save.Beaten(track, section) != 0;
    // Example with 10 opponents: entry 1 unbeaten gives place 11, behind all of them; entry 3 as
    // the first unbeaten gives 9; only entry 10 left gives 2. A later opponent already beaten does
    // not help while an earlier one is not.
    if (!beaten) return count + 2 - i;
  }
  return 1;
}

bool PlayerFinishes(TRaceState& state, TSaveGame& save, const TRaceTerms& terms, const TEventClock& time,
                    const TOpponentTable& table) {
  // Stored before the winner is known, so a lost race can still set a best time.
  StoreBestTime(save, terms.Track, terms.Route, time);
  state.Finished[0] = true;
  if (!state.Finished[1]) state.PlayerWon = true;
  if (!state.PlayerWon) return false;
  save.Money += 2 * terms.Stake;
  save.Respect += terms.Track * 10;
  if (!terms.QuickRace) {
    if (HasBeatenFlag(terms.Track, terms.OpponentSection))
      save.Beaten(terms.Track, terms.OpponentSection) = 1;
    else
      os::LogLine("race : opponent section " + std::to_string(terms.OpponentSection) +
                  " has no beaten flag on track " + std::to_string(terms.Track));
    if (terms.Track >= 1 && terms.Track < int(save.TrackPlace.size())) {
      // The beaten flag must be written before this, since the place is worked out from the flags.
      const int place = ComputeTrackPlace(save, terms.Track, table);
      save.TrackPlace[std::size_t(terms.Track)] = place;
      os::LogLine("new track place : " + std::to_string(place));
    }
  }
  return true;
}

bool OpponentFinishes(TRaceState& state) {
  if (state.Finished[1]) return false;
  state.Finished[1] = true;
  if (!state.Finished[0]) state.OpponentWon = true;
  return true;
}

bool Disqualified(int penaltyCount) { return penaltyCount >= kDisqualifyingPenalties; }

void CaptureTestDriveSplits(std::array<TEventClock, kTestDriveSplits>& splits, const TEventClock& clock,
                            double speedKmh, double positionZ) {
  constexpr double kSpeeds[] = {50, 100, 150, 200};
  constexpr double kMarks[] = {-500, -400, -200};
  // Every mark already passed is tried, so a frame that jumps from 95 to 155 km/h offers the same
  // clock to both the 100 and the 150 split.
  for (int i = 0; i < 4; ++i)
    if (speedKmh >= kSpeeds[i]) CaptureSplit(splits[std::size_t(i)], clock);
  for (int i = 0; i < 3; ++i)
    if (positionZ >= kMarks[i]) CaptureSplit(splits[std::size_t(4 + i)], clock);
}
