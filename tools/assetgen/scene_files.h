#pragma once
// The small text files around the fixed scenes: INI files written in order,
// freeze files (a car pose and a camera for the menu and the dealer) and AI
// paths (ground points a computer driver follows). Reals are written with a
// decimal point and no more digits than they need.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace assetgen::scene {

// Up to 3 decimals, trailing zeros dropped, "-0" written as "0".
std::string Real(double v);
// "x,y,z" in the order given.
std::string Point(glm::vec3 p);

class Ini {
 public:
  void Comment(const std::string& text);  // "; text"
  void Section(const std::string& name);
  void Key(const std::string& key, const std::string& value);
  void Key(const std::string& key, const char* value) { Key(key, std::string(value)); }
  void Key(const std::string& key, double value) { Key(key, Real(value)); }
  void Key(const std::string& key, int value) { Key(key, std::to_string(value)); }
  void Key(const std::string& key, bool value) { Key(key, value ? 1 : 0); }
  void Key(const std::string& key, glm::vec3 p) { Key(key, Point(p)); }
  void Save(const std::string& path) const;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

void SaveLines(const std::string& path, const std::vector<std::string>& lines);

// A camera placement: where it stands, the point it looks at, the field of
// view in degrees.
struct CameraPose {
  glm::vec3 position{0.0f};
  glm::vec3 lookAt{0.0f, 0.0f, 1.0f};
  float fov = 60;
};

// Five lines: car position and rotation (degrees), or "-" when hasCar is
// false, then the camera's position, look-at point and field of view.
void SaveFreeze(const std::string& path, const CameraPose& camera, bool hasCar = false,
                glm::vec3 carPosition = {}, glm::vec3 carRotation = {});

struct PathPoint {
  float x = 0, z = 0;
  float maxSpeedKmh = 0;  // 0: no cap
  int type = 0;           // 0 ordinary, 1 end point, 2 must reach
};
// One "x,z,maxspeed,type" line per point, after a comment line.
void SavePath(const std::string& path, const std::string& comment, const std::vector<PathPoint>& points);

}  // namespace assetgen::scene
