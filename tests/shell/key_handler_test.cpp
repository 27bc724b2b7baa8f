// The window's key handler and the keys the driving frames poll.
#include <gtest/gtest.h>

#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "common/ui_sounds.h"
#include "platform/app/key_codes.h"
#include "platform/input/input_engine.h"
#include "shell/main_window.h"

namespace {

// Feeds made-up key events to the form's FormKeyDown and watches the name text, the notice and the
// sounds asked for. The notice starts on so that a test can see typing turn it off.
class KeyHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = TGameSettings{};
    Globals.TextEntryActive = true;
    Globals.ProfileNameText.clear();
    Globals.ProfileNameNotice = true;
    sounds.clear();
    // The player captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    SetUiSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
  }
  void TearDown() override {
    SetUiSoundPlayer(nullptr);
    Globals.TextEntryActive = false;
  }
  // Key stays at A whatever is typed, because the text comes from VirtualKey. The handler may
  // change the event, and the returned copy lets a test see that.
  app::KeyEvent Press(int vk, bool alt = false) {
    app::KeyEvent k;
    k.Key = app::Dik::A;
    k.VirtualKey = vk;
    k.Alt = alt;
    form.FormKeyDown(k);
    return k;
  }
  TfrmMain form{""};
  std::vector<std::string> sounds;
};

// Three presses give two characters and two clicks: the space is neither typed nor heard.
TEST_F(KeyHandler, TypingGoesToTheNameFieldWithAKeyClick) {
  Press('K');
  Press('7');
  Press(app::Vk::Space);
  EXPECT_EQ(Globals.ProfileNameText, "K7");
  EXPECT_FALSE(Globals.ProfileNameNotice) << "typing hides the name-taken notice";
  EXPECT_EQ(sounds, (std::vector<std::string>{"key.ogg", "key.ogg"}));
}

// Digits go by the key's place and letters by the layout's symbol. On the French layout D1 carries
// & but still types 1, the Q key types A, and the semicolon key types M. Symbols such as the minus
// sign, the comma and the closing bracket type nothing, which leaves eight characters on both
// layouts.
TEST_F(KeyHandler, DigitsAndLettersTypeOnUsAndFrenchLayouts) {
  // What each layout puts unshifted on a key (SDL key codes: the character).
  struct Key {
    int dik, us, french;
  };
  const Key keys[] = {
      {app::Dik::Q, 'q', 'a'},        {app::Dik::D1, '1', '&'},       {app::Dik::D2, '2', 0xE9},
      {app::Dik::D7, '7', 0xE8},      {app::Dik::D9, '9', 0xE7},      {app::Dik::D0, '0', 0xE0},
      {app::Dik::Semicolon, ';', 'm'}, {app::Dik::M, 'm', ','},       {app::Dik::W, 'w', 'z'},
      {app::Dik::Minus, '-', ')'},    {app::Dik::Back, '\b', '\b'},
  };
  struct Layout {
    const char* name;
    // A pointer to member picks which column of the key table this layout reads.
    int Key::*symbol;
    const char* typed;
  } layouts[] = {{"US", &Key::us, "Q12790MW"}, {"French", &Key::french, "A12790MZ"}};
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    Globals.ProfileNameText.clear();
    // Backspace last: the whole name is typed first, then one character goes.
    for (const Key& key : keys) {
      app::KeyEvent k;
      k.Key = key.dik;
      k.VirtualKey = app::VirtualKeyFromSymbol(key.dik, key.*layout.symbol);
      if (key.dik == app::Dik::Back) {
        EXPECT_EQ(Globals.ProfileNameText, layout.typed);
      }
      form.FormKeyDown(k);
    }
    // Backspace took the last of the eight characters, so the first seven remain.
    EXPECT_EQ(Globals.ProfileNameText, std::string(layout.typed).substr(0, 7));
  }
}

TEST_F(KeyHandler, NothingIsTypedWhileTheNameFieldIsInactive) {
  Globals.TextEntryActive = false;
  Press('K');
  EXPECT_EQ(Globals.ProfileNameText, "");
  EXPECT_TRUE(sounds.empty());
}

// Without debug the handler sets Key to 0 and stops before typing or playing a sound.
TEST_F(KeyHandler, AltCombinationsAreDiscardedUnlessDebug) {
  app::KeyEvent k = Press('K', true);
  EXPECT_EQ(k.Key, 0) << "the key is set to 0";
  EXPECT_EQ(Globals.ProfileNameText, "");
  EXPECT_TRUE(sounds.empty());

  Settings.debug = true;
  k = Press('K', true);
  EXPECT_EQ(k.Key, app::Dik::A) << "with debug on Alt combinations reach the window";
  EXPECT_EQ(Globals.ProfileNameText, "K");
}

// Keys are injected into the fixture's own engine, which PollDrivingKeys reads through TV.Input;
// the pointer is cleared again because the engine dies with the fixture.
class DrivingKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = TGameSettings{};
    DrivingKeys = DrivingKeyState{};
    TV.Input = &input;
  }
  void TearDown() override { TV.Input = nullptr; }
  input::InputEngine input;
};

// F1 and F4 held together give 7, the value of F4 alone, so the order in which the keys are looked
// at decides. Debug also changes what a key means: F4 gives 3 instead of 7.
TEST_F(DrivingKeysTest, CameraKeysAndLaterKeysWin) {
  namespace Dik = app::Dik;
  struct Case {
    bool Debug;
    std::vector<int> Held;
    int WantMode;
  } cases[] = {
      {false, {Dik::F1}, 0},          {false, {Dik::F2}, 1},         {false, {Dik::F3}, 2},
      {false, {Dik::F4}, 7},          {false, {Dik::F5}, 5},  // F5 is no camera key: unchanged
      {false, {Dik::F1, Dik::F4}, 7}, {true, {Dik::F4}, 3},          {true, {Dik::F9}, 8},
      {true, {Dik::F2, Dik::F6}, 5},  {true, {Dik::F10}, 5},
  };
  for (const Case& c : cases) {
    Settings.debug = c.Debug;
    // Each row starts from mode 5, so the 5 expected for F5 shows that the poll left the mode
    // alone.
    DrivingKeys.CameraMode = 5;
    // Injected keys stay down until released, so those of the row before would mix into this one.
    input.ReleaseAll();
    for (int k : c.Held) input.InjectKey(k, true);
    PollDrivingKeys();
    EXPECT_EQ(DrivingKeys.CameraMode, c.WantMode) << "debug " << c.Debug << " first key " << c.Held[0];
  }
}

TEST_F(DrivingKeysTest, HeldFlagsFollowQWAndLeftCtrl) {
  input.InjectKey(app::Dik::Q, true);
  input.InjectKey(app::Dik::LControl, true);
  PollDrivingKeys();
  EXPECT_TRUE(DrivingKeys.QHeld);
  EXPECT_FALSE(DrivingKeys.WHeld);
  EXPECT_TRUE(DrivingKeys.LeftCtrlHeld);
  // The flags are set afresh by each poll: with Q let go, the next one has to turn QHeld off
  // again.
  input.ReleaseAll();
  input.InjectKey(app::Dik::W, true);
  input.InjectKey(app::Dik::RControl, true);
  PollDrivingKeys();
  EXPECT_FALSE(DrivingKeys.QHeld);
  EXPECT_TRUE(DrivingKeys.WHeld);
  EXPECT_FALSE(DrivingKeys.LeftCtrlHeld) << "only the left Ctrl";
}

}  // namespace
