#pragma once
// What the reflection cubes draw of a location. A slot is one mesh spread
// over the whole street, so its bounds hold every cube face and the face
// cameras could never leave any of it out: for the cubes each drawn slot is
// also cut into square pieces of ground (tiles), so a face draws only the
// pieces in its view, and only those near enough to still show in that
// reflection.
//
// How far a piece shows depends on the cube and on what the slot is, which
// its render code tells:
// - The road's reflection is blurred, faint and spread over the road: the
//   big light-mapped scenery (buildings, shop fronts, neon, signs, glass)
//   shows in it down the street, the plainly lit street furniture (lamp
//   posts, code 4) only close by, the people (code 6) never (a figure is a
//   few smeared pixels there). The road surface itself never: it is what
//   shows the reflection.
// - The car's cube is read sharp on chrome and paint, all round the car:
//   the road under it too, and the people close to it.
#include <cstdint>
#include <utility>
#include <vector>

enum class ReflectionCube { Road, Car };

// Side of the square pieces, metres: small enough that a 90 degree face
// leaves most of the street out, large enough that the pieces it draws stay
// few (each piece is a draw per material, and draws cost as much as
// triangles here).
inline constexpr float kReflectionTile = 128.0f;

// How far from the cube's centre (metres, to a piece's near side) a slot of
// render code `shaderCode` (track.ini "shader") is drawn into `cube`; 0 for
// never.
float ReflectionReach(ReflectionCube cube, int shaderCode);

// How far from the road cube's centre a car still shows in the road's
// reflection, metres (to the near side of its bounds).
inline constexpr float kCarReflectionReach = 80.0f;

// Whether a piece with bounding sphere (distance from the cube's centre to
// its centre, radius) is drawn into the cube.
bool PieceReaches(ReflectionCube cube, int shaderCode, float centreDistance, float radius);

// The tile a point of the ground plane (x, z) lies in.
using TileKey = std::pair<int, int>;
TileKey TileOf(float x, float z, float tile = kReflectionTile);

// Cuts a triangle list into tiles by each triangle's centre (x, z given per
// corner): the triangles of each tile as indices into `triangles` / 3, in
// their order, tiles in key order. A triangle lands in one tile only.
struct TileTriangles {
  TileKey Tile;
  std::vector<std::uint32_t> Triangles;
};
std::vector<TileTriangles> CutIntoTiles(const std::vector<float>& cornerX, const std::vector<float>& cornerZ,
                                        float tile = kReflectionTile);
