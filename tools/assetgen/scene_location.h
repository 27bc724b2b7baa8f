#pragma once
// One fixed scene's folder under Models/<name>/: its slot models (each a
// .tvm with its textures beside it in tex/), the light maps baked from the
// scene's lamps into every slot drawn with a light-mapped shader, and the
// text files the game's location loader reads: config.ini, track.ini,
// obj.ini, flare.ini (always written, one flare per lamp that shows one),
// check.ini, the night sky and moon, and def_emmisive.dds for blinking slots.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "canvas.h"
#include "mesh.h"
#include "scene_lightmap.h"

namespace assetgen::scene {

// What track.ini says about a slot; the codes are the loader's.
namespace shader {
constexpr int kNone = 0, kRoad = 1, kLightMapEmissive = 2, kLightMap = 3, kChrome = 4, kPeople = 6;
}
namespace fx {
constexpr int kNone = 0, kBlink = 1, kPulse = 4, kWobble = 5;
}

struct SlotDesc {
  std::string model;  // file name in the folder, "ground.tvm"
  int shader = shader::kLightMap;
  int fx = fx::kNone;
  int fxgroup = 0;
  bool collision = false;
  bool alpha = false;
  bool doubles = false;
};

// The defaults suit an outdoor scene at night.
struct LocationConfig {
  glm::vec3 lightColour{0.72f, 0.74f, 0.85f};  // the moon on cars and lit props
  float bloomThreshold = 0.65f, bloomGlow = 1.5f;
  float roadLightmap = 1.0f;  // multiplied by the rig's scale when written
  float otherLightmap = 1.0f;
  float roadReflection = 0.6f;
  float roadSpecular = 1.0f;
  float shadow = 0.55f;
  float lightRays = 0.7f;
  float flareSize = 2.2f;
  std::string ambientSound;  // under sfx/
};

struct LooseObject {
  glm::vec3 position{0.0f}, rotation{0.0f};
  std::string model;  // under Models/obj/
  int mass = 1;
  int bounding = 4;
};

struct NightSky {
  Rgba zenith{0.01, 0.015, 0.04, 1};
  Rgba horizon{0.10, 0.08, 0.12, 1};
  Rgba cityGlow{0.45, 0.25, 0.12, 1};  // sodium light over the roofs
  double glowStrength = 0.6;
  bool moon = true;
  unsigned starSeed = 7;
};

// The group `name` of a slot model with its base texture and, for the
// emissive shaders, its glow texture (layer 3).
MeshGroup& Surface(Model& m, const std::string& name, const std::string& base, const std::string& glow = "");

class Location {
 public:
  Location(std::string name, std::string outDir);

  // The slot's model; index 0..13.
  Model& Slot(int index, const SlotDesc& desc);
  LightRig& Light() { return rig_; }
  LocationConfig& Config() { return config_; }
  NightSky& Sky() { return sky_; }
  // A lamp whose light is baked and which shows a flare at `flareAt`.
  void AddLamp(const Lamp& lamp, bool flare = true);
  void AddFlare(glm::vec3 p) { flares_.push_back(p); }
  void AddObject(const LooseObject& o) { objects_.push_back(o); }
  void AddCheckpoint(glm::vec3 p) { checkpoints_.push_back(p); }

  // The texture tex/<file> of this location, painted once by `paint` on a
  // canvas of w x h; returns the path a model refers to it by.
  std::string Texture(const std::string& file, int w, int h, const std::function<void(Canvas&)>& paint);
  // The dark picture blinking slots swap in (fx 1).
  void SetBlinkOffTexture(const std::function<void(Canvas&)>& paint) { blinkOff_ = paint; }

  // Bakes the light maps and writes everything. Light maps are at most
  // lightmapSide texels a side per slot.
  void Write(int lightmapSide = 1024);

  const std::string& Folder() const { return folder_; }

 private:
  struct SlotEntry {
    int index;
    SlotDesc desc;
    Model model;
  };
  void WriteSky() const;
  void WriteTexts() const;

  std::string name_, out_, folder_;
  std::deque<SlotEntry> slots_;  // a deque: Slot() hands out references
  LightRig rig_;
  LocationConfig config_;
  NightSky sky_;
  std::vector<glm::vec3> flares_, checkpoints_;
  std::vector<LooseObject> objects_;
  std::vector<std::string> painted_;
  std::function<void(Canvas&)> blinkOff_;
};

// Runs `build` on a new location and writes it; false (after printing why)
// when anything fails. The generators of the scene families use this.
bool BuildScene(const std::string& name, const std::string& outDir, int lightmapSide,
                const std::function<void(Location&)>& build);

}  // namespace assetgen::scene
