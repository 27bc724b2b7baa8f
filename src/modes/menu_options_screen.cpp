/*
 * Draws the options screen and finds the item under the mouse in the same pass, since each text
 * widget also reports whether it is hovered. Tab names come first, then the notice, then the
 * chosen tab's rows or key cells. The result is an item number that OptionsClick understands;
 * nothing in the state changes here.
 */
#include "common/game_globals.h"
#include "common/widgets.h"
#include "modes/menu_options.h"
#include "modes/menu_screens.h"

namespace {

const gfx::Color kWhite{1, 1, 1, 1};
const gfx::Color kHover{1, 0, 0, 1};
const gfx::Color kSelected{0, 1, 0, 1};
const gfx::Color kLabel{1, 0.75f, 0, 1};

// The height is taken from the screen width, which keeps the picture 2:1 on every screen shape.
// The three captions stand at 0.155, 0.265 and 0.375 of the width.
void DrawKeyboard(const TMenuTexts& texts) {
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  DrawImage("keyboard", kWhite, true, 0.325f * w, 0.725f * h, 0.5f * w, 0.25f * w);
  for (int i = 0; i < 3; ++i)
    DrawTextCentered(MenuLine(texts.Options, kKeyboardCaptionLine + i), kWhite, 5,
                     0.155f * w + static_cast<float>(i) * 0.11f * w, 0.725f * h + 0.25f * w * 0.35f, true);
}

}  // namespace

int DrawOptionsScreen(const TMenuState& s, const TMenuTexts& texts) {
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  int hovered = MenuItems::None;
  const auto tabs = OptionTabs();
  for (int i = 0; i < OptionTabCount(); ++i) {
    const TOptionTab& tab = tabs[static_cast<std::size_t>(i)];
    if (OptionItemCentered(MenuLine(texts.Options, tab.TitleLine), kWhite, kHover,
                           0.15f * w + static_cast<float>(i) * 0.175f * w, 0.37f * h, kSelected, 2, true,
                           i == s.OptionsTab))
      hovered = MenuItems::FirstTab + i;
  }
  // The key tab's prompts take the notice line while they show.
  const bool keysNotice = s.OptionsTab == kKeysTab && (s.WaitingCell || !s.KeysNotice.empty());
  if (s.RestartNeeded && !keysNotice)
    DrawTextCentered(MenuLine(texts.Options, 29), kSelected, 3, 0.5f * w, 0.95f * h, true);

  // Guards the index into the table; the tab names are already drawn and can still be hovered.
  if (s.OptionsTab < 0 || s.OptionsTab >= OptionTabCount()) return hovered;
  const TOptionTab& tab = tabs[static_cast<std::size_t>(s.OptionsTab)];
  for (std::size_t r = 0; r < tab.Rows.size(); ++r) {
    // Rows start at a share of the height but step by a share of the width: at 1600 x 900 row 2 is
    // at 405 + 83.2 = 488.2.
    const float y = 0.45f * h + static_cast<float>(r) * 0.026f * w;
    const int row = static_cast<int>(r);
    DrawTextLeft(MenuLine(texts.Options, tab.FirstLabel + row), kLabel, 2, 0.05f * w, y, true);
    if (TextButtonRight(OptionValueText(tab.Rows[r].Option, texts.Options, texts.Cameras), kWhite, kHover, 0.6f * w,
                        y, 2, true))
      hovered = tab.FirstItem + row;
  }
  if (s.OptionsTab == kControlsTab) DrawKeyboard(texts);
  if (s.OptionsTab == kKeysTab) {
    const int cell = DrawKeysTab(s, texts);
    // Replaces the result only on a hit, so a hovered tab name is not lost.
    if (cell != MenuItems::None) hovered = cell;
  }
  return hovered;
}
