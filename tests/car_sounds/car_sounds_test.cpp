// A car's sounds in the sound manager: what each car loads, how the engine,
// idle, traction and forced-intake sounds follow the drive-train, the
// blow-off, the start and stop of the loops, and where the sounds sit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "platform/gfx/camera.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "platform_audio/sound_files.h"
#include "sound/vantor_sound_system.h"

namespace {

// The tests run the real sound manager on tones written to a temporary folder, with OpenAL sent to
// its null output. A test sets fields of a car by hand in place of the drive-train, calls
// UpdateCarSounds, and reads volume, frequency, channel and position back from the manager by file
// name and car group, group 0 being the player. SoundManager is a global, so it has to exist
// before a car loads its sounds and is dropped after the cars. The names below serve both as the
// files to write and as the keys to look up.
const std::vector<std::string> kAllFiles = {
    "v8_0.ogg",    "v8_1.ogg",    "ex2.ogg",       "ex2_i.ogg",     "traction.ogg", "skid.ogg", "road.ogg",
    "gear.ogg",    "turbo_sss.ogg", "turbo_off.ogg", "hit1.ogg",    "hit2.ogg",     "hit3.ogg"};

class CarSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    os::SetMessageBoxHeadless(true);
  }
  void SetUp() override {
    for (const std::string& n : kAllFiles)
      ASSERT_TRUE(soundtest::WriteTone(dir.Path() + "/sfx/" + n, soundtest::FileKind::Ogg, 3.0)) << n;
    SoundManager = std::make_unique<TVantorSoundSystem>(dir.Path() + "/", 100);
  }
  void TearDown() override {
    for (auto& c : cars_) c->Initialised = false;  // no meshes were made
    cars_.clear();
    SoundManager.reset();
    // A test may have pointed this at a camera on its own stack, which is gone by now.
    TV.MainCamera = nullptr;
  }

  TCarUnit& Car(int group) {
    auto car = std::make_unique<TCarUnit>();
    car->CarGroup = static_cast<std::uint8_t>(group);
    car->EngineSound = "v8";
    car->ExhaustSound = "ex2";
    car->TireZFront = 1.5;
    car->ExhaustPos = {0.4, 0.3, -2.1};
    car->Initialised = true;
    // Comes after the fields above, because they decide what is loaded: "v8" leads to v8_0.ogg and
    // v8_1.ogg, "ex2" to ex2.ogg and ex2_i.ogg, and the group is the one they are filed under.
    LoadCarSounds(*car);
    // The vector holds pointers, so a reference returned earlier stays valid when another car is
    // added.
    cars_.push_back(std::move(car));
    return *cars_.back();
  }
  // Two frames, so the every-second-frame part runs once.
  void Frame(TCarUnit& car) {
    UpdateCarSounds(car);
    UpdateCarSounds(car);
  }
  const TSound* Sound(const std::string& n, int group) { return SoundManager->Find(n, group); }
  // Looks the sound up without a null check, so it is only for sounds the car has loaded.
  int Volume(const std::string& n, int group) { return Sound(n, group)->Volume; }
  bool Playing(const std::string& n, int group) { return SoundManager->IsPlaying(n, group); }

  soundtest::TempDir dir;
  std::vector<std::unique_ptr<TCarUnit>> cars_;
};

TEST_F(CarSounds, ThePlayerLoadsEverySoundAnOpponentLacksItsOwnFour) {
  Car(0);
  Car(3);
  for (const std::string& n : kAllFiles) {
    // An opponent still gets ex2_i.ogg, the idle layer of the exhaust, though not ex2.ogg itself.
    const bool playerOnly = n == "ex2.ogg" || n == "skid.ogg" || n == "road.ogg";
    EXPECT_NE(Sound(n, 0), nullptr) << n;
    EXPECT_EQ(Sound(n, 3) != nullptr, !playerOnly) << n;
  }
  EXPECT_EQ(Sound("skid.ogg", 0)->Kind, SoundFlat) << "the skid is heard in the head, not from the car";
  EXPECT_EQ(Sound("gear.ogg", 0)->ListVolume, 100);
  EXPECT_EQ(Sound("gear.ogg", 3)->ListVolume, 80);
  UnloadCarSounds(*cars_[1]);
  for (const std::string& n : kAllFiles) EXPECT_EQ(Sound(n, 3), nullptr) << n;
  EXPECT_NE(Sound("v8_0.ogg", 0), nullptr) << "the other car keeps its sounds";
}

TEST_F(CarSounds, EngineLayersCrossFadeWithTheRevs) {
  // The volumes are rounded with halves to even: half of 85 is 42.5 and gives 42, half of 95 is
  // 47.5 and gives 48. The low layer is full up to 2500 rpm and gone by 4500, while the high one
  // is silent at 1500 and full from 3500.
  struct Case {
    double rpm;
    int low, high, idle;
  };
  // Throttle closed, no rev share: loudness 85, idle 95.
  const std::vector<Case> cases = {
      {800, 85, 0, 95}, {1500, 85, 0, 48}, {2500, 85, 42, 0}, {3500, 42, 85, 0}, {4500, 0, 85, 0}, {7000, 0, 85, 0}};
  TCarUnit& car = Car(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    car.DisplayRpm = c.rpm;
    Frame(car);
    EXPECT_EQ(Volume("v8_0.ogg", 0), c.low);
    EXPECT_EQ(Volume("v8_1.ogg", 0), c.high);
    EXPECT_EQ(Volume("ex2_i.ogg", 0), c.idle);
    EXPECT_EQ(Playing("ex2_i.ogg", 0), c.idle > 1);
    // Each layer has its own factor from revs to playing frequency. At 2500 rpm the low layer
    // plays at 24000, the high one at 15000 and the exhaust at 7500 + 8000 = 15500.
    EXPECT_EQ(Sound("v8_0.ogg", 0)->Frequency, int(std::nearbyint(c.rpm * 9.6)));
    EXPECT_EQ(Sound("v8_1.ogg", 0)->Frequency, int(std::nearbyint(c.rpm * 6)));
    EXPECT_EQ(Sound("ex2.ogg", 0)->Frequency, int(std::nearbyint(c.rpm * 3)) + 8000);
  }
  car.Throttle = 1;
  car.DisplayRpm = 2500;
  Frame(car);
  EXPECT_EQ(Volume("v8_0.ogg", 0), 100) << "loudness 105 is capped";
  EXPECT_EQ(Volume("v8_1.ogg", 0), 52) << "half of 105, halves to even";
  EXPECT_EQ(Volume("ex2.ogg", 0), 90);
}

TEST_F(CarSounds, TractionFollowsTheSlidingWheelAndStopsWhenAllGrip) {
  TCarUnit& car = Car(0);
  // The worst wheel alone sets the volume: 0.37 gives 37, where a sum over the wheels would give
  // 47.
  car.SkidLevel = {0, 0.1, 0.37, 0};
  Frame(car);
  EXPECT_EQ(Volume("traction.ogg", 0), 37);
  EXPECT_TRUE(Playing("traction.ogg", 0));
  car.SkidLevel = {0, 0, 0, 0};
  Frame(car);
  EXPECT_FALSE(Playing("traction.ogg", 0));
}

TEST_F(CarSounds, SkidPlaysOnlyWhenTheCarSlidesSidewaysHard) {
  TCarUnit& car = Car(0);
  car.Speed = 50;
  car.SideSpeed = 1.5;  // 0.45 x 80 = 36: not yet
  UpdateCarSounds(car);
  EXPECT_FALSE(Playing("skid.ogg", 0));
  // The direction of the slide does not matter, only its size: twice the side speed gives 0.9 x 80
  // = 72.
  car.SideSpeed = -3;  // 72
  UpdateCarSounds(car);
  EXPECT_TRUE(Playing("skid.ogg", 0));
  EXPECT_EQ(Volume("skid.ogg", 0), 72);
  EXPECT_EQ(Sound("skid.ogg", 0)->Frequency, 22500);
}

TEST_F(CarSounds, ALongDriveOfSkidsKeepsTheEngineHeard) {
  TCarUnit& car = Car(0);
  StartCarSounds(car);
  // The start is spread over two calls, so both are made before the loops are counted on.
  StartCarSounds(car);
  auto& library = SoundManager->Device().Library();
  car.Speed = 50;
  car.SideSpeed = 3;
  Frame(car);  // the idle layer joins on the second frame
  SoundManager->UpdateSounds(16);
  // Counted once the loops and the first skid have their channels, so growth after this comes from
  // the slides.
  const int channels = library.ChannelCount();
  const int skidChannel = Sound("skid.ogg", 0)->Channel;
  // Far more slides than the library has voices.
  for (int slide = 0; slide < 300; ++slide) {
    car.SideSpeed = 0;  // grips again: the skid pauses
    UpdateCarSounds(car);
    SoundManager->UpdateSounds(16);
    car.SideSpeed = 3;  // slides again
    UpdateCarSounds(car);
    SoundManager->UpdateSounds(16);
  }
  EXPECT_TRUE(Playing("skid.ogg", 0));
  // If every slide took a new channel, 300 of them would use up the voices and the engine loops
  // would fall silent.
  EXPECT_EQ(Sound("skid.ogg", 0)->Channel, skidChannel) << "the paused skid goes on in its channel";
  EXPECT_EQ(library.ChannelCount(), channels);
  for (const char* n : {"v8_0.ogg", "v8_1.ogg", "ex2.ogg", "ex2_i.ogg", "road.ogg"})
    EXPECT_TRUE(Playing(n, 0)) << n;
}

TEST_F(CarSounds, AnEngineWithoutForcedIntakeLeavesTheWhineAlone) {
  TCarUnit& car = Car(0);
  // 37 is only a marker: if the update wrote to this sound without a turbo or supercharger, the
  // volume would change.
  SoundManager->SetSoundVolume("turbo_sss.ogg", 37, 0);
  car.DisplayRpm = 5000;
  car.Throttle = 1;
  Frame(car);
  StartCarSounds(car);
  EXPECT_EQ(Volume("turbo_sss.ogg", 0), 37);
  EXPECT_FALSE(Playing("turbo_sss.ogg", 0));
  EXPECT_EQ(car.BoostLevel, 0.0);

  car.HasSupercharger = true;
  car.Throttle = 0.5;
  Frame(car);
  EXPECT_EQ(Volume("turbo_sss.ogg", 0), 41);
}

TEST_F(CarSounds, ATurboBlowsOffOnceWhenTheThrottleLifts) {
  TCarUnit& car = Car(0);
  car.HasTurbo = true;
  car.BoostTorque.fill(0);
  // Only entry 5 is filled, and it answers for 5000 rpm. The boost level is its share of the
  // maximum times the throttle: 80 / 80 x 1 = 1 here, and 0.2 once the throttle drops to 0.2.
  car.BoostTorque[5] = 80;
  car.MaxBoostTorque = 80;
  car.DisplayRpm = 5000;
  car.Throttle = 1;
  Frame(car);
  EXPECT_DOUBLE_EQ(car.BoostLevel, 1.0);
  EXPECT_EQ(Volume("turbo_sss.ogg", 0), 100);
  EXPECT_FALSE(Playing("turbo_off.ogg", 0)) << "no blow-off under full boost";

  car.Throttle = 0.2;
  Frame(car);
  EXPECT_NEAR(car.BoostLevel, 0.2, 1e-12);
  EXPECT_EQ(Volume("turbo_sss.ogg", 0), 60);
  ASSERT_TRUE(Playing("turbo_off.ogg", 0));
  // Remembered because a second start of the sound would show as a change of channel.
  const int channel = Sound("turbo_off.ogg", 0)->Channel;

  // Back on boost and off again while the first blow-off still sounds.
  car.Throttle = 1;
  Frame(car);
  car.Throttle = 0;
  Frame(car);
  EXPECT_EQ(Sound("turbo_off.ogg", 0)->Channel, channel) << "not restarted while playing";
}

TEST_F(CarSounds, StartRunsOverTwoFramesAndStopSilencesTheLoops) {
  TCarUnit& car = Car(0);
  car.HasTurbo = true;
  StartCarSounds(car);
  EXPECT_TRUE(car.SoundsStarted1);
  EXPECT_FALSE(car.SoundsStarted2);
  for (const char* n : {"v8_0.ogg", "v8_1.ogg", "turbo_sss.ogg", "ex2.ogg", "road.ogg"}) {
    EXPECT_TRUE(Playing(n, 0)) << n;
    EXPECT_EQ(Volume(n, 0), 0) << n << " fades in from the updates";
  }
  StartCarSounds(car);
  EXPECT_TRUE(car.SoundsStarted2);
  // Makes the traction sound play as well, so that the stop has more to silence than the loops
  // started above.
  car.SkidLevel[0] = 0.5;
  Frame(car);
  StopCarSounds(car);
  EXPECT_FALSE(car.SoundsStarted1 || car.SoundsStarted2);
  for (const std::string& n : kAllFiles) {
    // Hits and the gear change are short sounds that may ring out, so only the others have to be
    // silent.
    const bool oneShot = n.rfind("hit", 0) == 0 || n == "gear.ogg";
    EXPECT_TRUE(oneShot || !Playing(n, 0)) << n;
  }
}

TEST_F(CarSounds, AnOpponentSoundsFromItsOwnChassisWithoutThePlayersExtras) {
  TCarUnit& player = Car(0);
  TCarUnit& rival = Car(1);
  rival.Position = {10, 0.5, 20};
  rival.ExhaustCount = 2;
  // The collision, the side slide and the speed are there to tempt the hit and skid sounds, which
  // an opponent must not play.
  rival.CollidedFlag = true;
  rival.Speed = 80;
  rival.SideSpeed = 10;
  rival.GearChangeSound = true;
  rival.SkidLevel = {0.5, 0, 0, 0};
  Frame(rival);
  EXPECT_FALSE(rival.GearChangeSound);
  EXPECT_TRUE(Playing("gear.ogg", 1));
  EXPECT_TRUE(Playing("traction.ogg", 1));
  EXPECT_TRUE(Playing("ex2_i.ogg", 1));
  for (const std::string& n : kAllFiles) EXPECT_FALSE(Playing(n, 0)) << n << " belongs to the player";
  for (const char* hit : {"hit1.ogg", "hit2.ogg", "hit3.ogg"}) EXPECT_FALSE(Playing(hit, 1)) << hit;

  auto at = [&](const std::string& n, int group) {
    const auto p = Sound(n, group)->Position;
    return std::array<float, 3>{p.x, p.y, p.z};
  };
  // The engine sits at the front axle, 20 + 1.5 = 21.5. The exhaust is at 0.5 + 0.3 = 0.8 up and
  // 20 - 2.1 = 17.9 along, and with two pipes its sideways offset of 0.4 is dropped.
  EXPECT_EQ(at("v8_0.ogg", 1), (std::array<float, 3>{10, 0.5f, 21.5f}));
  EXPECT_EQ(at("gear.ogg", 1), (std::array<float, 3>{10, 0.5f, 21.5f}));
  EXPECT_EQ(at("ex2_i.ogg", 1), (std::array<float, 3>{10, 0.8f, 17.9f})) << "twin pipes sound from the middle";
  EXPECT_EQ(at("traction.ogg", 1), (std::array<float, 3>{10, 0.5f, 20}));

  player.CollidedFlag = true;
  player.Speed = 30;
  player.ExhaustCount = 1;
  UpdateCarSounds(player);
  player.CollidedFlag = false;  // the collision check clears it each frame
  UpdateCarSounds(player);
  int hits = 0;
  // Which of the three hits plays is left open, so they are counted. The second update, with the
  // flag cleared, must not add another.
  for (const char* hit : {"hit1.ogg", "hit2.ogg", "hit3.ogg"}) hits += Playing(hit, 0);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(at("ex2.ogg", 0), (std::array<float, 3>{0.4f, 0.3f, -2.1f}));
}

TEST_F(CarSounds, TheListenerFollowsTheMainCamera) {
  gfx::Camera camera;
  camera.SetPosition({1, 2, 3});
  camera.SetLookAt({1, 2, 10});
  TV.MainCamera = &camera;
  TCarUnit& car = Car(0);
  Frame(car);
  const auto& d = SoundManager->Device();
  EXPECT_FLOAT_EQ(d.ListenerPosition.z, 3);
  // The camera looks 7 m along +z, so a front of exactly 1 shows that the direction is brought to
  // unit length.
  EXPECT_FLOAT_EQ(d.ListenerFront.z, 1);
  EXPECT_FLOAT_EQ(d.ListenerTop.y, 1);
}

TEST_F(CarSounds, NothingHappensForACarThatIsNotBuiltOrWithoutAManager) {
  TCarUnit& car = Car(0);
  car.Initialised = false;
  car.GearChangeSound = true;
  Frame(car);
  // A built car has this flag cleared by the update, so finding it still set shows that the car
  // was passed over.
  EXPECT_TRUE(car.GearChangeSound);
  car.Initialised = true;
  SoundManager.reset();
  // Nothing is checked from here on: the test passes if the four calls return without touching the
  // missing manager.
  Frame(car);
  StartCarSounds(car);
  StopCarSounds(car);
  UnloadCarSounds(car);
}

}  // namespace
