/*
 * Loads text files from under HALVEX_GAME_DIR and turns their lines into values: a freeze file by
 * fixed line position, an AI path one point per line in file order.
 */
#include "scene_files.h"

#include <stdexcept>

#include "platform/os/text_list.h"

std::string GamePath(const std::string& relative) { return std::string(HALVEX_GAME_DIR) + "/" + relative; }

Freeze ReadFreeze(const std::string& relative) {
  const auto lines = os::TextList::LoadFromFile(GamePath(relative)).Lines();
  // Keeps the fixed indexes 0 to 4 below in range; further lines are ignored.
  if (lines.size() < 5) throw std::runtime_error(relative + ": fewer than 5 lines");
  Freeze f;
  auto vec = [&](int line) {
    try {
      return ParseVector(lines[std::size_t(line)]);
    } catch (const std::exception& e) {
      throw std::runtime_error(relative + " line " + std::to_string(line + 1) + ": " + e.what());
    }
  };
  // With "-" first, the second line is never parsed and the car's pose stays zero.
  f.HasCar = lines[0] != "-";
  if (f.HasCar) {
    f.CarPosition = vec(0);
    f.CarRotation = vec(1);
  }
  f.CameraPosition = vec(2);
  f.LookAt = vec(3);
  f.Fov = std::stod(lines[4]);
  return f;
}

std::vector<AiPoint> ReadAiPath(const std::string& relative) {
  const auto lines = os::TextList::LoadFromFile(GamePath(relative)).Lines();
  std::vector<AiPoint> points;
  for (const auto& l : lines) {
    if (l.empty() || l[0] == ';') continue;
    RealQuad q = ParseRealQuad(l);
    // Adding 0.5 before the cast rounds a non-negative type to the nearest integer: 0.9999 gives
    // 1, not 0.
    points.push_back({q.v[0], q.v[1], q.v[2], int(q.v[3] + 0.5)});
  }
  return points;
}
