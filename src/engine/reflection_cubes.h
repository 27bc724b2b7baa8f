#pragma once
// What the two reflection cubes draw each frame. Both are drawn face by
// face from the cameras of the cube surface; a face costs as much as a small
// frame on a software renderer, so each cube draws only the faces that will
// be looked at, at the size its reflection needs:
//
// - The road reflection cube sits at the camera mirrored in the ground and is
//   read only through the road, in the mirrored view directions: faces no
//   such direction falls on are never read and are not drawn. The road's
//   reflection is faint and spread over the road, so its faces are half the
//   reflection size the settings give (reflres); at a quarter the mirrored
//   chrome and signs already go soft.
// - The car's cube is read all round the car, so every face is kept, but not
//   all at once: two faces a frame, in turn, so each face is at most three
//   frames old.
//
// Inside a face, meshes too small to cover a pixel of it are left out.
#include <cstdint>
#include <functional>

namespace gfx {
class Camera;
class RenderSurface;
class Scene;
}  // namespace gfx

// Cube faces as bits: bit f for face f (0..5: +x, -x, +y, -y, +z, -z).
using CubeFaces = std::uint8_t;
constexpr CubeFaces kAllCubeFaces = 0x3f;

// The faces of the road reflection cube that the ground (y = 0) seen through
// `view` can show, with a margin for road surfaces that tilt (banks, hills)
// and for the edges of the view. Never the face looking down (-y): it sees
// only what is under the ground, nothing.
CubeFaces RoadReflectionFaces(const gfx::Camera& view);

// The side of the road cube's faces for a reflection size (reflres): half of
// it, never under 64 pixels.
int RoadCubeSide(int reflres);

// Which car cube faces to draw this frame. `cursor` is the cube's own frame
// counter (kept by the caller, 0 when the location is loaded); it moves on by
// the faces drawn.
constexpr int kCarCubeFacesPerFrame = 2;
CubeFaces NextCarCubeFaces(std::uint8_t& cursor);

// Draws the given faces of `cube` around its centre with its face camera:
// `drawFace` draws one face's content. Meshes whose bounds cover less than
// a pixel of a face are left out while the faces are drawn.
void RenderCubeFaces(gfx::Scene& scene, gfx::RenderSurface& cube, CubeFaces faces,
                     const std::function<void()>& drawFace);
