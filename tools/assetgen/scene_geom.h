#pragma once
// Geometry for the fixed scenes, in world metres (+y up). Unlike the car
// builders, texture coordinates are anchored in the world: a brick wall made
// of several boxes shows one continuous pattern.
#include <glm/glm.hpp>

#include "mesh.h"

namespace assetgen::scene {

// Texture coordinates of the vertices from `fromVertex` on, projected along
// each face's main axis: u along the ground (x or z), v downwards from +y;
// one texture repeat per `metres`.
void PlanarUv(MeshGroup& g, std::size_t fromVertex, float metres, glm::vec2 offset = {0, 0});

// An axis-aligned box between two corners, world-anchored uv.
void Box(MeshGroup& g, glm::vec3 lo, glm::vec3 hi, float metres = 1);
// A box by its centre and full size, turned by `yawDeg` about the vertical.
void TurnedBox(MeshGroup& g, glm::vec3 centre, glm::vec3 size, float yawDeg, float metres = 1);

// A flat rectangle from `corner` along `right` and `up`, facing
// cross(right, up); the texture's rectangle uv (u0, v0)..(u1, v1) with v0 at
// the top edge. In the engine's left-handed view `right` runs to the
// viewer's left, so u0 lies at corner + right and pictures read correctly.
void Panel(MeshGroup& g, glm::vec3 corner, glm::vec3 right, glm::vec3 up, glm::vec4 uv = {0, 0, 1, 1});

// A horizontal floor from lo to hi (x, z) at height y, cut into square
// tiles of `tile` metres (so its baked light has room), facing up.
void Floor(MeshGroup& g, glm::vec2 lo, glm::vec2 hi, float y, float tile, float metres);

// A pole (cylinder) from a to b; thin members whose ends are hidden need no caps.
void Rod(MeshGroup& g, glm::vec3 a, glm::vec3 b, float radius, int segments = 8, bool caps = true);

// Unit vector on the ground for a heading in degrees (0 = +z, 90 = +x).
glm::vec3 Heading(float deg);

}  // namespace assetgen::scene
