/*
 * Builds the menu's scene and tears it down again. The constructor resets the shared flags, loads
 * the track and a parked car, then the pictures, texts and sounds, places car and camera from
 * freeze files, and settles the physics before the fade in starts. The destructor releases what
 * was loaded. Graphics, physics and sound objects are checked before use, so the menu can be built
 * without them.
 */
#include "modes/menu_loop.h"

#include "car/car_physics.h"
#include "car/car_unit.h"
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
#include "world/camera_unit.h"
#include "world/freeze_files.h"
#include "world/track_unit.h"

namespace {

constexpr const char* kSoundList = "sfx/menu.rdi";
constexpr const char* kMusic = "Menu.mp3";
constexpr const char* kNightBed = "menu_music.ogg";
constexpr const char* kCarFile = "menu/car.ini";

struct TextureFile {
  const char* Path;
  const char* Name;
};
constexpr TextureFile kTextures[] = {
    {"Textures\\gui\\menutop.png", "menutop"},
    {"Textures\\intro\\logo.dds", "logo"},
    {"Textures\\gui\\loga.png", "loga"},
    {"Textures\\gui\\keyboard.dds", "keyboard"},
};

}  // namespace

TMenu::TMenu() {
  os::LogLine("TMenu : Begin");
  RefreshLoadingScreen();
  Globals.QuickRace = false;
  Globals.ProfileNameText = "a";
  Globals.ProfileNameNotice = false;
  Globals.TextEntryActive = false;
  // HandleClick ignores clicks while this is set, so a request left from the previous state would
  // leave the menu deaf.
  Scheduler.LeaveRequested = false;
  ResetMenuState(state_);

  track_ = TTrackUnit::LoadMap("menu", -1);
  car_ = std::make_unique<TCarUnit>();
  car_->Create(0);
  car_->LoadFromOpponentFile(kCarFile, 1);
  car_->LightsOn = true;
  car_->InitCar(0, 0, 0, false, 0, false);
  // Parked: every wheel held, so the car stands where the freeze file puts it.
  car_->LockAllWheels = true;
  // StepCars and the frame's fixed steps reach the car through this list, which does not own it;
  // car_ does.
  cars_[0].Car = car_.get();

  if (TV.TextureFactory) {
    for (const TextureFile& t : kTextures) {
      // A missing picture leaves a gap; the menu still works without it.
      try {
        // Only an id that loaded is stored, so FreeTextures has no failed entries to release.
        textures_.push_back(TV.TextureFactory->LoadTexture(os::ProgramDir() + t.Path, t.Name));
      } catch (const GameError& e) {
        os::LogLine(std::string("TMenu : ") + e.what());
      }
    }
  }

  texts_.Cameras = LoadLangTexts("cam.txt");
  texts_.Buttons = LoadLangTexts("menu.txt");
  texts_.Options = LoadLangTexts("opcje.txt");
  texts_.Credits = LoadLangTexts("autorzy.txt");
  texts_.QuickRace = LoadLangTexts("szybkagra.txt");
  texts_.Other = LoadLangTexts("inne.txt");
  texts_.Keys = LoadLangTexts("klawisze.txt");

  DrivingKeys.CameraMode = CameraModes::FlyTo;
  game_camera.FlyToRate = 0.0035;
  const std::string home = MenuFreezePath(MenuHomeCamera());
  LoadFreezeCar(*car_, home);
  // The view starts at one preset and gets the home preset as its target, so with the FlyTo mode
  // set above the menu opens with a camera flight.
  LoadFreezeCamera(MenuFreezePath("freeze\\premenu.frz"));
  LoadFreezeCameraTarget(home);

  if (SoundManager) {
    SoundManager->LoadSound(kMusic, Settings.vol_menumusic, 0, true, false, true);
    // Records that the music was loaded by itself, outside the sound list, so the destructor must
    // unload it separately.
    musicLoaded_ = true;
    SoundManager->PlaySound(kMusic, 0);
    SoundManager->LoadSoundList(kSoundList);
  }
  RefreshLoadingScreen();
  RefreshLoadingScreen();
  // One step settles the car on its wheels before the first frame shows it.
  stepper_.Reset();
  // This has to follow LoadFreezeCar, which sets where the car stands, and the locking of the
  // wheels.
  if (TV.Physics) StepCars(*TV.Physics, cars_);
  if (SoundManager) SoundManager->PlaySound(kNightBed, 0);

  // These entries read the state when they are called, not now, so each dump shows current values.
  // Most of them capture this and must not outlive the menu.
  dump_.emplace_back("MenuScreen", [this] { return nlohmann::json(state_.MenuScreen); });
  dump_.emplace_back("HoveredItem", [this] { return nlohmann::json(state_.HoveredItem); });
  dump_.emplace_back("OptionsTab", [this] { return nlohmann::json(state_.OptionsTab); });
  dump_.emplace_back("KeysPage", [this] { return nlohmann::json(state_.KeysPage); });
  // Gives the waiting cell as its item number, for instance 114 for action 4, column 2, or null
  // when no cell waits.
  dump_.emplace_back("WaitingCell", [this] {
    return state_.WaitingCell ? nlohmann::json(KeyCellItem(*state_.WaitingCell)) : nlohmann::json(nullptr);
  });
  dump_.emplace_back("KeysNotice", [this] { return nlohmann::json(state_.KeysNotice); });
  dump_.emplace_back("SelectedIndex", [this] { return nlohmann::json(state_.SelectedIndex); });
  dump_.emplace_back("ProfileNameText", [] { return nlohmann::json(Globals.ProfileNameText); });
  dump_.emplace_back("QuickRace", [] { return nlohmann::json(Globals.QuickRace); });
  dump_.emplace_back("ProfileNames", [this] { return nlohmann::json(state_.ProfileNames.Lines()); });
  dump_.emplace_back("RestartNeeded", [this] { return nlohmann::json(state_.RestartNeeded); });
  StartFadeIn();
  os::LogLine("TMenu : End");
}

TMenu::~TMenu() {
  // Goes first, because the entries read state_, which is emptied further down.
  dump_.clear();
  Globals.TextEntryActive = false;
  FreeTextures();
  texts_ = {};
  state_.ProfileNames.Clear();
  state_.ProfileDates.Clear();
  // The map is unloaded while the car still exists, and the track object itself goes after the
  // car.
  if (track_) track_->UnLoadMap();
  car_.reset();
  track_.reset();
  if (SoundManager) {
    if (musicLoaded_) SoundManager->UnloadSound(kMusic, 0);
    SoundManager->UnloadSoundList(kSoundList);
  }
}

void TMenu::FreeTextures() {
  if (TV.TextureFactory)
    for (int id : textures_) TV.TextureFactory->Release(id);
  // Emptying the list keeps a second call from releasing the same ids again.
  textures_.clear();
}
