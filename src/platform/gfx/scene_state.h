#pragma once
// Private to platform/gfx: what the engine keeps for all 3D objects: the
// material and light tables and the atmosphere, so that every draw can read
// them whichever factory object set them.
#include <vector>

#include "platform/gfx/atmosphere.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/material_factory.h"

namespace gfx {
class Scene;
}

namespace gfx::detail {

struct SceneState {
  SceneState() { Materials.push_back({"default", {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, 20}); }
  std::vector<Material> Materials;  // index 0 always present
  std::vector<bool> MaterialAlive{true};
  std::vector<Light> Lights;
  std::vector<bool> LightAlive;
  FogState Fog;
  SkyState Sky;
  SunState Sun;
  double TimeSeconds = 0;
  // The scene the atmosphere draws around (the first one alive).
  Scene* ActiveScene = nullptr;
};

}  // namespace gfx::detail
