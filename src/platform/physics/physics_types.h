#pragma once
// Plain value types of the physics layer. Same conventions as the renderer:
// left-handed world (+x right, +y up, +z forward), metres, kilograms,
// seconds, angles handed in and out in degrees (pitch x, yaw y, roll z,
// applied roll first, then pitch, then yaw). GLM types so the game can pass
// them straight to the renderer.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/physics/physics_ids.h"

namespace physics {

using Vec3 = glm::vec3;
using Mat4 = glm::mat4;

// Collision shape of a dynamic body built from a mesh's points.
enum class BodyShape {
  Box,         // the points' local bounding box
  Sphere,      // the sphere around the bounding box's centre
  Cylinder,    // upright (y) cylinder filling the bounding box
  ConvexHull,  // the convex hull of the points (cars, most objects)
};

// When a dynamic body goes to sleep: once it has stayed under both speeds
// for QuietSteps steps, until something touches it. Disabled keeps it awake.
struct SleepRule {
  bool Enabled = true;
  float LinearSpeedMps = 0.1f;
  float AngularSpeedRadS = 0.1f;
  int QuietSteps = 60;
};

struct ContactPoint {
  Vec3 Position{0.0f};  // world, on the second body's surface
  Vec3 Normal{0.0f};    // world, from the second body towards the first
  float Depth = 0;      // penetration, metres (positive when overlapping)
};

struct RayHit {
  Vec3 Point{0.0f};
  Vec3 Normal{0.0f};
  float Distance = 0;  // from the segment's start
  BodyId Body;         // the body hit
};

struct DebugLine {
  Vec3 From{0.0f}, To{0.0f};
  Vec3 Colour{1.0f};  // red, green, blue 0..1
};

}  // namespace physics
