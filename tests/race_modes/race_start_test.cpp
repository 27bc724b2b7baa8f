// The start sequence and the pause on a small location: a start line
// across z = 10 with both car places behind it.
#include <gtest/gtest.h>

#include "common/engine_objects.h"
#include "modes/race_frame.h"
#include "modes/race_rules.h"
#include "modes/race_start.h"
#include "platform/app/key_codes.h"
#include "platform/input/input_engine.h"
#include "ui/dialogs.h"
#include "world_track/track_rig.h"

namespace {

class RaceStart : public TrackRig {
 protected:
  void SetUp() override {
    TrackRig::SetUp();
    ResetRaceState(RaceState);
    WriteLocation("strip");
    Write("Models/strip/start.ini",
          "[0]\npos1=-8,0,10\npos2=8,0,10\nshow1=-2,0,0\nshow2=2,0,0\nrot1=0\nrot2=0\n"
          "end_p1=-8,0,200\nend_p2=8,0,200\n");
    track = Load("strip", 0);
    ResetRaceCamera();
  }
  void TearDown() override {
    track.reset();
    ResetRaceState(RaceState);
    TrackRig::TearDown();
  }
  void Key(int key, bool down) { TV.Input->InjectKey(key, down); }

  std::unique_ptr<TTrackUnit> track;
};

TEST_F(RaceStart, ACarShortOfTheLineRollsOnAndOneOnItWaitsForTheLights) {
  // Turned across the road, so the rig's sloping one-triangle chassis is
  // crossed by the line rather than lying along it.
  TCarUnit& behind = Car({-2, 0, 0}, 90);
  TCarUnit& onLine = Car({2, 0, 10}, 90);
  onLine.Controls.ThrottleKey = true;
  game_camera.IntroTime = 2;
  for (TCarUnit* car : {&behind, &onLine}) RollToStartLine(*car, *track);
  EXPECT_FALSE(behind.AtStartLine);
  EXPECT_TRUE(behind.HoldRevs);
  EXPECT_FALSE(behind.Controls.BrakeKey);
  EXPECT_TRUE(onLine.AtStartLine);
  EXPECT_TRUE(onLine.Controls.BrakeKey) << "held while the lights are before 1";
  EXPECT_EQ(game_camera.IntroTime, 7) << "the first car at the line ends the intro a second later";

  // Lights at "1" (2.5 s): a car standing at the line is let go.
  RaceState.StartLightTimer = 2.5;
  RollToStartLine(onLine, *track);
  EXPECT_FALSE(onLine.Controls.BrakeKey);
  // Once the race runs the roll leaves the car alone.
  RaceState.RaceRunning = true;
  onLine.Controls.BrakeKey = true;
  RollToStartLine(onLine, *track);
  EXPECT_TRUE(onLine.Controls.BrakeKey);
}

TEST_F(RaceStart, SpaceInTheIntroSpeedsTheRollAndCutsTheIntro) {
  TCarUnit& car = Car({-2, 0, 0});
  game_camera.IntroPhase = 2;
  game_camera.IntroTime = 3.5;
  Key(app::Dik::Space, true);
  RollToStartLine(car, *track);
  EXPECT_TRUE(RaceState.SkipIntro);
  EXPECT_EQ(game_camera.IntroTime, 7);

  // After the intro Space is only Space.
  ResetRaceState(RaceState);
  game_camera.IntroPhase = 7;
  game_camera.IntroTime = 9;
  RollToStartLine(car, *track);
  EXPECT_FALSE(RaceState.SkipIntro);
  EXPECT_EQ(game_camera.IntroTime, 9);
  Key(app::Dik::Space, false);
}

TEST_F(RaceStart, EscapePausesUntilTheFinishAndResumeClosesThePause) {
  TCarUnit& car = Car({-2, 0, 0});
  struct Case {
    bool Finished;
    bool Paused;
  } cases[] = {{false, true}, {true, false}};
  for (const Case& c : cases) {
    ResetRaceState(RaceState);
    RaceState.Finished[0] = c.Finished;
    Key(app::Dik::Escape, true);
    HandleRacePause(car, nullptr);
    Key(app::Dik::Escape, false);
    EXPECT_EQ(RaceState.Paused, c.Paused) << "finished " << c.Finished;
  }
  ResetRaceState(RaceState);
  RaceState.Paused = true;
  DialogState.DialogResume = true;
  HandleRacePause(car, nullptr);
  EXPECT_FALSE(RaceState.Paused);
  EXPECT_FALSE(DialogState.DialogResume);
}

}  // namespace
