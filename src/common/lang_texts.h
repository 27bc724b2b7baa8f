#pragma once
// The game's words live in text files of the language folder
// (lang/<lang>/ from localconfig.ini), addressed by file and line number, so a
// translation is a copy of the folder with the same lines in the same order.
#include <string>

#include "platform/os/text_list.h"

// ProgramDir + "lang/" + lang + "/" + name, resolved case-insensitively.
// name may hold a sub-folder ("sms\\pierwszy.txt").
std::string LangFilePath(const std::string& name);
// The whole file as a list. A missing file throws GameError naming it (there
// is no fallback language); an empty lang setting is reported as such.
os::TextList LoadLangTexts(const std::string& name);
// The lists loaded once at start-up into Globals: hud.txt, pauza.txt and
// music/raceplaylist.txt.
void LoadStartupTexts();
