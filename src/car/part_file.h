#pragma once
// Reading one car part file: data\<kind>\<name> beside the executable, an
// INI file whose one section is named like its folder ("body", "engine\mod").
// Lenient like the rest of the data: a missing file or key gives the
// default, a malformed integer or real gives the default. A malformed vector
// is an error of the data and throws GameError naming the file and key.
#include <memory>
#include <string>

#include "common/parsers.h"
#include "platform/os/ini_file.h"

class PartFile {
 public:
  // kind is the folder below data\ with backslashes ("engine\mod").
  PartFile(const std::string& kind, const std::string& name);

  bool Exists() const { return ini_ != nullptr && ini_->Exists(); }
  const std::string& Path() const { return path_; }

  std::string Str(const std::string& key, const std::string& fallback) const;
  int Int(const std::string& key, int fallback) const;
  double Real(const std::string& key, double fallback) const;
  bool Flag(const std::string& key, bool fallback) const;
  // A figure with the range it can physically have: a value outside is
  // brought to the nearest bound, and the log names the file and key.
  int Int(const std::string& key, int fallback, int low, int high) const;
  double Real(const std::string& key, double fallback, double low, double high) const;
  // Three numbers; fallback is the default text ("0,0,0").
  Vector3 Vec(const std::string& key, const std::string& fallback) const;

 private:
  std::string section_, path_;
  std::unique_ptr<os::IniFile> ini_;  // null for an empty name
};

// The folder of a kind with a trailing separator, as a game path.
std::string PartFolder(const std::string& kind);

// name + " " + name2 with outer blanks removed.
std::string JoinNames(const std::string& name, const std::string& name2);
std::string TrimBlanks(const std::string& text);
