#include "platform/os/text_list.h"

#include "platform/os/atomic_file.h"
#include "platform/os/file_read.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"

namespace os {

TextList TextList::LoadFromFile(const std::string& path) {
  std::string resolved = GamePath(path);
  std::string text;
  if (!ReadWholeFile(resolved, text)) throw GameError("Cannot open the text file " + resolved);
  TextList list = FromText(text);
  list.source_ = resolved;
  return list;
}

TextList TextList::FromText(const std::string& input) {
  std::string_view text = input;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  TextList list;
  // A line ends at CR LF, LF or a lone CR. The break after the last line adds
  // no entry, but an empty line before it does: "a\nb\n" is two lines and
  // "a\nb\n\n" is three.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      list.lines_.emplace_back(text.substr(pos));
      break;
    }
    list.lines_.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
    if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
  }
  return list;
}

void TextList::SaveToFile(const std::string& path) const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  WriteFileAtomically(GamePath(path), text);
}

const std::string& TextList::Line(std::size_t n) const {
  if (n >= lines_.size()) {
    std::string where = source_.empty() ? std::string("A text list") : source_;
    throw GameError(where + " has no line " + std::to_string(n) + " (it has " + std::to_string(lines_.size()) +
                    " lines, counted from 0)");
  }
  return lines_[n];
}

int TextList::IndexOf(const std::string& text) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i] == text) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace os
