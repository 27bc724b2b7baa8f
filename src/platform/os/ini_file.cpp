/*
 * Holds an INI file as its original lines plus an index of sections and keys by line number, so
 * comments, spacing and order survive a save. The constructor loads and indexes; reads find a key
 * through FindKey and parse its line afresh. The typed writers all go through WriteString, which
 * edits or inserts a line, rebuilds the index and calls Changed, which marks the object dirty and
 * saves at once when autosave is on. Line numbers, and pointers from FindSection and FindKey, hold
 * only until the next Index.
 */
#include "platform/os/ini_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/os/ascii.h"
#include "platform/os/atomic_file.h"
#include "platform/os/file_read.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"

namespace os {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A line without its line break.
std::string_view Content(const std::string& line) {
  // "\n" has to go first, or the "\r" of a "\r\n" would not be at the end. A lone "\r" at the end
  // is removed as well.
  std::string_view text = line;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

enum class LineKind { Other, Header, Key };

// The views point into the parsed line's own text, so they must not be used after that line is
// changed.
struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key
  std::string_view value;  // trimmed, quotes not yet removed
  size_t valueStart = 0;   // offset in the line where the written value begins
};

// Classifies one line. " Gear = 4 " gives the name "Gear", the value "4" and valueStart 8. A byte
// order mark is skipped on the first line only, but still counts in valueStart.
ParsedLine Parse(std::string_view raw, bool first) {
  ParsedLine out;
  size_t offset = 0;
  if (first && raw.substr(0, kBom.size()) == kBom) offset = kBom.size();
  std::string_view text = raw.substr(offset);
  std::string_view trimmed = TrimBlanks(text);
  // A ";" starts a comment only at the front of a line; after a value it belongs to the value.
  if (trimmed.empty() || trimmed[0] == ';') return out;
  if (trimmed[0] == '[') {
    // Up to the last "]", so a name may itself hold brackets.
    size_t close = trimmed.rfind(']');
    // "[a[1]]" yields "a[1]", and anything after the last "]" is dropped. Without a closing
    // bracket the rest of the line is the name.
    std::string_view inner = close == std::string_view::npos || close == 0
                                 ? trimmed.substr(1)
                                 : trimmed.substr(1, close - 1);
    out.kind = LineKind::Header;
    out.name = TrimBlanks(inner);
    return out;
  }
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) return out;
  out.name = TrimBlanks(text.substr(0, equals));
  if (out.name.empty()) return out;
  out.kind = LineKind::Key;
  size_t start = text.find_first_not_of(" \t", equals + 1);
  // With nothing but blanks after "=", this is the end of the line, so a new value is appended
  // there.
  out.valueStart = offset + (start == std::string_view::npos ? text.size() : start);
  out.value = TrimBlanks(text.substr(equals + 1));
  return out;
}

// Removes one pair of equal quotes at most; a single quote character or a mismatched pair stays as
// written.
std::string Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Takes decimal, "0x" and "$" hexadecimal, each with an optional sign. The whole text must be a
// number, so "12abc" fails, and out is set only on success.
bool ParseInteger(std::string_view text, int& out) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // Hexadecimal is read as a 32-bit pattern, so 0xFFFFFFFF gives -1, while the decimal 4294967295
  // is out of range and fails.
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return false;
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    out = static_cast<int>(bits);
    return true;
  }
  constexpr std::uint64_t kMax = std::numeric_limits<int>::max();
  // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not.
  if (magnitude > kMax + (negative ? 1 : 0)) return false;
  // Negated in 64 bits, since 2147483648 does not fit an int before the sign is applied.
  out = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
  return true;
}

bool ParseReal(std::string_view text, double& out) {
  // from_chars takes no "+", but data files may write one; "+-1" stays an error.
  if (!text.empty() && text[0] == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text[0] == '-') return false;
  }
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which are refused here along with trailing text.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

IniFile::IniFile(std::string path) : path_(GamePath(path)) {
  std::string text;
  // A missing file is no error: the object starts with no lines, and the first save creates it.
  exists_ = ReadWholeFile(path_, text);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // Each line keeps its break, so joining the lines in Save gives back the untouched parts byte
    // for byte. This also means that no stored line is empty.
    end = end == std::string::npos ? text.size() : end + 1;
    lines_.emplace_back(text, pos, end - pos);
    pos = end;
  }
  // New lines follow the file's first line break.
  size_t firstBreak = text.find('\n');
  if (firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') newline_ = "\r\n";
  Index();
}

// The first occurrence wins, ignoring case: a repeated section is skipped with all its keys, and
// so is a repeated key within a section. Keys before the first header are not indexed.
void IniFile::Index() {
  sections_.clear();
  bySection_.clear();
  Section* current = nullptr;  // null outside a first-occurrence section
  for (size_t i = 0; i < lines_.size(); ++i) {
    ParsedLine parsed = Parse(Content(lines_[i]), i == 0);
    if (parsed.kind == LineKind::Header) {
      // The end is exclusive. A repeated header closes the section before it too.
      if (current != nullptr) current->end = i;
      current = nullptr;
      std::string lower = AsciiLower(parsed.name);
      if (bySection_.count(lower) == 0) {
        bySection_[lower] = sections_.size();
        sections_.push_back(Section{std::string(parsed.name), i, lines_.size(), {}, {}});
        // A later push_back may move the sections, but current is cleared at each header and set
        // anew after each push, so it never dangles.
        current = &sections_.back();
      }
    } else if (parsed.kind == LineKind::Key && current != nullptr) {
      std::string lower = AsciiLower(parsed.name);
      if (current->byKey.count(lower) == 0) {
        current->byKey[lower] = current->keys.size();
        current->keys.push_back(KeyLine{std::string(parsed.name), i});
      }
    }
  }
}

const IniFile::Section* IniFile::FindSection(const std::string& section) const {
  auto hit = bySection_.find(AsciiLower(TrimBlanks(section)));
  return hit == bySection_.end() ? nullptr : &sections_[hit->second];
}

const IniFile::KeyLine* IniFile::FindKey(const std::string& section, const std::string& key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return nullptr;
  auto hit = s->byKey.find(AsciiLower(TrimBlanks(key)));
  return hit == s->byKey.end() ? nullptr : &s->keys[hit->second];
}

// The fallback is for a missing key only; a key with nothing after "=" reads as an empty string.
std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  const KeyLine* k = FindKey(section, key);
  if (k == nullptr) return fallback;
  return Unquote(Parse(Content(lines_[k->line]), k->line == 0).value);
}

// Here the fallback also covers a value that is present but is not a valid integer.
int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
  if (FindKey(section, key) == nullptr) return fallback;
  int value = 0;
  return ParseInteger(ReadString(section, key, ""), value) ? value : fallback;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double fallback) const {
  if (FindKey(section, key) == nullptr) return fallback;
  double value = 0;
  return ParseReal(ReadString(section, key, ""), value) ? value : fallback;
}

// Any non-zero integer counts as true. A word such as "yes" is not an integer and gives the
// fallback.
bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::SectionExists(const std::string& section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
  return FindKey(section, key) != nullptr;
}

// File order and the spelling of the first occurrence, not the lowercase form used for lookups.
std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> names;
  if (const Section* s = FindSection(section)) {
    for (const KeyLine& k : s->keys) names.push_back(k.name);
  }
  return names;
}

// All checks come before the first change, so a refused write leaves the lines as they were.
void IniFile::WriteString(const std::string& sectionName, const std::string& keyName,
                          const std::string& value) {
  std::string section(TrimBlanks(sectionName));
  std::string key(TrimBlanks(keyName));
  auto refuse = [&](const std::string& why) {
    throw GameError("Cannot write [" + sectionName + "] " + keyName + " to " + path_ + ": " + why);
  };
  if (section.empty() || key.empty()) refuse("the section and the key must not be empty");
  // A stored break would split the entry in two when the file is next loaded.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) refuse("line breaks cannot be stored");
  // Parse would read such a line back as a different key, a comment or a header.
  if (key.find('=') != std::string::npos || key[0] == ';' || key[0] == '[') {
    refuse("a key cannot hold \"=\" or start with \";\" or \"[\"");
  }

  if (const KeyLine* k = FindKey(section, key)) {
    std::string& line = lines_[k->line];
    ParsedLine parsed = Parse(Content(line), k->line == 0);
    std::string ending = line.substr(Content(line).size());
    // Replaces everything from the old value to the line break: "Gear = 4\r\n" with 5 becomes
    // "Gear = 5\r\n", keeping the spacing around "=".
    line = line.substr(0, parsed.valueStart) + value + ending;
  } else {
    // A last line without a break gets one before anything is added after it;
    // a lone CR there is its break already, and gives way to the file's own.
    auto endLastLine = [this] {
      if (lines_.empty() || lines_.back().back() == '\n') return;
      if (lines_.back().back() == '\r') lines_.back().pop_back();
      lines_.back() += newline_;
    };
    std::string entry = key + "=" + value + newline_;
    if (const Section* s = FindSection(section)) {
      // After the section's last non-blank line, so blank lines that separate
      // it from the next section stay where they are.
      size_t at = s->end;
      while (at > s->header + 1 && TrimBlanks(Content(lines_[at - 1])).empty()) --at;
      // Only the file's last line can lack a break, so no other insertion point needs this. For a
      // header at 0, keys at 1 and 2, a blank at 3 and the next header at 4, the new entry goes in
      // at 3.
      if (at == lines_.size()) endLastLine();
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entry);
    } else {
      endLastLine();
      // Sets the new section off with one blank line, unless the file is empty or already ends in
      // a blank line.
      if (!lines_.empty() && !TrimBlanks(Content(lines_.back())).empty()) lines_.push_back(newline_);
      lines_.push_back("[" + section + "]" + newline_);
      lines_.push_back(entry);
    }
  }
  // An insertion shifts the lines after it, so the index must be rebuilt before anything is looked
  // up. Doing it before Changed keeps it right even if the save throws.
  Index();
  Changed();
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  char buffer[64];
  // Gives the shortest text that reads back as the same double, with a decimal point whatever the
  // locale.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteString(section, key, error == std::errc() ? std::string(buffer, end) : std::string("0"));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Switching autosave off lets several writes share one save; switching it on writes out what is
// pending.
void IniFile::SetAutoSave(bool on) {
  autoSave_ = on;
  if (on && dirty_) Save();
}

// Marked dirty before saving, so a failed save leaves the change in memory and still pending.
void IniFile::Changed() {
  dirty_ = true;
  if (autoSave_) Save();
}

void IniFile::Save() {
  std::string text;
  for (const std::string& line : lines_) text += line;
  WriteFileAtomically(path_, text);
  // Reached only when the write succeeded, since WriteFileAtomically throws on failure.
  exists_ = true;
  dirty_ = false;
}

}  // namespace os
