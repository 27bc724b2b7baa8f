#pragma once
// A camera: position and orientation in the left-handed world, a perspective
// (or orthographic) projection. The view looks along the camera's +z.
#include <string>

#include "platform/gfx/math.h"

namespace gfx {

class Camera {
 public:
  explicit Camera(std::string name = "") : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

  void SetPosition(const Vec3& p) { position_ = p; }
  Vec3 GetPosition() const { return position_; }
  // Turns the camera to look at `target` with +y up (no roll).
  void SetLookAt(const Vec3& target);
  // Angles in degrees (x pitch, y yaw/heading, z roll), the engine's order.
  void SetRotation(const Vec3& degrees);
  Vec3 GetRotation() const;
  void SetRotationMatrix(const Mat4& rotation);
  Mat4 GetRotationMatrix() const { return rotation_; }
  Vec3 GetDirection() const;  // unit forward
  Vec3 GetUp() const;
  Vec3 GetRight() const;
  // Moves along the camera's own axes.
  void MoveRelative(float forward, float up, float right);
  void RotateY(float degrees);

  // Field of view (vertical, degrees), far and near plane in that order, as
  // the game's calls give them.
  void SetViewFrustum(float fovDeg, float farPlane, float nearPlane = 0.1f);
  // Orthographic: a square view `size` units across.
  void SetOrthoProjection(float size, float farPlane, float nearPlane);
  void SetAspect(float widthOverHeight) { aspect_ = widthOverHeight > 0 ? widthOverHeight : 1; }
  float Aspect() const { return aspect_; }
  float FieldOfView() const { return fovDeg_; }
  float NearPlane() const { return near_; }
  float FarPlane() const { return far_; }
  bool Orthographic() const { return ortho_; }

  Mat4 GetViewMatrix() const;
  Mat4 GetProjectionMatrix() const;
  Mat4 GetViewProjection() const { return GetProjectionMatrix() * GetViewMatrix(); }

  // A world point on a viewWidth x viewHeight screen (pixels, origin
  // top-left). False when it lies behind the camera.
  bool ProjectToScreen(const Vec3& world, int viewWidth, int viewHeight, float& x, float& y) const;
  // The same in normalised device units (-1..1, +y up).
  bool ProjectNormalised(const Vec3& world, float& x, float& y) const;
  // Sphere against the view frustum (false only when wholly outside).
  bool SphereVisible(const Vec3& center, float radius) const;

 private:
  std::string name_;
  Vec3 position_{0.0f};
  Mat4 rotation_{1.0f};
  float fovDeg_ = 60, near_ = 0.1f, far_ = 1000, aspect_ = 4.0f / 3.0f, orthoSize_ = 100;
  bool ortho_ = false;
};

}  // namespace gfx
