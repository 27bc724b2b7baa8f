/*
 * Checks the life of the settings record: read from config.ini and localconfig.ini, adjusted to
 * the display and renderer, cycled on the options screen and written back. Tests write a file,
 * call ReadSettings and look at the global Settings. The adapter's anisotropy limit and the
 * renderer defaults are kept apart from that record, so they outlive a reread and the fixture has
 * to reset them itself.
 */
#include <gtest/gtest.h>

#include "common/game_globals.h"
#include "common/settings.h"
#include "game_dirs.h"
#include "platform/os/game_error.h"
#include "platform/os/ini_file.h"

// Builds on the temporary folders, whose desktop size of 1280x720 decides several expected values.
class SettingsTest : public GameDirsTest {
 protected:
  void SetUp() override {
    GameDirsTest::SetUp();
    Settings = TGameSettings{};
    // One test lowers this limit to 8; without the reset it would also hold in the tests after it.
    ApplyAdapterAnisotropy(16);
    ApplyRendererDefaults(false);
  }
  void TearDown() override {
    // Resetting the record alone would not undo the software renderer's defaults.
    ApplyRendererDefaults(false);
    GameDirsTest::TearDown();
  }
  // Replaces the whole file, so keys from an earlier call are gone. The section header is added
  // here and the body holds just the keys.
  void WriteConfig(const std::string& body) {
    WriteFile(UserDir() / "config.ini", "[setup]\n" + body);
  }
};

// No config.ini exists in this test. The resolution comes from the desktop and the language and
// font from localconfig.ini; the other values are built in.
TEST_F(SettingsTest, DefaultsWithoutConfigUseTheDesktopFullScreen) {
  WriteFile(GameDir() / "localconfig.ini", "[setup]\nlang=english\nfont1=DejaVu Sans\n");
  ReadSettings();
  const TGameSettings& s = Settings;
  EXPECT_TRUE(s.full_screen);
  EXPECT_EQ(s.res, "1280x720");
  EXPECT_EQ(s.ResWidth, 1280);
  EXPECT_EQ(s.ResHeight, 720);
  EXPECT_FALSE(s.log);
  EXPECT_FALSE(s.debug);
  EXPECT_EQ(s.gamma, 1);
  EXPECT_FALSE(s.show_fps);
  EXPECT_EQ(s.vol_sfx, 100);
  EXPECT_EQ(s.vol_menumusic, 100);
  EXPECT_EQ(s.vol_gamemusic, 80);
  EXPECT_EQ(s.Anisotropy, 6);
  EXPECT_EQ(s.Antialiasing, 6);
  EXPECT_TRUE(s.post && s.carshadow && s.carreflex && s.roadreflex);
  EXPECT_EQ(s.mouse_orbit_sens, 1);
  EXPECT_TRUE(s.alwaysauto);
  EXPECT_EQ(s.steeringsens, 40);
  EXPECT_EQ(s.defcam, 2);
  EXPECT_TRUE(s.hudshowwheel);
  EXPECT_FALSE(s.hudshowbars);
  EXPECT_TRUE(s.units);
  EXPECT_TRUE(s.useobj);
  EXPECT_EQ(s.shadowres, 2048);
  EXPECT_EQ(s.reflres, 512);
  EXPECT_EQ(s.lang, "english");
  EXPECT_EQ(s.font1, "DejaVu Sans");
  EXPECT_EQ(s.font2, "");
}

// A software renderer starts with cheaper surfaces and no multisampling, but
// only where config.ini says nothing: the player's own choice stays, also
// when the options screen reads the file again.
TEST_F(SettingsTest, SoftwareRendererDefaultsLeaveExplicitValues) {
  WriteFile(GameDir() / "localconfig.ini", "[setup]\nlang=english\n");
  // Only reflres is set explicitly, so it alone must survive the change of defaults.
  WriteConfig("reflres=512\n");
  ReadSettings();
  ApplyRendererDefaults(true);
  EXPECT_EQ(Settings.reflres, 512);
  EXPECT_EQ(Settings.shadowres, 1024);
  EXPECT_EQ(Settings.Antialiasing, 0);
  EXPECT_EQ(Settings.Anisotropy, 6);
  // The reread must arrive at the same values, not at the usual 2048 and 6.
  ReadSettings();
  EXPECT_EQ(Settings.reflres, 512);
  EXPECT_EQ(Settings.shadowres, 1024);
  EXPECT_EQ(Settings.Antialiasing, 0);
  ApplyRendererDefaults(false);
  // With the usual defaults back, a reread restores the values the file does not mention.
  ReadSettings();
  EXPECT_EQ(Settings.shadowres, 2048);
  EXPECT_EQ(Settings.Antialiasing, 6);
}

// Hand-edited surface sizes: 0 or -1 stopped the start, INT_MAX reached the
// graphics driver. Each is brought to the nearest size that works.
TEST_F(SettingsTest, SurfaceSizesAreBroughtIntoTheirRange) {
  WriteFile(GameDir() / "localconfig.ini", "[setup]\nlang=english\n");
  // Shadow sizes are held to 256..8192 and reflections to 32..2048, so the same text can give two
  // results. Text that is not a number gives the defaults 2048 and 512, not a bound.
  const struct {
    const char* Value;
    int Shadow, Reflection;
  } cases[] = {
      {"0", 256, 32}, {"-1", 256, 32}, {"2147483647", 8192, 2048}, {"1024", 1024, 1024}, {"x", 2048, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    WriteConfig(std::string("shadowres=") + c.Value + "\nreflres=" + c.Value + "\n");
    ReadSettings();
    EXPECT_EQ(Settings.shadowres, c.Shadow);
    EXPECT_EQ(Settings.reflres, c.Reflection);
  }
}

// A window as large as the desktop is treated as full screen. The size is compared after parsing,
// so 1280*720 matches just like 1280x720.
TEST_F(SettingsTest, WindowedAtTheDesktopSizeBecomesFullScreen) {
  struct Case {
    const char* res;
    int fullScreen;
    bool expected;
  } cases[] = {
      {"1280x720", 0, true},
      {"1280*720", 0, true},
      {"1024x768", 0, false},
      {"1280x720", 1, true},
  };
  for (const Case& c : cases) {
    WriteConfig(std::string("res=") + c.res + "\nfull_screen=" + std::to_string(c.fullScreen) + "\n");
    ReadSettings();
    EXPECT_EQ(Settings.full_screen, c.expected) << c.res << " " << c.fullScreen;
  }
}

// A failed read must not leave a half-updated record. The second file also changes the volume to
// 70, and finding 30 afterwards shows that nothing from it was taken.
TEST_F(SettingsTest, BadResolutionThrowsNamingConfigAndKeepsTheRecord) {
  WriteConfig("res=1024x768\nvol_sfx=30\n");
  ReadSettings();
  WriteConfig("res=wide\nvol_sfx=70\n");
  try {
    ReadSettings();
    FAIL() << "accepted res=wide";
  } catch (const GameError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("config.ini"), std::string::npos) << msg;
    EXPECT_NE(msg.find("wide"), std::string::npos) << msg;
  }
  EXPECT_EQ(Settings.vol_sfx, 30);
  EXPECT_EQ(Settings.ResWidth, 1024);
}

TEST_F(SettingsTest, WriteKeepsLogAndDebugAndWritesInOrder) {
  WriteConfig("log=1\ndebug=1\nres=800x600\nfull_screen=0\n");
  ReadSettings();
  // Memory now differs from the file, so the checks below can tell whether the two flags were left
  // alone on disk.
  Settings.log = false;  // never written back
  Settings.debug = false;
  Settings.vol_gamemusic = 35;
  WriteSettings();

  os::IniFile ini((UserDir() / "config.ini").string());
  EXPECT_TRUE(ini.ReadBool("setup", "log", false));
  EXPECT_TRUE(ini.ReadBool("setup", "debug", false));
  EXPECT_EQ(ini.ReadInteger("setup", "vol_gamemusic", 0), 35);
  EXPECT_EQ(ini.ReadString("setup", "res", ""), "800x600");
  EXPECT_EQ(ini.ReadString("setup", "full_screen", ""), "0");

  // A fresh file: the keys in the options screen's order, no log or debug.
  std::filesystem::remove_all(UserDir());
  // The folder was removed without the fixture's helper, so the cached paths have to be dropped by
  // hand.
  os::ClearPathCache();
  WriteSettings();
  // The section is read back in file order, and comparing the vectors checks the order as well as
  // the names. The language and fonts are absent from the list, as is anything else not written.
  std::vector<std::string> keys = os::IniFile((UserDir() / "config.ini").string()).ReadSection("setup");
  std::vector<std::string> expected = {
      "full_screen", "res", "gamma", "show_fps", "vol_sfx", "vol_menumusic", "vol_gamemusic",
      "Anisotropy", "Antialiasing", "post", "carshadow", "carreflex", "roadreflex",
      "mouse_orbit_sens", "alwaysauto", "steeringsens", "defcam", "hudshowwheel", "hudshowbars",
      "useobj", "units", "shadowres", "reflres", "vsync", "framecap", "pad_deadzone", "rumble"};
  EXPECT_EQ(keys, expected);

  // Reading back what was written gives the same record.
  TGameSettings written = Settings;
  ReadSettings();
  EXPECT_EQ(Settings.vol_gamemusic, written.vol_gamemusic);
  EXPECT_EQ(Settings.res, written.res);
}

TEST_F(SettingsTest, AnisotropyIsLoweredToTheAdapterAndWrittenBack) {
  WriteConfig("Anisotropy=16\n");
  ReadSettings();
  // The limit takes effect on the current record at once, and the next write stores the lowered
  // value.
  ApplyAdapterAnisotropy(8);
  EXPECT_EQ(Settings.Anisotropy, 8);
  WriteSettings();
  EXPECT_EQ(os::IniFile((UserDir() / "config.ini").string()).ReadInteger("setup", "Anisotropy", 0), 8);

  // A cancelled options screen rereads the file; the adapter limit still holds.
  WriteConfig("Anisotropy=16\n");
  ReadSettings();
  // The file says 16 again, but the remembered limit of 8 is applied during the read.
  EXPECT_EQ(Settings.Anisotropy, 8);

  // The second argument is the resolution index, which this option does not use.
  int unused = 0;
  CycleSetting(SettingOption::Anisotropy, unused);
  EXPECT_EQ(Settings.Anisotropy, 0) << "above the adapter maximum wraps to 0";
  CycleSetting(SettingOption::Anisotropy, unused);
  EXPECT_EQ(Settings.Anisotropy, 1);
}

// Each case lists the values that successive presses must give, including the wrap after the
// largest. Effects volume moves by 10 and music by 5. Antialiasing goes from 0 straight to 2.
// Surface sizes double until they wrap: shadows go 2048, 4096, 1024.
TEST_F(SettingsTest, OptionCycles) {
  struct Case {
    SettingOption option;
    // A pointer to member lets one loop set and check a different field for each case.
    int TGameSettings::*field;
    int start;
    std::vector<int> sequence;
  } cases[] = {
      {SettingOption::VolSfx, &TGameSettings::vol_sfx, 100, {0, 10, 20}},
      {SettingOption::VolSfx, &TGameSettings::vol_sfx, 90, {100, 0}},
      {SettingOption::VolMenuMusic, &TGameSettings::vol_menumusic, 95, {100, 0, 5}},
      {SettingOption::VolGameMusic, &TGameSettings::vol_gamemusic, 80, {85}},
      {SettingOption::ShadowRes, &TGameSettings::shadowres, 2048, {4096, 1024, 2048}},
      {SettingOption::ReflRes, &TGameSettings::reflres, 512, {1024, 256, 512}},
      {SettingOption::Antialiasing, &TGameSettings::Antialiasing, 15, {16, 0, 2}},
      {SettingOption::Antialiasing, &TGameSettings::Antialiasing, 0, {2}},
      {SettingOption::MouseOrbitSens, &TGameSettings::mouse_orbit_sens, 9, {10, 1}},
      {SettingOption::SteeringSens, &TGameSettings::steeringsens, 75, {80, 10, 15}},
      {SettingOption::DefCam, &TGameSettings::defcam, 1, {2, 0}},
      {SettingOption::ShadowRes, &TGameSettings::shadowres, 2147483647, {1024}},
      {SettingOption::FrameCap, &TGameSettings::framecap, 0, {30, 60, 120, 144, 0}},
      {SettingOption::FrameCap, &TGameSettings::framecap, 75, {0}},  // hand-edited: back to none
  };
  for (const Case& c : cases) {
    // The start value is set directly, so even one that cycling could not reach, such as
    // 2147483647, can be tried. It must wrap to 1024 and not overflow when doubled.
    Settings.*c.field = c.start;
    int unused = 0;
    for (int expected : c.sequence) {
      CycleSetting(c.option, unused);
      EXPECT_EQ(Settings.*c.field, expected) << "option " << int(c.option) << " from " << c.start;
    }
  }
  // Cycling vol_sfx eleven times comes back to where it started.
  Settings.vol_sfx = 100;
  int unused = 0;
  // The steps from 0 to 100 by 10 make eleven values, so eleven presses are one full round.
  for (int i = 0; i < 11; ++i) CycleSetting(SettingOption::VolSfx, unused);
  EXPECT_EQ(Settings.vol_sfx, 100);
}

TEST_F(SettingsTest, TogglesResolutionAndRestartFlags) {
  // The mode list is global, so it is emptied before use and again at the end.
  Globals.DisplayModeList.Clear();
  for (const char* m : {"1024x768", "1280x720", "1920x1080"}) Globals.DisplayModeList.Add(m);
  Settings.res = "1920x1080";
  int index = FindResolutionIndex();
  EXPECT_EQ(index, 2);
  // The result tells whether the change needs a restart. The index moves from the last entry, 2,
  // to 0, and the text, width and height have to follow it together.
  EXPECT_TRUE(CycleSetting(SettingOption::Resolution, index));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Settings.res, "1024x768");
  EXPECT_EQ(Settings.ResWidth, 1024);
  EXPECT_EQ(Settings.ResHeight, 768);
  Settings.res = "333x222";
  EXPECT_EQ(FindResolutionIndex(), 0) << "a size not in the list starts at the first entry";

  bool before = Settings.post;
  // Post-processing can change while running, so the result is false although the value was
  // toggled.
  EXPECT_FALSE(CycleSetting(SettingOption::Post, index));
  EXPECT_NE(Settings.post, before);
  EXPECT_TRUE(CycleSetting(SettingOption::FullScreen, index));
  for (SettingOption o : {SettingOption::VolSfx, SettingOption::VolMenuMusic,
                          SettingOption::VolGameMusic, SettingOption::ShadowRes,
                          SettingOption::ReflRes})
    EXPECT_TRUE(OptionNeedsRestart(o));
  for (SettingOption o : {SettingOption::Anisotropy, SettingOption::Antialiasing,
                          SettingOption::CarShadow, SettingOption::Units, SettingOption::UseObj})
    EXPECT_FALSE(OptionNeedsRestart(o));
  Globals.DisplayModeList.Clear();
}
