#pragma once
// Colours and sizes the tuning shop's panels share.
#include "common/game_globals.h"
#include "platform/gfx/color.h"

namespace shop_style {

inline constexpr gfx::Color kGreen{0, 1, 0, 1};
inline constexpr gfx::Color kHoverOrange{1, 0.5f, 0, 1};
// A chosen category or fitted option stands out from the green ones.
inline constexpr gfx::Color kSelectedWhite{1, 1, 1, 1};
inline constexpr gfx::Color kLabelBlue{0.33f, 0.82f, 1, 1};
inline constexpr gfx::Color kWarningRed{1, 0, 0, 1};
// Step buttons are squares of this fraction of the screen width.
inline constexpr float kStepSide = 0.03f;

inline float W() { return static_cast<float>(Globals.ScreenWidth); }
inline float H() { return static_cast<float>(Globals.ScreenHeight); }

}  // namespace shop_style
