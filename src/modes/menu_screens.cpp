/*
 * Draws the 2D menu over the scene: frame pictures, the five buttons and whatever the current
 * screen adds. The button and content calls each return the hovered item or None, in the numbers
 * MenuClick takes. Positions are shares of the screen size, and pictures take their height from
 * the width or the full screen. The state is only read, except for the credits, whose scroll moves
 * on with each draw.
 */
#include "modes/menu_screens.h"

#include "common/game_globals.h"
#include "common/widgets.h"
#include "modes/menu_credits.h"

namespace {

using namespace MenuScreens;

const gfx::Color kWhite{1, 1, 1, 1};
const gfx::Color kHover{1, 0, 0, 1};
const gfx::Color kNotice{0, 1, 0, 1};

// The notices of the career, options and name screens share one place.
void DrawNotice(const std::string& text, const gfx::Color& colour) {
  DrawTextCentered(text, colour, 3, 0.5f * Globals.ScreenWidthF, 0.95f * Globals.ScreenHeightF, true);
}

void DrawNewProfile(const TMenuTexts& texts) {
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  DrawTextCentered(MenuLine(texts.Other, 0), kWhite, 2, 0.5f * w, 0.37f * h, true);
  DrawTextCentered(Globals.ProfileNameText, kWhite, 4, 0.5f * w, 0.55f * h, true);
  // Where the next letter goes, so an empty field still says "type here".
  if (Globals.TextEntryActive)
    DrawTextLeft("_", {1, 1, 1, 0.6f}, 4, 0.5f * w + 0.5f * MeasureTextWidth(Globals.ProfileNameText, 4), 0.55f * h,
                 true);
  if (Globals.ProfileNameNotice) DrawNotice(MenuLine(texts.Options, 30), kWhite);
}

}  // namespace

void DrawMenuFrame(const TMenuState& s) {
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  // Drawn first because it covers the whole screen; the logo and texts go on top.
  DrawImage("menutop", kWhite, true, 0.5f * w, 0.5f * h, w, h);
  DrawImage("logo", kWhite, true, 0.75f * w, 0.25f * h, 0.5f * w, 0.25f * w);
  if (s.MenuScreen != Credits) DrawImage("loga", {1, 1, 1, 0.3f}, true, 0.075f * w, 0.95f * h, 0.1f * w, 0.05f * w);
  DrawTextRight(kMenuVersion, {1, 1, 1, 0.5f}, 5, 0.98f * w, 0.95f * h, false);
}

int DrawMenuButtons(const TMenuState& s, const TMenuTexts& texts) {
  const float w = Globals.ScreenWidthF, h = Globals.ScreenHeightF;
  int hovered = MenuItems::None;
  for (int i = 0; i < 5; ++i) {
    const std::string& text = MenuLine(texts.Buttons, MenuButtonLine(s.MenuScreen, i));
    // An empty or absent line means the screen has no such button. The others keep their places,
    // since y comes from i and not from a count of drawn buttons.
    if (text.empty()) continue;
    const float y = 0.5f * h + static_cast<float>(i) * 0.05f * w;
    if (!MenuButtonActs(s.MenuScreen, i)) {
      DrawTextCentered(text, kWhite, 1, 0.75f * w, y, true);
    } else if (TextButtonCentered(text, kWhite, kHover, 0.75f * w, y, 1, true)) {
      hovered = i;
    }
  }
  return hovered;
}

// Takes the state by non-const reference for the credits scroll alone.
int DrawMenuContent(TMenuState& s, const TMenuTexts& texts) {
  switch (s.MenuScreen) {
    case Main:
      // The quick race's hint while its button is under the mouse.
      if (s.HoveredItem == 1) DrawNotice(MenuLine(texts.QuickRace, 2), {1, 1, 1, 0.8f});
      return MenuItems::None;
    case Career:
      if (s.TooManyProfiles) DrawNotice(MenuLine(texts.Options, 31), kNotice);
      return MenuItems::None;
    case Options: return DrawOptionsScreen(s, texts);
    case Credits:
      DrawCredits(texts.Credits, s.CreditsScroll);
      // Advances after drawing, so the first frame shows the starting position. The frame time
      // sets the step, which makes one call per frame a condition.
      s.CreditsScroll = AdvanceCreditsScroll(s.CreditsScroll, Globals.FrameTime, Globals.ScreenHeightF);
      return MenuItems::None;
    case NameEntry: DrawNewProfile(texts); return MenuItems::None;
    case LoadList:
    case DeleteList:
    // The confirmation keeps the list on view with the chosen row marked. Rows still report a
    // hover there, but DeleteProfileClick ignores them.
    case DeleteConfirm: return DrawProfileList(s);
    default: return MenuItems::None;
  }
}
