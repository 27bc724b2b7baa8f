/*
 * Turns a render code into a draw distance, tests a piece's bounding sphere against it, and groups
 * a mesh's triangles by the ground square under their centre, so a cube face can skip whole
 * squares.
 */
#include "world/reflection_pieces.h"

#include <algorithm>
#include <cmath>
#include <map>

float ReflectionReach(ReflectionCube cube, int shaderCode) {
  const bool road = cube == ReflectionCube::Road;
  switch (shaderCode) {
    case 1: return road ? 0.0f : 250.0f;   // the road surface
    case 4: return road ? 90.0f : 70.0f;   // plainly lit street furniture
    case 6: return road ? 0.0f : 35.0f;    // people
    default: return road ? 420.0f : 300.0f;  // buildings, shop fronts, neon, signs, glass
  }
}

bool PieceReaches(ReflectionCube cube, int shaderCode, float centreDistance, float radius) {
  const float reach = ReflectionReach(cube, shaderCode);
  // At centre distance 100 and radius 20 a code 4 piece is 80 away: inside the road cube's 90,
  // outside the car cube's 70. The test for 0 is needed because a cube centre inside the sphere
  // gives a negative distance.
  return reach > 0 && centreDistance - radius < reach;
}

TileKey TileOf(float x, float z, float tile) {
  // A plain cast rounds toward zero and would merge the tiles on both sides of it: x = -1 must
  // give -1, not 0.
  return {int(std::floor(x / tile)), int(std::floor(z / tile))};
}

std::vector<TileTriangles> CutIntoTiles(const std::vector<float>& cornerX, const std::vector<float>& cornerZ,
                                        float tile) {
  std::map<TileKey, std::vector<std::uint32_t>> tiles;
  const std::size_t triangles = std::min(cornerX.size(), cornerZ.size()) / 3;
  for (std::size_t t = 0; t < triangles; ++t) {
    const float x = (cornerX[3 * t] + cornerX[3 * t + 1] + cornerX[3 * t + 2]) / 3;
    const float z = (cornerZ[3 * t] + cornerZ[3 * t + 1] + cornerZ[3 * t + 2]) / 3;
    tiles[TileOf(x, z, tile)].push_back(std::uint32_t(t));
  }
  std::vector<TileTriangles> out;
  out.reserve(tiles.size());
  for (auto& [key, list] : tiles) out.push_back({key, std::move(list)});
  return out;
}
