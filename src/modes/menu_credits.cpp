/*
 * Scrolls a list of lines up the screen: one function advances the offset, the other draws from
 * it, and the caller carries it between frames.
 */
#include "modes/menu_credits.h"

#include <string_view>

#include "common/game_globals.h"
#include "common/widgets.h"

double AdvanceCreditsScroll(double scroll, double frameMs, double screenHeight) {
  scroll += frameMs * 0.05;
  // On a screen 1000 pixels high this restarts past 5200.
  if (screenHeight - scroll < -4.2 * screenHeight) scroll = 0;
  return scroll;
}

void DrawCredits(const os::TextList& lines, double scroll) {
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  for (std::size_t l = 0; l < lines.Count(); ++l) {
    std::string_view text = lines.Line(l);
    // Skipped lines still count in l, so a blank one leaves a gap.
    if (text.empty()) continue;
    const bool heading = text.front() == '!';
    if (heading) text.remove_prefix(1);
    const float y = h - static_cast<float>(scroll) + static_cast<float>(l) * 0.03f * w;
    DrawTextCentered(text, {1, 1, 1, 1}, heading ? 2 : 3, 0.2f * w, y, true);
  }
}
