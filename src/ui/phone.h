#pragma once
// The in-game phone: one short text message at a time, shown on a phone
// picture over the screen until the player clicks its close spot. The garage
// and the hop, dance and freestyle frames draw it in their 2D pass and ignore
// their own clicks while it is up.
#include <string>

struct TPhoneState {
  bool PhoneVisible = false;
  // Wrapped for the phone's screen: lines joined by "\n\r".
  std::string PhoneText;
};

extern TPhoneState Phone;

// A message wraps into lines of under 30 characters.
inline constexpr int kPhoneLineLimit = 30;

// The phone's word wrap: a word goes on a new line ("\n\r" before it) when
// the line so far plus the word would reach 30 characters. Characters are
// counted as letters, not bytes, so accented words wrap like plain ones.
std::string WrapPhoneMessage(const std::string& line);

// Where the messages live: ProgramDir + "lang/" + lang + "/sms/" + file.
std::string PhoneMessagePath(const std::string& file);

// Shows the first line of a message file, wrapped, and plays "sms.ogg". A
// new message replaces the one shown. A file that is missing or has no text
// is written to the log and nothing is shown: a gap in a translation must not
// stop the career.
void ShowMessage(const std::string& path);

// Draws the phone while it is visible (inside the caller's 2D pass, between
// batches; it opens its own). Needs the textures "blackback" and "phone".
void DrawPhone();

// On a new left click inside the close spot (a 0.04 W square, bounds
// inclusive), plays "menu_click.ogg", hides the phone and takes the click.
void PhoneCloseClick();
