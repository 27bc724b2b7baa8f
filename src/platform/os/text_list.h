#pragma once
// A list of text lines as the game's data files hold them: every line is kept,
// empty ones too; the line break may be CR LF, LF or a lone CR; a trailing
// empty line (a file ending in two line breaks) is kept as an entry. Text is
// kept byte for byte (UTF-8 as it stands), except that a UTF-8 byte order
// mark at the start is dropped. Loading goes through GamePath.
#include <cstddef>
#include <string>
#include <vector>

namespace os {

class TextList {
 public:
  TextList() = default;

  // Throws GameError naming the file when it cannot be read.
  static TextList LoadFromFile(const std::string& path);
  // Writes the lines joined by CR LF with a final line break.
  void SaveToFile(const std::string& path) const;
  static TextList FromText(const std::string& text);

  std::size_t Count() const { return lines_.size(); }
  bool Empty() const { return lines_.empty(); }
  // Line n from 0; a line past the end throws GameError naming the file and line.
  const std::string& Line(std::size_t n) const;
  const std::string& operator[](std::size_t n) const { return Line(n); }
  const std::vector<std::string>& Lines() const { return lines_; }
  // Index of the first line equal to text, or -1.
  int IndexOf(const std::string& text) const;
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  void Clear() { lines_.clear(); }
  const std::string& SourcePath() const { return source_; }

 private:
  std::vector<std::string> lines_;
  std::string source_;  // for error messages
};

}  // namespace os
