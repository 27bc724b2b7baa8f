#pragma once
// Reading the fixed scenes' side files back by the game's rules: freeze
// files and AI paths through the game's own parsers.
#include <string>
#include <vector>

#include "common/parsers.h"

// The runtime folder the tests read (HALVEX_GAME_DIR) + relative path.
std::string GamePath(const std::string& relative);

struct Freeze {
  bool HasCar = false;
  Vector3 CarPosition{}, CarRotation{};
  Vector3 CameraPosition{}, LookAt{};
  double Fov = 0;
};
// A freeze file; throws naming the file and line.
Freeze ReadFreeze(const std::string& relative);

struct AiPoint {
  double X = 0, Z = 0, MaxSpeed = 0;
  int Type = 0;
};
// An AI path file: comment and empty lines skipped, ParseRealQuad per line.
std::vector<AiPoint> ReadAiPath(const std::string& relative);
