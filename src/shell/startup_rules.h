#pragma once
// The decisions start-up makes from what the display and the settings report,
// kept apart from the engine so that each can be checked on its own.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/device_info.h"

// Start state from the first command-line parameter: "nointro" 0, "garage"
// 20, "dealer" 30 (compared case-sensitively), anything else the intro (100).
std::uint8_t StartStateFromArgument(const std::string& firstParameter);
std::uint8_t StartStateFromCommandLine(int argc, const char* const* argv);

// The resolution list the options screen cycles through: "WxH" for every
// 32-bit mode wider than 800, each size once, in the adapter's order.
std::vector<std::string> BuildDisplayModeList(const std::vector<gfx::DisplayMode>& modes);

// Wider than 1.34 : 1 is wide screen ("wide"); 1.34 itself is "normal".
bool IsWideScreen(int width, int height);

// The eight screen fonts: name, which font face setting (1..4), the divisor
// of ScreenWidth that gives the size in points, and the five style flags in
// the engine's order (bold, underline, italic, international, clear type).
struct ScreenFont {
  const char* Name;
  int Face;
  int Divisor;
  bool Bold, Underline, Italic, International, ClearType;
};
const std::vector<ScreenFont>& ScreenFonts();
// Size in points: width / divisor, truncated.
int ScreenFontSize(int screenWidth, const ScreenFont& font);

// One key of the main menu's profile-name field. Letters and top-row digits
// are appended (letters as capitals) and want the key click; Backspace, or a
// sixteenth character, removes the last one. Either clears the notice (the
// "name taken" message). Returns whether the key click plays.
bool TypeProfileNameKey(int virtualKey, std::string& text, bool& notice);
