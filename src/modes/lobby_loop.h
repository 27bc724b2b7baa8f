#pragma once
// The lobby: the career's meeting place on a track. The player's car stands
// parked at its spot while street racers from the track's ladder drive up
// one at a time and stop beside it. The player waves one away, or opens a
// challenge, sets the stake and proposes the race; an accepted challenge
// takes the stake, draws the route and hands over to the race, a refused
// one sends the racer off and another comes. The ranking screen lists the
// ladder around the player and calls any racer on it next. Leaving the
// lobby, to the race or to the garage, ends the day.
//
// The course with the racers is modes/lobby_flow.h, the numbers behind it
// modes/lobby_rules.h; this class holds the scene and runs the frame.
#include <array>
#include <memory>
#include <vector>

#include "car/step_cars.h"
#include "common/fixed_step.h"
#include "common/state_dump.h"
#include "modes/lobby_flow.h"
#include "platform/os/text_list.h"

class TAIUnit;
class TCarUnit;
class TTrackUnit;

class TLobby {
 public:
  TLobby();
  ~TLobby();
  TLobby(const TLobby&) = delete;
  TLobby& operator=(const TLobby&) = delete;

  void RunFrame(double frameTimeMs);

  TCarUnit& Player() { return *player_; }
  TCarUnit* Opponent() { return opponent_.get(); }
  TTrackUnit& Track() { return *track_; }
  const TLadder& Ladder() const { return ladder_; }

 private:
  // lobby_opponents.cpp
  void ArriveIfDue();
  void DriveOpponent(double frameTimeMs);
  void SendOpponentAway();
  void HandleClick();
  void HandleAnswer();
  void HandOverToRace();
  // lobby_frame.cpp
  void FixedSteps(double frameTimeMs);
  void DebugWindowKeys();
  void FadeMusicOnLeave();
  void HandlePause();
  void FinishLeave();
  // lobby_draw.cpp
  void DrawOverlay(double dtS);
  void DrawPlayerFigures();
  void DrawOpponentPanel(double dtS);
  void DrawAnswer(double dtS);
  void DrawStatusLine();
  void DrawCornerButtons();  // back (100) and ranking (101)
  // lobby_ranking.cpp
  void DrawLobbyRanking();

  std::vector<StateDumpField> DumpFields();
  const std::string& LobbyText(std::size_t line) const;

  // Released with the lobby, also when its construction fails half-way.
  struct Textures {
    std::vector<int> Ids;
    Textures() = default;
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;
    ~Textures();
  };

  os::TextList lobbyTexts_, garageTexts_, carTexts_;
  Textures textures_;
  std::unique_ptr<TTrackUnit> track_;
  std::unique_ptr<TCarUnit> player_, opponent_;
  std::unique_ptr<TAIUnit> driver_;
  TLadder ladder_;
  TFixedStepper stepper_;
  bool windowKeyDown_ = false;  // the ranking window key, to act once a press
  std::vector<StateDumpField> dump_;
};
