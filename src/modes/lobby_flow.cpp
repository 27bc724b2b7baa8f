/*
 * Moves one TLobbyState through a racer's visit by plain assignments, with chance and names passed
 * in as functions; car, path and sound work goes back to the caller as a LobbyAction or a bool.
 * BeginOpponentArrival stops the spawn timer and StartLeaving sets it running again, so the wait
 * counts from departure. In a frame the timers step first, then come arrival, clicks and the
 * answer, so an answer's time starts to run down on the frame after the click.
 */
#include "modes/lobby_flow.h"

#include "common/helpers.h"
#include "common/random.h"

TLobbyState LobbyState;

namespace {

constexpr double kNextOpponentS = 10;
constexpr double kAcceptedAnswerS = 3, kRefusedAnswerS = 2;
constexpr double kRouteDrawFromS = 2, kRouteShownFromS = 1, kFlickerS = 0.1;
constexpr int kStakeStep = 100;

// SpawnTimer is left alone: it still holds what BeginOpponentArrival put there, and a second call
// while the racer drives off does not lengthen the wait.
void StartLeaving(TLobbyState& s) {
  s.OpponentArrived = false;
  s.OpponentLeaving = true;
  s.SpawnTimerRunning = true;
}

// Four routes give the bounds 0 and 3, so routeCount has to be at least 1.
int DrawRoute(int routeCount, const RandomPick& random) { return random(0, routeCount - 1); }

}  // namespace

int GameRandomPick(int low, int high) { return RandomInt(low, high); }

void EnterLobbyState(TLobbyState& s, const TLadder& ladder) {
  const bool rankingShown = s.RankingShown;
  s = TLobbyState{};
  s.RankingShown = rankingShown;
  s.PlayerRank = FindPlayerRank(ladder);
  // Needs the new rank, so it follows FindPlayerRank.
  s.Window = RankingWindowAround(s.PlayerRank);
}

void StepLobbyTimers(TLobbyState& s, double dtS) {
  if (s.SpawnTimerRunning) StepDown(s.SpawnTimer, dtS);
  StepDown(s.MessageTimer, dtS);
}

// The exact test against 0 relies on StepDown stopping there. If the timer runs out behind the
// open ranking, it stays at 0 and the racer is due as soon as the ranking closes.
bool OpponentArrivalDue(const TLobbyState& s, int count) {
  return s.SpawnTimer == 0 && !s.RankingShown && (s.PlayerRank <= count || s.RequestedOpponent != -1);
}

int BeginOpponentArrival(TLobbyState& s, const TLadder& ladder, const RandomPick& random,
                         const std::function<void(int entry)>& onTry) {
  int entry = s.RequestedOpponent;
  if (entry == -1) entry = DrawNextOpponent(ladder, s.PlayerRank, s.Window.LastRow, s.LastShownOpponent, random, onTry);
  // Has to stay ahead of the first write to s, or a failed draw would lose the call and the racer
  // shown.
  if (entry < 1) return -1;
  s.RequestedOpponent = -1;
  s.ChallengeOpen = s.ChallengeMade = s.Accepted = false;
  s.OpponentArrived = false;
  s.ShownOpponent = s.LastShownOpponent = entry;
  s.SpawnTimerRunning = false;
  s.OpponentLeaving = false;
  // Besides setting the wait, a timer above 0 keeps OpponentArrivalDue false while this racer is
  // here.
  s.SpawnTimer = kNextOpponentS;
  return entry;
}

// The leaving path has an end too; the OpponentLeaving test keeps it from counting as an arrival.
void NoteDriverAtEnd(TLobbyState& s, bool driverAtEndPoint) {
  if (!s.OpponentLeaving && driverAtEndPoint) s.OpponentArrived = true;
}

LobbyAction ApplyLobbyClick(TLobbyState& s, int button, TLobbyPurse& purse, int track, const TLadder& ladder,
                            const RandomPick& random) {
  if (s.ChallengeMade) return LobbyAction::None;
  const int entry = s.ShownOpponent;
  const bool beaten = ladder.IsBeaten(entry);
  if (button == LobbyButton::Challenge) s.ChallengeOpen = true;
  if (button == LobbyButton::StakeUp) purse.RaceStake += kStakeStep;
  if (button == LobbyButton::StakeDown) purse.RaceStake -= kStakeStep;
  // Runs before the switch, so Propose is answered and charged with the limited stake, even after
  // a step of 100 went past a limit.
  purse.RaceStake = LimitStake(purse.RaceStake, purse.Money, track, entry, beaten);

  switch (button) {
    case LobbyButton::Propose: {
      s.ChallengeMade = true;
      const TChallengeAnswer answer = AnswerChallenge(entry, beaten, purse.RaceStake, random);
      s.Accepted = answer.Accepted;
      s.ReplyIndex = answer.ReplyIndex;
      if (!s.Accepted) {
        s.MessageTimer = kRefusedAnswerS;
        return LobbyAction::ChallengeRefused;
      }
      // Taken at acceptance, not at the race: 500 with a stake of 200 becomes 300 here. A refusal
      // has returned above with the money untouched.
      purse.Money -= purse.RaceStake;
      purse.ChosenOpponent = entry;
      s.MessageTimer = kAcceptedAnswerS;
      return LobbyAction::ChallengeAccepted;
    }
    case LobbyButton::NextOpponent:
      StartLeaving(s);
      return LobbyAction::OpponentLeaves;
    case LobbyButton::Back:
      if (!s.RankingShown) return LobbyAction::LeaveToGarage;
      s.RankingShown = false;
      return LobbyAction::None;
    case LobbyButton::Ranking:
      s.RequestedOpponent = -1;
      s.RankingShown = true;
      StartLeaving(s);
      return LobbyAction::OpponentLeaves;
    default:
      // Button 507 calls entry 7; 500 itself calls nobody. Closing the ranking is also what lets
      // OpponentArrivalDue pass again.
      if (button > LobbyButton::RankingEntry) {
        s.RequestedOpponent = button - LobbyButton::RankingEntry;
        s.RankingShown = false;
      }
      return LobbyAction::None;
  }
}

LobbyAction LobbyAnswerStep(TLobbyState& s, bool leavePending) {
  if (leavePending || s.MessageTimer != 0) return LobbyAction::None;
  // Accepted stays true after the hand-over, so leavePending is what stops a second one on the
  // next frame.
  if (s.Accepted) return LobbyAction::HandOverToRace;
  if (!s.ChallengeMade) return LobbyAction::None;
  StartLeaving(s);
  // Lets clicks work again and keeps the next frame from sending the racer off once more.
  s.ChallengeMade = false;
  return LobbyAction::OpponentLeaves;
}

bool StepRouteDraw(TLobbyState& s, int& selectedRoute, int routeCount,
                   const std::function<std::string(int route)>& routeName, double dtS, const RandomPick& random) {
  if (!s.ChallengeMade || !s.Accepted || s.MessageTimer >= kRouteDrawFromS) return false;
  const bool drawn = EnsureRouteDrawn(s, selectedRoute, routeCount, routeName, random);
  // This pick only feeds the flickering name and never changes selectedRoute. Between 2 s and 1 s
  // left, a name held for 0.1 s gives about ten changes.
  if (s.RouteFlickerTimer == 0 && s.MessageTimer > kRouteShownFromS) {
    s.FlickerRouteName = routeName(DrawRoute(routeCount, random));
    s.RouteFlickerTimer = kFlickerS;
  }
  StepDown(s.RouteFlickerTimer, dtS);
  return drawn;
}

bool EnsureRouteDrawn(TLobbyState& s, int& selectedRoute, int routeCount,
                      const std::function<std::string(int route)>& routeName, const RandomPick& random) {
  // Makes repeated calls harmless: StepRouteDraw calls this each frame and the hand-over once
  // more, yet only the first call draws and returns true.
  if (selectedRoute != -1) return false;
  selectedRoute = DrawRoute(routeCount, random);
  s.SelectedRouteName = routeName(selectedRoute);
  return true;
}
