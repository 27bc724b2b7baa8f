#pragma once
// A career for the race scenarios: a new profile with a car of its own in
// slot 1 (a Bellamar with the big V8) and the opponent's in slot 255 (a
// four-cylinder Tacana), written as save.dat into a game folder's user
// folder.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scenario/game_process.h"

struct TSaveGame;

namespace scenario {

std::string ProfileSaveFile(const GameFolder& folder, const std::string& profile);
// A save file's bytes, and a 32-bit number in them at a layout offset.
std::vector<std::uint8_t> ReadBytes(const std::string& path);
std::int32_t I32(const std::vector<std::uint8_t>& bytes, std::size_t at);
void WriteRaceProfile(const GameFolder& folder, const std::string& profile);
// The settings of an unattended career run: the profile loaded, the
// autopilot at the wheel, 50 ms frames at 1280 x 720, seed 5, the state
// dump to `dumpPath`, and the frame limit.
std::map<std::string, std::string> CareerRunSettings(const std::string& profile, const std::string& startState,
                                                     const std::string& dumpPath, int frames);
// A hydraulics-stage run played from the folder's script.txt: the profile
// loaded, fixed frames of `frameMs` at 640 x 360, seed 7, the state dump
// read back (the run must exit cleanly).
std::vector<nlohmann::json> RunStageScript(const GameFolder& folder, const std::string& profile,
                                           const std::string& startState, int frameMs, int frames);
// The profile's save.dat as the game wrote it; a test failure and null when
// it is missing or not a whole save file.
std::unique_ptr<TSaveGame> ReadProfileSave(const GameFolder& folder, const std::string& profile);
// The same career with a hydraulics kit ("hydro4_dancer"...) in the car of
// slot 1; `introSeen` marks the competitions' phone introductions as read.
void WriteHydroProfile(const GameFolder& folder, const std::string& profile, const std::string& hydroFile,
                       bool introSeen);

}  // namespace scenario
