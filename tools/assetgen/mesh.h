#pragma once
// Model building for the .tvm format: a model is a list of named groups, each
// with its own vertices (position, normal, two UV sets) and triangles, and the
// texture files of its layers. Helpers append boxes, cylinders, lathes and
// extrusions to a group; all lengths are metres, +y up, +z forward.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace assetgen {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv0{0.0f};
  glm::vec2 uv1{0.0f};
};

struct MeshGroup {
  std::string name;      // the group's name as the game looks it up
  std::string material;  // material name (empty: the group name)
  glm::vec4 color{1.0f};  // base colour factor
  // Texture file per layer, relative to the model file: 0 base colour,
  // 1 second layer (chrome, light map; read with uv1), 2 normal, 3 emissive.
  std::array<std::string, 4> textures;
  bool doubleSided = false;
  bool blend = false;  // alpha blending (glass, decals)
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

struct Model {
  std::vector<MeshGroup> groups;
  MeshGroup& Group(const std::string& name);  // finds or appends
};

// --- builders (all append to `g`) ------------------------------------------------

// An axis-aligned box centred at `center` with full sizes `size`; uv0 is each
// face's 0..1 square, uv1 the same scaled by the face size in metres.
void AddBox(MeshGroup& g, glm::vec3 center, glm::vec3 size);
// A cylinder along `axis` (unit) from `base`, radius r, length len, `segments`
// around; capped ends when caps is true. uv0.x runs around, uv0.y along.
void AddCylinder(MeshGroup& g, glm::vec3 base, glm::vec3 axis, float r, float len, int segments,
                 bool caps = true);
// A surface of revolution about the axis through `base` along `axis`: the
// profile is (radius, height) pairs in order; smooth normals along the
// profile; uv0.x around, uv0.y along the profile's length.
void AddLathe(MeshGroup& g, glm::vec3 base, glm::vec3 axis, const std::vector<glm::vec2>& profile,
              int segments);
// A flat polygon in the x-y plane (counter-clockwise, convex or simple)
// extruded along z from z0 to z1, with both caps; uv0 from x-y in metres.
void AddExtrusion(MeshGroup& g, const std::vector<glm::vec2>& outline, float z0, float z1);
// A single quad (four corners counter-clockwise seen from the front).
void AddQuad(MeshGroup& g, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
             glm::vec2 uvScale = {1.0f, 1.0f});

// Recomputes smooth normals from the triangles (area-weighted).
void ComputeNormals(MeshGroup& g);
// Bounding box of every group's vertices.
void Bounds(const Model& m, glm::vec3& lo, glm::vec3& hi);

}  // namespace assetgen
