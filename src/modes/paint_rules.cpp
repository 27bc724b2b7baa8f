/*
 * Computes the next value for each styling control and builds the mod and texture names from
 * numbers. The functions keep no state: the caller passes the current value and stores the result,
 * except ToggleSpecial, which edits the given slots in place.
 */
#include "modes/paint_rules.h"

#include <algorithm>
#include <charconv>

float StepPaintAlpha(float alpha, int direction) {
  return std::clamp(alpha + direction * kPaintAlphaStep, 0.0f, 1.0f);
}

std::string SpecialModName(int special) { return "special" + std::to_string(special); }

void ToggleSpecial(std::array<std::string, kBodyModSlots>& bodyMods, int special) {
  if (special < kFirstSpecial || special > kLastSpecial) return;
  std::string& slot = bodyMods[special];
  slot = slot.empty() ? SpecialModName(special) : std::string();
  auto empty = [&](int other) { bodyMods[other].clear(); };
  switch (special) {
    case 1:
      empty(2), empty(3);
      break;
    case 2:
      empty(1), empty(3);
      break;
    case 3:
      empty(1), empty(2);
      break;
    case 5:
      empty(6);
      break;
    case 6:
      empty(5);
      break;
    default:
      break;
  }
}

int StepGlassTint(int tint, int direction) { return std::clamp(tint + direction, 0, kMaxGlassTint); }

std::string GlassTintTexture(int tint) { return "glasstex" + std::to_string(tint); }

int RideHeightOf(const std::string& suspMod) {
  int n = 0;
  const char* end = suspMod.data() + suspMod.size();
  const auto [ptr, ec] = std::from_chars(suspMod.data(), end, n);
  // The whole name must be a number: "-40" gives −40, while "-40mm" stops before the end and gives
  // 0.
  if (ec != std::errc() || ptr != end) return 0;
  return n;
}

int StepRideHeight(int height, int direction) {
  // Going down from −155 gives −160, not −165. A height already beyond the limit in the step's
  // direction is returned unchanged.
  if (direction < 0) return height > kLowestRideHeight ? std::max(height - kRideHeightStep, kLowestRideHeight) : height;
  return height < 0 ? std::min(height + kRideHeightStep, 0) : height;
}

int StepTireWidth(int width, int direction) {
  return std::clamp(width + direction * 10, kMinTireWidthStep, kMaxTireWidthStep);
}

int StepTireProfile(int profile, int direction) {
  return std::clamp(profile + direction * 5, kMinTireProfileStep, kMaxTireProfileStep);
}

// Integer division drops the half: 15 gives "dist7", −15 gives "dist-7", and 1 gives "dist0".
std::string SpacerModName(int widthChange) { return "dist" + std::to_string(widthChange / 2); }
std::string StripeModName(int stripe) { return "stripe" + std::to_string(stripe); }
std::string DecalModName(int decal) { return "comp" + std::to_string(decal); }
