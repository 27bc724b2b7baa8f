/*
 * Adds boxes, panels, floors and rods in world metres to a mesh group. The helpers that set
 * texture coordinates note the vertex count first and touch only what they add, so earlier
 * geometry in the group keeps its mapping. Box and Floor map the finished positions, which lets
 * neighbours share one pattern, while TurnedBox maps before turning, so its pattern turns with it.
 */
#include "scene_geom.h"

#include <cmath>

namespace assetgen::scene {

void PlanarUv(MeshGroup& g, std::size_t fromVertex, float metres, glm::vec2 offset) {
  const float k = 1.0f / metres;
  for (std::size_t i = fromVertex; i < g.vertices.size(); ++i) {
    Vertex& v = g.vertices[i];
    glm::vec3 n = glm::abs(v.normal), p = v.position;
    glm::vec2 uv;
    // Ties go to y first, then x. With metres = 2, a point at x 3, y 1 on a z-facing wall gets uv
    // (1.5, -0.5), so the texture has to repeat.
    if (n.y >= n.x && n.y >= n.z) uv = {p.x, p.z};
    else if (n.x >= n.z) uv = {p.z, -p.y};
    else uv = {p.x, -p.y};
    v.uv0 = uv * k + offset;
  }
}

void Box(MeshGroup& g, glm::vec3 lo, glm::vec3 hi, float metres) {
  std::size_t from = g.vertices.size();
  AddBox(g, (lo + hi) * 0.5f, hi - lo);
  PlanarUv(g, from, metres);
}

void TurnedBox(MeshGroup& g, glm::vec3 centre, glm::vec3 size, float yawDeg, float metres) {
  std::size_t from = g.vertices.size();
  AddBox(g, {0, 0, 0}, size);
  PlanarUv(g, from, metres);
  const float a = glm::radians(yawDeg), c = std::cos(a), s = std::sin(a);
  for (std::size_t i = from; i < g.vertices.size(); ++i) {
    // Turns the same way as Heading: a yaw of 90 takes +z to +x. Normals are turned too, but not
    // shifted by the centre.
    auto turn = [&](glm::vec3 p) { return glm::vec3(p.x * c + p.z * s, p.y, -p.x * s + p.z * c); };
    g.vertices[i].position = turn(g.vertices[i].position) + centre;
    g.vertices[i].normal = turn(g.vertices[i].normal);
  }
}

void Panel(MeshGroup& g, glm::vec3 corner, glm::vec3 right, glm::vec3 up, glm::vec4 uv) {
  std::size_t from = g.vertices.size();
  AddQuad(g, corner, corner + right, corner + right + up, corner + up);
  // The engine's view is left-handed: seen from the front, `right` runs to
  // the viewer's left, so u runs against it and text reads the right way.
  const glm::vec2 corners[4] = {{uv.z, uv.w}, {uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}};
  for (int i = 0; i < 4; ++i) g.vertices[from + static_cast<std::size_t>(i)].uv0 = corners[i];
}

void Floor(MeshGroup& g, glm::vec2 lo, glm::vec2 hi, float y, float tile, float metres) {
  std::size_t from = g.vertices.size();
  // The 1 mm slack stops rounding from adding a sliver of a tile at the far edge; tiles that would
  // overshoot are trimmed to hi.
  for (float z = lo.y; z < hi.y - 1e-3f; z += tile)
    for (float x = lo.x; x < hi.x - 1e-3f; x += tile) {
      float x1 = std::fmin(x + tile, hi.x), z1 = std::fmin(z + tile, hi.y);
      // Counter-clockwise seen from above.
      AddQuad(g, {x, y, z1}, {x1, y, z1}, {x1, y, z}, {x, y, z});
    }
  PlanarUv(g, from, metres);
}

void Rod(MeshGroup& g, glm::vec3 a, glm::vec3 b, float radius, int segments, bool caps) {
  glm::vec3 d = b - a;
  float len = glm::length(d);
  // Ends that coincide give no direction to divide out, so nothing is added.
  if (len < 1e-5f) return;
  AddCylinder(g, a, d / len, radius, len, segments, caps);
}

glm::vec3 Heading(float deg) {
  const float a = glm::radians(deg);
  return {std::sin(a), 0, std::cos(a)};
}

}  // namespace assetgen::scene
