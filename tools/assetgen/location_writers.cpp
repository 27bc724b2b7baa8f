/*
 * IniWriter and WriteLines gather their text in memory and pass it to WriteFileBytes in one go,
 * with reals formatted by FormatReal.
 */
#include "location_writers.h"

#include <cmath>
#include <cstdio>

#include "image.h"

namespace assetgen {

std::string FormatReal(double v) {
  // Without this, -0.0001 would print as -0.000 and be trimmed to -0.
  if (std::fabs(v) < 0.0005) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the zero trimming above, so 10.000 becomes "10." and then "10", not "1".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string FormatPoint(glm::vec3 p) { return FormatReal(p.x) + "," + FormatReal(p.y) + "," + FormatReal(p.z); }
std::string FormatPointXZY(glm::vec3 p) { return FormatReal(p.x) + "," + FormatReal(p.z) + "," + FormatReal(p.y); }

void IniWriter::Comment(const std::string& text) { text_ += "; " + text + "\n"; }

void IniWriter::Section(const std::string& name) {
  // A blank line sets a section off from whatever precedes it, comments included; text that is
  // still empty gets none.
  if (!text_.empty() && text_.back() == '\n' && text_.size() > 1) text_ += "\n";
  text_ += "[" + name + "]\n";
}

void IniWriter::Key(const std::string& key, const std::string& value) { text_ += key + "=" + value + "\n"; }

void IniWriter::Save(const std::string& path) const {
  WriteFileBytes(path, std::vector<std::uint8_t>(text_.begin(), text_.end()));
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace assetgen
