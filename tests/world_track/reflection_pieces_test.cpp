// The rules that pick what the reflection cubes draw of a location.
#include "world/reflection_pieces.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ReflectionReach, WhatShowsInWhichCubeAndHowFar) {
  using enum ReflectionCube;
  const struct {
    const char* what;
    ReflectionCube cube;
    int shader;
    float distance, radius;
    bool drawn;
  } cases[] = {
      {"the road never mirrors itself", Road, 1, 0, 50, false},
      {"the road under the car shows in its chrome", Car, 1, 5, 40, true},
      {"people are smears in the road", Road, 6, 5, 2, false},
      {"people beside the car", Car, 6, 20, 2, true},
      {"people down the street", Car, 6, 80, 2, false},
      {"buildings down the street in the road", Road, 2, 380, 45, true},
      {"buildings past the reach", Road, 2, 600, 45, false},
      {"a big piece whose near side is in reach", Road, 3, 440, 45, true},
      {"lamp posts close by", Road, 4, 60, 10, true},
      {"lamp posts far off", Road, 4, 200, 10, false},
      {"an unknown code counts as scenery", Car, 9, 250, 10, true},
  };
  for (const auto& c : cases) EXPECT_EQ(PieceReaches(c.cube, c.shader, c.distance, c.radius), c.drawn) << c.what;
  // The road cube's reach is the farther for what both show: the road's
  // reflection shows down the street at a glancing angle.
  for (int code : {0, 2, 3, 4, 5, 7})
    EXPECT_GE(ReflectionReach(Road, code), ReflectionReach(Car, code)) << code;
}

TEST(CutIntoTiles, EachTriangleInTheTileOfItsCentre) {
  // Triangles: one around the origin's tile corner (centre just below 0),
  // two in the tile x 1, z 0, one far in negative x.
  const float t = kReflectionTile;
  const std::vector<float> xs = {-1, -1, 1, t + 1, t + 2, t + 3, t + 10, t + 11, t + 12, -3 * t, -3 * t + 1, -3 * t};
  const std::vector<float> zs = {-2, -1, 1, 1, 2, 3, 5, 5, 6, 1, 1, 2};
  const std::vector<TileTriangles> tiles = CutIntoTiles(xs, zs);
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0].Tile, TileKey(-3, 0));
  EXPECT_EQ(tiles[0].Triangles, std::vector<std::uint32_t>{3});
  EXPECT_EQ(tiles[1].Tile, TileKey(-1, -1));  // centre (-1/3, -2/3)
  EXPECT_EQ(tiles[1].Triangles, std::vector<std::uint32_t>{0});
  EXPECT_EQ(tiles[2].Tile, TileKey(1, 0));
  EXPECT_EQ(tiles[2].Triangles, (std::vector<std::uint32_t>{1, 2}));
  // A trailing corner that is no whole triangle is ignored.
  std::vector<float> more = xs;
  more.push_back(0);
  EXPECT_EQ(CutIntoTiles(more, zs).size(), 3u);
  EXPECT_TRUE(CutIntoTiles({}, {}).empty());
}

}  // namespace
