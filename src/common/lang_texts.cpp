/*
 * Builds paths into the folder named by Settings.lang and loads the text lists from them, so
 * ReadSettings has to run before LoadStartupTexts fills Globals.
 */
#include "common/lang_texts.h"

#include "common/game_globals.h"
#include "common/settings.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"

std::string LangFilePath(const std::string& name) {
  return os::GamePath(os::ProgramDir() + "lang\\" + Settings.lang + "\\" + name);
}

os::TextList LoadLangTexts(const std::string& name) {
  // Checked first: an empty lang would give a path without a language folder, and the failure
  // would not point to the setting.
  if (Settings.lang.empty())
    throw GameError(LocalConfigPath() + ": no language is set (key lang in section setup), so " +
                    name + " cannot be loaded");
  return os::TextList::LoadFromFile(LangFilePath(name));
}

void LoadStartupTexts() {
  Globals.HudTexts = LoadLangTexts("hud.txt");
  Globals.PauseTexts = LoadLangTexts("pauza.txt");
  Globals.RacePlaylist =
      os::TextList::LoadFromFile(os::GamePath(os::ProgramDir() + "music\\raceplaylist.txt"));
}
