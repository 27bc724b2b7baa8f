/*
 * Drives the pause and end dialogs one frame at a time with a scripted mouse, then checks what was
 * drawn, which sounds were asked for and which state the game will move to. Frame sets the mouse,
 * runs the dialog between BeginFrame and EndFrame and returns the draw record; ClickRow makes a
 * full press and release out of two frames. The dialogs answer through globals: a resume row sets
 * DialogState.DialogResume, the other rows ask Scheduler for a new state. SetUp resets both and
 * installs a sound player that writes the names into sounds_.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "common/driving_keys.h"
#include "common/game_state.h"
#include "common/ui_rig.h"
#include "common/ui_sounds.h"
#include "platform_audio/sound_files.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"

using input::MouseButton;

namespace {

using DialogFn = void (*)();

// A pauza.txt whose line n reads "Line n".
os::TextList PauseFile() {
  os::TextList list;
  // 45 lines, numbered 0 to 44, cover the highest line a dialog here shows, 41.
  for (int i = 0; i < 45; ++i) list.Add("Line " + std::to_string(i));
  return list;
}

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals.PauseTexts = PauseFile();
    Scheduler = SchedulerState{};
    DialogState = TDialogState{};
    sounds_.clear();
    SetUiSoundPlayer([this](const std::string& name) { sounds_.push_back(name); });
  }
  void TearDown() override {
    // The player set in SetUp captures this fixture, so it has to go before the fixture does.
    SetUiSoundPlayer({});
    SoundManager.reset();
  }

  // Centre of a row slot on a 1024 × 768 screen. The spacing is a share of the width, not the
  // height: slot 0 is at 576 and each further slot is 51.2 lower, so slot 2 is at 678.4.
  static float RowY(int position) { return 0.75f * 768 + position * 0.05f * 1024; }
  static float RowX() { return 0.65f * 1024; }

  // One frame of the dialog with the mouse at (x, y), the left button as given.
  const gfx::DrawRecord& Frame(DialogFn dialog, int x, int y, bool left) {
    rig_.MoveMouse(x, y);
    rig_.Button(MouseButton::Left, left);
    rig_.BeginFrame();
    dialog();
    return rig_.EndFrame();
  }
  // A click on row slot `position` and a frame with the button up again.
  void ClickRow(DialogFn dialog, int position) {
    // Five pixels inside the column's left edge, at the row's centre. The second frame lets go of
    // the button, so the next call counts as a new press.
    Frame(dialog, static_cast<int>(RowX()) + 5, static_cast<int>(RowY(position)), true);
    Frame(dialog, static_cast<int>(RowX()) + 5, static_cast<int>(RowY(position)), false);
  }
  int Count(const std::string& sound) const {
    int n = 0;
    for (const std::string& s : sounds_) n += s == sound;
    return n;
  }

  UiRig rig_;
  std::vector<std::string> sounds_;
};

// Negative, so it cannot be mistaken for one of the state numbers in the table, which start at 0.
constexpr int kResume = -1;

struct RowCase {
  int position;
  int line;
  int action;  // state handed over to, or kResume
};

struct DialogCase {
  const char* name;
  DialogFn dialog;
  bool pausePanel;
  std::vector<RowCase> rows;
};

// Slots need not start at 0: some dialogs leave the first one or two empty, and their rows keep
// their place on screen.
std::vector<DialogCase> AllDialogs() {
  return {
      {"quick race end", QuickRaceEndDialog, true, {{1, 10, 0}, {2, 11, 255}}},
      {"race and garage pause", RaceGaragePauseDialog, true, {{0, 9, kResume}, {1, 10, 0}, {2, 11, 255}}},
      {"test drive pause", TestDrivePauseDialog, true, {{0, 0, kResume}, {1, 1, 40}, {2, 2, 20}}},
      {"hydraulics and lobby pause", HydroLobbyPauseDialog, true, {{0, 29, kResume}, {1, 30, 20}}},
      {"test drive end", TestDriveEndDialog, false, {{1, 1, 40}, {2, 2, 20}}},
      {"career race pause", CareerRacePauseDialog, true, {{0, 39, kResume}, {1, 40, 50}, {2, 41, 20}}},
      {"career race end", CareerRaceEndDialog, false, {{0, 19, 50}, {1, 20, 20}}},
      {"disqualification", DisqualifiedDialog, false, {{2, 1, 10}}},
  };
}

}  // namespace

TEST_F(DialogsTest, EveryDialogShowsItsRowsAndActsOnThem) {
  for (const DialogCase& d : AllDialogs()) {
    SCOPED_TRACE(d.name);
    // The mouse rests at (10, 10), away from the rows, so this frame shows the dialog untouched.
    const gfx::DrawRecord& f = Frame(d.dialog, 10, 10, false);
    // Counting the texts catches a row too many, which looking up the expected lines would miss.
    int texts = 0;
    for (const gfx::DrawItem& item : f.Items) texts += item.Kind == gfx::DrawKind::Text;
    EXPECT_EQ(texts, static_cast<int>(d.rows.size())) << f.Describe();
    for (const RowCase& r : d.rows) {
      const gfx::DrawItem* text = f.FindText("Line " + std::to_string(r.line));
      ASSERT_NE(text, nullptr) << "line " << r.line << "\n" << f.Describe();
      EXPECT_FLOAT_EQ(text->X1, RowX());
      EXPECT_NEAR(text->CenterY(), RowY(r.position), 0.5) << "line " << r.line;
    }
    EXPECT_NE(f.FindTexture("cursor"), nullptr);

    for (const RowCase& r : d.rows) {
      // Both answers outlast a click, and a state change under way blocks later ones, so each row
      // needs a fresh start.
      Scheduler = SchedulerState{};
      DialogState.DialogResume = false;
      sounds_.clear();
      ClickRow(d.dialog, r.position);
      EXPECT_EQ(Count("menu_click.ogg"), 1) << "line " << r.line;
      if (r.action == kResume) {
        EXPECT_TRUE(DialogState.DialogResume) << "line " << r.line;
        EXPECT_FALSE(Scheduler.LeaveRequested);
      } else {
        EXPECT_FALSE(DialogState.DialogResume) << "line " << r.line;
        EXPECT_TRUE(Scheduler.LeaveRequested) << "line " << r.line;
        EXPECT_TRUE(Scheduler.FadingOut);
        EXPECT_EQ(Scheduler.NextGameState, r.action) << "line " << r.line;
      }
    }
  }
}

TEST_F(DialogsTest, DisqualificationRowSitsAtTheThirdPosition) {
  const gfx::DrawRecord& f = Frame(DisqualifiedDialog, 10, 10, false);
  const gfx::DrawItem* row = f.FindText("Line 1");
  ASSERT_NE(row, nullptr);
  EXPECT_NEAR(row->CenterY(), 0.75f * 768 + 2 * 0.05f * 1024, 0.5);
  // The first two slots are empty: clicking there does nothing.
  ClickRow(DisqualifiedDialog, 0);
  EXPECT_FALSE(Scheduler.LeaveRequested);
}

TEST_F(DialogsTest, ClickingBesideTheRowsConsumesTheClick) {
  // One point far off, one 3 pixels left of the column at the height of slot 0, and one right of
  // the column's edge but above the rows.
  struct Case {
    int x, y;
  } beside[] = {{100, 100}, {static_cast<int>(RowX()) - 3, static_cast<int>(RowY(0))}, {1000, 10}};
  for (const Case& c : beside) {
    Scheduler = SchedulerState{};
    Frame(RaceGaragePauseDialog, c.x, c.y, true);
    EXPECT_FALSE(MouseClicked()) << "the mode under the dialog must not see the click";
    // The click is used up, yet the button still counts as held.
    EXPECT_TRUE(MouseState.LeftHeld);
    EXPECT_FALSE(Scheduler.LeaveRequested);
    EXPECT_FALSE(DialogState.DialogResume);
    EXPECT_EQ(Count("menu_click.ogg"), 0);
    // Releases the button, so the next point gets a fresh press.
    Frame(RaceGaragePauseDialog, c.x, c.y, false);
  }
}

TEST_F(DialogsTest, RightButtonOrCameraModeFourHidesPauseDialogs) {
  // Held through the next two frames. The click aims at slot 1, which would leave for state 0 if
  // the dialog were showing.
  rig_.Button(MouseButton::Right, true);
  const gfx::DrawRecord& hidden =
      Frame(RaceGaragePauseDialog, static_cast<int>(RowX()) + 5, static_cast<int>(RowY(1)), true);
  EXPECT_TRUE(hidden.Items.empty()) << hidden.Describe();
  EXPECT_TRUE(MouseClicked()) << "a hidden dialog leaves the click alone";
  EXPECT_FALSE(Scheduler.LeaveRequested);
  // End dialogs stay while orbiting.
  const gfx::DrawRecord& end = Frame(TestDriveEndDialog, 10, 10, false);
  EXPECT_FALSE(end.Items.empty());

  rig_.Button(MouseButton::Right, false);
  DrivingKeys.CameraMode = 4;
  EXPECT_TRUE(Frame(CareerRacePauseDialog, 10, 10, false).Items.empty());
  DrivingKeys.CameraMode = 3;
  EXPECT_FALSE(Frame(CareerRacePauseDialog, 10, 10, false).Items.empty());
}

TEST_F(DialogsTest, PanelsAndHoverSound) {
  const gfx::DrawRecord& pause = Frame(HydroLobbyPauseDialog, 10, 10, false);
  // Items come in drawing order: the half-transparent box first, then the opaque row text on top
  // of it.
  ASSERT_GE(pause.Items.size(), 2u);
  EXPECT_EQ(pause.Items[0].Kind, gfx::DrawKind::Box);
  EXPECT_FLOAT_EQ(pause.Items[0].Colour().a, 0.5f);
  EXPECT_FLOAT_EQ(pause.Items[1].X1, 0.65f * 1024);
  EXPECT_FLOAT_EQ(pause.Items[1].Colour().a, 1.0f);

  const gfx::DrawRecord& end = Frame(TestDriveEndDialog, 10, 10, false);
  ASSERT_FALSE(end.Items.empty());
  const gfx::DrawItem& g = end.Items[0];
  EXPECT_EQ(g.Kind, gfx::DrawKind::Gradient);
  // An end dialog has a gradient in place of the box, starting at 192, a quarter of the height,
  // and running from clear to half opaque.
  EXPECT_FLOAT_EQ(g.Y1, 0.25f * 768);
  EXPECT_FLOAT_EQ(g.Colors[0].a, 0);
  EXPECT_FLOAT_EQ(g.Colors[1].a, 0);
  EXPECT_FLOAT_EQ(g.Colors[2].a, 0.5f);
  EXPECT_FLOAT_EQ(g.Colors[3].a, 0.5f);

  // Entering a row plays the hover sound once; staying on it does not repeat it.
  sounds_.clear();
  int x = static_cast<int>(RowX()) + 5;
  Frame(TestDrivePauseDialog, x, static_cast<int>(RowY(0)), false);
  Frame(TestDrivePauseDialog, x, static_cast<int>(RowY(0)), false);
  Frame(TestDrivePauseDialog, x, static_cast<int>(RowY(1)), false);
  Frame(TestDrivePauseDialog, 10, 10, false);
  // Four frames: entering row 0 sounds, staying does not, moving to row 1 sounds, leaving does
  // not. That makes two.
  EXPECT_EQ(Count("menu_ontop.ogg"), 2);
  // -1 means no row; the previous value keeps the row of the frame before, which was 1.
  EXPECT_EQ(DialogState.DialogHovered, -1);
  EXPECT_EQ(DialogState.PrevDialogHovered, 1);
}

TEST_F(DialogsTest, CareerRaceEndFadesTheWinnersTuneWhenPlaying) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  soundtest::TempDir dir;
  ASSERT_TRUE(soundtest::WriteTone(dir.Path() + "/sfx/win.ogg", soundtest::FileKind::Ogg, 3.0));
  SoundManager = std::make_unique<TVantorSoundSystem>(dir.Path() + "/", 100);
  SoundManager->LoadSound("win.ogg", 100, 0, false, false, true);
  // The second pass does not start the tune: the row must still lead to state 20 when there is
  // nothing to fade.
  for (bool playing : {true, false}) {
    if (playing) SoundManager->PlaySound("win.ogg", 0);
    Scheduler = SchedulerState{};
    ClickRow(CareerRaceEndDialog, 1);
    EXPECT_EQ(Scheduler.NextGameState, 20);
    // The fade (0.1 volume units a millisecond) runs with the sound
    // manager's updates and stops the tune at its end, within a second.
    for (int frame = 0; frame < 20; ++frame) SoundManager->UpdateSounds(60);
    // 20 updates of 60 ms make 1200 ms; a fade from 100 at 0.1 a millisecond needs 1000.
    EXPECT_FALSE(SoundManager->IsPlaying("win.ogg", 0));
  }
  // Done here rather than left to TearDown: dir goes at the end of the test body, and the manager
  // that works from its path should go first.
  SoundManager.reset();
}

TEST_F(DialogsTest, AHandOverUnderWayIsNotChanged) {
  // Starts the way to state 255. The two clicks after it, on the row for state 0 and on the resume
  // row, must change nothing.
  ClickRow(RaceGaragePauseDialog, 2);
  ASSERT_EQ(Scheduler.NextGameState, 255);
  ClickRow(RaceGaragePauseDialog, 1);
  EXPECT_EQ(Scheduler.NextGameState, 255);
  ClickRow(RaceGaragePauseDialog, 0);
  EXPECT_FALSE(DialogState.DialogResume);
}
