/*
 * Turns plain inputs into start-up choices: the first state, the resolution list, the screen shape
 * and font sizes. It also edits the profile name one key at a time. The functions keep no changing
 * state between calls; the typed text and its notice belong to the caller.
 */
#include "shell/startup_rules.h"

#include <algorithm>

#include "common/game_state.h"
#include "platform/app/key_codes.h"

std::uint8_t StartStateFromArgument(const std::string& firstParameter) {
  if (firstParameter == "nointro") return StateCode::Menu;
  if (firstParameter == "garage") return StateCode::Garage;
  if (firstParameter == "dealer") return StateCode::UsedCars;
  return StateCode::Intro;
}

std::uint8_t StartStateFromCommandLine(int argc, const char* const* argv) {
  return StartStateFromArgument(argc > 1 && argv[1] != nullptr ? argv[1] : "");
}

std::vector<std::string> BuildDisplayModeList(const std::vector<gfx::DisplayMode>& modes) {
  std::vector<std::string> list;
  for (const gfx::DisplayMode& m : modes) {
    std::string key = std::to_string(m.Width) + "x" + std::to_string(m.Height);
    if (m.BitsPerPixel != 32 || m.Width <= 800) continue;
    // The first occurrence keeps its place, so 1024x768 reported twice is listed once.
    if (std::find(list.begin(), list.end(), key) != list.end()) continue;
    list.push_back(std::move(key));
  }
  return list;
}

bool IsWideScreen(int width, int height) {
  if (height <= 0) return false;
  // 1280x960 gives about 1.333 and is not wide; 1366x768 gives about 1.78 and is.
  return static_cast<double>(width) / static_cast<double>(height) > 1.34;
}

const std::vector<ScreenFont>& ScreenFonts() {
  static const std::vector<ScreenFont> fonts = {
      {"1", 1, 28, false, false, false, true, true},  {"2", 2, 65, false, false, false, true, true},
      {"3", 3, 85, true, false, false, true, true},   {"4", 1, 18, false, false, false, true, true},
      {"5", 2, 100, false, false, false, true, true}, {"6", 4, 50, false, false, true, false, true},
      {"7", 4, 65, false, false, true, false, true},  {"8", 4, 100, false, false, true, false, true},
  };
  return fonts;
}

// Integer division: width 1280 with divisor 28 gives 45.
int ScreenFontSize(int screenWidth, const ScreenFont& font) { return screenWidth / font.Divisor; }

bool TypeProfileNameKey(int virtualKey, std::string& text, bool& notice) {
  bool click = false;
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
    click = true;
    // Virtual-key codes of digits and letters equal their ASCII capitals, so the cast yields the
    // character.
    text.push_back(static_cast<char>(virtualKey));
    notice = false;
  }
  // Runs after the append, so a sixteenth character is added and removed again, yet still returns
  // true for the click.
  if (virtualKey == app::Vk::Back || text.size() > 15) {
    if (!text.empty()) text.pop_back();
    notice = false;
  }
  return click;
}
