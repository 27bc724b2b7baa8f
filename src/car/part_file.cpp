/*
 * Reads typed values from one part's INI file, with the caller's default standing in whenever
 * there is nothing to read. The plain getters ask the INI reader if the constructor made one. The
 * ranged overloads go through the plain getters and then clamp, and Vec parses the text that Str
 * returns.
 */
#include "car/part_file.h"

#include <algorithm>
#include <sstream>

#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

std::string PartFolder(const std::string& kind) {
  return os::ProgramDir() + "data\\" + kind + "\\";
}

PartFile::PartFile(const std::string& kind, const std::string& name) : section_(kind) {
  // The path is set even for an empty name, so log lines and errors can still name a place.
  path_ = PartFolder(kind) + name;
  // An empty name would open the folder itself; it simply has no file.
  if (!name.empty()) ini_ = std::make_unique<os::IniFile>(path_);
}

std::string PartFile::Str(const std::string& key, const std::string& fallback) const {
  return ini_ ? ini_->ReadString(section_, key, fallback) : fallback;
}

int PartFile::Int(const std::string& key, int fallback) const {
  return ini_ ? ini_->ReadInteger(section_, key, fallback) : fallback;
}

double PartFile::Real(const std::string& key, double fallback) const {
  return ini_ ? ini_->ReadFloat(section_, key, fallback) : fallback;
}

namespace {

template <typename T>
T Clamped(const PartFile& file, const std::string& section, const std::string& key, T value, T low, T high) {
  // With a range of 0..10, a value of 12 becomes 10 and is logged, while 10 itself passes silently
  // because clamping leaves it unchanged.
  const T clamped = std::clamp(value, low, high);
  if (clamped != value) {
    auto text = [](T v) {
      std::ostringstream out;
      out << v;
      return out.str();
    };
    os::LogLine(os::GamePath(file.Path()) + ": [" + section + "] " + key + "=" + text(value) + " is out of range " +
                text(low) + ".." + text(high) + ", " + text(clamped) + " used");
  }
  return clamped;
}

}  // namespace

int PartFile::Int(const std::string& key, int fallback, int low, int high) const {
  // The fallback goes through the clamp as well, so a default outside low..high is moved to the
  // bound and logged like a value from the file.
  return Clamped(*this, section_, key, Int(key, fallback), low, high);
}

double PartFile::Real(const std::string& key, double fallback, double low, double high) const {
  return Clamped(*this, section_, key, Real(key, fallback), low, high);
}

bool PartFile::Flag(const std::string& key, bool fallback) const {
  return ini_ ? ini_->ReadBool(section_, key, fallback) : fallback;
}

Vector3 PartFile::Vec(const std::string& key, const std::string& fallback) const {
  // The fallback is parsed like text from the file, so a malformed default throws too.
  const std::string text = Str(key, fallback);
  try {
    return ParseVector(text);
  } catch (const GameError& e) {
    throw GameError(os::GamePath(path_) + ": [" + section_ + "] " + key + " = \"" + text +
                    "\" is not a vector of three numbers (" + e.what() + ")");
  }
}

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  // Both ends are indexes, hence the + 1: " a b " has first 1 and last 3, which gives the 3
  // characters "a b".
  return text.substr(first, last - first + 1);
}

std::string JoinNames(const std::string& name, const std::string& name2) {
  // Trimming the joined text drops the separating blank when either name is empty.
  return TrimBlanks(name + " " + name2);
}
