#pragma once
// The look of a race track by its theme name: the colours of lamps, windows,
// walls, ground and sky, the building styles and the words on its signs.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "canvas.h"

namespace assetgen::track {

struct Theme {
  std::string name;
  glm::vec3 lampLight;      // street lamp colour in the light map
  glm::vec3 ambient;        // light-map floor: moonlight and sky glow
  Rgba lampFlare;           // lamp glass
  Rgba windowWarm, windowCool, windowTv;
  Rgba wallA, wallB;        // facade base colours of the two variants
  Rgba ground0, ground1;    // lots and verges
  Rgba skyTop, skyHorizon, skyGlow;
  bool brickA = true;       // variant A is brick, otherwise render
  std::vector<std::string> signWords;  // shop sign texts (16)
  std::vector<Rgba> neon;              // sign tube colours
};

// Known themes: downtown, harbour, hills, avenue. Throws on another name.
const Theme& ThemeFor(const std::string& name);

}  // namespace assetgen::track
