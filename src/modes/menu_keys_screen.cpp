#include <algorithm>

#include "common/game_globals.h"
#include "common/widgets.h"
#include "modes/menu_screens.h"

namespace {

const gfx::Color kWhite{1, 1, 1, 1};
const gfx::Color kHover{1, 0, 0, 1};
const gfx::Color kSelected{0, 1, 0, 1};
const gfx::Color kLabel{1, 0.75f, 0, 1};
const gfx::Color kHeading{1, 1, 1, 0.6f};
const gfx::Color kUnbound{1, 1, 1, 0.35f};

// Line numbers of klawisze.txt.
constexpr int kFirstActionLabel = 0;  // + action
constexpr int kFirstHeading = 29;     // + column
constexpr int kKeyPrompt = 39, kPadPrompt = 40;
constexpr int kFirstPageName = 49;  // + page

// The cells' centres in screen widths: both keys, then the pad input.
constexpr float kColumnX[kKeyCellColumns] = {0.34f, 0.46f, 0.59f};

}  // namespace

int DrawKeysTab(const TMenuState& s, const TMenuTexts& texts) {
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  int hovered = MenuItems::None;
  for (int p = 0; p < kKeyPageCount; ++p) {
    if (OptionItemLeft(MenuLine(texts.Keys, kFirstPageName + p), kWhite, kHover,
                       0.05f * w + static_cast<float>(p) * 0.2f * w, 0.42f * h, kSelected, 3, true,
                       p == s.KeysPage))
      hovered = kKeyPageFirstItem + p;
  }
  // Twelve rows and the headings under the page names: a line a little
  // tighter than the other tabs', and tighter still on a very wide screen.
  const float pitch = std::min(0.02f * w, 0.034f * h);
  float y = 0.42f * h + 1.3f * pitch;
  for (int c = 0; c < kKeyCellColumns; ++c)
    DrawTextCentered(MenuLine(texts.Keys, kFirstHeading + c), kHeading, 5, kColumnX[c] * w, y, true);

  const int first = static_cast<int>(KeyPageFirst(s.KeysPage)), end = static_cast<int>(KeyPageEnd(s.KeysPage));
  for (int a = first; a < end; ++a) {
    y += pitch;
    const auto action = static_cast<GameAction>(a);
    DrawTextLeft(MenuLine(texts.Keys, kFirstActionLabel + a), kLabel, 2, 0.05f * w, y, true);
    for (int c = 0; c < kKeyCellColumns; ++c) {
      const TKeyCell cell{action, c};
      const float x = kColumnX[c] * w;
      const std::string text = KeyCellText(KeyBindings, cell);
      if (s.WaitingCell == cell) {
        // Where the key goes, in the colour of the prompt below.
        if (TextButtonCentered("[ ... ]", kSelected, kSelected, x, y, 2, true)) hovered = KeyCellItem(cell);
      } else if (text.empty()) {
        // An empty cell must still take a click: a dash marks it.
        if (TextButtonCentered("-", kUnbound, kHover, x, y, 2, true)) hovered = KeyCellItem(cell);
      } else if (TextButtonCentered(text, kWhite, kHover, x, y, 2, true)) {
        hovered = KeyCellItem(cell);
      }
    }
  }

  if (!s.KeysNotice.empty()) {
    DrawTextCentered(s.KeysNotice, kHover, 3, 0.5f * w, 0.95f * h, true);
  } else if (s.WaitingCell) {
    const int prompt = s.WaitingCell->Column == kPadColumn ? kPadPrompt : kKeyPrompt;
    DrawTextCentered(MenuLine(texts.Keys, prompt), kSelected, 3, 0.5f * w, 0.95f * h, true);
  }
  return hovered;
}
