#pragma once
// Camera-facing quads: single billboards (a light flare, the sun) and the
// instanced set used for up to 1000 track flares drawn in one call, faded
// out with distance.
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/math.h"
#include "platform/gfx/mesh.h"

namespace gfx {

class Scene;

struct BillboardInstance {
  Vec3 Position{0.0f};
  Vec3 Scale{1.0f};
  Color Colour{1, 1, 1, 1};
  bool Enabled = false;
};

class BillboardSet {
 public:
  BillboardSet(Scene& scene, std::string name, int capacity);
  const std::string& Name() const { return name_; }
  int Capacity() const { return static_cast<int>(instances_.size()); }

  void SetBillboardSize(float width, float height) { size_ = {width, height}; }
  Vec2 BillboardSize() const { return size_; }
  void SetTexture(int textureId) { texture_ = textureId; }
  int Texture() const { return texture_; }
  void SetBlendingMode(BlendMode mode) { blend_ = mode; }
  BlendMode Blending() const { return blend_; }
  void SetMaterial(int material) { material_ = material; }
  // Instances closer than `fadeEnd` show fully, fading to nothing at
  // `fadeStart` (fadeStart > fadeEnd, as the track data gives them); power
  // shapes the curve.
  void SetDistanceFade(bool on, float fadeStart, float fadeEnd, float power);
  void Enable(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }

  void SetInstanceCount(int count);
  int InstanceCount() const { return count_; }
  // Out-of-range indices are ignored.
  void SetInstance(int index, const BillboardInstance& instance);
  const BillboardInstance& Instance(int index) const;
  // How much an instance at `distance` shows (0..1).
  float FadeAt(float distance) const;

  // Draws the enabled instances in one call.
  void Render();

 private:
  Scene& scene_;
  std::string name_;
  std::vector<BillboardInstance> instances_;
  int count_ = 0;
  Vec2 size_{1.0f};
  int texture_ = -1, material_ = 0;
  BlendMode blend_ = BlendMode::Add;
  bool fade_ = false, enabled_ = true;
  float fadeStart_ = 0, fadeEnd_ = 0, fadePower_ = 1;
};

}  // namespace gfx
