#include "engine/reflection_cubes.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/gfx/camera.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"

namespace {

int FaceOf(const gfx::Vec3& d) {
  const gfx::Vec3 a = glm::abs(d);
  if (a.x >= a.y && a.x >= a.z) return d.x >= 0 ? 0 : 1;
  if (a.y >= a.z) return d.y >= 0 ? 2 : 3;
  return d.z >= 0 ? 4 : 5;
}

}  // namespace

CubeFaces RoadReflectionFaces(const gfx::Camera& view) {
  const gfx::Vec3 forward = view.GetDirection(), right = view.GetRight(), up = view.GetUp();
  const float tanY = std::tan(glm::radians(view.FieldOfView()) * 0.5f);
  const float tanX = tanY * view.Aspect();
  // Road normals that lean up to about 14 degrees (steep banks and hills),
  // and view directions a little past the screen's edges.
  constexpr float kLean = 0.25f, kPastEdge = 1.15f;
  const gfx::Vec3 normals[5] = {glm::normalize(gfx::Vec3(0, 1, 0)), glm::normalize(gfx::Vec3(kLean, 1, 0)),
                                glm::normalize(gfx::Vec3(-kLean, 1, 0)), glm::normalize(gfx::Vec3(0, 1, kLean)),
                                glm::normalize(gfx::Vec3(0, 1, -kLean))};
  constexpr int kSteps = 12;
  CubeFaces faces = 0;
  for (int iy = 0; iy <= kSteps; ++iy)
    for (int ix = 0; ix <= kSteps; ++ix) {
      const float sx = (float(ix) / kSteps * 2 - 1) * kPastEdge, sy = (float(iy) / kSteps * 2 - 1) * kPastEdge;
      const gfx::Vec3 d = glm::normalize(forward + right * (sx * tanX) + up * (sy * tanY));
      // A direction must head down (or nearly: the road may climb ahead)
      // to meet the road at all.
      if (d.y > kLean) continue;
      for (const gfx::Vec3& n : normals) faces |= CubeFaces(1u << FaceOf(glm::reflect(d, n)));
    }
  // Looking down from the mirrored eye, under the ground, there is nothing
  // the location draws: that face only ever holds the background, which it
  // has from the start.
  return CubeFaces(faces & ~(1u << 3));
}

int RoadCubeSide(int reflres) { return std::max(64, reflres / 2); }

CubeFaces NextCarCubeFaces(std::uint8_t& cursor) {
  CubeFaces faces = 0;
  for (int i = 0; i < kCarCubeFacesPerFrame; ++i) {
    faces |= CubeFaces(1u << (cursor % 6));
    cursor = std::uint8_t((cursor + 1) % 6);
  }
  return faces;
}

void RenderCubeFaces(gfx::Scene& scene, gfx::RenderSurface& cube, CubeFaces faces,
                     const std::function<void()>& drawFace) {
  // A mesh whose bounding sphere is under a pixel across on the face.
  const float onePixel = 1.0f / float(std::max(1, cube.Width()));
  const float saved = scene.SmallObjectCull();
  scene.SetSmallObjectCull(onePixel);
  for (int face = 0; face < 6; ++face) {
    if (!(faces & (1u << face))) continue;
    cube.StartCubeRender(face);
    drawFace();
    cube.EndCubeRender(face);
  }
  scene.SetSmallObjectCull(saved);
}
