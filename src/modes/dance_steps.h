#pragma once
// The dance contest's playlist and step files. A step file lists, one per
// line, a time in milliseconds from the start of the song and the switch to
// press then, split like every two-field value ("1500,q", "1500;q",
// "1500*q"). A lower-case x is a separator too, so the rear switch is
// written "X". Lines with no key (blank lines, "1500,x") are skipped; steps
// keep their file order.
#include <string>
#include <vector>

inline constexpr int kMaxDanceSteps = 1000;

struct TDanceStep {
  int Time = 0;  // ms from the start of the song
  char Key = 0;  // switch letter, lower case
  friend bool operator==(const TDanceStep&, const TDanceStep&) = default;
};

struct TDanceStepFile {
  std::vector<TDanceStep> Steps;  // at most kMaxDanceSteps
  int SurplusSteps = 0;           // step lines past the limit, left out
};

// Reads the lines of a step file; `fileName` names it in errors and in the
// log. A time that is not a whole number or a key that is not one switch
// letter throws GameError naming the file and line. Step lines past
// kMaxDanceSteps are ignored with one log line.
TDanceStepFile ParseDanceSteps(const std::vector<std::string>& lines, const std::string& fileName);

// The step file beside a song: "dance/_" + the song's own file name.
std::string DanceStepFileName(const std::string& songName);
