#pragma once
// The main menu's rules without the engine: which screen shows, what each
// item number means on it and what a click on it does. The mode draws the
// screens, finds the item under the mouse and hands the click here; what the
// click asks of the 3D scene and the scheduler (a camera move, a leave, the
// music fading) comes back as a TMenuRequest.
//
// Item numbers: the five screen buttons are 0..4; the option values 10..20
// (tab 0), 30..34 (tab 1) and 40..48 (tab 2); on the key tab (3) its pages
// 50, 51 and its cells from 100 (menu_key_tab.h); the options tabs 70..73;
// the rows of a profile list 10 + row.
//
// The name typed on the new-profile screen, its "name taken" notice and
// whether typing goes to it are Globals.ProfileNameText, ProfileNameNotice
// and TextEntryActive: the window's key handler writes them.
#include <optional>
#include <string>

#include "modes/menu_key_tab.h"
#include "platform/os/text_list.h"

namespace MenuScreens {
constexpr int Main = 0, Career = 1, QuickRace = 2, Options = 3, Credits = 4, NameEntry = 5, LoadList = 6,
              DeleteList = 7, DeleteConfirm = 8;
}

namespace MenuItems {
constexpr int None = -1;
constexpr int Accept = 3, Cancel = 4, Back = 4;
constexpr int FirstRow = 10;  // profile list rows, option values
constexpr int FirstTab = 70;
}  // namespace MenuItems

// "new" refuses to make a profile once this many exist.
inline constexpr int kMaxProfiles = 18;

struct TMenuState {
  int MenuScreen = MenuScreens::Main;
  int HoveredItem = MenuItems::None;
  int PrevHoveredItem = MenuItems::None;  // the previous frame's, for the hover sound
  int OptionsTab = 0;
  int SelectedIndex = -1;  // row of the profile list, -1 none
  // Index of the setting res in Globals.DisplayModeList, and the copy a
  // cancelled options screen goes back to.
  int ResolutionIndex = 0;
  int SavedResolutionIndex = 0;
  double CreditsScroll = 0;  // pixels
  int KeysPage = 0;
  std::optional<TKeyCell> WaitingCell;  // the key tab's cell waiting for a key
  std::string KeysNotice;               // why the last key was refused
  bool RestartNow = false, RestartNeeded = false, TooManyProfiles = false;
  os::TextList ProfileNames, ProfileDates;
};

// What a click asks of the mode besides the new state.
struct TMenuRequest {
  std::string CameraTarget;  // freeze file the camera flies to; empty: stays
  int Leave = -1;            // state code to leave with; -1 none
  bool FadeMusic = false;    // "menu_music.ogg" fades down (leaving to play)
  bool ApplySettings = false;  // the settings that need no restart, at once
  std::string Error;         // a failed profile operation, shown once
};

// The freeze files of the camera presets.
std::string MenuHomeCamera();  // "freeze\menu_" + ScreenMode + ".frz"
inline constexpr const char* kCareerCamera = "freeze\\menu1.frz";
inline constexpr const char* kPanelCamera = "freeze\\menu2.frz";
inline constexpr const char* kCreditsCamera = "freeze\\menu4.frz";
// A preset's file under the program folder.
std::string MenuFreezePath(const std::string& file);

// menu.txt line of screen button i (0..4): line i on the main screen,
// 10 x screen - 1 + i on the others.
int MenuButtonLine(int screen, int button);
// Whether item 0..4 does anything on that screen (the others are captions).
bool MenuButtonActs(int screen, int button);

// Fresh state at construction: ResolutionIndex (and its copy) found from res.
void ResetMenuState(TMenuState& s);

// One click on `item` of the current screen (MenuItems::None does nothing).
// Profile operations that fail leave the state as it was and say why in
// Error. Screen 2 (the quick race) is run by StartQuickRace, not by clicks.
TMenuRequest MenuClick(TMenuState& s, int item);

// Accept and cancel of the options screen (items 3 and 4).
TMenuRequest AcceptOptions(TMenuState& s);
TMenuRequest CancelOptions(TMenuState& s);

// One frame's input for the key tab's waiting cell (FeedCapture on
// KeyBindings): true when the cell took it, so the frame's click is not
// also a click on the screen.
bool FeedWaitingCell(TMenuState& s, int newKey, const TPadInput& newPad);

// A list line, or "" past the end of the list.
const std::string& MenuLine(const os::TextList& list, int line);
