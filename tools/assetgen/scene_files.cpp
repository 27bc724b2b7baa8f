/*
 * Formats scene data as plain text and writes each file in one go through SaveText. Numbers pass
 * through Real and positions through Point, so the files share one compact notation. Ini collects
 * its text in memory, in call order, and writes nothing until Save.
 */
#include "scene_files.h"

#include <cmath>
#include <cstdio>

#include "image.h"

namespace assetgen::scene {

namespace {
void SaveText(const std::string& path, const std::string& text) {
  WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}
}  // namespace

// Rounds to three decimals and strips what is not needed: 1.450 becomes "1.45". The fixed decimals
// guarantee a point, so 100.000 loses only its fraction and stays "100". A tiny negative such as
// -0.0001 would end as "-0" and is turned into "0".
std::string Real(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Point(glm::vec3 p) { return Real(p.x) + "," + Real(p.y) + "," + Real(p.z); }

void Ini::Comment(const std::string& text) { text_ += "; " + text + "\n"; }

void Ini::Section(const std::string& name) {
  // Puts a blank line between sections but none at the top of the file.
  if (!text_.empty()) text_ += "\n";
  text_ += "[" + name + "]\n";
}

void Ini::Key(const std::string& key, const std::string& value) { text_ += key + "=" + value + "\n"; }

void Ini::Save(const std::string& path) const { SaveText(path, text_); }

void SaveLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  SaveText(path, text);
}

void SaveFreeze(const std::string& path, const CameraPose& camera, bool hasCar, glm::vec3 carPosition,
                glm::vec3 carRotation) {
  // Always five lines in a fixed order; without a car, "-" holds the first two places so the
  // camera lines do not shift.
  SaveLines(path, {hasCar ? Point(carPosition) : "-", hasCar ? Point(carRotation) : "-", Point(camera.position),
                   Point(camera.lookAt), Real(camera.fov)});
}

void SavePath(const std::string& path, const std::string& comment, const std::vector<PathPoint>& points) {
  std::vector<std::string> lines{"; " + comment, "; x, z, maxspeed (km/h, 0 = none), type (1 end, 2 must reach)"};
  for (const auto& p : points)
    lines.push_back(Real(p.x) + "," + Real(p.z) + "," + Real(p.maxSpeedKmh) + "," + std::to_string(p.type));
  SaveLines(path, lines);
}

}  // namespace assetgen::scene
