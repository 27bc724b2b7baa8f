#pragma once
// INI files with Windows semantics: sections and keys are case-insensitive,
// the first occurrence of a section or key wins, values are trimmed, integers
// may be decimal or 0x hex. A missing file or key gives the caller's default.
// Writing updates a key in place and keeps every other line of the file.
#include <string>
#include <vector>

namespace os {

class IniFile {
 public:
  // Reads the file at once if it exists; a missing file reads as empty.
  explicit IniFile(std::string path);

  const std::string& Path() const { return path_; }
  bool Exists() const { return exists_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  // Decimal or 0x-prefixed hex; anything else (or trailing garbage) gives the
  // fallback, as the Windows profile API does.
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  // "." is the decimal separator whatever the locale; a non-number gives the fallback.
  double ReadFloat(const std::string& section, const std::string& key, double fallback) const;
  // Integer, non-zero meaning on.
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Section names in file order, each once.
  std::vector<std::string> ReadSections() const;
  // Key names of a section in file order, each once.
  std::vector<std::string> ReadSection(const std::string& section) const;

  // Writing changes the in-memory copy and saves the whole file at once
  // (creating it if needed). Booleans are written as 1 and 0.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteFloat(const std::string& section, const std::string& key, double value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

 private:
  std::string path_;
  bool exists_ = false;
  std::vector<std::string> lines_;
  void Save() const;
};

}  // namespace os
