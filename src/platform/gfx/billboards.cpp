/*
 * Stores a fixed-capacity array of billboards and computes their distance fade. Callers fill
 * instances by index, and Render hands the whole set to the scene, which must outlive it.
 */
#include "platform/gfx/billboards.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/engine.h"
#include "platform/gfx/scene.h"

namespace gfx {

BillboardSet::BillboardSet(Scene& scene, std::string name, int capacity)
    : scene_(scene), name_(std::move(name)), instances_(std::size_t(std::max(0, capacity))) {}

void BillboardSet::SetDistanceFade(bool on, float fadeStart, float fadeEnd, float power) {
  fade_ = on;
  fadeStart_ = fadeStart;
  fadeEnd_ = fadeEnd;
  // A power of zero or less would break the curve's fall from 1 to 0, so it becomes linear.
  fadePower_ = power > 0 ? power : 1;
}

void BillboardSet::SetInstanceCount(int count) { count_ = std::clamp(count, 0, Capacity()); }

void BillboardSet::SetInstance(int index, const BillboardInstance& instance) {
  if (index < 0 || index >= Capacity()) return;
  instances_[std::size_t(index)] = instance;
  // Writing past the current count extends it; slots skipped on the way keep their contents, which
  // are disabled by default.
  if (index >= count_) count_ = index + 1;
}

const BillboardInstance& BillboardSet::Instance(int index) const {
  static const BillboardInstance none;
  return index >= 0 && index < Capacity() ? instances_[std::size_t(index)] : none;
}

float BillboardSet::FadeAt(float distance) const {
  if (!fade_) return 1;
  // Sorting the two limits makes their order irrelevant. With 900 and 700, power 2 and distance
  // 750, the result is (1 - 50/200)^2 = 0.5625. Equal limits never reach the division, as one of
  // the early returns applies.
  float nearD = std::min(fadeStart_, fadeEnd_), farD = std::max(fadeStart_, fadeEnd_);
  if (distance <= nearD) return 1;
  if (distance >= farD) return 0;
  return std::pow(1 - (distance - nearD) / (farD - nearD), fadePower_);
}

void BillboardSet::Render() {
  if (!enabled_) return;
  scene_.DrawBillboardSet(*this);
}

}  // namespace gfx
