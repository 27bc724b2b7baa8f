/*
 * Turns the lines of a step file into a list of timed switch presses. The key is picked out first
 * and the time converted last, so a line without a key is dropped before a bad time on it can
 * raise an error. Lines past the limit are counted and end in a single log line.
 */
#include "dance_steps.h"

#include <cctype>

#include "common/parsers.h"
#include "contest_cues.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"

namespace {

bool IsSwitchLetter(char c) { return std::string_view(kSwitchLetters).find(c) != std::string_view::npos; }

// The second field as ParseIntAndText splits it, without converting the
// first: a keyless line is skipped whatever its time says.
std::string KeyField(std::string_view line) {
  // Separators toggle between skipping and collecting, so later odd fields join the key:
  // "1500,q,z,w" gives "qw", which the one-letter check then rejects.
  std::string key;
  bool second = false;
  for (char c : line) {
    if (IsFieldSeparator(c)) second = !second;
    else if (second) key += c;
  }
  return key;
}

}  // namespace

TDanceStepFile ParseDanceSteps(const std::vector<std::string>& lines, const std::string& fileName) {
  TDanceStepFile file;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string key = KeyField(line);
    if (key.empty()) continue;
    // The limit is tested before the key and time, so a malformed line past it is counted and does
    // not throw.
    if (file.Steps.size() >= static_cast<std::size_t>(kMaxDanceSteps)) {
      ++file.SurplusSteps;
      continue;
    }
    const std::string where = fileName + ":" + std::to_string(i + 1);
    // The line is already split here, so "X" can become "x" without being taken for a separator.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key.size() != 1 || !IsSwitchLetter(key[0]))
      throw GameError(where + ": \"" + std::string(line) + "\" names no switch (one of q w e a s d z X c)");
    TDanceStep step;
    try {
      step.Time = ParseIntAndText(line).Number;
    } catch (const GameError&) {
      throw GameError(where + ": \"" + std::string(line) + "\" has no step time in whole milliseconds");
    }
    step.Key = key[0];
    file.Steps.push_back(step);
  }
  if (file.SurplusSteps > 0)
    os::LogLine(fileName + " : " + std::to_string(file.SurplusSteps) + " steps past the first " +
                std::to_string(kMaxDanceSteps) + " ignored");
  return file;
}

std::string DanceStepFileName(const std::string& songName) { return "dance/_" + songName; }
