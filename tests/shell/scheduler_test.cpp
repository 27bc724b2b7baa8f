/*
 * Drives GameScheduler through the shared Scheduler state with a fake mode that logs its
 * construction, frames and destruction to g_events. A test sets Scheduler.GameState, calls Step
 * with a frame time and compares the log, the new state and the collected errors. A code such as
 * 20 asks for construction and 21 runs frames of the mode built for it. Leaving takes several
 * steps: the mode requests it, fades, and is freed before the next one is built. The globals
 * outlive each test, so SetUp has to reset them before a scheduler is made.
 */
#include "shell/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_globals.h"
#include "common/game_state.h"
#include "platform/os/game_error.h"

namespace {

// What the test modes did, in order: "new 20", "frame 20 16", "delete 20".
std::vector<std::string> g_events;
// Families whose constructor or frame throws.
int g_failConstruct = -1;
// The value -1 disables a failure, since no std::uint8_t code can equal it.
int g_failFrame = -1;

// Stands in for a real mode and makes the usual calls of one: StartFadeIn on construction, then
// LeaveCheck and UpdateFade in each frame.
struct TestMode {
  explicit TestMode(std::uint8_t code) : Code(code) {
    // Throws before anything is logged, so a failed construction leaves no "new" entry. C++ runs
    // no destructor for an object whose constructor threw, so there is no "delete" entry either.
    if (code == g_failConstruct) throw GameError("Cannot read the text file lang/x/garaz.txt");
    g_events.push_back("new " + std::to_string(code));
    StartFadeIn();
  }
  ~TestMode() { g_events.push_back("delete " + std::to_string(Code)); }
  void RunFrame(double t) {
    g_events.push_back("frame " + std::to_string(Code) + " " + std::to_string(static_cast<int>(t)));
    // The frame is logged before the throw, so a failing frame still shows up in g_events.
    if (Code == g_failFrame) throw GameError("broken frame");
    // LeaveRequested stays set during the fade-out, so this check keeps later frames from asking
    // again.
    if (LeaveTo >= 0 && !Scheduler.LeaveRequested) RequestLeave(static_cast<std::uint8_t>(LeaveTo));
    LeaveCheck();
    // The frame time is in milliseconds and the fade is given seconds, so a 100 ms frame passes
    // 0.1.
    UpdateFade(t * 0.001);
  }
  std::uint8_t Code;
  // Family to go to, or -1 to stay. Family 0 is a valid target, hence the test for >= 0.
  int LeaveTo = -1;
};

// Borrowed pointer to the mode built last. The scheduler owns the mode, so this dangles once the
// mode is freed, until the next construction.
TestMode* g_current = nullptr;

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheduler = SchedulerState{};
    g_events.clear();
    g_failConstruct = g_failFrame = -1;
    errors.clear();
  }
  // Builds a scheduler whose factory makes TestModes and whose error callback fills errors. The
  // callback captures this, so the scheduler must not outlive the fixture; as a local of the test
  // body it is gone first.
  GameScheduler Make() {
    return GameScheduler(
        [](std::uint8_t code) {
          auto m = MakeMode<TestMode>(code);
          // The cast holds because MakeMode<TestMode> has just built this very type.
          g_current = &static_cast<ModeOf<TestMode>&>(*m).Mode();
          return m;
        },
        [this](const std::string& m) { errors.push_back(m); });
  }
  std::vector<std::string> errors;
};

TEST_F(SchedulerTest, ConstructsOnX0WithFrameTimeZeroAndRunsFramesOnX1) {
  GameScheduler s = Make();
  Scheduler.GameState = 20;
  ASSERT_TRUE(s.Step(35));
  EXPECT_EQ(Scheduler.GameState, 21);
  // The 35 ms passed to the constructing step must not reach the first frame as elapsed time.
  EXPECT_EQ(Globals.FrameTime, 0) << "loading time is not a frame";
  EXPECT_EQ(s.ModeFamily(), 20);
  ASSERT_TRUE(s.Step(16));
  ASSERT_TRUE(s.Step(17));
  EXPECT_EQ(g_events, (std::vector<std::string>{"new 20", "frame 20 16", "frame 20 17"}));
}

TEST_F(SchedulerTest, HandOverFreesTheModeAfterItsFrameAndConstructsTheNextOnTheFollowingCall) {
  GameScheduler s = Make();
  Scheduler.GameState = 20;
  s.Step(0);
  g_current->LeaveTo = 50;
  int frames = 0;
  // The limit of 1000 frames turns a fade that never ends into a failed check instead of a hang.
  while (Scheduler.GameState == 21 && frames < 1000) {
    s.Step(100);
    ++frames;
  }
  EXPECT_EQ(Scheduler.GameState, 50);
  EXPECT_FALSE(s.HasMode()) << "freed at the leave check";
  EXPECT_EQ(g_events.back(), "delete 20");
  s.Step(100);
  EXPECT_EQ(Scheduler.GameState, 51);
  EXPECT_EQ(g_events.back(), "new 50");
  EXPECT_FALSE(Scheduler.LeaveRequested);
  // TestMode's constructor starts the fade-in, and no frame has run yet to lower the value.
  EXPECT_EQ(Scheduler.FadeAlpha, 1) << "the next mode fades in from black";
}

TEST_F(SchedulerTest, State255ClosesWithoutRunningAnyFrame) {
  GameScheduler s = Make();
  Scheduler.GameState = 0;
  s.Step(0);
  Scheduler.GameState = 255;
  EXPECT_FALSE(s.Step(16));
  EXPECT_FALSE(s.Step(16));
  // Mode 0 is still held here, so its "delete 0" is logged after this check, when s is destroyed.
  EXPECT_EQ(g_events, (std::vector<std::string>{"new 0"}));
}

TEST_F(SchedulerTest, OtherCodesDoNothing) {
  GameScheduler s = Make();
  for (int code : {2, 9, 15, 102, 110, 200, 254}) {
    Scheduler.GameState = static_cast<std::uint8_t>(code);
    EXPECT_TRUE(s.Step(16)) << code;
    EXPECT_EQ(Scheduler.GameState, code);
  }
  // A frame code with no mode constructed does nothing either.
  Scheduler.GameState = 41;
  EXPECT_TRUE(s.Step(16));
  EXPECT_TRUE(g_events.empty());
}

TEST_F(SchedulerTest, AFailingModeIsReportedOnceAndTheGameGoesToTheMenu) {
  struct Case {
    bool InConstructor;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    // Both cases share one fixture, so the state is reset by hand. The scheduler of the previous
    // round is already destroyed, and its late "delete" entry is cleared too.
    SetUp();
    GameScheduler s = Make();
    (c.InConstructor ? g_failConstruct : g_failFrame) = 30;
    Scheduler.GameState = 30;
    EXPECT_TRUE(s.Step(0));
    // A constructor failure happens in the Step above; a frame failure needs a second Step,
    // because the first one just builds the mode.
    if (!c.InConstructor) {
      EXPECT_TRUE(s.Step(16));
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(ModeFailedThisRun()) << "the run ends with a failure status";
    EXPECT_EQ(Scheduler.GameState, 0);
    EXPECT_FALSE(s.HasMode());
    // The menu comes up and runs; the error is not raised again.
    EXPECT_TRUE(s.Step(16));
    EXPECT_TRUE(s.Step(16));
    EXPECT_EQ(Scheduler.GameState, 1);
    EXPECT_EQ(errors.size(), 1u);
    if (!c.InConstructor) {
      EXPECT_EQ(g_events, (std::vector<std::string>{"new 30", "frame 30 16", "delete 30", "new 0", "frame 0 16"}));
    }
  }
}

TEST_F(SchedulerTest, AFailingMenuOrIntroQuitsAfterTheMessage) {
  // The menu is where other failures lead, so a failing menu has nothing to fall back on. Step
  // returns false for it, and for the intro as well.
  for (int family : {0, 100}) {
    SetUp();
    GameScheduler s = Make();
    g_failFrame = family;
    Scheduler.GameState = static_cast<std::uint8_t>(family);
    EXPECT_TRUE(s.Step(0));
    EXPECT_FALSE(s.Step(16)) << family;
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(s.HasMode());
  }
  SetUp();
  GameScheduler s = Make();
  g_failConstruct = 0;
  Scheduler.GameState = 0;
  EXPECT_FALSE(s.Step(0));
  EXPECT_EQ(errors, (std::vector<std::string>{"Cannot read the text file lang/x/garaz.txt"}));
}

TEST_F(SchedulerTest, ConstructingReplacesAModeThatWasNeverReleased) {
  GameScheduler s = Make();
  Scheduler.GameState = 20;
  s.Step(0);
  Scheduler.GameState = 30;  // set directly, no leave check ran
  s.Step(0);
  // The order matters: "delete 20" comes before "new 30", so the two modes do not exist at the
  // same time.
  EXPECT_EQ(g_events, (std::vector<std::string>{"new 20", "delete 20", "new 30"}));
}

}  // namespace
