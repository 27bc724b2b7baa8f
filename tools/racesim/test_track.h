#pragma once
// A generated race location for the simulator's tests and its benchmark,
// so both run whether or not the shipped tracks are there: a flat ground
// with one route of about 590 m (a straight, a right-hand bend, a straight,
// a left-hand bend and a last straight), checkpoints every 40 m along it,
// an AI path every 10 m (55 km/h in the bends) that runs on 30 m past
// the finish line, car places
// side by side behind the start line.
#include <string>

namespace racesim {

inline constexpr const char* kTestTrackName = "simtrack";

// Makes `folder` a program folder: every entry of the runtime folder
// `gameDir` linked into it, with Models/simtrack and ai/simtrack.txt
// written beside the linked ones. Returns the folder with a trailing "/".
std::string MakeTestTrackFolder(const std::string& gameDir, const std::string& folder);

}  // namespace racesim
