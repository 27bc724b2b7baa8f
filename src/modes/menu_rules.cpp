/*
 * Turns a clicked item number into a new menu state and a request to the mode. MenuClick picks the
 * handler by the current screen; the handler changes TMenuState and returns the camera move, leave
 * code or settings update it wants. Careers and settings are read and written here directly,
 * through the global Profile and Settings. A GameError from any handler ends in MenuClick, which
 * puts the state back and passes the message on, so handlers need no cleanup of their own.
 */
#include "modes/menu_rules.h"

#include "career/profiles.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/settings.h"
#include "common/unit_texts.h"
#include "modes/menu_options.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"

namespace {

using namespace MenuScreens;

// A named object with static lifetime, so that MenuLine can return a reference to it.
const std::string kNoLine;

// Reads the names anew and drops the old selection, since a row number from an earlier list could
// now mean another career.
void OpenList(TMenuState& s, int screen) {
  ListProfiles(s.ProfileNames);
  ListProfileDates(s.ProfileNames, s.ProfileDates);
  s.MenuScreen = screen;
  s.SelectedIndex = -1;
}

// To be checked before SelectedName, which indexes without a test. The sign is tested first
// because -1 would become a huge number in the cast.
bool HasSelection(const TMenuState& s) {
  return s.SelectedIndex >= 0 && static_cast<std::size_t>(s.SelectedIndex) < s.ProfileNames.Count();
}
const std::string& SelectedName(const TMenuState& s) {
  return s.ProfileNames.Line(static_cast<std::size_t>(s.SelectedIndex));
}

TMenuRequest CareerScreen(TMenuState& s) {
  TMenuRequest r;
  r.CameraTarget = kCareerCamera;
  s.MenuScreen = Career;
  return r;
}

TMenuRequest MainClick(TMenuState& s, int item) {
  TMenuRequest r;
  switch (item) {
    case 0: return CareerScreen(s);
    // Only the screen number changes; MenuClick has no handler for that screen, so later clicks do
    // nothing there.
    case 1: s.MenuScreen = QuickRace; break;
    case 2:
      s.OptionsTab = 0;
      s.KeysPage = 0;
      r.CameraTarget = kPanelCamera;
      s.MenuScreen = Options;
      break;
    case 3:
      s.CreditsScroll = 0;  // the credits always start from the bottom
      r.CameraTarget = kCreditsCamera;
      s.MenuScreen = Credits;
      break;
    case 4: r.Leave = StateCode::Quit; break;
    default: break;
  }
  return r;
}

TMenuRequest CareerClick(TMenuState& s, int item) {
  TMenuRequest r;
  switch (item) {
    case 0:
      // Counts what exists now, not what an earlier list held. With 18 careers the screen stays
      // and only the notice is raised.
      ListProfiles(s.ProfileNames);
      if (static_cast<int>(s.ProfileNames.Count()) >= kMaxProfiles) {
        s.TooManyProfiles = true;
        break;
      }
      r.CameraTarget = kPanelCamera;
      s.MenuScreen = NameEntry;
      Globals.TextEntryActive = true;
      Globals.ProfileNameText.clear();
      Globals.ProfileNameNotice = false;
      break;
    case 1:
      r.CameraTarget = kPanelCamera;
      OpenList(s, LoadList);
      break;
    case 2:
      r.CameraTarget = kPanelCamera;
      OpenList(s, DeleteList);
      s.TooManyProfiles = false;
      break;
    case 4:
      r.CameraTarget = MenuHomeCamera();
      s.MenuScreen = Main;
      s.TooManyProfiles = false;
      break;
    default: break;
  }
  return r;
}

TMenuRequest NewProfileClick(TMenuState& s, int item) {
  TMenuRequest r;
  const std::string name = Globals.ProfileNameText;
  if (item == 3 && !name.empty()) {
    // A name the game would refuse as a folder (a reserved device name) is
    // as unusable as a taken one and gets the same notice.
    if (ProfileExists(name) || !IsValidProfileName(name)) {
      Globals.ProfileNameNotice = true;
      return r;
    }
    NewProfile();
    Profile.ProfileName = name;
    // The name must be set before the save. Typing is switched off only after it, so a failed save
    // leaves the player on the screen with the name still open to change.
    SaveProfile();
    Globals.TextEntryActive = false;
    r.FadeMusic = true;
    r.Leave = StateCode::Garage;
  } else if (item == MenuItems::Back) {
    Globals.TextEntryActive = false;
    Globals.ProfileNameNotice = false;
    return CareerScreen(s);
  }
  return r;
}

// A click on a row only selects it; item 3 then loads it, and does nothing without a selection.
TMenuRequest LoadProfileClick(TMenuState& s, int item) {
  TMenuRequest r;
  if (item >= MenuItems::FirstRow && static_cast<std::size_t>(item - MenuItems::FirstRow) < s.ProfileNames.Count()) {
    s.SelectedIndex = item - MenuItems::FirstRow;
  } else if (item == 3 && HasSelection(s)) {
    Profile.ProfileName = SelectedName(s);
    LoadProfile();
    r.FadeMusic = true;
    r.Leave = StateCode::Garage;
  } else if (item == MenuItems::Back) {
    return CareerScreen(s);
  }
  return r;
}

// Serves both the list and its confirmation. Item 3 asks and item 1 confirms, so a second click on
// the same button does not delete.
TMenuRequest DeleteProfileClick(TMenuState& s, int item) {
  TMenuRequest r;
  const bool confirming = s.MenuScreen == DeleteConfirm;
  if (!confirming && item >= MenuItems::FirstRow &&
      static_cast<std::size_t>(item - MenuItems::FirstRow) < s.ProfileNames.Count()) {
    s.SelectedIndex = item - MenuItems::FirstRow;
  } else if (!confirming && item == 3 && HasSelection(s)) {
    s.MenuScreen = DeleteConfirm;
  } else if (confirming && item == 1 && HasSelection(s)) {
    Profile.ProfileName = SelectedName(s);
    // Back to the career screen whatever happens: the career is gone even
    // when foreign files keep the folder.
    r = CareerScreen(s);
    DeleteProfile();
    ListProfiles(s.ProfileNames);
    // The dates belonged to the rows before the deletion and would no longer line up with the new
    // names.
    s.ProfileDates.Clear();
    s.SelectedIndex = -1;
  } else if (item == MenuItems::Back) {
    return CareerScreen(s);
  }
  return r;
}

void StopWaiting(TMenuState& s) {
  s.WaitingCell.reset();
  s.KeysNotice.clear();
}

void KeysTabClick(TMenuState& s, int item) {
  if (item >= kKeyPageFirstItem && item < kKeyPageFirstItem + kKeyPageCount) {
    s.KeysPage = item - kKeyPageFirstItem;
  } else if (const auto cell = KeyCellOfItem(item)) {
    // A cell of the page not showing is ignored, so the wait can't start on a cell the player
    // doesn't see.
    const bool onPage = cell->Action >= KeyPageFirst(s.KeysPage) && cell->Action < KeyPageEnd(s.KeysPage);
    if (onPage) s.WaitingCell = cell;
  }
}

TMenuRequest OptionsClick(TMenuState& s, int item) {
  // A click anywhere ends the wait for a key; one on a cell starts it anew.
  StopWaiting(s);
  if (item == MenuItems::Accept) return AcceptOptions(s);
  if (item == MenuItems::Cancel) return CancelOptions(s);
  // Tested before the key tab's own items, so the player can leave that tab.
  if (item >= MenuItems::FirstTab && item < MenuItems::FirstTab + OptionTabCount()) {
    s.OptionsTab = item - MenuItems::FirstTab;
  } else if (s.OptionsTab == kKeysTab) {
    KeysTabClick(s, item);
  } else if (const auto option = OptionOfItem(s.OptionsTab, item)) {
    // The flag is only raised here: cycling a setting back to its old value does not lower it.
    // Cancelling does.
    if (CycleSetting(*option, s.ResolutionIndex)) s.RestartNeeded = true;
  }
  return {};
}

TMenuRequest CreditsClick(TMenuState& s, int item) {
  TMenuRequest r;
  if (item == MenuItems::Back) {
    r.CameraTarget = MenuHomeCamera();
    s.MenuScreen = Main;
  }
  return r;
}

}  // namespace

std::string MenuFreezePath(const std::string& file) { return os::ProgramDir() + file; }

std::string MenuHomeCamera() { return "freeze\\menu_" + Globals.ScreenMode + ".frz"; }

int MenuButtonLine(int screen, int button) { return (screen == Main ? 0 : 10 * screen - 1) + button; }

// Must agree with the click handlers: a button refused here is drawn as plain text and never
// reported as hovered.
bool MenuButtonActs(int screen, int button) {
  switch (screen) {
    case Main: return button >= 0 && button <= 4;
    case Career: return button == 0 || button == 1 || button == 2 || button == 4;
    case Options:
    case NameEntry:
    case LoadList:
    case DeleteList: return button == 3 || button == 4;
    case Credits: return button == 4;
    case DeleteConfirm: return button == 1 || button == 4;
    default: return false;
  }
}

void ResetMenuState(TMenuState& s) {
  // Clears everything first; the indexes found below would otherwise be reset to 0.
  s = TMenuState{};
  s.ResolutionIndex = FindResolutionIndex();
  s.SavedResolutionIndex = s.ResolutionIndex;
}

TMenuRequest MenuClick(TMenuState& s, int item) {
  if (item == MenuItems::None) return {};
  // A profile operation that fails (a damaged save, a full disk) is shown
  // and the menu stays where it was: the player can try another profile.
  const TMenuState before = s;
  // Kept apart because this flag lives in Globals and the copy of the state does not cover it.
  const bool entryBefore = Globals.TextEntryActive;
  try {
    switch (s.MenuScreen) {
      case Main: return MainClick(s, item);
      case Career: return CareerClick(s, item);
      case Options: return OptionsClick(s, item);
      case Credits: return CreditsClick(s, item);
      case NameEntry: return NewProfileClick(s, item);
      case LoadList: return LoadProfileClick(s, item);
      case DeleteList:
      case DeleteConfirm: return DeleteProfileClick(s, item);
      default: return {};
    }
  } catch (const GameError& e) {
    TMenuRequest r;
    r.Error = e.what();
    // A deletion that left foreign files behind still took the career away:
    // the list no longer offers it.
    if (before.MenuScreen == DeleteConfirm) {
      r.CameraTarget = kCareerCamera;
      s.MenuScreen = Career;
    } else {
      s = before;
      Globals.TextEntryActive = entryBefore;
    }
    return r;
  }
}

// Settings are written in both cases. When a restart is needed the menu stays on this screen and
// RestartNow tells the mode; otherwise it returns to the main screen.
TMenuRequest AcceptOptions(TMenuState& s) {
  TMenuRequest r;
  StopWaiting(s);
  WriteSettings();
  if (s.RestartNeeded) {
    s.RestartNow = true;
  } else {
    r.CameraTarget = MenuHomeCamera();
    s.MenuScreen = Main;
  }
  s.SavedResolutionIndex = s.ResolutionIndex;
  r.ApplySettings = true;
  return r;
}

TMenuRequest CancelOptions(TMenuState& s) {
  TMenuRequest r;
  StopWaiting(s);
  r.CameraTarget = MenuHomeCamera();
  // Must be taken before ReadSettings overwrites the value it is compared with.
  const bool unitsShown = Settings.units;
  ReadSettings();
  // A changed `units` reloaded the unit texts at once: they follow it back.
  if (Settings.units != unitsShown) LoadUnitTexts();
  r.ApplySettings = true;
  s.ResolutionIndex = s.SavedResolutionIndex;
  s.MenuScreen = Main;
  s.RestartNeeded = false;
  return r;
}

bool FeedWaitingCell(TMenuState& s, int newKey, const TPadInput& newPad) {
  if (!s.WaitingCell) return false;
  const TCaptureResult r = FeedCapture(KeyBindings, *s.WaitingCell, newKey, newPad);
  // Nothing usable came this frame, so the frame's click may still reach the screen and end the
  // wait.
  if (r.Outcome == CaptureOutcome::Waiting) return false;
  s.KeysNotice = r.Notice;
  // A result that still waits keeps the cell, so the player can try another key while the notice
  // shows.
  if (!r.StillWaiting()) s.WaitingCell.reset();
  return true;
}

const std::string& MenuLine(const os::TextList& list, int line) {
  if (line < 0 || static_cast<std::size_t>(line) >= list.Count()) return kNoLine;
  return list.Line(static_cast<std::size_t>(line));
}
