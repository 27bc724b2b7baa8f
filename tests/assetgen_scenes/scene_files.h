#pragma once
// Reading a generated fixed scene back the way the game does: its track.ini
// slots as engine meshes (models and textures through the engine's loader),
// its flare lines and freeze files through the game's own parsers.
#include <memory>
#include <string>
#include <vector>

#include "common/parsers.h"

namespace gfx {
class Mesh;
class Scene;
}  // namespace gfx

struct SceneSlot {
  int Index = 0;
  std::string Model;
  int Shader = 0, Fx = 0, FxGroup = 0;
  bool Collision = false, Alpha = false, Doubles = false, Visible = true;
  gfx::Mesh* Mesh = nullptr;
};

// The runtime folder the tests read (HALVEX_GAME_DIR) + relative path.
std::string GamePath(const std::string& relative);

// Every slot section of Models/<scene>/track.ini; with a scene, each slot's
// model is loaded into a new mesh of it (throws the loader's error).
std::vector<SceneSlot> ReadSlots(const std::string& scene, gfx::Scene* into = nullptr);

struct Freeze {
  bool HasCar = false;
  Vector3 CarPosition{}, CarRotation{};
  Vector3 CameraPosition{}, LookAt{};
  double Fov = 0;
};
// A freeze file by the game's rules; throws naming the file and line.
Freeze ReadFreeze(const std::string& relative);

struct AiPoint {
  double X = 0, Z = 0, MaxSpeed = 0;
  int Type = 0;
};
// An AI path file: comment and empty lines skipped, ParseRealQuad per line.
std::vector<AiPoint> ReadAiPath(const std::string& relative);

// Ground height under (x, z) among the collision slots' meshes, searched
// from `above` down to -5; false when there is none.
bool GroundUnder(const std::vector<SceneSlot>& slots, double x, double z, double above, double& y);
