/*
 * Turns a camera's position, rotation and lens settings into view and projection matrices, and
 * tests points and spheres against them. The rotation matrix's columns are the camera's right, up
 * and forward axes, which the direction getters and the movement code read. Matrices are rebuilt
 * on each request, so setters can be called in any order.
 */
#include "platform/gfx/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace gfx {

void Camera::SetLookAt(const Vec3& target) {
  Vec3 dir = target - position_;
  float len = glm::length(dir);
  // A target at the camera's own position gives no direction, so the old orientation stays.
  if (len <= 1e-6f) return;
  dir /= len;
  // Heading about y and pitch about x (positive pitch looks down, as a
  // positive rotation about x turns +z toward -y).
  float yaw = std::atan2(dir.x, dir.z);
  // Rounding can push the value just past 1, where asin gives NaN. A target straight below gives a
  // pitch of 90 degrees.
  float pitch = std::asin(std::clamp(-dir.y, -1.0f, 1.0f));
  SetRotation({glm::degrees(pitch), glm::degrees(yaw), 0});
}

void Camera::SetRotation(const Vec3& degrees) { rotation_ = RotationMatrix(degrees); }
Vec3 Camera::GetRotation() const { return RotationAngles(rotation_); }
void Camera::SetRotationMatrix(const Mat4& r) {
  rotation_ = r;
  // Clears any translation in the given matrix, since the position is held apart.
  rotation_[3] = Vec4(0, 0, 0, 1);
}
Vec3 Camera::GetDirection() const { return glm::normalize(Vec3(rotation_[2])); }
Vec3 Camera::GetUp() const { return glm::normalize(Vec3(rotation_[1])); }
Vec3 Camera::GetRight() const { return glm::normalize(Vec3(rotation_[0])); }

void Camera::MoveRelative(float forward, float up, float right) {
  position_ += GetDirection() * forward + GetUp() * up + GetRight() * right;
}

void Camera::RotateY(float degrees) {
  // Multiplying from the left turns about the world's y axis, not the camera's own tilted one.
  rotation_ = glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3(0, 1, 0)) * rotation_;
}

void Camera::SetViewFrustum(float fovDeg, float farPlane, float nearPlane) {
  ortho_ = false;
  fovDeg_ = std::clamp(fovDeg, 1.0f, 179.0f);
  near_ = nearPlane > 0 ? nearPlane : 0.1f;
  // Uses the corrected near plane, so near_ must be set first; the range never collapses to zero.
  far_ = farPlane > near_ ? farPlane : near_ + 1;
}

void Camera::SetOrthoProjection(float size, float farPlane, float nearPlane) {
  ortho_ = true;
  orthoSize_ = size > 0 ? size : 1;
  near_ = nearPlane;
  far_ = farPlane > nearPlane ? farPlane : nearPlane + 1;
}

Mat4 Camera::GetViewMatrix() const {
  // World to camera: the inverse of the camera's rotation and position.
  Mat4 inv = glm::transpose(rotation_);
  // The transpose equals the inverse only for a pure rotation, so rotation_ must carry no scale.
  return inv * glm::translate(Mat4(1.0f), -position_);
}

Mat4 Camera::GetProjectionMatrix() const {
  if (ortho_) {
    float h = orthoSize_ * 0.5f;
    // orthoSize_ is the view's height: size 100 at aspect 4/3 spans 50 up and down, about 66.7 to
    // each side.
    return glm::orthoLH_NO(-h * aspect_, h * aspect_, -h, h, near_, far_);
  }
  return glm::perspectiveLH_NO(glm::radians(fovDeg_), aspect_, near_, far_);
}

bool Camera::ProjectNormalised(const Vec3& world, float& x, float& y) const {
  Vec4 clip = GetViewProjection() * Vec4(world, 1.0f);
  // Stops points at or behind the camera before the divide, which would mirror them or blow up.
  if (clip.w <= 1e-6f) {
    x = y = 0;
    return false;
  }
  x = clip.x / clip.w;
  y = clip.y / clip.w;
  return true;
}

bool Camera::ProjectToScreen(const Vec3& world, int w, int h, float& x, float& y) const {
  float nx = 0, ny = 0;
  bool front = ProjectNormalised(world, nx, ny);
  x = (nx * 0.5f + 0.5f) * w;
  // Screen y runs down, so it is flipped: on an 800 x 600 screen, (0.5, 0.5) lands at (600, 150).
  // A rejected point yields the centre.
  y = (0.5f - ny * 0.5f) * h;
  return front;
}

bool Camera::SphereVisible(const Vec3& c, float r) const {
  Mat4 m = GetViewProjection();
  // Gribb-Hartmann planes from the rows of the matrix.
  Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const Vec4 planes[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (const Vec4& p : planes) {
    float len = glm::length(Vec3(p));
    if (len <= 0) continue;
    // Plane normals point inward, and dividing by len gives a true distance to compare with the
    // radius. A sphere just outside a frustum corner can still pass.
    if ((glm::dot(Vec3(p), c) + p.w) / len < -r) return false;
  }
  return true;
}

}  // namespace gfx
