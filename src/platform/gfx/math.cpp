/*
 * Builds and takes apart transforms with GLM, converting between the degrees callers use and the
 * radians GLM expects; ComposeTransform goes through RotationMatrix, so both share one angle
 * order.
 */
#include "platform/gfx/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

namespace gfx {

Mat4 RotationMatrix(const Vec3& d) {
  // Roll first, then pitch, then yaw: R = Ry * Rx * Rz for column vectors.
  return glm::eulerAngleYXZ(glm::radians(d.y), glm::radians(d.x), glm::radians(d.z));
}

Vec3 RotationAngles(const Mat4& r) {
  float yaw = 0, pitch = 0, roll = 0;
  glm::extractEulerAngleYXZ(r, yaw, pitch, roll);
  return {glm::degrees(pitch), glm::degrees(yaw), glm::degrees(roll)};
}

Mat4 ComposeTransform(const Vec3& position, const Vec3& rotationDeg, const Vec3& scale) {
  return glm::translate(Mat4(1.0f), position) * RotationMatrix(rotationDeg) *
         glm::scale(Mat4(1.0f), scale);
}

// With w = 1 the matrix's translation moves the point; the w = 0 below leaves it out for
// directions.
Vec3 TransformPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }
Vec3 TransformDirection(const Mat4& m, const Vec3& d) { return Vec3(m * Vec4(d, 0.0f)); }

}  // namespace gfx
