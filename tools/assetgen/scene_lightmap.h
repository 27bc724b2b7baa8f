#pragma once
// Baked light for the fixed scenes. Every triangle (a coplanar pair when two
// follow each other as the halves of a quad) gets its own patch of one atlas
// picture; the patch's texels take the light of the scene's lamps at their
// place on the surface, with the lamps' falloff, cone and the shadows of a few
// solid boxes, over a sky/ground ambient. The groups' second texture
// coordinates (uv1) then point into the atlas.
#include <vector>

#include <glm/glm.hpp>

#include "image.h"
#include "mesh.h"

namespace assetgen::scene {

struct Lamp {
  glm::vec3 position{0.0f};
  glm::vec3 colour{1.0f};    // linear, 0..1
  float intensity = 1;       // light at `range` metres straight under the lamp is half of this
  float range = 6;           // metres
  glm::vec3 direction{0, -1, 0};
  float coneDeg = 0;         // half angle of a spot light; 0 lights every way
  float softDeg = 20;        // the cone's edge fades over this many degrees
  bool castsShadows = true;  // tested against the occluder boxes
};

struct Occluder {
  glm::vec3 lo, hi;  // an axis-aligned solid box
};

struct LightRig {
  glm::vec3 skyAmbient{0.06f, 0.065f, 0.09f};   // light on faces looking up
  glm::vec3 groundAmbient{0.03f, 0.03f, 0.04f};  // light on faces looking down
  std::vector<Lamp> lamps;
  std::vector<Occluder> occluders;
  // Stored value = light / scale, so the shaders' light-map intensity can
  // give back light above 1 (the location's config writes the same scale).
  float scale = 1.4f;
};

// Light at a point of a surface with normal n (unscaled).
glm::vec3 LightAt(const LightRig& rig, glm::vec3 p, glm::vec3 n);

// Unwelds the groups' triangles, lays them out in one atlas at most maxSide
// texels wide and high (as many texels per metre as fit, up to maxDensity),
// writes the groups' uv1 and returns the baked picture.
Image BakeLightmap(const std::vector<MeshGroup*>& groups, const LightRig& rig, int maxSide,
                   float maxDensity = 20.0f);

}  // namespace assetgen::scene
