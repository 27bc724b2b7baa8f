/*
 * Checks that text files are found in the folder of the chosen language and split into numbered
 * lines. Each test writes its files below the temporary program folder, sets the language and
 * loads by file name. Failures must surface as a GameError whose message tells which file, line or
 * setting was at fault.
 */
#include <gtest/gtest.h>

#include "common/game_globals.h"
#include "common/lang_texts.h"
#include "common/settings.h"
#include "game_dirs.h"
#include "platform/os/game_error.h"

// Starts each test with fresh settings and English chosen, so a language set by an earlier test
// does not carry over.
class LangTextsTest : public GameDirsTest {
 protected:
  void SetUp() override {
    GameDirsTest::SetUp();
    Settings = TGameSettings{};
    Settings.lang = "english";
  }
};

TEST_F(LangTextsTest, LinesByNumberAndSubFolders) {
  // The text ends in two line ends: the first closes "Quit" and the second closes an empty third
  // line. The last line end does not open a fourth.
  WriteFile(GameDir() / "lang" / "english" / "pauza.txt", "Resume\r\nQuit\r\n\r\n");
  WriteFile(GameDir() / "lang" / "english" / "sms" / "drugi.txt", "Nice car\n");
  os::TextList pause = LoadLangTexts("pauza.txt");
  EXPECT_EQ(pause.Line(0), "Resume");
  EXPECT_EQ(pause.Line(1), "Quit");
  EXPECT_EQ(pause.Count(), 3u) << "the trailing empty line is kept";
  // The backslash works as a folder separator here too, so the file is found in the sms folder.
  EXPECT_EQ(LoadLangTexts("sms\\drugi.txt").Line(0), "Nice car");

  try {
    (void)pause.Line(7);
    FAIL() << "read past the end";
  } catch (const GameError& e) {
    // The message has to carry the file name and the requested index, or a short translation would
    // be hard to trace.
    std::string msg = e.what();
    EXPECT_NE(msg.find("pauza.txt"), std::string::npos) << msg;
    EXPECT_NE(msg.find('7'), std::string::npos) << msg;
  }
}

// The folder and file differ in case from the names asked for, and both must still be found. The
// second load follows the new language, so the first result may not be reused.
TEST_F(LangTextsTest, AnotherLanguageFolderChangesTheTexts) {
  WriteFile(GameDir() / "lang" / "english" / "hud.txt", "Lap\n");
  WriteFile(GameDir() / "lang" / "Polski" / "HUD.txt", "Okrazenie\n");
  EXPECT_EQ(LoadLangTexts("hud.txt").Line(0), "Lap");
  Settings.lang = "polski";  // resolved ignoring case
  EXPECT_EQ(LoadLangTexts("hud.txt").Line(0), "Okrazenie");
}

TEST_F(LangTextsTest, MissingFileOrLanguageNamesWhatWasMissing) {
  struct Case {
    const char* lang;
    const char* mustName;
  } cases[] = {{"english", "menu.txt"}, {"", "lang"}};
  for (const Case& c : cases) {
    Settings.lang = c.lang;
    try {
      (void)LoadLangTexts("menu.txt");
      // This records a failure without leaving the test, so the next case still runs.
      ADD_FAILURE() << "loaded a missing file";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mustName), std::string::npos) << e.what();
    }
  }
}

// One call fills three globals. The two text lists come from the language folder, while the
// playlist comes from the music folder and does not depend on the language.
TEST_F(LangTextsTest, StartupTextsFillTheGlobals) {
  WriteFile(GameDir() / "lang" / "english" / "hud.txt", "a\nb\n");
  WriteFile(GameDir() / "lang" / "english" / "pauza.txt", "c\n");
  WriteFile(GameDir() / "music" / "raceplaylist.txt", "one.mp3\ntwo.mp3\n");
  LoadStartupTexts();
  EXPECT_EQ(Globals.HudTexts.Line(1), "b");
  EXPECT_EQ(Globals.PauseTexts.Line(0), "c");
  EXPECT_EQ(Globals.RacePlaylist.Line(1), "two.mp3");
}
