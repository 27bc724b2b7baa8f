// The used-car lot's construction and destruction.
#include "modes/dealer_loop.h"

#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "car/part_file.h"
#include "career/profiles.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/random.h"
#include "common/settings.h"
#include "engine/loading_screen.h"
#include "modes/dealer_rules.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/file_list.h"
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

constexpr const char* kMusic = "Shop.mp3";
constexpr const char* kSoundList = "sfx/used.rdi";
constexpr double kFlyToRate = 0.00055;
// Group numbers of the lot's cars 0..4 and the passing car.
constexpr int kPassingCarGroup = 5;

struct Spot {
  double X, Z, Heading;
};
// In the order of lot_, so entry k is the place of car k + 1 as selectedCar_ counts. The first
// four stand side by side; the fifth stands apart with another heading.
constexpr std::array<Spot, kLotCars> kSpots = {{
    {9, 9, -145}, {3, 9, -145}, {-3, 9, -145}, {-9, 9, -145}, {-9, -1.5, 90},
}};

bool HasExtension(const std::string& name) { return name.find('.') != std::string::npos; }

// Keeps the names without a dot, so files with an extension that match the same pattern are not
// taken for parts.
std::vector<std::string> PartNames(const std::string& pattern) {
  std::vector<std::string> names;
  for (std::string& name : os::ListFiles(pattern))
    if (!HasExtension(name)) names.push_back(std::move(name));
  return names;
}

// A stock car of the body with one of its engines, freshly painted.
void LoadLotCar(TCarUnit& car, const std::string& body) {
  // The body's name serves as a prefix: "vireo" finds vireo_r4 as well as vireo_v6.
  const std::vector<std::string> engines = PartNames(PartFolder("engine") + body + "*");
  if (engines.empty()) throw GameError(PartFolder("engine") + " holds no engine for the body " + body);
  car.LoadNamedCar(body, engines[static_cast<std::size_t>(RandomInt(0, static_cast<int>(engines.size()) - 1))]);
}

}  // namespace

// Loads texts, pictures and map, then the cars, and lets the physics settle before the fade-in.
// RunFrame relies on all of it, as it uses track_, the five cars and the driver without checking
// them.
TUsedCars::TUsedCars() {
  os::LogLine("TUsedCars : Begin");
  garageTexts_ = LoadLangTexts("garaz.txt");
  dealerTexts_ = LoadLangTexts("komis.txt");
  carTexts_ = LoadLangTexts("samochod.txt");
  std::vector<GuiTexture> textures = {{"usedcarstop.png", "usedcarstop"}, {"usedcarsinfo.png", "usedcarsinfo"},
                                      {"star.png", "star"}};
  // Two pictures per button, the second digit telling the hover state: but60 and but61 up to but90
  // and but91. DrawButtons passes just "but6" to "but9".
  for (int n = 6; n <= 9; ++n)
    for (int hover = 0; hover <= 1; ++hover) {
      const std::string name = "but" + std::to_string(n) + std::to_string(hover);
      textures.push_back({name + ".png", name});
    }
  assets_.LoadGuiTextures(textures);

  track_ = TTrackUnit::LoadMap("komis", -1);
  FillLot();

  // Pairs with flyInRunning_, which starts true; UpdateFlyIn changes both together when the flight
  // ends.
  DrivingKeys.CameraMode = CameraModes::FlyTo;
  game_camera.LookYawTarget = 1.3;
  game_camera.CamDistTarget = 0;
  game_camera.FlyToRate = kFlyToRate;
  if (TV.MainCamera) {
    LoadFreezeCamera(os::ProgramDir() + "freeze/usedcars0.frz");
    LoadFreezeCameraTarget(os::ProgramDir() + "freeze/usedcars1.frz");
  }

  assets_.StartMusic(kMusic, kSoundList);
  RefreshLoadingScreen();
  RefreshLoadingScreen();
  // Three single steps let the cars drop onto their wheels before the first picture. The reset
  // then clears the stepper so that the first real frame starts afresh.
  for (int i = 0; i < 3; ++i) FixedSteps(kPhysicsStepMs);
  stepper_.Reset();
  StartFadeIn();
  passingTimer_ = kFirstPassingCarS;
  // Needed before the first frame: SendPassingCar uses the driver without a check. The steps above
  // could do without it because there is no passing car yet.
  passingDriver_ = std::make_unique<TAIUnit>();
  RegisterDumpFields();
  os::LogLine("go");
}

// The dump fields go first because they read the lot through this object. Then the passing car
// falls silent and is freed, and the cars go before the track they stand on.
TUsedCars::~TUsedCars() {
  dump_.clear();
  if (passing_) StopCarSounds(*passing_);
  passing_.reset();
  passingDriver_.reset();
  for (auto& car : lot_) car.reset();
  if (track_) track_->UnLoadMap();
  track_.reset();
}

// Builds the five cars from a plan and records their bodies for the next visit. A missing body
// folder or engine throws, which ends the construction of the lot.
void TUsedCars::FillLot() {
  const std::vector<std::string> bodies = PartNames(PartFolder("body") + "*");
  if (bodies.empty()) throw GameError(PartFolder("body") + " holds no car bodies");
  const std::vector<LotCarPlan> plan =
      PlanLot(Profile.Day, bodies, RecentLotBodies, [](int n) { return RandomInt(0, n - 1); });
  // Cleared after planning, since PlanLot still needs the previous visit's list. The plan holds
  // its own strings, so clearing does not affect it.
  RecentLotBodies.clear();
  for (int k = 0; k < kLotCars; ++k) {
    const LotCarPlan& p = plan[static_cast<std::size_t>(k)];
    auto car = std::make_unique<TCarUnit>();
    car->Create(k);
    // An empty engine asks for a random one of the body's engines; the fixed cars of the first day
    // name theirs.
    if (p.Engine.empty()) {
      LoadLotCar(*car, p.Body);
    } else {
      car->LoadNamedCar(p.Body, p.Engine);
    }
    const Spot& spot = kSpots[static_cast<std::size_t>(k)];
    car->InitCar(spot.X, 0, spot.Z, false, spot.Heading, false);
    // Keeps the parked cars from rolling, as FixedSteps simulates them along with the passing car.
    car->Controls.HandbrakeKey = true;
    lot_[static_cast<std::size_t>(k)] = std::move(car);
    // What this visit showed; the next one offers other bodies where it can.
    RecentLotBodies.push_back(p.Body);
  }
}

// Registers functions and not values, so a dump shows the state at the moment it is taken. Several
// of them capture this object, which is why the destructor empties the list first.
void TUsedCars::RegisterDumpFields() {
  using nlohmann::json;
  dump_.emplace_back("Money", [] { return json(Profile.Money); });
  dump_.emplace_back("Day", [] { return json(Profile.Day); });
  dump_.emplace_back("Respect", [] { return json(Profile.Respect); });
  dump_.emplace_back("CurrentCar", [] { return json(Profile.CurrentCar); });
  dump_.emplace_back("SelectedCar", [this] { return json(selectedCar_); });
  dump_.emplace_back("FlyInRunning", [this] { return json(flyInRunning_); });
  dump_.emplace_back("NoSlotNotice", [this] { return json(noSlotNotice_); });
  dump_.emplace_back("CardShown", [this] { return json(CardShown()); });
  dump_.emplace_back("LotCars", [this] {
    json cars = json::array();
    for (const auto& car : lot_)
      cars.push_back({{"Body", car->BodyFile}, {"Engine", car->EngineFile}, {"Price", car->CarValue}});
    return cars;
  });
  dump_.emplace_back("PassingCar", [this] { return json(passing_ != nullptr); });
}
