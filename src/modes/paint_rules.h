#pragma once
// The paint and styling panels' rules that need no engine: the shine steps,
// the colour picker's hover (its pixel is ColourPickerPixel of
// garage_rules.h), the body specials and their exclusive groups,
// the window tint, the ride height and the tire sizes with their spacer.
#include <array>
#include <string>

#include "car/car_unit.h"

// ---- paint --------------------------------------------------------------------------

inline constexpr float kPaintAlphaStep = 0.05f;
// One step of the shine buttons (direction −1 or +1), kept to 0..1.
float StepPaintAlpha(float alpha, int direction);

// Whether (u, v) lies on the picker (ImagePicker gives −1 outside).
inline bool OnPicker(float u, float v) { return u >= 0 && v >= 0; }

// ---- body specials ---------------------------------------------------------------------

inline constexpr int kFirstSpecial = 1, kLastSpecial = 9;
// Fits "special" + s into body mod slot s, or empties it when fitted, then
// empties the slots of the special's exclusive group (1, 2, 3 exclude each
// other, so do 5 and 6), also when the click removed it. s outside 1..9
// changes nothing.
void ToggleSpecial(std::array<std::string, kBodyModSlots>& bodyMods, int special);
std::string SpecialModName(int special);

// ---- glass tint ---------------------------------------------------------------------------

inline constexpr int kMaxGlassTint = 5;
int StepGlassTint(int tint, int direction);
// The glass group's texture for a tint.
std::string GlassTintTexture(int tint);

// ---- suspension height ----------------------------------------------------------------------

inline constexpr int kLowestRideHeight = -160, kRideHeightStep = 10;
// The ride height a suspension mod name gives: its number, 0 for an empty
// or unreadable name.
int RideHeightOf(const std::string& suspMod);
// Lower (direction −1) by 10 down to −160, higher (+1) by 10 up to 0; at an
// end the height stays.
int StepRideHeight(int height, int direction);

// ---- tires ------------------------------------------------------------------------------------

inline constexpr int kMinTireWidthStep = 165, kMaxTireWidthStep = 255;
inline constexpr int kMinTireProfileStep = 20, kMaxTireProfileStep = 90;
// Width steps of 10 mm within 165..255; profile steps of 5 % within 20..90.
int StepTireWidth(int width, int direction);
int StepTireProfile(int profile, int direction);
// The spacer body mod for a tire widthChange mm narrower than its file's
// (negative when wider): "dist" + half of it, truncated towards zero.
std::string SpacerModName(int widthChange);
inline constexpr int kStripeCount = 4, kDecalCount = 4;
std::string StripeModName(int stripe);
std::string DecalModName(int decal);
