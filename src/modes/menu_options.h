#pragma once
// The options screen's tabs and rows: which setting each row shows, the
// label line of opcje.txt beside it, its item number and how its value
// reads. A tab is a first item number, a first label line and its rows in
// order, so a further tab is one more entry of the table: its name at
// opcje.txt line 42, its items from 50 (below the tab items, 70 + tab),
// drawn beside the others and chosen by item 73.
#include <optional>
#include <span>
#include <string>

#include "common/settings.h"
#include "platform/os/text_list.h"

struct TOptionRow {
  SettingOption Option;
};

struct TOptionTab {
  int TitleLine;   // opcje.txt line of the tab's name
  int FirstLabel;  // opcje.txt line of row 0's label; row r has FirstLabel + r
  int FirstItem;   // item number of row 0's value; row r has FirstItem + r
  std::span<const TOptionRow> Rows;
};

std::span<const TOptionTab> OptionTabs();
inline int OptionTabCount() { return static_cast<int>(OptionTabs().size()); }

// The setting behind a value item of the given tab (none for another tab's
// items or a number no row has).
std::optional<SettingOption> OptionOfItem(int tab, int item);

// The value text as the row shows it: on/off as opcje.txt lines 19/20, the
// resolution as res, numbers as they are, the default camera by cam.txt,
// the shadow and reflection sizes as "N x N" ("2048x2048"), the units as
// opcje.txt line 21 (metric) or 22 (imperial).
std::string OptionValueText(SettingOption option, const os::TextList& options, const os::TextList& cameras);

// Lines 69..71 of opcje.txt under the keyboard picture on the controls tab.
inline constexpr int kKeyboardCaptionLine = 69;
inline constexpr int kControlsTab = 1;
