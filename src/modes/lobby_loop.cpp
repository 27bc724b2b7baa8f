/*
 * Builds the lobby's scene and takes it down again. The constructor goes from the opponent list
 * and ladder to the lobby state, then texts, images, track, parked car, camera and sound, and
 * finally settles the car and starts the fade-in. Later steps use what earlier ones made, and the
 * track and car come from Globals.SelectedTrack and Profile.CurrentCar, which must be set
 * beforehand. The destructor drops the dump fields first, since they read the cars, and releases
 * the cars before the track object.
 */
#include "modes/lobby_loop.h"

#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "car/drivetrain.h"
#include "car/opponents.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/settings.h"
#include "engine/loading_screen.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "world/ai_unit.h"
#include "world/camera_unit.h"
#include "world/freeze_files.h"
#include "world/track_unit.h"

namespace {

constexpr const char* kSoundList = "sfx/lobby.rdi";
constexpr const char* kMusic = "Zembrak__elektro_world.mp3";
constexpr int kGuiColorKey = -327764;
constexpr int kButtonImages[] = {2, 6, 7, 8, 9, 15};
constexpr const char* kPanelImages[] = {"usedcarstop", "blackbackh", "ok"};
// Slots with the pulsing effect are the race's markings; the lobby hides them.
constexpr int kHiddenFx = 4;
constexpr int kLobbySlots = 11;
constexpr double kLensNear = 0.18, kLensWiden = 15;
// One long step brings the parked car's controls and drive-train to rest.
constexpr double kSettleControlsMs = 13333.333;
constexpr float kSettleWorldS = 0.013333333f;

// With track 3 selected, "spot.frz" gives freeze/track3spot.frz under the program's folder.
std::string TrackFile(const char* kind) {
  return os::ProgramDir() + "freeze/track" + std::to_string(Globals.SelectedTrack) + kind;
}

// The ladder walk as the log shows it: each entry up to the first one the
// player has not beaten.
void LogLadder(const TLadder& ladder) {
  // Entries count from 1, so index 0 is passed over and the last one is kOpponentEntries - 1.
  for (int n = 1; n <= kOpponentEntries - 1; ++n) {
    const bool beaten = ladder.IsBeaten(n);
    os::LogLine("ai " + std::to_string(n) + " fileid: " + std::to_string(Opponents[std::size_t(n)].Section) +
                (beaten ? " def" : " not def"));
    if (!beaten) break;
  }
}

}  // namespace

// A member's destructor does this because ~TLobby does not run when the constructor throws, while
// members already built are still destroyed.
TLobby::Textures::~Textures() {
  if (!TV.TextureFactory) return;
  for (int id : Ids) TV.TextureFactory->Release(id);
}

TLobby::TLobby() {
  Globals.QuickRace = false;
  os::LogLine(":: Lobby Create");
  // Comes before LadderOf and LogLadder, which work from the opponent tables.
  LoadOpponentList("list" + std::to_string(Globals.SelectedTrack), true, false);
  // -1 marks the route as not drawn; a number left from an earlier race would make
  // EnsureRouteDrawn skip the draw.
  Globals.SelectedRoute = -1;
  os::LogLine("selected_track " + std::to_string(Globals.SelectedTrack));
  ladder_ = LadderOf(Profile, Globals.SelectedTrack, OpponentTable);
  LogLadder(ladder_);
  // The rank and the ranking window are worked out from the ladder, so it has to be complete by
  // now.
  EnterLobbyState(LobbyState, ladder_);

  lobbyTexts_ = LoadLangTexts("lobby.txt");
  garageTexts_ = LoadLangTexts("garaz.txt");
  carTexts_ = LoadLangTexts("samochod.txt");
  if (TV.TextureFactory) {
    const std::string gui = os::ProgramDir() + "Textures/gui/";
    // Each number gives two images, one per state: 2 loads but20 and but21, 15 loads but150 and
    // but151, twelve textures in all.
    for (int k : kButtonImages)
      for (const char* state : {"0", "1"}) {
        const std::string name = "but" + std::to_string(k) + state;
        textures_.Ids.push_back(TV.TextureFactory->LoadTexture(gui + name + ".png", name, -1, -1, kGuiColorKey));
      }
    for (const char* name : kPanelImages)
      textures_.Ids.push_back(TV.TextureFactory->LoadTexture(gui + name + ".png", name, -1, -1, kGuiColorKey));
  }

  track_ = TTrackUnit::LoadMap("trasa" + std::to_string(Globals.SelectedTrack), 0);
  for (int i = 0; i < kLobbySlots; ++i) {
    TTrackSlot& slot = track_->Slots[std::size_t(i)];
    if (slot.Loaded && slot.Visible && slot.Fx == kHiddenFx) slot.Visible = false;
  }

  // CurrentCar 0 is a valid choice by itself; it is an error only when slot 0 is unused as well.
  if (Profile.CurrentCar == 0 && !Profile.CarSlots[0].Used)
    throw GameError("lobby: the profile has no current car to park");
  player_ = std::make_unique<TCarUnit>();
  player_->Create(0);
  player_->LightsOn = true;
  player_->LoadFromCarSlot(Profile.CurrentCar);
  const Vector3 place = track_->GetCarPlace(1);
  player_->InitCar(place.x, place.y, place.z, false, 0, false);

  DrivingKeys.CameraMode = CameraModes::FlyTo;
  game_camera.DrawPlayerCar = true;
  game_camera.Paused = false;
  LoadFreezeScene(*player_, TrackFile("spot.frz"));
  // Adds to the current field of view, so it must run once per scene and after LoadFreezeScene: 45
  // would become 60, and a second call 75.
  if (!Globals.WideScreen) SetMainCameraLens(kLensNear, game_camera.CurrentFov + kLensWiden);

  if (SoundManager) {
    SoundManager->LoadSound(kMusic, Settings.vol_menumusic, 0, true, false, true);
    SoundManager->PlaySound(kMusic, 0);
    SoundManager->LoadSoundList(kSoundList);
  }
  RefreshLoadingScreen();
  RefreshLoadingScreen();

  // The handbrake is set and the throttle cleared before the long step, so that the controls
  // settle on the parked state and not on leftover input.
  TCarControls& c = player_->Controls;
  c.SteerRightKey = false;
  c.HandbrakeKey = true;
  player_->Throttle = 0;
  UpdateControls(*player_, kSettleControlsMs);
  UpdateDrivetrain(*player_, kSettleControlsMs);
  // Two short steps move the physics world on by about 27 ms in total, after the controls and
  // drive-train have settled.
  if (TV.Physics) {
    TV.Physics->Simulate(kSettleWorldS);
    TV.Physics->Simulate(kSettleWorldS);
  }
  stepper_.Reset();
  StartFadeIn();
  // ArriveIfDue and DriveOpponent use the driver without a null check, so it must exist before the
  // first frame.
  driver_ = std::make_unique<TAIUnit>();
  dump_ = DumpFields();
}

TLobby::~TLobby() {
  // The fields hold this and read player_ and opponent_, so they go before either car is released.
  dump_.clear();
  driver_.reset();
  lobbyTexts_.Clear();
  garageTexts_.Clear();
  carTexts_.Clear();
  if (track_) track_->UnLoadMap();
  // Sounds stop while both cars still exist; opponent_ is null if no racer has come yet.
  for (TCarUnit* car : {player_.get(), opponent_.get()})
    if (car) StopCarSounds(*car);
  opponent_.reset();
  player_.reset();
  track_.reset();
  if (SoundManager) {
    SoundManager->UnloadSound(kMusic, 0);
    SoundManager->UnloadSoundList(kSoundList);
  }
}

// Returns a reference, so the fallback has to be static to outlive the call. A line past the end
// of the text file gives an empty string instead of a read out of range.
const std::string& TLobby::LobbyText(std::size_t line) const {
  static const std::string kNone;
  return line < lobbyTexts_.Count() ? lobbyTexts_.Line(line) : kNone;
}

// Each field is a function that reads its value when called, so the list is built once and stays
// current. Capturing s by reference is valid after the return because it refers to the global
// LobbyState, not to a local object.
std::vector<StateDumpField> TLobby::DumpFields() {
  using nlohmann::json;
  const TLobbyState& s = LobbyState;
  std::vector<StateDumpField> f;
  f.emplace_back("ShownOpponent", [&s] { return json(s.ShownOpponent); });
  f.emplace_back("OpponentArrived", [&s] { return json(s.OpponentArrived); });
  f.emplace_back("OpponentLeaving", [&s] { return json(s.OpponentLeaving); });
  f.emplace_back("PlayerRank", [&s] { return json(s.PlayerRank); });
  f.emplace_back("RaceStake", [] { return json(Globals.RaceStake); });
  f.emplace_back("ChallengeOpen", [&s] { return json(s.ChallengeOpen); });
  f.emplace_back("ChallengeMade", [&s] { return json(s.ChallengeMade); });
  f.emplace_back("Accepted", [&s] { return json(s.Accepted); });
  f.emplace_back("ReplyIndex", [&s] { return json(s.ReplyIndex); });
  f.emplace_back("RankingShown", [&s] { return json(s.RankingShown); });
  f.emplace_back("SelectedRoute", [] { return json(Globals.SelectedRoute); });
  f.emplace_back("ChosenOpponent", [] { return json(Globals.ChosenOpponent); });
  f.emplace_back("Paused", [&s] { return json(s.Paused); });
  f.emplace_back("Money", [] { return json(Profile.Money); });
  f.emplace_back("Day", [] { return json(Profile.Day); });
  // Has no null check: the player's car must live as long as the field does.
  f.emplace_back("PlayerPosition", [this] {
    const Vector3& p = player_->Position;
    return json::array({p.x, p.y, p.z});
  });
  f.emplace_back("OpponentPosition", [this] {
    // Before the first racer there is no position, so the field gives null.
    if (!opponent_) return json(nullptr);
    const Vector3& p = opponent_->Position;
    return json::array({p.x, p.y, p.z});
  });
  return f;
}
