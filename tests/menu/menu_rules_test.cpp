// The main menu's rules on a user folder of the test's own: item numbers,
// the profile screens against the disk, the options' cycles, restart flags,
// accept and cancel, the credits scroll and the quick race set-up.
#include "modes/menu_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "car/opponents.h"
#include "career/profiles.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/key_bindings.h"
#include "common/random.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "modes/menu_credits.h"
#include "modes/menu_options.h"
#include "modes/menu_quick_race.h"
#include "platform/app/key_codes.h"
#include "platform/os/paths.h"
#include "rig/engine_rig.h"
#include "rig/test_folder.h"
#include "world/track_unit.h"

namespace {

namespace fs = std::filesystem;
using namespace MenuScreens;
using O = SettingOption;

// Gives each test its own APPDATA folder, so that profiles and config.ini are written there and
// not among the user's own, and restores the variable afterwards. Settings, Profile, Globals and
// KeyBindings are globals that outlive the fixture; a test that changes them has to leave them fit
// for the next one.
class MenuRules : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = rig::FreshTestFolder("menu_");
    const char* old = std::getenv("APPDATA");
    // Copied into a string at once, because the pointer from getenv may no longer hold after
    // setenv.
    if (old) oldAppData_ = old;
    setenv("APPDATA", (root_ / "appdata").c_str(), 1);
    // Paths looked up under the old variable may still be cached, so the cache is dropped before
    // the rig and the settings ask for any. TearDown does the same after restoring the variable.
    os::ClearPathCache();
    rig_ = std::make_unique<rig::EngineRig>();
    ReadSettings();  // the language of localconfig.ini
    LoadUnitTexts();
    // Three modes in a known order with the middle one current: one click on the resolution row
    // leads to 1920x1080. The menu state is reset last, so that it starts from these values.
    Globals.DisplayModeList = os::TextList::FromText("800x600\n1280x720\n1920x1080\n");
    Settings.res = "1280x720";
    ResetMenuState(s);
  }
  void TearDown() override {
    // The rig goes first, while the test's folder is still the one in force.
    rig_.reset();
    // An empty string means the variable was not set before, so it is removed again, not left
    // behind as an empty value.
    if (oldAppData_.empty())
      unsetenv("APPDATA");
    else
      setenv("APPDATA", oldAppData_.c_str(), 1);
    os::ClearPathCache();
  }

  // Works through the global Profile, so the profile made last is still the current one on return.
  // A test can change it and call SaveProfile again.
  static void MakeProfile(const std::string& name) {
    NewProfile();
    Profile.ProfileName = name;
    SaveProfile();
  }
  // Clicks through the career screen into a list screen.
  void OpenList(int careerItem) {
    // The screen is set directly, but the list is opened by a real click, because that click also
    // reads the profile names from the disk. Item 0 is the name entry, 1 the load list and 2 the
    // delete list.
    s.MenuScreen = Career;
    MenuClick(s, careerItem);
  }
  // Looked up by name, so the tests do not depend on the order of the list. It is valid only after
  // OpenList has filled the names.
  int RowOf(const std::string& name) const { return s.ProfileNames.IndexOf(name); }

  TMenuState s;
  fs::path root_;
  std::string oldAppData_;
  std::unique_ptr<rig::EngineRig> rig_;
};

TEST(MenuItems, ButtonLinesAndOptionItemsAreNumberedPerScreenAndTab) {
  struct Button {
    int Screen, Index, Line;
  } buttons[] = {{Main, 0, 0}, {Main, 4, 4}, {Career, 0, 9}, {Career, 4, 13}, {Options, 3, 32},
                 {Credits, 4, 43}, {NameEntry, 3, 52}, {LoadList, 3, 62}, {DeleteList, 4, 73},
                 {DeleteConfirm, 1, 80}};
  for (const Button& b : buttons)
    EXPECT_EQ(MenuButtonLine(b.Screen, b.Index), b.Line) << b.Screen << "/" << b.Index;

  struct Item {
    int Tab, Item;
    std::optional<SettingOption> Want;
  } items[] = {{0, 10, O::Resolution},  {0, 11, O::FullScreen},   {0, 12, O::RoadReflex},
               {0, 16, O::Antialiasing}, {0, 20, O::VolGameMusic}, {0, 21, std::nullopt},
               {0, 9, std::nullopt},     {0, 30, std::nullopt},    {1, 30, O::SteeringSens},
               {1, 32, O::AlwaysAuto},   {1, 33, O::Rumble},       {1, 34, O::PadDeadZone},
               {1, 35, std::nullopt},    {1, 12, std::nullopt},    {2, 40, O::DefCam},
               {2, 43, O::ShadowRes},    {2, 46, O::Units},        {2, 47, O::VSync},
               {2, 48, O::FrameCap},     {2, 49, std::nullopt},    {3, 40, std::nullopt},
               {3, 50, std::nullopt},    {4, 50, std::nullopt}};
  for (const Item& i : items) EXPECT_EQ(OptionOfItem(i.Tab, i.Item), i.Want) << i.Tab << "/" << i.Item;
}

TEST_F(MenuRules, TheMainScreenOpensEachScreenAndQuits) {
  struct Case {
    int Item, Screen;
    std::string Camera;
    int Leave;
  } cases[] = {{0, Career, kCareerCamera, -1},   {1, QuickRace, "", -1}, {2, Options, kPanelCamera, -1},
               {3, Credits, kCreditsCamera, -1}, {4, Main, "", StateCode::Quit}};
  for (const Case& c : cases) {
    s.MenuScreen = Main;
    // Left on tab 2 on purpose, so that finding tab 0 after the click proves a reset.
    s.OptionsTab = 2;
    const TMenuRequest r = MenuClick(s, c.Item);
    EXPECT_EQ(s.MenuScreen, c.Screen) << c.Item;
    EXPECT_EQ(r.CameraTarget, c.Camera) << c.Item;
    // -1 means the menu goes on; another value is the game state to change to. Of the main items
    // only 4 gives one.
    EXPECT_EQ(r.Leave, c.Leave) << c.Item;
    if (c.Screen == Options) {
      EXPECT_EQ(s.OptionsTab, 0) << "the options open on their first tab";
    }
  }
}

TEST_F(MenuRules, NewRefusesAnEighteenthProfileAndOpensTheNameEntryBelowIt) {
  // Makes P0 to P16, 17 profiles, which leaves exactly one place free.
  for (int i = 0; i < kMaxProfiles - 1; ++i) MakeProfile("P" + std::to_string(i));
  OpenList(0);
  EXPECT_EQ(s.MenuScreen, NameEntry) << "17 profiles: the name entry opens";
  EXPECT_TRUE(Globals.TextEntryActive);
  EXPECT_EQ(Globals.ProfileNameText, "");

  // The first visit switched text entry on. It is cleared by hand, so the last check shows that
  // the refused click did not switch it on again.
  Globals.TextEntryActive = false;
  MakeProfile("P17");
  OpenList(0);
  EXPECT_EQ(s.MenuScreen, Career) << "18 profiles: stays on the career screen";
  EXPECT_TRUE(s.TooManyProfiles);
  EXPECT_FALSE(Globals.TextEntryActive);
}

TEST_F(MenuRules, ATakenOrRefusedNameShowsTheNoticeAndAFreeOneStartsTheCareer) {
  MakeProfile("ROOKIE");
  OpenList(0);
  // ROOKIE is already on the disk, and con is a device name that Windows reserves. The notice is
  // cleared before each name, so the second cannot pass on the first one's notice.
  for (const char* name : {"ROOKIE", "con"}) {
    Globals.ProfileNameText = name;
    Globals.ProfileNameNotice = false;
    const TMenuRequest r = MenuClick(s, 3);
    EXPECT_TRUE(Globals.ProfileNameNotice) << name;
    EXPECT_EQ(r.Leave, -1) << name;
    EXPECT_EQ(s.MenuScreen, NameEntry) << name;
  }
  EXPECT_FALSE(fs::exists(root_ / "appdata/VantorGames/Halvexmontera/con"));

  Globals.ProfileNameText.clear();
  EXPECT_EQ(MenuClick(s, 3).Leave, -1) << "an empty name does nothing";

  Globals.ProfileNameText = "ACE";
  const TMenuRequest r = MenuClick(s, 3);
  EXPECT_EQ(r.Leave, StateCode::Garage);
  EXPECT_TRUE(r.FadeMusic);
  EXPECT_FALSE(Globals.TextEntryActive);
  EXPECT_EQ(Profile.ProfileName, "ACE");
  EXPECT_EQ(Profile.Money, 14000);
  // The save must exist by the time the menu asks for the garage, not only after a later save.
  EXPECT_TRUE(fs::exists(root_ / "appdata/VantorGames/Halvexmontera/ACE/save.dat"));
}

TEST_F(MenuRules, LoadTakesTheSelectedRowAndADamagedSaveIsShownNotLeftFor) {
  MakeProfile("ALPHA");
  // A sum that no new profile has, since those start with 14000. BETA is made afterwards and is
  // the one in memory, so reading 777 later proves that ALPHA came from its file.
  Profile.Money = 777;
  SaveProfile();
  MakeProfile("BETA");
  OpenList(1);
  ASSERT_EQ(s.MenuScreen, LoadList);
  ASSERT_EQ(s.ProfileNames.Count(), 2u);
  EXPECT_EQ(s.ProfileDates.Count(), 2u);
  EXPECT_EQ(MenuClick(s, 3).Leave, -1) << "nothing selected";

  MenuClick(s, MenuItems::FirstRow + RowOf("ALPHA"));
  EXPECT_EQ(s.SelectedIndex, RowOf("ALPHA"));
  TMenuRequest r = MenuClick(s, 3);
  EXPECT_EQ(r.Leave, StateCode::Garage);
  EXPECT_EQ(Profile.ProfileName, "ALPHA");
  EXPECT_EQ(Profile.Money, 777);

  // The stream is a temporary: the file is cut, written and closed by the end of this statement,
  // before the click below reads it.
  std::ofstream(root_ / "appdata/VantorGames/Halvexmontera/BETA/save.dat", std::ios::trunc) << "broken";
  MenuClick(s, MenuItems::FirstRow + RowOf("BETA"));
  r = MenuClick(s, 3);
  EXPECT_EQ(r.Leave, -1);
  EXPECT_NE(r.Error.find("BETA"), std::string::npos) << r.Error;
  EXPECT_EQ(s.MenuScreen, LoadList) << "the menu stays on the list";
}

// First come the ways that must not delete: item 3 with nothing selected, item 1 while still on
// the list, and item 4 on the confirmation. Only a selected row, then item 3, then item 1 removes
// the folder.
TEST_F(MenuRules, DeletingNeedsTheConfirmation) {
  MakeProfile("ALPHA");
  MakeProfile("BETA");
  const fs::path beta = root_ / "appdata/VantorGames/Halvexmontera/BETA";
  OpenList(2);
  ASSERT_EQ(s.MenuScreen, DeleteList);
  MenuClick(s, 3);
  EXPECT_EQ(s.MenuScreen, DeleteList) << "delete without a selection";
  MenuClick(s, MenuItems::FirstRow + RowOf("BETA"));
  MenuClick(s, 1);
  EXPECT_TRUE(fs::exists(beta)) << "item 1 deletes only on the confirmation screen";
  MenuClick(s, 3);
  ASSERT_EQ(s.MenuScreen, DeleteConfirm);
  // A row click is ignored here, otherwise the answer could fall on another profile than the one
  // the question was about.
  MenuClick(s, MenuItems::FirstRow + RowOf("ALPHA"));
  EXPECT_EQ(s.SelectedIndex, RowOf("BETA")) << "the confirmation keeps its row";

  MenuClick(s, 4);
  EXPECT_EQ(s.MenuScreen, Career) << "no, keep it";
  EXPECT_TRUE(fs::exists(beta));

  OpenList(2);
  MenuClick(s, MenuItems::FirstRow + RowOf("BETA"));
  MenuClick(s, 3);
  const TMenuRequest r = MenuClick(s, 1);
  EXPECT_EQ(s.MenuScreen, Career);
  EXPECT_EQ(r.CameraTarget, kCareerCamera);
  EXPECT_FALSE(fs::exists(beta));
  EXPECT_TRUE(fs::exists(root_ / "appdata/VantorGames/Halvexmontera/ALPHA/save.dat"));
  // Opening the list again reads the folder afresh, so the deleted name must be gone from it.
  OpenList(2);
  EXPECT_EQ(s.ProfileNames.Lines(), std::vector<std::string>{"ALPHA"});
}

// The rows cover each option item of tabs 0 to 2, so a new option needs a row here as well. Among
// those that set the flag are the resolution, full screen and vertical sync.
TEST_F(MenuRules, RowsThatNeedARestartSetTheFlag) {
  struct Case {
    int Tab, Item;
    bool Restart;
  } cases[] = {{0, 10, true},  {0, 11, true},  {0, 12, false}, {0, 13, false}, {0, 14, false}, {0, 15, false},
               {0, 16, false}, {0, 17, false}, {0, 18, true},  {0, 19, true},  {0, 20, true},  {1, 30, false},
               {1, 31, false}, {1, 32, false}, {2, 40, false}, {2, 41, false}, {2, 42, false}, {2, 43, true},
               {2, 44, true},  {2, 45, false}, {2, 46, false}, {1, 33, false}, {1, 34, false}, {2, 47, true},
               {2, 48, false}};
  for (const Case& c : cases) {
    // Clears the flag left by the row before; without this, each row after the first one with a
    // restart would find it set. The settings themselves are not reset and simply move on by a
    // step.
    ResetMenuState(s);
    s.MenuScreen = Options;
    MenuClick(s, MenuItems::FirstTab + c.Tab);
    ASSERT_EQ(s.OptionsTab, c.Tab);
    MenuClick(s, c.Item);
    EXPECT_EQ(s.RestartNeeded, c.Restart) << c.Tab << "/" << c.Item;
  }
}

TEST_F(MenuRules, AcceptWritesAndRestartsOnlyWhenNeededCancelBringsTheStoredValuesBack) {
  // Cancel goes back to what is on the disk, so the starting values have to be written first.
  WriteSettings();
  s.MenuScreen = Options;
  const int storedIndex = s.ResolutionIndex;
  MenuClick(s, 14);  // post
  const bool post = Settings.post;
  TMenuRequest r = MenuClick(s, MenuItems::Accept);
  // Two flags work in turn: the click on a row raises RestartNeeded, and Accept then decides on
  // RestartNow. Post-processing raises neither.
  EXPECT_FALSE(s.RestartNow) << "post applies at once";
  EXPECT_TRUE(r.ApplySettings);
  EXPECT_EQ(s.MenuScreen, Main);
  // Reading overwrites the values in memory, so the check below sees what Accept wrote to the
  // file.
  ReadSettings();
  EXPECT_EQ(Settings.post, post) << "written to config.ini";

  s.MenuScreen = Options;
  MenuClick(s, 10);  // resolution
  MenuClick(s, 18);  // effects volume
  MenuClick(s, 12);  // road reflections
  EXPECT_EQ(Settings.res, "1920x1080");
  EXPECT_NE(s.ResolutionIndex, storedIndex);
  r = MenuClick(s, MenuItems::Cancel);
  EXPECT_TRUE(r.ApplySettings);
  EXPECT_EQ(s.MenuScreen, Main);
  EXPECT_FALSE(s.RestartNeeded);
  // The index is a second record of the resolution beside Settings.res, so Cancel has to bring
  // back both; otherwise they would name different modes.
  EXPECT_EQ(s.ResolutionIndex, storedIndex);
  const TGameSettings stored = Settings;
  EXPECT_EQ(stored.res, "1280x720");
  EXPECT_EQ(stored.vol_sfx, 100);
  EXPECT_TRUE(stored.roadreflex);

  s.MenuScreen = Options;
  MenuClick(s, 19);  // menu music volume
  MenuClick(s, MenuItems::Accept);
  EXPECT_TRUE(s.RestartNow) << "a volume restarts the game";
  ReadSettings();
  EXPECT_EQ(Settings.vol_menumusic, 0) << "100 + 5 wraps to 0";
}

TEST_F(MenuRules, TheKeyTabWaitsOnAClickedCellAcceptWritesTheKeysCancelBringsTheStoredOnesBack) {
  KeyBindings = DefaultKeyBindings();
  WriteSettings();
  const int throttle = KeyCellItem({GameAction::Throttle, 0});
  const int rearSwitch = KeyCellItem({GameAction::HydroRear, 0});
  s.MenuScreen = Options;
  MenuClick(s, MenuItems::FirstTab + kKeysTab);
  ASSERT_EQ(s.OptionsTab, kKeysTab);
  // A valid item number, but its cell is not on the page being shown, so the click must not start
  // a wait.
  MenuClick(s, rearSwitch);
  EXPECT_FALSE(s.WaitingCell) << "the switches are on the other page";
  MenuClick(s, throttle);
  ASSERT_TRUE(s.WaitingCell);
  // The result tells whether the input had any effect. A refused key counts as one, because it
  // sets the notice.
  EXPECT_FALSE(FeedWaitingCell(s, 0, {})) << "nothing pressed: still waiting";
  EXPECT_TRUE(FeedWaitingCell(s, app::Dik::Left, {}));
  EXPECT_EQ(s.KeysNotice, "Left is already bound to steer_left");
  ASSERT_TRUE(s.WaitingCell) << "a refused key leaves the cell waiting";
  // W is also a default key of the front switch, but driving keys and switches may share, so it is
  // bound.
  EXPECT_TRUE(FeedWaitingCell(s, app::Dik::W, {}));
  EXPECT_FALSE(s.WaitingCell);
  EXPECT_EQ(s.KeysNotice, "");
  EXPECT_EQ(KeyBindings[GameAction::Throttle].Keys[0], app::Dik::W);

  // The second page, and a click elsewhere ends the wait.
  MenuClick(s, kKeyPageFirstItem + 1);
  MenuClick(s, rearSwitch);
  ASSERT_TRUE(s.WaitingCell);
  MenuClick(s, MenuItems::FirstTab);
  EXPECT_FALSE(s.WaitingCell);
  MenuClick(s, MenuItems::Accept);
  // The defaults go into memory first, so the W found after reading can only come from the file.
  KeyBindings = DefaultKeyBindings();
  ReadSettings();
  EXPECT_EQ(KeyBindings[GameAction::Throttle].Keys[0], app::Dik::W) << "written to config.ini";

  s.MenuScreen = Options;
  s.OptionsTab = kKeysTab;
  // The second page was opened further up, so the first has to be opened again before the
  // throttle's cell can be clicked.
  MenuClick(s, kKeyPageFirstItem);
  MenuClick(s, throttle);
  FeedWaitingCell(s, app::Dik::Back, {});
  EXPECT_EQ(KeyBindings[GameAction::Throttle].Keys[0], 0);
  // The cell is waiting again when Cancel comes, so one click has to end the wait and undo the
  // cleared key.
  MenuClick(s, throttle);
  MenuClick(s, MenuItems::Cancel);
  EXPECT_FALSE(s.WaitingCell);
  EXPECT_EQ(KeyBindings[GameAction::Throttle].Keys[0], app::Dik::W) << "the stored key is back";
  // The bindings are global and would carry the W into other tests.
  KeyBindings = DefaultKeyBindings();
}

TEST_F(MenuRules, UnitsReloadTheUnitTextsAtOnceAndCancelTakesThemBack) {
  WriteSettings();
  // Kept to compare the text as well as the flag: the unit texts are loaded separately, so Cancel
  // must reload them too and not only restore Settings.units.
  const std::string metric = UnitTexts.SpeedUnit;
  s.MenuScreen = Options;
  MenuClick(s, MenuItems::FirstTab + 2);
  MenuClick(s, 46);
  EXPECT_FALSE(Settings.units);
  EXPECT_NE(UnitTexts.SpeedUnit, metric) << "reloaded with the click";
  MenuClick(s, MenuItems::Cancel);
  EXPECT_TRUE(Settings.units);
  EXPECT_EQ(UnitTexts.SpeedUnit, metric);
}

// The text moves 50 pixels a second, so 20 ms add 1 and 1000 ms add 50. From 3744 the next pixel
// gives 3745, past the limit, and the scroll restarts. A long frame restarts it too: 3000 plus
// 1000 is 4000, and the 256 pixels over the limit are dropped, not carried on.
TEST(MenuCredits, TheScrollRisesAndStartsAgainBelowFourPointTwoScreens) {
  struct Case {
    double Scroll, FrameMs, Want;
  } cases[] = {{0, 20, 1}, {100, 1000, 150}, {3700, 20, 3701}, {3744, 20, 0}, {3000, 20000, 0}};
  for (const Case& c : cases)  // H = 720: the wrap is past 5.2 x 720 = 3744 pixels
    EXPECT_DOUBLE_EQ(AdvanceCreditsScroll(c.Scroll, c.FrameMs, 720), c.Want) << c.Scroll << "+" << c.FrameMs;
}

// The first argument, 2 in each row, is the track taken when no key is held. Keys 1 and 4 together
// give 4.
TEST(MenuQuickRace, HeldNumberKeysPickTheTrackLaterKeysWinning) {
  struct Case {
    std::array<bool, 4> Held;
    int Want;
  } cases[] = {{{false, false, false, false}, 2}, {{false, false, true, false}, 3},
               {{true, false, false, false}, 1}, {{true, false, false, true}, 4},
               {{false, true, true, false}, 3}};
  for (const Case& c : cases) EXPECT_EQ(QuickRaceTrack(2, c.Held), c.Want);
}

TEST(MenuQuickRace, TheRivalComesFromThreeEntriesEitherSide) {
  OpponentTable = {};
  OpponentCount = 12;
  // Entry 7 is the only unused one. Around 5 the range is 2 to 8, which without 5 itself and 7
  // leaves 2, 3, 4, 6 and 8; around 1 it is cut to 2 to 4.
  for (int i = 1; i <= 12; ++i) Opponents[std::size_t(i)].Used = i != 7;
  EXPECT_EQ(QuickRaceRivals(5), (std::vector<int>{2, 3, 4, 6, 8}));
  EXPECT_EQ(QuickRaceRivals(1), (std::vector<int>{2, 3, 4}));
  // With no neighbour left the entry itself is returned, so there is still something to draw from.
  OpponentCount = 1;
  EXPECT_EQ(QuickRaceRivals(1), (std::vector<int>{1})) << "a list of one races itself";
  OpponentTable = {};
}

TEST_F(MenuRules, HoldingThreeAlwaysGivesTrackThreeAndTheQuickProfileNeverReachesTheDisk) {
  if (CountTrackRoutes(3) == 0) GTEST_SKIP() << "Models/trasa3 is not in the runtime folder";
  // Several seeds, because the set-up draws at random: the held key has to decide the track under
  // each of them.
  for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
    SeedRandom(seed);
    SetUpQuickRace({false, false, true, false});
    EXPECT_TRUE(Globals.QuickRace);
    EXPECT_EQ(Globals.SelectedTrack, 3);
    EXPECT_GE(Globals.SelectedRoute, 0);
    EXPECT_LT(Globals.SelectedRoute, CountTrackRoutes(3));
    EXPECT_EQ(Profile.ProfileName, kQuickRaceProfileName);
    EXPECT_EQ(Profile.CurrentCar, 0);
    EXPECT_TRUE(Profile.CarSlots[0].Used);
    EXPECT_TRUE(Profile.CarSlots[255].Used);
    EXPECT_NE(Globals.ChosenOpponent, 0);
    // Saved on purpose: under the quick race's profile name this call must write nothing, so not
    // even the game's folder may appear.
    SaveProfile();
  }
  EXPECT_FALSE(fs::exists(root_ / "appdata/VantorGames/Halvexmontera")) << "nothing written for the quick race";
}

}  // namespace
