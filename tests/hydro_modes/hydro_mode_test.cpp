// The hop competition and the hydraulics test as modes on the generated
// stages, headless: the phone's introduction holding the countdown, leaving
// through the pause, a contest without a lift, the switches of the test
// working during the fade-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "car/car_hydraulics.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/event_clock.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "modes/hydro_hop.h"
#include "modes/hydro_rules.h"
#include "modes/hydro_test_mode.h"
#include "platform/app/key_codes.h"
#include "platform/input/input_engine.h"
#include "platform/os/paths.h"
#include "rig/engine_rig.h"
#include "ui/phone.h"

namespace {

namespace fs = std::filesystem;
// Also the longest frame the fixed stepper takes without cutting it, so ten frames here are one
// second of game time.
constexpr double kFrameMs = 100;

// Runs whole modes on a real engine rig. Profile, Scheduler, Phone and APPDATA belong to the
// process, not to the fixture, so SetUp puts each in a known state or TearDown restores it;
// otherwise one test would start from what the last one left.
class HydroMode : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name keeps the folders of different tests apart, and removing the folder first
    // clears what an aborted run left.
    root_ = fs::temp_directory_path() / ("halvex_hydro_mode_" + std::string(info->name()));
    fs::remove_all(root_);
    const char* old = std::getenv("APPDATA");
    if (old) oldAppData_ = old;
    setenv("APPDATA", (root_ / "appdata").c_str(), 1);
    // The paths may have been looked up under the old APPDATA already. Without this, settings and
    // saves could still go to the user's real folder.
    os::ClearPathCache();
    rig::RigDesc desc;
    desc.Width = 1280;
    desc.Height = 720;
    desc.Fonts = true;
    desc.Scene = true;
    desc.Physics = true;
    desc.RenderResources = true;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    ReadSettings();
    LoadStartupTexts();
    LoadUnitTexts();
    NewProfile();
    // SaveExists looks for the save under this same name, so the two must change together.
    Profile.ProfileName = "hopper";
    Profile.CurrentCar = 1;
    TCarSlot& slot = Profile.CarSlots[1];
    slot.Used = 1;
    for (std::string* part : slot.PartFiles()) *part = "bellamar";
    // Engine and hydraulics are set after the loop, so these values stand even if the loop wrote
    // to the same fields.
    slot.EngineFile = "bellamar_v8big";
    slot.HydroFile = "hydro4_dancer";
    // A ModeReleasePending left set by an earlier test would end the wait for leaving at once, and
    // a leftover FadeInDone would spoil the fade-in test.
    Scheduler = SchedulerState{};
  }
  void TearDown() override {
    rig_.reset();
    Phone = {};
    // An empty string stands for "was not set", so a variable that was set but empty is removed as
    // well.
    if (oldAppData_.empty())
      unsetenv("APPDATA");
    else
      setenv("APPDATA", oldAppData_.c_str(), 1);
    os::ClearPathCache();
    fs::remove_all(root_);
  }
  // Asks before each frame and returns the number of frames run. The result of the last allowed
  // frame is not asked for, so a condition that comes true there still counts as not reached. The
  // failure does not stop the test: the caller's checks go on. The default limit is 90 seconds of
  // game time.
  template <class Mode>
  int RunUntil(Mode& mode, const std::function<bool()>& done, int maxFrames = 900) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      mode.RunFrame(kFrameMs);
    }
    ADD_FAILURE() << "not reached in " << maxFrames << " frames";
    return maxFrames;
  }
  bool SaveExists() const { return fs::exists(ProfileSavePath("hopper")); }

  fs::path root_;
  std::string oldAppData_;
  std::unique_ptr<rig::EngineRig> rig_;
};

TEST_F(HydroMode, TheFirstEntryWaitsForThePhoneTheNextStartsAtOnce) {
  {
    // The inner block ends this mode before the next one is built. The profile outlives it, and
    // with it the flag that keeps the phone shut on the second entry.
    THydroComp_Jump hop;
    THydroStage& stage = hop.Stage();
    ASSERT_TRUE(Phone.PhoneVisible) << "the introduction on the first entry";
    EXPECT_EQ(Profile.EventFlags[10], 1);
    EXPECT_TRUE(SaveExists()) << "the read flag is saved at once";
    for (int i = 0; i < 30; ++i) hop.RunFrame(kFrameMs);
    EXPECT_EQ(stage.StartCountdown, kStartCountdownS) << "waits while the phone is open";
    Phone.PhoneVisible = false;
    hop.RunFrame(kFrameMs);
    EXPECT_LT(stage.StartCountdown, kStartCountdownS);
  }
  THydroComp_Jump again;
  EXPECT_FALSE(Phone.PhoneVisible);
  again.RunFrame(kFrameMs);
  EXPECT_LT(again.Stage().StartCountdown, kStartCountdownS);
}

TEST_F(HydroMode, GivingUpThroughThePauseTakesADayAndSavesWithoutPrize) {
  // Marks the introduction as read. Otherwise the phone would open and hold the countdown, and the
  // wait for Running would never end.
  Profile.EventFlags[10] = 1;
  const int money = Profile.Money, respect = Profile.Respect, day = Profile.Day;
  THydroComp_Jump hop;
  THydroStage& stage = hop.Stage();
  RunUntil(hop, [&] { return stage.Running; });
  TV.Input->InjectKey(app::Dik::Escape, true);
  hop.RunFrame(kFrameMs);
  // Held for a single frame; the frames that follow run with the key up.
  TV.Input->InjectKey(app::Dik::Escape, false);
  ASSERT_TRUE(stage.Paused());
  const double countdown = stage.StartCountdown;
  const std::string clock = FormatEventClock();
  for (int i = 0; i < 5; ++i) hop.RunFrame(kFrameMs);
  EXPECT_EQ(FormatEventClock(), clock) << "the clock stands while paused";
  EXPECT_EQ(stage.StartCountdown, countdown);
  RequestLeave(StateCode::Garage);  // the pause dialog's garage row
  RunUntil(hop, [] { return Scheduler.ModeReleasePending; }, 100);
  EXPECT_EQ(Profile.Day, day + 1);
  EXPECT_EQ(Profile.Money, money);
  EXPECT_EQ(Profile.Respect, respect);
  EXPECT_FALSE(stage.Finished);
  ASSERT_TRUE(SaveExists());
  // Reads the file back over the profile in memory, so the next check proves that the new day was
  // saved and not merely counted.
  LoadProfile();
  EXPECT_EQ(Profile.Day, day + 1);
}

TEST_F(HydroMode, AContestWithoutALiftPaysNothingButRespect) {
  Profile.EventFlags[10] = 1;
  const int money = Profile.Money, respect = Profile.Respect;
  THydroComp_Jump hop;
  THydroStage& stage = hop.Stage();
  // Comes after the mode is built, so that entering it cannot replace the short time.
  SetEventClock(0, 5, 0);  // a short contest: what it pays does not depend on how long
  RunUntil(hop, [&] { return stage.Finished; });
  EXPECT_EQ(hop.BestHeight, 0.0);
  EXPECT_EQ(stage.Prize, 0);
  EXPECT_EQ(Profile.Money, money);
  EXPECT_EQ(Profile.Respect, respect + 5);
  // The rear was held fully up the whole contest.
  const TCarUnit& car = stage.Car();
  // The cylinder length is in inches and the target in metres: 10 inches would give 0.254. Corners
  // 2 and 3 are the rear pair.
  EXPECT_DOUBLE_EQ(car.CornerTarget[2], car.CylRear * 0.0254);
  EXPECT_DOUBLE_EQ(car.CornerTarget[3], car.CylRear * 0.0254);
}

TEST_F(HydroMode, TheTestsSwitchesWorkDuringTheFadeInAndItsPanelShowsOnEveryEntry) {
  {
    TTestHydro test;
    THydroStage& stage = test.Stage();
    EXPECT_TRUE(stage.PanelVisible);
    // Measured before the key goes down. The cylinder's lift and the body's height are checked
    // apart, since a lift that never raised the body would pass the first check alone.
    const auto rest = BodyCornerHeights(stage.Car());
    TV.Input->InjectKey(16, true);  // Q: front-left
    // Four frames are 0.4 s: long enough for the lift, yet still within the fade-in that the check
    // below demands.
    for (int i = 0; i < 4; ++i) test.RunFrame(kFrameMs);
    TV.Input->InjectKey(16, false);
    EXPECT_FALSE(Scheduler.FadeInDone) << "still fading in";
    EXPECT_GT(stage.Car().CornerLift[0], 0.2);
    EXPECT_GT(BodyCornerHeights(stage.Car())[0], rest[0] + 0.1);
    stage.PanelVisible = false;  // hidden before leaving
  }
  TTestHydro again;
  EXPECT_TRUE(again.Stage().PanelVisible);
}

TEST(HydroKeys, EitherKeyHoldsTheSwitchAndReleasingOneKeepsItOn) {
  input::InputEngine input;
  TV.Input = &input;
  TCarUnit car;
  const struct {
    bool Letter, Keypad, On;
  } steps[] = {{true, false, true}, {true, true, true}, {false, true, true}, {false, false, false}};
  // Each row sets both keys, but the engine carries over between rows: the third releases the
  // letter while the keypad key stays down, and the switch must hold.
  for (const auto& s : steps) {
    input.InjectKey(16, s.Letter);
    input.InjectKey(71, s.Keypad);
    ReadHydraulicKeys(car);
    EXPECT_EQ(car.Controls.HydroSwitches[0], s.On) << s.Letter << s.Keypad;
    // Counts all switches, so a key that also worked a neighbouring one would show.
    EXPECT_EQ(std::count(car.Controls.HydroSwitches.begin(), car.Controls.HydroSwitches.end(), true), s.On ? 1 : 0);
  }
  // The input engine is local to this test, so the global pointer must be cleared before it goes
  // out of scope.
  TV.Input = nullptr;
}

}  // namespace
