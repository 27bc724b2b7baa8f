#pragma once
// Shape helpers for the car models: faces oriented by an outward hint, lofts
// of cross-sections along the car, rounded boxes, spheres and tori, and the
// ".mi" material-info file that names each group's material type.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "mesh.h"

namespace assetgen::car {

// A triangle / quad whose front faces `outward` (the winding is chosen so).
void Tri(MeshGroup& g, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward);
void Quad(MeshGroup& g, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward);
// A box with its corners rounded by r along x/y and bevelled ends, between
// lo and hi (full box extents).
void RoundedBox(MeshGroup& g, glm::vec3 lo, glm::vec3 hi, float r, int cornerSegments = 2);
// A closed square beam of thickness t from a to c (trim strips, pillars,
// spokes): solid from every side.
void Beam(MeshGroup& g, glm::vec3 a, glm::vec3 c, float t);
// An ellipsoid with radii rad around c.
void Ellipsoid(MeshGroup& g, glm::vec3 c, glm::vec3 rad, int rings = 8, int segments = 12);
// A torus around `axis` through c: ring radius R, tube radius r.
void Torus(MeshGroup& g, glm::vec3 c, glm::vec3 axis, float R, float r, int segments = 24, int sides = 8);
// A disc facing `normal`, radius r.
void Disc(MeshGroup& g, glm::vec3 c, glm::vec3 normal, float r, int segments = 16);

// One cross-section of a loft: points of the right half (x >= 0) from the
// bottom middle round to the top middle, all at one z. sharp[j] keeps a
// crease at point j instead of smoothing across it.
struct Section {
  float z = 0;
  std::vector<glm::vec2> pts;  // (x, y)
  std::vector<bool> sharp;
};

// Lofts consecutive sections (same point count) into faces of both halves.
// pick(i, j) names the group of the face between sections i, i+1 and points
// j, j+1 (nullptr leaves the face out). Sections with a first or last point
// off the middle line are closed by flat caps at the ends when capEnds.
void Loft(Model& m, const std::vector<Section>& sections,
          const std::function<MeshGroup*(int i, int j)>& pick, bool capEnds, MeshGroup* capGroup = nullptr);

// Mirrors every triangle of g added since `from` to the other side (x -> -x).
void MirrorX(MeshGroup& g, std::size_t fromVertex, std::size_t fromIndex);

// Writes the model as <path>.tvm and, for groups named after material
// types, <path>.mi with one section per group index ("t" = group name).
void SaveModel(const Model& m, const std::string& outDir, const std::string& pathNoExt);

}  // namespace assetgen::car
