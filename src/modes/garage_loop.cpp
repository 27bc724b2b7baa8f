// The garage's construction and destruction.
#include "modes/garage_loop.h"

#include "car/car_physics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/settings.h"
#include "engine/loading_screen.h"
#include "modes/garage_start.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "ui/career_messages.h"
#include "ui/dialogs.h"
#include "ui/phone.h"
#include "world/camera_unit.h"
#include "world/track_unit.h"

namespace {

constexpr const char* kMusic = "Garage.mp3";
constexpr const char* kSoundList = "sfx/garage.rdi";
constexpr const char* kBuiltInProfile = "kivro";
// One second of simulation before the fade-in, so the car has settled on
// its springs by the time it can be seen.
constexpr int kSettleSteps = 120;

// Raised by StartGarageWithBuiltInProfile and lowered by the next TGarage constructor, so the call
// has to come before the garage is built to have an effect on it.
bool builtInProfilePending = false;

// The picker, the route thumbnails and the lock are drawn without a colour key.
std::vector<GuiTexture> GarageTextureList() {
  std::vector<GuiTexture> list = {
      {"blackback.png", "blackback"},   {"blackbackh.png", "blackbackh"}, {"blackbackm.png", "blackbackm"},
      {"colorpicker.png", "colorpicker", 0}, {"garagetop.png", "garagetop"}, {"phone.png", "phone"},
      {"helper.png", "helper"},         {"shoptemplate.png", "shoptemplate"}, {"lock.dds", "lock", 0},
  };
  // DrawMap builds the same keys, "map" and "track" plus the track number, so this range has to
  // cover kFirstMapTrack to kLastMapTrack. Track 3 loads map_track3.dds as "map3" and track3.png
  // as "track3".
  for (int n = 1; n <= 5; ++n) {
    list.push_back({"map_track" + std::to_string(n) + ".dds", "map" + std::to_string(n)});
    list.push_back({"track" + std::to_string(n) + ".png", "track" + std::to_string(n), 0});
  }
  // The last digit is the hover state and the digits before it are the button number, so no two
  // names collide: button 1 without hover is "but10", button 10 without hover is "but100".
  for (int n = 0; n <= 14; ++n)
    for (int hover = 0; hover <= 1; ++hover) {
      const std::string name = "but" + std::to_string(n) + std::to_string(hover);
      list.push_back({name + ".png", name});
    }
  return list;
}

}  // namespace

void StartGarageWithBuiltInProfile() { builtInProfilePending = true; }

// The order matters. The profile has to be settled first, because the day's competition and the
// car slot are read from it. LoadCar then needs the unit created just before it and sets
// carShown_, which decides whether the physics settles under an orbiting camera or the empty
// turntable is framed.
TGarage::TGarage() {
  os::LogLine("garage load");
  // The developer's start plays its own profile, once: a later garage
  // keeps whatever profile the player chose in the main menu.
  if (builtInProfilePending) {
    builtInProfilePending = false;
    // LoadProfile takes no argument, so the name has to stand in Profile before the call.
    Profile.ProfileName = kBuiltInProfile;
    LoadProfile();
  }
  // The leading :: reaches the free function in garage_rules; without it the member of the same
  // name, which takes no day, would hide it.
  competition_ = ::CompetitionOfDay(Profile.Day);
  Globals.TextEntryActive = false;
  // A step of 0 only clamps: a stored 0 becomes track 1 and a stored 9 becomes track 5.
  Globals.SelectedTrack = StepMapTrack(Globals.SelectedTrack, 0);
  DialogState.DialogResume = false;
  Phone.PhoneVisible = false;

  garageTexts_ = LoadLangTexts("garaz.txt");
  trackTexts_ = LoadLangTexts("trasyopis.txt");
  carTexts_ = LoadLangTexts("samochod.txt");
  assets_.LoadGuiTextures(GarageTextureList());

  track_ = TTrackUnit::LoadMap("garaz", -1);
  car_ = std::make_unique<TCarUnit>();
  car_->Create(0);
  LoadCar();

  DrivingKeys.CameraMode = CameraModes::GarageOrbit;
  game_camera.CameraSubMode = 0;
  game_camera.LookYawTarget = 1.3;
  game_camera.OrbitAngle = -45;
  game_camera.CamDistTarget = 0;

  assets_.StartMusic(kMusic, kSoundList);

  RefreshLoadingScreen();
  RefreshLoadingScreen();
  // The camera is placed after the settling steps, so it is aimed at the car where it came to rest
  // and not where it was set down.
  if (carShown_) {
    for (int i = 0; i < kSettleSteps; ++i) FixedSteps(kPhysicsStepMs);
    OrbitCamera(*car_, true, Globals.FrameTime);
  } else {
    PlaceCameraWithoutCar();
  }
  stepper_.Reset();
  StartFadeIn();

  ShowGarageMessages();
  RegisterDumpFields();
}

// Users go before what they use. The dump getters read car_ through this, and the shop was handed
// a plain pointer to the car, so both are dropped while the car still exists. The car's sounds are
// also stopped before it is freed, since StopCarSounds needs the unit. The track is unloaded
// through its own call before its pointer is released.
TGarage::~TGarage() {
  dump_.clear();
  shop_.reset();
  if (car_) StopCarSounds(*car_);
  car_.reset();
  if (track_) track_->UnLoadMap();
  track_.reset();
}

// Fills car_ from the profile's current slot. Slot 0 or an unused slot leaves carShown_ false and
// returns early; car_ still exists then but holds no loaded car, so code that needs a real car has
// to ask carShown_ and not test the pointer.
void TGarage::LoadCar() {
  const int slot = Profile.CurrentCar;
  carShown_ = slot != 0 && Profile.CarSlots[static_cast<std::size_t>(slot)].Used != 0;
  if (!carShown_) return;
  car_->LoadFromCarSlot(slot);
  car_->InitCar(0, 0, 0, true, 90, false);
  // A borrowed pointer: car_ keeps ownership, and this entry has to be set again if car_ is ever
  // replaced.
  cars_[0].Car = car_.get();
}

void TGarage::PlaceCameraWithoutCar() {
  // The orbit needs a car to circle; the empty turntable is shown from
  // where the orbit starts.
  if (!TV.MainCamera) return;
  // Equal x and z put the camera on the diagonal, about 5.5 units from the centre on the ground
  // plane (3.9 times the root of 2), looking slightly down at a point 0.4 above it.
  SetMainCameraLens(0.01, Globals.WideScreen ? 60.0 : 70.0);
  TV.MainCamera->SetPosition({-3.9f, 1.3f, -3.9f});
  TV.MainCamera->SetLookAt({0, 0.4f, 0});
}

// carShown_ is tested first, so the part data of a unit without a loaded car never counts.
bool TGarage::CarHasHydraulics() const { return carShown_ && !car_->HydroFile.empty(); }

// The flags are independent, so the order of the tests decides when several are set: a sale
// confirmation wins over the car list it belongs to. Pausing is not a screen here; a paused garage
// still reports the screen underneath.
TGarage::Screen TGarage::OpenScreen() const {
  if (sellConfirm_) return Screen::SellConfirm;
  if (carsOpen_) return Screen::Cars;
  if (mapOpen_) return Screen::Map;
  if (specsOpen_) return Screen::Specs;
  if (shopOpen_) return Screen::Shop;
  if (testMenuOpen_) return Screen::TestMenu;
  return Screen::Main;
}

const char* TGarage::ScreenName(Screen screen) {
  switch (screen) {
    case Screen::Main: return "main";
    case Screen::TestMenu: return "test menu";
    case Screen::Map: return "map";
    case Screen::Cars: return "car list";
    case Screen::SellConfirm: return "sale confirmation";
    case Screen::Specs: return "car sheet";
    case Screen::Shop: return "tuning shop";
  }
  return "main";
}

// Each getter runs when the dump is taken, so it reports the value of that moment and not of
// registration. CarPosition uses car_ without a check, which holds because the constructor creates
// the unit first and the destructor clears dump_ before freeing it.
void TGarage::RegisterDumpFields() {
  using nlohmann::json;
  dump_.emplace_back("Money", [] { return json(Profile.Money); });
  dump_.emplace_back("Day", [] { return json(Profile.Day); });
  dump_.emplace_back("Respect", [] { return json(Profile.Respect); });
  dump_.emplace_back("CurrentCar", [] { return json(Profile.CurrentCar); });
  dump_.emplace_back("GarageScreen", [this] { return json(ScreenName(OpenScreen())); });
  dump_.emplace_back("SelectedTrack", [] { return json(Globals.SelectedTrack); });
  dump_.emplace_back("SelectedSlot", [this] { return json(selectedSlot_); });
  dump_.emplace_back("CompetitionOfDay", [this] { return json(static_cast<int>(competition_)); });
  dump_.emplace_back("CarShown", [this] { return json(carShown_); });
  dump_.emplace_back("CarPosition", [this] {
    return json::array({car_->Position.x, car_->Position.y, car_->Position.z});
  });
  dump_.emplace_back("PhoneVisible", [] { return json(Phone.PhoneVisible); });
  dump_.emplace_back("Paused", [this] { return json(paused_); });
}
