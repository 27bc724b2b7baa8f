// The lobby's racers as cars: created when one is due, driven up to the
// spot and away again, and the player's clicks and the racer's answer
// turned into paths, sounds and the hand-over.
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "car/opponents.h"
#include "career/profiles.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "modes/lobby_loop.h"
#include "modes/race_frame.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "sound/vantor_sound_system.h"
#include "world/ai_unit.h"
#include "world/freeze_files.h"
#include "world/track_unit.h"

namespace {

constexpr int kOpponentSlot = 255;

// For track 3, leg 1 gives trasa3spot_cpu1.txt, the way up to the spot, and leg 2
// trasa3spot_cpu2.txt, the way off.
std::string SpotPath(int leg) {
  return "trasa" + std::to_string(Globals.SelectedTrack) + "spot_cpu" + std::to_string(leg) + ".txt";
}

void PlayLobbySound(const char* name) {
  if (SoundManager) SoundManager->PlaySound(name, 0);
}

}  // namespace

// Replaces the racer's car when the flow says one is due. The previous car is kept until this
// point, so it can drive its leaving path while the spawn timer runs.
void TLobby::ArriveIfDue() {
  TLobbyState& s = LobbyState;
  if (!OpponentArrivalDue(s, ladder_.Count)) return;
  // Read before BeginOpponentArrival, which sets RequestedOpponent back to -1.
  const bool called = s.RequestedOpponent != -1;
  const int entry = BeginOpponentArrival(s, ladder_, GameRandomPick, [&s](int n) {
    os::LogLine("losowanie ai");
    os::LogLine(std::to_string(n));
    os::LogLine(std::to_string(s.Window.LastRow));
    os::LogLine(std::to_string(s.PlayerRank));
  });
  if (entry < 1) return;
  if (called) os::LogLine("ai on screen : " + std::to_string(entry));

  // The old car is silenced and released before the new one is created, so two racers never exist
  // together.
  if (opponent_) StopCarSounds(*opponent_);
  opponent_.reset();
  opponent_ = std::make_unique<TCarUnit>();
  opponent_->Create(1);
  opponent_->LightsOn = true;
  opponent_->LoadFromOpponentEntry(entry);
  const Vector3 place = track_->GetCarPlace(1);
  opponent_->InitCar(place.x, place.y, place.z, true, 0, true);
  driver_->LoadPath(SpotPath(1), false);
  LoadFreezeCar(*opponent_, os::ProgramDir() + "freeze/track" + std::to_string(Globals.SelectedTrack) + "cpu.frz");
  UpdateCarSounds(*opponent_);
}

// Runs right after ArriveIfDue, so a new racer gets its sounds and first driving step in the frame
// that creates it. An EndPoint other than -1 is reported on either path; NoteDriverAtEnd sorts out
// which one counts.
void TLobby::DriveOpponent(double frameTimeMs) {
  if (!opponent_) return;
  if (!opponent_->SoundsStarted2) StartCarSounds(*opponent_);
  driver_->DriveStep(*opponent_, frameTimeMs);
  NoteDriverAtEnd(LobbyState, driver_->EndPoint != -1);
}

// Only the path changes: the same car drives on from wherever it is, even when waved off before
// reaching the spot.
void TLobby::SendOpponentAway() { driver_->LoadPath(SpotPath(2), false); }

void TLobby::HandleClick() {
  TLobbyState& s = LobbyState;
  if (!MouseClicked() || s.Paused) return;
  if (s.HoveredButton != LobbyButton::None) PlayLobbySound("menu_click.ogg");
  // The rules work on a copy, and all three values are written back whatever the action: a stake
  // click returns None but still changes the stake. The initializers follow the member order of
  // TLobbyPurse.
  TLobbyPurse purse{Profile.Money, Globals.RaceStake, Globals.ChosenOpponent};
  const LobbyAction action =
      ApplyLobbyClick(s, s.HoveredButton, purse, Globals.SelectedTrack, ladder_, GameRandomPick);
  Profile.Money = purse.Money;
  Globals.RaceStake = purse.RaceStake;
  Globals.ChosenOpponent = purse.ChosenOpponent;
  switch (action) {
    case LobbyAction::OpponentLeaves:
      SendOpponentAway();
      break;
    case LobbyAction::LeaveToGarage:
      RequestLeave(StateCode::Garage);
      break;
    case LobbyAction::ChallengeAccepted:
      PlayLobbySound("ok.ogg");
      break;
    case LobbyAction::ChallengeRefused:
      PlayLobbySound("no.ogg");
      break;
    default:
      break;
  }
}

// Runs after HandleClick in the frame. A challenge answered by that click has its full time left,
// so nothing happens here until the timer has run out.
void TLobby::HandleAnswer() {
  switch (LobbyAnswerStep(LobbyState, Scheduler.LeaveRequested)) {
    case LobbyAction::HandOverToRace:
      HandOverToRace();
      break;
    case LobbyAction::OpponentLeaves:
      SendOpponentAway();
      break;
    default:
      break;
  }
}

void TLobby::HandOverToRace() {
  // Paused through the whole answer, the route was never drawn on screen:
  // the race still needs one.
  EnsureRouteDrawn(LobbyState, Globals.SelectedRoute, track_->CountRoutes(),
                   [this](int route) { return track_->GetRouteName(route); }, GameRandomPick);
  // The car is stored before the save and the request to leave. The stake was already taken from
  // Profile.Money on acceptance, so it is not charged again here.
  if (opponent_) StoreToCarSlot(*opponent_, kOpponentSlot);
  SaveProfileOnLeave();
  RequestLeave(StateCode::Race);
}
