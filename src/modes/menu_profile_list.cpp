/*
 * Draws the saved careers with their dates, one row each, and returns the hovered row as item 10 +
 * row (row 3 gives 13), or None when no row is hit or the list is empty.
 */
#include "common/game_globals.h"
#include "common/widgets.h"
#include "modes/menu_screens.h"

int DrawProfileList(const TMenuState& s) {
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  int hovered = MenuItems::None;
  for (std::size_t i = 0; i < s.ProfileNames.Count(); ++i) {
    const int row = static_cast<int>(i);
    const float y = 0.15f * h + static_cast<float>(i) * 0.026f * w;
    if (OptionItemLeft(s.ProfileNames.Line(i), {1, 1, 1, 1}, {1, 0, 0, 1}, 0.05f * w, y, {0, 1, 0, 1}, 2, true,
                       row == s.SelectedIndex))
      hovered = MenuItems::FirstRow + row;
    // MenuLine gives empty text for a row without a date, so a date list shorter than the names
    // does no harm.
    DrawTextLeft(MenuLine(s.ProfileDates, row), {0.7f, 0.7f, 0.7f, 1}, 2, 0.3f * w, y, true);
  }
  return hovered;
}
