#include "scene_files.h"

#include <stdexcept>

#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/os/ini_file.h"
#include "platform/os/text_list.h"

std::string GamePath(const std::string& relative) { return std::string(HALVEX_GAME_DIR) + "/" + relative; }

std::vector<SceneSlot> ReadSlots(const std::string& scene, gfx::Scene* into) {
  os::IniFile ini(GamePath("Models/" + scene + "/track.ini"));
  if (!ini.Exists()) throw std::runtime_error("Models/" + scene + "/track.ini is missing");
  std::vector<SceneSlot> slots;
  for (int i = 0; i < 14; ++i) {
    const std::string s = "slot" + std::to_string(i);
    if (!ini.SectionExists(s)) continue;
    SceneSlot slot;
    slot.Index = i;
    slot.Model = ini.ReadString(s, "model", "");
    slot.Shader = ini.ReadInteger(s, "shader", 0);
    slot.Fx = ini.ReadInteger(s, "fx", 0);
    slot.FxGroup = ini.ReadInteger(s, "fxgroup", 0);
    slot.Collision = ini.ReadBool(s, "collision", false);
    slot.Alpha = ini.ReadBool(s, "alpha", false);
    slot.Doubles = ini.ReadBool(s, "doubles", false);
    slot.Visible = ini.ReadBool(s, "visible", true);
    if (into) {
      slot.Mesh = into->CreateMeshBuilder("Ground");
      slot.Mesh->LoadTVM(GamePath("Models/" + scene + "/" + slot.Model));
    }
    slots.push_back(slot);
  }
  return slots;
}

Freeze ReadFreeze(const std::string& relative) {
  const auto lines = os::TextList::LoadFromFile(GamePath(relative)).Lines();
  if (lines.size() < 5) throw std::runtime_error(relative + ": fewer than 5 lines");
  Freeze f;
  auto vec = [&](int line) {
    try {
      return ParseVector(lines[std::size_t(line)]);
    } catch (const std::exception& e) {
      throw std::runtime_error(relative + " line " + std::to_string(line + 1) + ": " + e.what());
    }
  };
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
    points.push_back({q.v[0], q.v[1], q.v[2], int(q.v[3] + 0.5)});
  }
  return points;
}

bool GroundUnder(const std::vector<SceneSlot>& slots, double x, double z, double above, double& y) {
  bool found = false;
  for (const auto& s : slots) {
    if (!s.Collision || !s.Mesh) continue;
    gfx::MeshHit hit;
    if (s.Mesh->Collision({float(x), float(above), float(z)}, {float(x), -5.0f, float(z)}, &hit)) {
      if (!found || hit.Point.y > y) y = hit.Point.y;
      found = true;
    }
  }
  return found;
}
