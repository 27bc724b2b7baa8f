#pragma once
// INI files with Windows semantics: sections and keys are case-insensitive,
// the first occurrence of a section or key wins, values are trimmed, integers
// may be decimal or 0x hex. A missing file or key gives the caller's default.
// Writing updates a key in place and keeps every other line of the file.
//
// Details that data files rely on:
// - A line whose first non-blank character is ";" is a comment. Text after a
//   value is part of the value ("1 ; note" reads as the string "1 ; note").
// - Only the first section of a name is read; a key is looked up inside it.
// - A value enclosed in a matching pair of double or single quotes loses them.
// - Lines the reader does not understand are kept untouched when writing.
// - A UTF-8 byte order mark at the start is ignored (and kept).
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace os {

class IniFile {
 public:
  // Reads the file at once if it exists; a missing file reads as empty. The
  // path goes through GamePath.
  explicit IniFile(std::string path);

  const std::string& Path() const { return path_; }
  bool Exists() const { return exists_; }

  // A key that is present with an empty value reads as "", not as fallback.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  // Decimal or 0x-prefixed hex (also Pascal-style "$" hex), with an optional
  // sign; anything else (trailing garbage, "12abc", a number out of the 32-bit
  // range, an empty value) gives the fallback. Hex up to 0xFFFFFFFF wraps to a
  // negative int, so 0xFFFFFFFF reads as -1.
  int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
  // "." is the decimal separator whatever the locale; a non-number (or an
  // infinity or NaN) gives the fallback.
  double ReadFloat(const std::string& section, const std::string& key, double fallback) const;
  // Integer, non-zero meaning on.
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Section names in file order, each once (as first spelled).
  std::vector<std::string> ReadSections() const;
  // Key names of a section in file order, each once.
  std::vector<std::string> ReadSection(const std::string& section) const;

  // Writing changes the in-memory copy and saves the whole file at once
  // (creating it if needed; its folder must exist). Booleans are written as 1
  // and 0, reals in the shortest form that reads back exactly. An updated key
  // keeps its spelling and the spacing around "="; a new key goes after the
  // last line of its section, a new section at the end of the file. Line
  // endings follow the file (LF for a new file). A section, key or value that
  // holds a line break, a key that holds "=" or starts with ";" or "[", and an
  // empty section or key throw GameError instead of corrupting the file;
  // saving failures throw GameError too.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteFloat(const std::string& section, const std::string& key, double value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

  // Many writes in a row (the settings screen writes twenty keys): switch
  // saving after every write off, write, then Save() once. Switching it back
  // on saves when anything is unsaved.
  void SetAutoSave(bool on);
  void Save();

 private:
  struct KeyLine {
    std::string name;  // as spelled in the file
    size_t line = 0;
  };
  struct Section {
    std::string name;  // as spelled in the first header of this name
    size_t header = 0;
    size_t end = 0;  // one past the last line before the next section header
    std::vector<KeyLine> keys;  // first occurrence of each key, file order
    std::unordered_map<std::string, size_t> byKey;  // lower-case key -> index in keys
  };

  const KeyLine* FindKey(const std::string& section, const std::string& key) const;
  const Section* FindSection(const std::string& section) const;
  void Index();
  void Changed();

  std::string path_;
  bool exists_ = false;
  // Each line as read, with its own line break (the last may have none), so a
  // rewrite reproduces every untouched line byte for byte.
  std::vector<std::string> lines_;
  std::string newline_ = "\n";
  std::vector<Section> sections_;  // first occurrence of each name, file order
  std::unordered_map<std::string, size_t> bySection_;  // lower-case name -> index
  bool autoSave_ = true;
  bool dirty_ = false;
};

}  // namespace os
