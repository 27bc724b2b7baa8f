#pragma once
// The text files a location folder holds: INI files (sections of key=value
// lines, in the order written) and plain line lists, with reals written with
// a decimal point and no more digits than they need.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace assetgen {

// Up to 3 decimals, trailing zeros dropped, "-0" written as "0".
std::string FormatReal(double v);
// "x,y,z" (the order given), the separator the game's parsers accept.
std::string FormatPoint(glm::vec3 p);
// Ground points written x, z, y for the files that store them so (flares, checkpoints).
std::string FormatPointXZY(glm::vec3 p);

class IniWriter {
 public:
  void Comment(const std::string& text);  // "; text"
  void Section(const std::string& name);
  void Key(const std::string& key, const std::string& value);
  void Key(const std::string& key, const char* value) { Key(key, std::string(value)); }
  void Key(const std::string& key, double value) { Key(key, FormatReal(value)); }
  void Key(const std::string& key, int value) { Key(key, std::to_string(value)); }
  void Key(const std::string& key, bool value) { Key(key, value ? 1 : 0); }
  void Key(const std::string& key, glm::vec3 point) { Key(key, FormatPoint(point)); }
  const std::string& Text() const { return text_; }
  void Save(const std::string& path) const;

 private:
  std::string text_;
};

// One line each, "\n" after every line.
void WriteLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace assetgen
