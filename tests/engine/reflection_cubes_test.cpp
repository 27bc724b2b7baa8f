#include "engine/reflection_cubes.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>

#include "platform/gfx/camera.h"

namespace {

enum Face { kPosX, kNegX, kPosY, kNegY, kPosZ, kNegZ };

bool Has(CubeFaces faces, Face f) { return (faces >> f) & 1u; }

TEST(RoadReflectionFaces, OnlyTheFacesTheMirroredViewFallsOn) {
  const struct {
    const char* what;
    gfx::Vec3 eye, look;
    std::set<Face> needed, never;
  } cases[] = {
      // Ahead along +z from a driver's height: the road ahead mirrors the
      // world ahead and above; nothing behind, nothing under the ground.
      {"chase view along +z", {0, 2, 0}, {0, 1.2f, 10}, {kPosZ, kPosX, kNegX}, {kNegZ, kNegY}},
      {"chase view along -x", {0, 2, 0}, {-10, 1.2f, 0}, {kNegX}, {kPosX, kNegY}},
      // Looking straight down the reflection looks straight up.
      {"from above", {0, 30, 0}, {0, 0, 0.01f}, {kPosY}, {kNegY}},
      // Over the horizon only: the ground is out of view and nothing is read.
      {"at the sky", {0, 2, 0}, {0, 40, 10}, {}, {kPosX, kNegX, kPosY, kNegY, kPosZ, kNegZ}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gfx::Camera cam;
    cam.SetViewFrustum(70, 3000, 0.18f);
    cam.SetAspect(16.0f / 9.0f);
    cam.SetPosition(c.eye);
    cam.SetLookAt(c.look);
    const CubeFaces faces = RoadReflectionFaces(cam);
    for (Face f : c.needed) EXPECT_TRUE(Has(faces, f)) << "face " << f;
    for (Face f : c.never) EXPECT_FALSE(Has(faces, f)) << "face " << f;
  }
}

TEST(CarCubeFaces, TwoFacesAFrameInTurnCoverTheCubeEveryThreeFrames) {
  std::uint8_t cursor = 0;
  CubeFaces seen = 0;
  for (int frame = 0; frame < 3; ++frame) {
    const CubeFaces faces = NextCarCubeFaces(cursor);
    EXPECT_EQ(std::popcount(unsigned(faces)), kCarCubeFacesPerFrame);
    EXPECT_EQ(faces & seen, 0) << "frame " << frame << " draws a face again before the others";
    seen |= faces;
  }
  EXPECT_EQ(seen, kAllCubeFaces);
  EXPECT_EQ(cursor, 0) << "and starts over";
}

TEST(RoadCubeSide, HalfTheReflectionSizeNeverUnder64) {
  const struct {
    int reflres, side;
  } cases[] = {{256, 128}, {512, 256}, {1024, 512}, {64, 64}};
  for (const auto& c : cases) EXPECT_EQ(RoadCubeSide(c.reflres), c.side) << c.reflres;
}

}  // namespace
