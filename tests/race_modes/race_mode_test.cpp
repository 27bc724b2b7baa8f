// The race and the test drive as modes, on the race simulator's generated
// location standing in for trasa1 (a flat ground, one route of about
// 590 m, an AI path), with the autopilot at the player's wheel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "career/profiles.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/lang_texts.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "engine/hud.h"
#include "modes/race_loop.h"
#include "modes/race_rules.h"
#include "modes/test_drive_loop.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/engine.h"
#include "platform/input/input_engine.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"
#include "rig/engine_rig.h"
#include "test_track.h"
#include "world/ai_unit.h"
#include "world/track_unit.h"

namespace {

namespace fs = std::filesystem;
// Drives races and test drives in 100 ms frames and checks the global state they leave. For each
// test the fixture builds a private game folder and APPDATA folder, starts an engine rig on them
// and fills a profile with two cars. A test then constructs a mode, runs it with RunUntil until a
// condition holds and, where saving matters, leaves it through LeaveTo. RaceState and Scheduler
// outlive a mode, so a flag left over from one can end the next wait too early.
constexpr double kFrameMs = 100;

void FillSlot(TCarSlot& slot, const std::string& car, const std::string& engine) {
  slot.Used = 1;
  slot.PaintRed = 0.8f;
  slot.PaintAlpha = 0.1f;
  // The engine and the empty hydro name are set after this loop, so that it cannot overwrite them.
  for (std::string* part : slot.PartFiles()) *part = car;
  slot.EngineFile = engine;
  slot.HydroFile.clear();
}

class RaceMode : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / ("halvex_race_mode_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    const std::string program = racesim::MakeTestTrackFolder(HALVEX_GAME_DIR, (root_ / "game").string());
    // The generated location plays trasa1, with a barrier line off the road.
    const fs::path models = root_ / "game/Models";
    // The link cannot be created while its name is taken. Afterwards both names lead to one
    // folder, so the bounds appended below hold for trasa1 too.
    fs::remove(models / "trasa1");
    fs::create_directory_symlink(models / racesim::kTestTrackName, models / "trasa1");
    std::ofstream(models / racesim::kTestTrackName / "start.ini", std::ios::app)
        << "[bounds]\npos1=300,0,0\npos2=310,0,0\npos3=0,0,-600\npos4=1,0,-600\n";
    const char* old = std::getenv("APPDATA");
    if (old) oldAppData_ = old;
    setenv("APPDATA", (root_ / "appdata").c_str(), 1);
    // Paths worked out under the old APPDATA must be forgotten before the rig and the profile code
    // ask for them.
    os::ClearPathCache();

    rig::RigDesc desc;
    desc.ProgramDir = program;
    desc.Width = 1280;
    desc.Height = 720;
    desc.Fonts = true;
    desc.Physics = true;
    desc.RenderResources = true;
    // Without recorded draws the tests could not search LastFrame() for the dialog texts.
    desc.RecordDraws = true;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    ReadSettings();  // the language of localconfig.ini
    LoadStartupTexts();
    LoadUnitTexts();
    ResetRaceState(RaceState);
    Globals.Autopilot = true;
    Globals.RacePlaylist = os::TextList();
    NewProfile();
    Profile.ProfileName = "racer";
    Profile.CurrentCar = 1;
    FillSlot(Profile.CarSlots[1], "bellamar", "bellamar_v8big");
    // Slot 1 is the player's, picked by CurrentCar; slot 255 holds the rival with the weaker
    // engine, which the whole-race test expects to lose.
    FillSlot(Profile.CarSlots[255], "tacana", "tacana_r4");
    Scheduler = SchedulerState{};
    Scheduler.GameState = StateCode::Race + 1;
  }
  void TearDown() override {
    // The engine goes down while its folders and APPDATA still stand; the environment, the path
    // cache and the files follow.
    rig_.reset();
    ResetRaceState(RaceState);
    if (oldAppData_.empty())
      unsetenv("APPDATA");
    else
      setenv("APPDATA", oldAppData_.c_str(), 1);
    os::ClearPathCache();
    fs::remove_all(root_);
  }

  template <class Mode>
  int RunUntil(Mode& mode, const std::function<bool()>& done, int maxFrames = 1200) {
    // The condition is tested before each frame, so one that already holds returns 0 without
    // running any. 1200 frames of 100 ms allow two minutes of game time.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      mode.RunFrame(kFrameMs);
    }
    ADD_FAILURE() << "not reached in " << maxFrames << " frames";
    return maxFrames;
  }
  // Frames until the mode hands over (the scheduler would free it then).
  template <class Mode>
  void LeaveTo(Mode& mode, std::uint8_t state) {
    // This only asks; frames must still run until ModeReleasePending is set. It has to be clear
    // beforehand, or the wait ends at once.
    RequestLeave(state);
    RunUntil(mode, [] { return Scheduler.ModeReleasePending; }, 100);
  }
  bool SaveExists() const { return fs::exists(ProfileSavePath("racer")); }
  const gfx::DrawRecord& LastFrame() { return TV.Engine->LastFrame(); }

  fs::path root_;
  std::string oldAppData_;
  std::unique_ptr<rig::EngineRig> rig_;
};

TEST_F(RaceMode, AWholeRacePaysTheWinnerAndOnlyACareerRaceSaves) {
  for (bool quick : {false, true}) {
    SCOPED_TRACE(quick ? "quick race" : "career race");
    // The career race comes first and leaves a save; if that stayed, the quick race would fail the
    // last check.
    fs::remove_all(root_ / "appdata");
    Globals.QuickRace = quick;
    Globals.RaceStake = 500;
    Globals.SelectedTrack = 1;
    Globals.SelectedRoute = 0;
    Profile.Money = 1000;
    Scheduler = SchedulerState{};
    ResetRaceState(RaceState);
    TRace race;
    RunUntil(race, [] { return RaceState.Finished[0]; });
    ASSERT_TRUE(RaceState.PlayerWon) << "the V8 on the autopilot beats the four-cylinder";
    EXPECT_EQ(Profile.Money, 2000) << "the stake back twice";
    // Escape after the finish leaves the end dialog where it is.
    TV.Input->InjectKey(app::Dik::Escape, true);
    race.RunFrame(kFrameMs);
    TV.Input->InjectKey(app::Dik::Escape, false);
    EXPECT_FALSE(RaceState.Paused);
    EXPECT_NE(LastFrame().FindText("You win!"), nullptr) << LastFrame().Describe();
    LeaveTo(race, StateCode::Garage);
    EXPECT_EQ(SaveExists(), !quick);
  }
}

TEST_F(RaceMode, ThreePenaltiesEndTheRaceWithTheNeutralTextAndTheRestartDialog) {
  TRace race;
  RunUntil(race, [] { return RaceState.RaceRunning; });
  race.RunFrame(kFrameMs);
  // Sets the count directly instead of driving into penalties; the next frame applies the rule.
  race.Player().PenaltyCount = 3;
  race.RunFrame(kFrameMs);
  EXPECT_TRUE(RaceState.Finished[0]);
  EXPECT_FALSE(RaceState.PlayerWon);
  EXPECT_FALSE(RaceState.OpponentWon);
  EXPECT_TRUE(race.Driver().Stopped);
  EXPECT_FALSE(EventClock.Running);
  // The frame above ends the race; one more is run before the dialog is looked for in the draws.
  race.RunFrame(kFrameMs);
  EXPECT_NE(LastFrame().FindText("Disqualified!"), nullptr) << LastFrame().Describe();
  EXPECT_NE(LastFrame().FindText("Try again"), nullptr) << "the single row that restarts the race";
  EXPECT_EQ(LastFrame().FindText("You lose!"), nullptr);
}

TEST_F(RaceMode, ATestDriveBarrierKeepsTheSplitsAndItsBestTimeIsTheRacesToo) {
  {
    TTestDrive drive;
    RunUntil(drive, [&] { return drive.Splits()[0].Started != 0; });
    // A copy, so a split changed by the return to the start would show against it.
    const TEventClock split1 = drive.Splits()[0];
    // Onto the barrier line off the road: back to the start place, the
    // clock running on, the split kept.
    TCarUnit& car = drive.Car();
    // x 305 lies between pos1 and pos2 of the bounds added in SetUp. The height leaves the bottom
    // of the tires 0.3 above zero.
    PlaceCarBody(car, 305, car.TireRadius - car.TireY + 0.3, 0, 90);
    SyncCarMeshes(car);
    drive.RunFrame(kFrameMs);
    EXPECT_LT(std::abs(car.Position.z - Track->GetCarPlace(1).z), 3) << car.Position.x << "," << car.Position.z;
    EXPECT_EQ(ClockTotalMs(drive.Splits()[0]), ClockTotalMs(split1));
    EXPECT_TRUE(EventClock.Running);

    RunUntil(drive, [] { return RaceState.Finished[0]; });
    // Index 7 is the last split, taken at the finish, so it equals the final clock.
    EXPECT_EQ(ClockTotalMs(drive.Splits()[7]), ClockTotalMs(EventClock));
    EXPECT_EQ(ClockTotalMs(Profile.BestTimes[1][0]), ClockTotalMs(EventClock));
    LeaveTo(drive, StateCode::Garage);
    EXPECT_TRUE(SaveExists()) << "the test drive saves on leaving";
    EXPECT_TRUE(fs::exists(root_ / "appdata/VantorGames/Halvexmontera/racer/ghost.dat"));
  }
  // A race on track 1, route 0 shows the same best time.
  Globals.SelectedTrack = 1;
  Globals.SelectedRoute = 0;
  Scheduler = SchedulerState{};
  TRace race;
  race.RunFrame(kFrameMs);
  EXPECT_EQ(ClockTotalMs(Hud.BestTime), ClockTotalMs(Profile.BestTimes[1][0]));
}

TEST_F(RaceMode, ASecondTestDriveShowsTheBestRunAsAGhostThatNothingHits) {
  int bodiesWithoutGhost = 0;
  {
    TTestDrive drive;
    EXPECT_FALSE(drive.GhostShown());
    bodiesWithoutGhost = TV.Physics->BodyCount();
    RunUntil(drive, [] { return RaceState.Finished[0]; });
  }
  // Finished[0] is still true from the first run; without the reset the next wait would return
  // before a single frame.
  ResetRaceState(RaceState);
  {
    TTestDrive again;
    ASSERT_TRUE(again.GhostShown());
    // Both counts are taken right after construction, and the first drive is gone with its block,
    // so a body for the ghost would show as a difference.
    EXPECT_EQ(TV.Physics->BodyCount(), bodiesWithoutGhost) << "the ghost has no body";
    RunUntil(again, [] { return RaceState.Finished[0]; });
  }
  // The setting turns it off.
  Settings.ghost = false;
  ResetRaceState(RaceState);
  TTestDrive without;
  EXPECT_FALSE(without.GhostShown());
}

}  // namespace
