#pragma once
// Building blocks for location models, each carrying light-map coordinates
// (uv1) from a top-down LightmapFrame: textured panels as a viewer sees
// them, boxes turned about the vertical axis, posts. A panel's texture runs
// left to right and top to bottom as seen from its front, so writing on it
// reads the right way round.
#include <glm/glm.hpp>

#include "location_lightmap.h"
#include "mesh.h"

namespace assetgen {

// The viewer's right for a face with outward normal n seen with `up` up.
inline glm::vec3 FaceRight(glm::vec3 n, glm::vec3 up) { return glm::cross(n, up); }

// A rectangle from its bottom-left corner (as seen from the front), along
// `right` by w and `up` by h; uv0 runs from uvTopLeft to uvBottomRight.
void AddPanel(MeshGroup& g, glm::vec3 bottomLeft, glm::vec3 right, glm::vec3 up, float w, float h,
              glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, const LightmapFrame& f);

// How a box's faces take their texture: one palette cell for all, or
// metres divided by a tile size.
struct BoxUv {
  bool swatch = false;
  glm::vec2 cell{0.5f};       // the palette cell centre when swatch
  glm::vec2 tile{1.0f, 1.0f};  // metres per texture repeat otherwise
  static BoxUv Swatch(glm::vec2 c) { return {true, c, {1, 1}}; }
  static BoxUv Tiled(glm::vec2 t) { return {false, {0.5f, 0.5f}, t}; }
};

// A box standing on `base` (the centre of its bottom), turned by heading
// (radians, 0 = its depth along +z, positive towards +x); size = (width
// across, height, depth). No bottom face.
void AddTurnedBox(MeshGroup& g, glm::vec3 base, float heading, glm::vec3 size, const BoxUv& uv,
                  const LightmapFrame& f);

// Forward and right unit vectors of a heading in radians.
inline glm::vec3 HeadingForward(float h) { return {std::sin(h), 0, std::cos(h)}; }
inline glm::vec3 HeadingRight(float h) { return {std::cos(h), 0, -std::sin(h)}; }

}  // namespace assetgen
