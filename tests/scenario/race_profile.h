#pragma once
// A career for the race scenarios: a new profile with a car of its own in
// slot 1 (a Bellamar with the big V8) and the opponent's in slot 255 (a
// four-cylinder Tacana), written as save.dat into a game folder's user
// folder.
#include <string>

#include "scenario/game_process.h"

namespace scenario {

std::string ProfileSaveFile(const GameFolder& folder, const std::string& profile);
void WriteRaceProfile(const GameFolder& folder, const std::string& profile);

}  // namespace scenario
