/*
 * Ties each changeable setting to a place on the options screen and to the text shown there. The
 * table kTabs gives a tab its title line, first label line, first item number and rows. The
 * drawing code walks it to place rows, and OptionOfItem walks it backwards to turn a clicked
 * number into a setting, so both sides agree as long as they use this one table. Value texts are
 * read from the global Settings at each call, so a changed setting shows on the next draw.
 */
#include "modes/menu_options.h"

#include <array>

#include "modes/menu_rules.h"

namespace {

using O = SettingOption;

constexpr std::array<TOptionRow, 11> kVideoRows{{{O::Resolution},
                                                 {O::FullScreen},
                                                 {O::RoadReflex},
                                                 {O::CarReflex},
                                                 {O::Post},
                                                 {O::CarShadow},
                                                 {O::Antialiasing},
                                                 {O::Anisotropy},
                                                 {O::VolSfx},
                                                 {O::VolMenuMusic},
                                                 {O::VolGameMusic}}};
constexpr std::array<TOptionRow, 5> kControlRows{
    {{O::SteeringSens}, {O::MouseOrbitSens}, {O::AlwaysAuto}, {O::Rumble}, {O::PadDeadZone}}};
constexpr std::array<TOptionRow, 9> kDisplayRows{{{O::DefCam},
                                                  {O::HudShowBars},
                                                  {O::HudShowWheel},
                                                  {O::ShadowRes},
                                                  {O::ReflRes},
                                                  {O::UseObj},
                                                  {O::Units},
                                                  {O::VSync},
                                                  {O::FrameCap}}};

// The key tab has no setting rows: its cells are drawn and clicked by
// menu_keys_screen.cpp and menu_key_tab.h.
const std::array<TOptionTab, 4> kTabs{{
    {39, 0, 10, kVideoRows},
    {40, 49, 30, kControlRows},
    {41, 59, 40, kDisplayRows},
    {42, 0, 50, {}},
}};

std::string OnOff(bool on, const os::TextList& options) { return MenuLine(options, on ? 19 : 20); }
std::string Square(int n) { return std::to_string(n) + "x" + std::to_string(n); }

}  // namespace

// The span points at a table that lives as long as the program, so callers may keep it.
std::span<const TOptionTab> OptionTabs() { return kTabs; }

// Undoes the numbering for the given tab only: tab 1 with item 32 gives row 32 - 30 = 2,
// AlwaysAuto, while item 32 on tab 0 gives row 22 and no setting. The key tab has no rows, so it
// gives none for every item.
std::optional<SettingOption> OptionOfItem(int tab, int item) {
  if (tab < 0 || tab >= OptionTabCount()) return std::nullopt;
  const TOptionTab& t = kTabs[static_cast<std::size_t>(tab)];
  const int row = item - t.FirstItem;
  if (row < 0 || row >= static_cast<int>(t.Rows.size())) return std::nullopt;
  return t.Rows[static_cast<std::size_t>(row)].Option;
}

std::string OptionValueText(SettingOption option, const os::TextList& options, const os::TextList& cameras) {
  const TGameSettings& s = Settings;
  switch (option) {
    case O::Resolution: return s.res;
    case O::FullScreen: return OnOff(s.full_screen, options);
    case O::RoadReflex: return OnOff(s.roadreflex, options);
    case O::CarReflex: return OnOff(s.carreflex, options);
    case O::Post: return OnOff(s.post, options);
    case O::CarShadow: return OnOff(s.carshadow, options);
    // Both 0 and 1 read as off; a number shows from 2 up.
    case O::Antialiasing: return s.Antialiasing <= 1 ? OnOff(false, options) : std::to_string(s.Antialiasing);
    case O::Anisotropy: return std::to_string(s.Anisotropy);
    case O::VolSfx: return std::to_string(s.vol_sfx);
    case O::VolMenuMusic: return std::to_string(s.vol_menumusic);
    case O::VolGameMusic: return std::to_string(s.vol_gamemusic);
    case O::SteeringSens: return std::to_string(s.steeringsens);
    case O::MouseOrbitSens: return std::to_string(s.mouse_orbit_sens);
    case O::AlwaysAuto: return OnOff(s.alwaysauto, options);
    case O::DefCam: return MenuLine(cameras, s.defcam);
    case O::HudShowBars: return OnOff(s.hudshowbars, options);
    case O::HudShowWheel: return OnOff(s.hudshowwheel, options);
    case O::ShadowRes: return Square(s.shadowres);
    case O::ReflRes: return Square(s.reflres);
    case O::UseObj: return OnOff(s.useobj, options);
    case O::Units: return MenuLine(options, s.units ? 21 : 22);
    case O::VSync: return OnOff(s.vsync, options);
    // Zero means no cap and reads as off; other values show as the number itself.
    case O::FrameCap: return s.framecap == 0 ? OnOff(false, options) : std::to_string(s.framecap);
    case O::Rumble: return OnOff(s.rumble, options);
    case O::PadDeadZone: return std::to_string(s.pad_deadzone) + "%";
  }
  // Reached only by a value outside the cases above, which shows as empty text.
  return {};
}
