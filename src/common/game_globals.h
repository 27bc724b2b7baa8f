#pragma once
// Values set once at start-up and read everywhere. The shell fills them in
// during start-up; modes read them. Kept together so that a test can set up
// exactly the state a widget or mode needs.
#include <string>

#include "platform/os/text_list.h"

struct GameGlobals {
  // Milliseconds since the previous frame, as the engine reports it.
  double FrameTime = 0;
  // Render size in pixels, also as reals for shader parameters.
  int ScreenWidth = 1024;
  int ScreenHeight = 768;
  float ScreenWidthF = 1024;
  float ScreenHeightF = 768;
  std::string ScreenMode = "normal";  // "normal" or "wide"
  bool WideScreen = false;
  os::TextList DisplayModeList;  // "1280x720" entries
  os::TextList HudTexts;
  os::TextList PauseTexts;
  os::TextList RacePlaylist;
  int SelectedTrack = 1;
  int SelectedRoute = 0;
  bool QuickRace = false;
  // The AI driver drives the player's car (HALVEX_AUTOPILOT=1, for tests).
  bool Autopilot = false;
  int MainLightId = -1;
  // The race's terms as the lobby (or the quick race) left them: the stake in
  // money and the entry of the opponent list the player races.
  int RaceStake = 100;
  int ChosenOpponent = 1;
  // The main menu's profile-name field: while active, typed letters and digits
  // go to ProfileNameText (see the key handler).
  bool TextEntryActive = false;
  std::string ProfileNameText;
  bool ProfileNameNotice = false;
};

extern GameGlobals Globals;
