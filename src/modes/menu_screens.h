#pragma once
// Drawing the main menu's 2D layer: the five screen buttons and each
// screen's own content. Every function returns the item under the mouse
// (MenuItems::None for none), which the frame then uses for the hover sound
// and the click. Calls come inside the frame's 2D pass.
#include "modes/menu_rules.h"
#include "platform/os/text_list.h"

struct TMenuTexts {
  os::TextList Cameras;    // cam.txt: the camera names
  os::TextList Buttons;    // menu.txt: ten lines per screen
  os::TextList Options;    // opcje.txt: option labels, values and notices
  os::TextList Credits;    // autorzy.txt
  os::TextList QuickRace;  // szybkagra.txt: its title and the hint
  os::TextList Other;      // inne.txt: the name prompt
  os::TextList Keys;       // klawisze.txt: the key tab's actions, headings, prompts
};

// "menutop", "logo", "loga" (not on the credits) and the version text.
void DrawMenuFrame(const TMenuState& s);
// The five buttons at (0.75 W, 0.5 H + i x 0.05 W); those that do nothing
// on the screen are plain captions.
int DrawMenuButtons(const TMenuState& s, const TMenuTexts& texts);
// The screen's content below the buttons (the options screen, the lists,
// the name field, the notices).
int DrawMenuContent(TMenuState& s, const TMenuTexts& texts);

// Screens with their own file: the options tabs and rows, the profile list.
int DrawOptionsScreen(const TMenuState& s, const TMenuTexts& texts);
int DrawProfileList(const TMenuState& s);
// The key tab's pages, cells and prompt (inside the options screen).
int DrawKeysTab(const TMenuState& s, const TMenuTexts& texts);

inline constexpr const char* kMenuVersion = "1.4.0";
