#pragma once
// The lobby's course with its racers, one at a time, without the screen:
// a racer is created when the spawn timer runs out, drives up to the spot,
// waits beside the player's car while the player opens a challenge, sets
// the stake and proposes, and either accepts (3 s of reply and route draw,
// then the race) or refuses (2 s, then it drives off); waved away or sent
// off by the ranking screen it drives off at once. The next one is created
// 10 s after the previous one starts to leave. The lobby mode runs these
// steps in its frame and does what they report (cars, paths, sounds).
//
// Times are seconds.
#include <string>

#include "modes/lobby_rules.h"

// The buttons of the lobby as the frame's hover reports them.
namespace LobbyButton {
enum : int {
  None = -1,
  Challenge = 0,
  NextOpponent = 1,
  StakeUp = 2,
  StakeDown = 3,
  Propose = 4,
  Back = 100,
  Ranking = 101,
  RankingEntry = 500,  // + the entry number
};
}

// The lobby in progress, one for the process. RankingShown is the one flag
// a new visit does not reset: the ranking screen open when the player left
// is open again on coming back.
struct TLobbyState {
  int PlayerRank = 1;
  TRankingWindow Window;
  int ShownOpponent = 0;        // the entry of the racer now in the lobby
  int LastShownOpponent = -1;   // the one before (-1 none)
  int RequestedOpponent = -1;   // called from the ranking (-1 none)
  double SpawnTimer = 0;        // until the next racer is created
  bool SpawnTimerRunning = true;
  bool OpponentArrived = false, OpponentLeaving = false;
  bool ChallengeOpen = false;   // the stake controls show
  bool ChallengeMade = false;   // the race was proposed, the answer runs
  bool Accepted = false;
  int ReplyIndex = 0;           // 0..8
  double MessageTimer = 0;      // until the answer takes effect
  bool RankingShown = false;
  double RouteFlickerTimer = 0;
  std::string FlickerRouteName, SelectedRouteName;
  int HoveredButton = LobbyButton::None, PrevHoveredButton = LobbyButton::None;
  bool Paused = false;
};
extern TLobbyState LobbyState;

// The game's own generator (common/random.h) as the rules take it.
int GameRandomPick(int low, int high);

// What the player has and agrees to: the profile's money, the stake (kept
// between visits) and the entry the race will be against.
struct TLobbyPurse {
  int Money = 0;
  int RaceStake = 100;
  int ChosenOpponent = 1;
};

// What a step asks of the mode.
enum class LobbyAction {
  None,
  OpponentLeaves,     // load the leaving path for the racer
  LeaveToGarage,      // fade out (music too) and hand over to the garage
  ChallengeAccepted,  // "ok.ogg"
  ChallengeRefused,   // "no.ogg"
  HandOverToRace,     // the racer's car into slot 255, save, race
};

// A new visit: the player's rank and the window around it, nobody shown or
// called, the spawn timer at 0 and running (the first racer comes at once),
// no challenge, not paused. RankingShown stays as it was.
void EnterLobbyState(TLobbyState& state, const TLadder& ladder);

// The frame's timers: the spawn timer while running, the answer's timer
// always (also while paused); neither goes below 0.
void StepLobbyTimers(TLobbyState& state, double dtS);

// A racer is due: the spawn timer is out, the ranking is closed, and there
// is somebody left to come (an unbeaten entry, or one called).
bool OpponentArrivalDue(const TLobbyState& state, int count);
// Creates the next racer's terms: the called entry, or the draw. Clears the
// challenge, starts the 10 s that run once it leaves. Returns its entry, -1
// when nobody can come (the state is then left as it was).
int BeginOpponentArrival(TLobbyState& state, const TLadder& ladder, const RandomPick& random,
                         const std::function<void(int entry)>& onTry = {});
// The racer's driver reached the end of the arrival path.
void NoteDriverAtEnd(TLobbyState& state, bool driverAtEndPoint);

// A click on `button` (None for a click on nothing), unless paused. While an
// answer runs no button works. Every other click applies the stake's limits
// against the racer in the lobby.
LobbyAction ApplyLobbyClick(TLobbyState& state, int button, TLobbyPurse& purse, int track, const TLadder& ladder,
                            const RandomPick& random);

// After the clicks: once the answer's time is up, an accepted challenge
// hands over to the race and a refused one sends the racer off. Nothing
// while a hand-over is under way.
LobbyAction LobbyAnswerStep(TLobbyState& state, bool leavePending);

// The route draw of an accepted challenge, run each frame the answer shows
// (`selectedRoute` -1 until drawn): in its last two seconds the route is
// drawn once (true: play "ok.ogg"), route names flicker every 0.1 s until
// the last second. `routeName` gives a route's name.
bool StepRouteDraw(TLobbyState& state, int& selectedRoute, int routeCount,
                   const std::function<std::string(int route)>& routeName, double dtS, const RandomPick& random);
// The route as the race needs it: drawn now when the answer's time ran out
// without the draw (the game was paused through it).
bool EnsureRouteDrawn(TLobbyState& state, int& selectedRoute, int routeCount,
                      const std::function<std::string(int route)>& routeName, const RandomPick& random);
