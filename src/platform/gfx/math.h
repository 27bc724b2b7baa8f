#pragma once
// The engine's math conventions, shared by meshes, cameras and the game:
// left-handed world (+x right, +y up, +z forward), lengths in metres,
// rotations in degrees applied roll (z) first, then pitch (x), then yaw (y).
// Matrices are GLM column-major; a point p goes to world as M * vec4(p, 1).
#include <glm/glm.hpp>

namespace gfx {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

// Rotation from angles in degrees (x pitch, y yaw, z roll), in the engine's order.
Mat4 RotationMatrix(const Vec3& degrees);
// Angles in degrees of a pure rotation matrix (inverse of RotationMatrix).
Vec3 RotationAngles(const Mat4& rotation);
// Position, then rotation, then scale: T * R * S.
Mat4 ComposeTransform(const Vec3& position, const Vec3& rotationDeg, const Vec3& scale);
Vec3 TransformPoint(const Mat4& m, const Vec3& p);
Vec3 TransformDirection(const Mat4& m, const Vec3& d);

struct BoundingBox {
  Vec3 Min{0.0f}, Max{0.0f};
  Vec3 Center() const { return (Min + Max) * 0.5f; }
  float Radius() const { return glm::length(Max - Min) * 0.5f; }
};

}  // namespace gfx
