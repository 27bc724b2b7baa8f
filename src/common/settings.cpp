/*
 * Keeps the game's options in the global Settings record and moves them between the ini files and
 * the options screen. ReadSettings builds a new record over DefaultSettings, brings certain values
 * into range and installs it together with KeyBindings; CycleSetting then changes the record in
 * memory and WriteSettings saves it to config.ini. Two facts about the machine, AdapterMax and
 * SoftwareRenderer, arrive through ApplyAdapterAnisotropy and ApplyRendererDefaults and are kept
 * beside the record, so they hold for later reads as well. Either may be reported before or after
 * ReadSettings.
 */
#include "common/settings.h"

#include <algorithm>

#include "common/game_globals.h"
#include "common/key_bindings.h"
#include "common/parsers.h"
#include "common/unit_texts.h"
#include "platform/app/window.h"
#include "platform/os/game_error.h"
#include "platform/os/ini_file.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

TGameSettings Settings;

namespace {

constexpr const char* kSection = "setup";
// -1 means no adapter limit is known yet: LowerToAdapter then leaves Anisotropy alone and the
// options screen offers up to 16.
int AdapterMax = -1;
bool SoftwareRenderer = false;

// Explicit values in config.ini win over the renderer's defaults.
void ApplyUnsetRendererDefaults(const os::IniFile& ini) {
  // Settings may already hold values here, so only keys absent from config.ini are replaced. With
  // a software renderer and only shadowres=2048 in the file, shadowres stays as it is while
  // Antialiasing becomes 0 and reflres 256.
  const TGameSettings d = DefaultSettings();
  if (!ini.ValueExists(kSection, "Antialiasing")) Settings.Antialiasing = d.Antialiasing;
  if (!ini.ValueExists(kSection, "shadowres")) Settings.shadowres = d.shadowres;
  if (!ini.ValueExists(kSection, "reflres")) Settings.reflres = d.reflres;
}

void LowerToAdapter() {
  if (AdapterMax >= 0 && Settings.Anisotropy > AdapterMax) Settings.Anisotropy = AdapterMax;
}

struct SideRange {
  int Low, High;
};
// Render surface sides in pixels: below these nothing recognisable is drawn;
// above, the memory of the surface (six faces for the reflection) outgrows
// any card. The device's own limit lowers them further when it is created.
constexpr SideRange kShadowResRange{256, 8192};
constexpr SideRange kReflResRange{32, 2048};

// A render surface side from config.ini, brought into its range; what was
// changed is logged with the file and the key, so a hand edit that did not
// take is explained.
int ReadSurfaceSide(const os::IniFile& ini, const char* key, int fallback, SideRange range) {
  // With shadowres=100 the clamp gives 256, and the difference from the value read triggers the
  // log line. An absent key yields the fallback, which goes through the same clamp.
  const int value = ini.ReadInteger(kSection, key, fallback);
  const int side = std::clamp(value, range.Low, range.High);
  if (side != value) {
    os::LogLine(ini.Path() + ": [" + kSection + "] " + key + "=" + std::to_string(value) + " is out of range " +
                std::to_string(range.Low) + ".." + std::to_string(range.High) + ", " + std::to_string(side) +
                " used");
  }
  return side;
}

// The frame cap from config.ini: one of the offered caps, else none, with
// the reason in the log.
int ReadFrameCap(const os::IniFile& ini, int fallback) {
  // The value has to match a cap exactly: 59 is not rounded to 60 but becomes 0.
  const int value = ini.ReadInteger(kSection, "framecap", fallback);
  for (int cap : kFrameCaps)
    if (cap == value) return value;
  os::LogLine(ini.Path() + ": [" + kSection + "] framecap=" + std::to_string(value) +
              " is not one of 0, 30, 60, 120, 144; no cap used");
  return 0;
}

void ParseResolution(const std::string& where) {
  try {
    // Works on the global Settings, so the record has to be installed before the call. The pair is
    // complete before either side is assigned, so a throw leaves ResWidth and ResHeight as they
    // were.
    IntPair wh = ParseIntPair(Settings.res);
    Settings.ResWidth = wh.First;
    Settings.ResHeight = wh.Second;
  } catch (const GameError& e) {
    throw GameError(where + ": the resolution res=" + Settings.res +
                    " is not width x height: " + e.what());
  }
}

}  // namespace

std::string SettingsFolder() {
  return os::GamePath(os::AppDataDir() + "/VantorGames/Halvexmontera");
}

std::string ConfigIniPath() { return os::GamePath(SettingsFolder() + "/config.ini"); }

std::string LocalConfigPath() { return os::GamePath(os::ProgramDir() + "localconfig.ini"); }

// Starts from the initial values of TGameSettings; a software renderer replaces three of them. The
// result depends on SoftwareRenderer at the time of the call, which is why ApplyRendererDefaults
// sets the flag before the defaults are asked for.
TGameSettings DefaultSettings() {
  TGameSettings d;
  if (SoftwareRenderer) {
    d.Antialiasing = 0;
    d.shadowres = 1024;
    d.reflres = 256;
  }
  return d;
}

void ApplyRendererDefaults(bool softwareRenderer) {
  SoftwareRenderer = softwareRenderer;
  ApplyUnsetRendererDefaults(os::IniFile(ConfigIniPath()));
}

void ReadSettings() {
  TGameSettings s = DefaultSettings();
  app::Size desktop = app::DesktopSize();
  std::string desktopRes = std::to_string(desktop.Width) + "x" + std::to_string(desktop.Height);

  os::IniFile ini(ConfigIniPath());
  s.full_screen = ini.ReadBool(kSection, "full_screen", s.full_screen);
  s.res = ini.ReadString(kSection, "res", desktopRes);
  s.log = ini.ReadBool(kSection, "log", s.log);
  s.debug = ini.ReadBool(kSection, "debug", s.debug);
  s.gamma = ini.ReadInteger(kSection, "gamma", s.gamma);
  s.show_fps = ini.ReadBool(kSection, "show_fps", s.show_fps);
  // Integers such as the volumes are taken as the file has them, without a range; CycleWithin
  // brings an odd one back when the player next changes it.
  s.vol_sfx = ini.ReadInteger(kSection, "vol_sfx", s.vol_sfx);
  s.vol_menumusic = ini.ReadInteger(kSection, "vol_menumusic", s.vol_menumusic);
  s.vol_gamemusic = ini.ReadInteger(kSection, "vol_gamemusic", s.vol_gamemusic);
  s.Anisotropy = ini.ReadInteger(kSection, "Anisotropy", s.Anisotropy);
  s.Antialiasing = ini.ReadInteger(kSection, "Antialiasing", s.Antialiasing);
  s.post = ini.ReadBool(kSection, "post", s.post);
  s.carshadow = ini.ReadBool(kSection, "carshadow", s.carshadow);
  s.carreflex = ini.ReadBool(kSection, "carreflex", s.carreflex);
  s.roadreflex = ini.ReadBool(kSection, "roadreflex", s.roadreflex);
  s.mouse_orbit_sens = ini.ReadInteger(kSection, "mouse_orbit_sens", s.mouse_orbit_sens);
  s.alwaysauto = ini.ReadBool(kSection, "alwaysauto", s.alwaysauto);
  s.steeringsens = ini.ReadInteger(kSection, "steeringsens", s.steeringsens);
  s.defcam = ini.ReadInteger(kSection, "defcam", s.defcam);
  s.hudshowwheel = ini.ReadBool(kSection, "hudshowwheel", s.hudshowwheel);
  s.hudshowbars = ini.ReadBool(kSection, "hudshowbars", s.hudshowbars);
  s.units = ini.ReadBool(kSection, "units", s.units);
  s.useobj = ini.ReadBool(kSection, "useobj", s.useobj);
  s.ghost = ini.ReadBool(kSection, "ghost", s.ghost);
  s.vsync = ini.ReadBool(kSection, "vsync", s.vsync);
  s.pad_deadzone = std::clamp(ini.ReadInteger(kSection, "pad_deadzone", s.pad_deadzone), 0, 90);
  s.rumble = ini.ReadBool(kSection, "rumble", s.rumble);
  s.framecap = ReadFrameCap(ini, s.framecap);
  s.shadowres = ReadSurfaceSide(ini, "shadowres", s.shadowres, kShadowResRange);
  s.reflres = ReadSurfaceSide(ini, "reflres", s.reflres, kReflResRange);

  os::IniFile local(LocalConfigPath());
  // An empty lang is accepted here; LoadLangTexts reports it when a text list is needed.
  s.lang = local.ReadString(kSection, "lang", "");
  s.font1 = local.ReadString(kSection, "font1", "");
  s.font2 = local.ReadString(kSection, "font2", "");
  s.font3 = local.ReadString(kSection, "font3", "");
  s.font4 = local.ReadString(kSection, "font4", "");

  TKeyBindings bindings = ReadKeyBindings(ini);

  // Parse before taking the record, so that a bad file leaves the settings
  // in use untouched.
  TGameSettings previous = Settings;
  // ParseResolution works on the global record, so s goes in first; previous is what the catch
  // block puts back.
  Settings = s;
  try {
    ParseResolution(ini.Path());
  } catch (...) {
    Settings = previous;
    throw;
  }
  // Assigned only once the resolution has parsed, so a failed read leaves the old bindings
  // together with the old settings.
  KeyBindings = bindings;
  // The game never runs windowed at exactly the desktop size.
  if (Settings.ResWidth == desktop.Width && Settings.ResHeight == desktop.Height &&
      !Settings.full_screen)
    Settings.full_screen = true;
  // The file may ask for more than the adapter can do; a limit that is already known is applied
  // again to the new record.
  LowerToAdapter();
}

void WriteSettings() {
  os::CreateDirectories(SettingsFolder());
  os::IniFile ini(ConfigIniPath());
  // One atomic write of the whole file instead of one per key.
  ini.SetAutoSave(false);
  // ResWidth and ResHeight are not written: they are derived from res at the next read.
  const TGameSettings& s = Settings;
  ini.WriteBool(kSection, "full_screen", s.full_screen);
  ini.WriteString(kSection, "res", s.res);
  ini.WriteInteger(kSection, "gamma", s.gamma);
  ini.WriteBool(kSection, "show_fps", s.show_fps);
  ini.WriteInteger(kSection, "vol_sfx", s.vol_sfx);
  ini.WriteInteger(kSection, "vol_menumusic", s.vol_menumusic);
  ini.WriteInteger(kSection, "vol_gamemusic", s.vol_gamemusic);
  ini.WriteInteger(kSection, "Anisotropy", s.Anisotropy);
  ini.WriteInteger(kSection, "Antialiasing", s.Antialiasing);
  ini.WriteBool(kSection, "post", s.post);
  ini.WriteBool(kSection, "carshadow", s.carshadow);
  ini.WriteBool(kSection, "carreflex", s.carreflex);
  ini.WriteBool(kSection, "roadreflex", s.roadreflex);
  ini.WriteInteger(kSection, "mouse_orbit_sens", s.mouse_orbit_sens);
  ini.WriteBool(kSection, "alwaysauto", s.alwaysauto);
  ini.WriteInteger(kSection, "steeringsens", s.steeringsens);
  ini.WriteInteger(kSection, "defcam", s.defcam);
  ini.WriteBool(kSection, "hudshowwheel", s.hudshowwheel);
  ini.WriteBool(kSection, "hudshowbars", s.hudshowbars);
  ini.WriteBool(kSection, "useobj", s.useobj);
  ini.WriteBool(kSection, "units", s.units);
  ini.WriteInteger(kSection, "shadowres", s.shadowres);
  ini.WriteInteger(kSection, "reflres", s.reflres);
  ini.WriteBool(kSection, "vsync", s.vsync);
  ini.WriteInteger(kSection, "framecap", s.framecap);
  ini.WriteInteger(kSection, "pad_deadzone", s.pad_deadzone);
  ini.WriteBool(kSection, "rumble", s.rumble);
  WriteKeyBindings(ini, KeyBindings);
  ini.Save();
  os::ClearPathCache();
}

void ApplyAdapterAnisotropy(int adapterMax) {
  // A negative report becomes 0, since -1 stands for a limit not yet known. With a limit of 8, a
  // setting of 16 drops to 8 at once.
  AdapterMax = adapterMax < 0 ? 0 : adapterMax;
  LowerToAdapter();
}

int AdapterMaxAnisotropy() { return AdapterMax; }

// Leaving the range at either end leads to low: 100 + 10 in 0..100 gives 0, and so does -50 + 10.
// A value off the step grid wraps too, 95 + 10 giving 0.
int CycleWithin(int value, int step, int low, int high) {
  long long next = static_cast<long long>(value) + step;  // a hand-edited value may be huge
  return next < low || next > high ? low : static_cast<int>(next);
}

int NextFrameCap(int cap) {
  constexpr int count = static_cast<int>(std::size(kFrameCaps));
  for (int i = 0; i < count; ++i)
    if (kFrameCaps[i] == cap) return kFrameCaps[(i + 1) % count];
  return kFrameCaps[0];
}

// For 1024..4096: 1024 gives 2048, 4096 gives 8192 and wraps to 1024, and 256 gives 512, which is
// too small and also becomes 1024. A value above high becomes high * 2, which wraps as well.
int CycleDoubling(int value, int low, int high) {
  value = value > high ? high * 2 : value * 2;  // no overflow from a hand-edited value
  return value < low || value > high ? low : value;
}

bool OptionNeedsRestart(SettingOption option) {
  switch (option) {
    case SettingOption::FullScreen:
    case SettingOption::Resolution:
    case SettingOption::VolSfx:
    case SettingOption::VolMenuMusic:
    case SettingOption::VolGameMusic:
    case SettingOption::ShadowRes:
    case SettingOption::ReflRes:
    case SettingOption::VSync:  // the swap interval is chosen with the display
      return true;
    default:
      return false;
  }
}

int FindResolutionIndex() {
  // A resolution that is not in the mode list, such as one typed into config.ini, counts as entry
  // 0.
  int i = Globals.DisplayModeList.IndexOf(Settings.res);
  return i < 0 ? 0 : i;
}

// Changes the record in memory only; saving takes a separate call to WriteSettings. The result
// depends on the option alone, so it is the same even when the value did not change, as with an
// empty mode list.
bool CycleSetting(SettingOption option, int& resolutionIndex) {
  TGameSettings& s = Settings;
  switch (option) {
    case SettingOption::FullScreen: s.full_screen = !s.full_screen; break;
    case SettingOption::Resolution: {
      int count = static_cast<int>(Globals.DisplayModeList.Count());
      if (count == 0) break;
      resolutionIndex = resolutionIndex + 1 >= count || resolutionIndex < 0 ? 0 : resolutionIndex + 1;
      s.res = Globals.DisplayModeList.Line(static_cast<std::size_t>(resolutionIndex));
      ParseResolution("the display mode list");
      break;
    }
    case SettingOption::VolSfx: s.vol_sfx = CycleWithin(s.vol_sfx, 10, 0, 100); break;
    case SettingOption::VolMenuMusic: s.vol_menumusic = CycleWithin(s.vol_menumusic, 5, 0, 100); break;
    case SettingOption::VolGameMusic: s.vol_gamemusic = CycleWithin(s.vol_gamemusic, 5, 0, 100); break;
    case SettingOption::Anisotropy:
      s.Anisotropy = CycleWithin(s.Anisotropy, 1, 0, AdapterMax < 0 ? 16 : AdapterMax);
      break;
    // Off (0), then 2 to 16 samples.
    case SettingOption::Antialiasing:
      // From 0 the step gives 1, below the low end, so 2 comes next. 16 is tested first because
      // CycleWithin alone would wrap to 2 and never come back to off.
      s.Antialiasing = s.Antialiasing >= 16 ? 0 : CycleWithin(s.Antialiasing, 1, 2, 16);
      break;
    case SettingOption::Post: s.post = !s.post; break;
    case SettingOption::CarShadow: s.carshadow = !s.carshadow; break;
    case SettingOption::CarReflex: s.carreflex = !s.carreflex; break;
    case SettingOption::RoadReflex: s.roadreflex = !s.roadreflex; break;
    case SettingOption::MouseOrbitSens: s.mouse_orbit_sens = CycleWithin(s.mouse_orbit_sens, 1, 1, 10); break;
    case SettingOption::AlwaysAuto: s.alwaysauto = !s.alwaysauto; break;
    case SettingOption::SteeringSens: s.steeringsens = CycleWithin(s.steeringsens, 5, 10, 80); break;
    case SettingOption::DefCam: s.defcam = CycleWithin(s.defcam, 1, 0, 2); break;
    case SettingOption::HudShowWheel: s.hudshowwheel = !s.hudshowwheel; break;
    case SettingOption::HudShowBars: s.hudshowbars = !s.hudshowbars; break;
    case SettingOption::Units:
      // Flipped before the load so that LoadUnitTexts runs with the new choice in Settings.
      s.units = !s.units;
      try {
        LoadUnitTexts();
      } catch (...) {
        s.units = !s.units;  // the units in use stay consistent with the texts shown
        throw;
      }
      break;
    case SettingOption::UseObj: s.useobj = !s.useobj; break;
    case SettingOption::ShadowRes: s.shadowres = CycleDoubling(s.shadowres, 1024, 4096); break;
    case SettingOption::ReflRes: s.reflres = CycleDoubling(s.reflres, 256, 1024); break;
    case SettingOption::VSync: s.vsync = !s.vsync; break;
    case SettingOption::FrameCap: s.framecap = NextFrameCap(s.framecap); break;
    case SettingOption::Rumble: s.rumble = !s.rumble; break;
    case SettingOption::PadDeadZone: s.pad_deadzone = CycleWithin(s.pad_deadzone, 5, 0, 40); break;
  }
  return OptionNeedsRestart(option);
}
