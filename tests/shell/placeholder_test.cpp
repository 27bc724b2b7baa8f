// The stand-in screens, run headless against the recorded frame.
#include "modes/placeholder_mode.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "common/ui_sounds.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/input/input_engine.h"
#include "rig/engine_rig.h"
#include "shell/startup_rules.h"

namespace {

// Each test gets a new 1280 x 720 rig that records its draws, so the mode's screen can be searched
// for texts and clicked where they were drawn.
class Placeholder : public ::testing::Test {
 protected:
  void SetUp() override {
    rig::RigDesc desc;
    desc.Width = 1280;
    desc.Height = 720;
    desc.RecordDraws = true;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    engine = TV.Engine;
    // The mode writes with these fonts, so they have to exist before its first frame. Their sizes
    // are worked out for the rig's width of 1280.
    for (const ScreenFont& f : ScreenFonts()) TV.Text2D->CreateFont(f.Name, "", ScreenFontSize(1280, f));
    SetUiSoundPlayer([this](const std::string& n) { sounds.push_back(n); });
  }
  void TearDown() override {
    SetUiSoundPlayer(nullptr);
    rig_.reset();
  }
  // Runs frames of 100 ms until the mode asks for its release (or n frames).
  void RunUntilReleased(TPlaceholderMode& m, int n = 100) {
    // The limit of 100 frames, ten seconds of game time, keeps a mode that never hands over from
    // hanging the test.
    for (int i = 0; i < n && !Scheduler.ModeReleasePending; ++i) m.RunFrame(100);
  }
  std::unique_ptr<rig::EngineRig> rig_;
  gfx::Engine* engine = nullptr;
  std::vector<std::string> sounds;
};

// The mode is built from 20 while GameState is 21; the other tests pair their numbers the same
// way, the state being one above the number passed in.
TEST_F(Placeholder, SaysWhichModeItStandsForAndOffersItsHandOvers) {
  Scheduler.GameState = 21;
  TPlaceholderMode m(20);
  EXPECT_EQ(Scheduler.FadeAlpha, 1) << "enters with a fade-in";
  m.RunFrame(16);
  const gfx::DrawRecord& frame = engine->LastFrame();
  EXPECT_NE(frame.FindText("Garage"), nullptr) << frame.Describe();
  EXPECT_NE(frame.FindText("Coming in a later build"), nullptr);
  for (const char* target : {"Used-car dealer", "Test drive", "Street race lobby", "Hydraulics test",
                             "Hop competition", "Dance competition", "Freestyle competition"}) {
    EXPECT_NE(frame.FindText(target), nullptr) << target;
  }
}

TEST_F(Placeholder, ClickingATargetFadesOutAndHandsOver) {
  Scheduler.GameState = 21;
  TPlaceholderMode m(20);
  m.RunFrame(16);
  // Takes the last text drawn with this label, in case it appears more than once on the screen.
  const gfx::DrawItem* item = engine->LastFrame().FindTexts("Test drive").back();
  ASSERT_NE(item, nullptr);
  TV.Input->InjectMouseMove(static_cast<int>(item->CenterX()), static_cast<int>(item->CenterY()));
  // The pointer gets a frame of its own before the press, so the hover sound comes ahead of the
  // click sound in the list checked below.
  m.RunFrame(16);
  TV.Input->InjectButton(input::MouseButton::Left, true);
  m.RunFrame(16);
  TV.Input->InjectButton(input::MouseButton::Left, false);
  // The click only files the request; GameState changes after the fade-out, which the frames run
  // below carry through.
  EXPECT_TRUE(Scheduler.LeaveRequested);
  EXPECT_EQ(Scheduler.NextGameState, StateCode::TestDrive);
  EXPECT_EQ(sounds, (std::vector<std::string>{"menu_ontop.ogg", "menu_click.ogg"}));
  RunUntilReleased(m);
  EXPECT_TRUE(Scheduler.ModeReleasePending);
  EXPECT_EQ(Scheduler.GameState, StateCode::TestDrive);
}

TEST_F(Placeholder, AButtonHeldFromTheScreenBeforeIsNoClick) {
  Scheduler.GameState = 31;
  TPlaceholderMode m(30);
  m.RunFrame(16);
  const gfx::DrawItem* item = engine->LastFrame().FindTexts("Garage").back();
  // The place is copied out now, before more frames are drawn and recorded.
  const int qx = static_cast<int>(item->CenterX()), qy = static_cast<int>(item->CenterY());
  // Held down on the screen before, over empty space...
  TV.Input->InjectButton(input::MouseButton::Left, true);
  m.RunFrame(16);
  // ...and still held when the next screen shows its button under the cursor.
  TV.Input->InjectMouseMove(qx, qy);
  TPlaceholderMode fresh(30);
  fresh.RunFrame(16);
  // Two frames with the button down all along: a click needs the change from up to down, which the
  // new mode has not seen.
  fresh.RunFrame(16);
  EXPECT_FALSE(Scheduler.LeaveRequested);
  // The release needs a frame of its own, or the press after it would look like the same long
  // hold.
  TV.Input->InjectButton(input::MouseButton::Left, false);
  fresh.RunFrame(16);
  TV.Input->InjectButton(input::MouseButton::Left, true);
  fresh.RunFrame(16);
  EXPECT_TRUE(Scheduler.LeaveRequested) << "a new press is a click";
  EXPECT_EQ(Scheduler.NextGameState, StateCode::Garage);
}

TEST_F(Placeholder, EscapeGoesToTheMenu) {
  struct Case {
    std::uint8_t Family;
    std::uint8_t Want;
  } cases[] = {{20, StateCode::Menu}, {30, StateCode::Menu}, {50, StateCode::Menu}, {70, StateCode::Menu}};
  for (const Case& c : cases) {
    // A ModeReleasePending left by the case before would end RunUntilReleased at once, with no
    // frame run.
    Scheduler = SchedulerState{};
    TV.Input->ReleaseAll();
    Scheduler.GameState = static_cast<std::uint8_t>(c.Family + 1);
    TPlaceholderMode m(c.Family);
    // One frame passes without Escape, so the key arrives as a new press in the next.
    m.RunFrame(16);
    TV.Input->InjectKey(app::Dik::Escape, true);
    m.RunFrame(16);
    TV.Input->InjectKey(app::Dik::Escape, false);
    RunUntilReleased(m);
    EXPECT_EQ(Scheduler.GameState, c.Want) << int(c.Family);
  }
}

}  // namespace
