#pragma once
// The user's settings (config.ini in the user folder, section "setup") and
// the fixed choices beside the executable (localconfig.ini: language and
// font faces), in one process-wide record whose fields are named by their
// ini keys. Also the options screen's value cycles, one click each.
#include <string>

struct TGameSettings {
  // config.ini
  bool full_screen = true;
  std::string res;  // "1280x720"; defaults to the desktop size
  bool log = false;    // read, never written
  bool debug = false;  // read, never written
  int gamma = 1;
  bool show_fps = false;
  int vol_sfx = 100;        // percent
  int vol_menumusic = 100;  // percent
  int vol_gamemusic = 80;   // percent
  int Anisotropy = 6;
  int Antialiasing = 6;
  bool post = true;
  bool carshadow = true;
  bool carreflex = true;
  bool roadreflex = true;
  int mouse_orbit_sens = 1;
  bool alwaysauto = true;
  int steeringsens = 40;
  int defcam = 2;
  bool hudshowwheel = true;
  bool hudshowbars = false;
  bool units = true;  // which block of jednostki.txt
  bool useobj = true;
  int shadowres = 2048;  // pixels
  int reflres = 512;     // pixels
  bool ghost = true;     // the test drive's best run drives alongside; read, never written
  // Display pacing: present in step with the refresh; at most this many
  // frames a second (0: no cap). The cap is one of kFrameCaps.
  bool vsync = true;
  int framecap = 0;
  // Game controllers: the share of a stick's or trigger's travel ignored
  // around rest, percent; shaking on hits and landings.
  int pad_deadzone = 15;
  bool rumble = true;
  // localconfig.ini
  std::string lang;
  std::string font1, font2, font3, font4;
  // Parsed from res.
  int ResWidth = 0;
  int ResHeight = 0;
};

extern TGameSettings Settings;

// The frame caps a player can choose, frames a second; 0 is none.
inline constexpr int kFrameCaps[] = {0, 30, 60, 120, 144};

// The folder of config.ini and the profiles: AppDataDir + "/VantorGames/Halvexmontera".
std::string SettingsFolder();
std::string ConfigIniPath();
std::string LocalConfigPath();

// Reads both files; missing files and keys give the defaults. A res whose
// parts are not integers throws GameError naming config.ini. Windowed at
// exactly the desktop size is switched to full screen.
void ReadSettings();
// Writes config.ini in the order of the options screen, creating the folder.
// log and debug are left as the user wrote them.
void WriteSettings();

// Start-up: lowers Anisotropy to what the adapter offers. The maximum is
// remembered for the options cycle and for later ReadSettings calls, so a
// cancelled options screen cannot bring back a level the adapter lacks.
void ApplyAdapterAnisotropy(int adapterMax);
int AdapterMaxAnisotropy();  // -1 until ApplyAdapterAnisotropy

// Start-up: on a software renderer every sample and every pixel of a render
// surface is paid on the processor, so the settings config.ini leaves unset
// start cheaper there: no multisampling, reflection cubes of 256 and a
// shadow map of 1024 pixels (a player can raise each in the options). Like
// the adapter's anisotropy it is remembered for later ReadSettings calls.
void ApplyRendererDefaults(bool softwareRenderer);
// The defaults for the renderer last given to ApplyRendererDefaults.
TGameSettings DefaultSettings();

// The options screen's values.
enum class SettingOption {
  FullScreen,
  Resolution,
  VolSfx,
  VolMenuMusic,
  VolGameMusic,
  Anisotropy,
  Antialiasing,
  Post,
  CarShadow,
  CarReflex,
  RoadReflex,
  MouseOrbitSens,
  AlwaysAuto,
  SteeringSens,
  DefCam,
  HudShowWheel,
  HudShowBars,
  Units,
  UseObj,
  ShadowRes,
  ReflRes,
  VSync,
  FrameCap,
  Rumble,
  PadDeadZone,
};

// Whether accepting a change of this option restarts the program.
bool OptionNeedsRestart(SettingOption option);
// One click on the option's value. Resolution moves resolutionIndex to the
// next entry of Globals.DisplayModeList (wrapping) and takes it as res; Units
// reloads the unit texts at once (and is undone when they fail to load).
// Returns OptionNeedsRestart(option).
bool CycleSetting(SettingOption option, int& resolutionIndex);
// Index of res in Globals.DisplayModeList, 0 when absent.
int FindResolutionIndex();

// The cycles themselves. CycleWithin: +step; leaving low..high gives low.
// CycleDoubling: ×2; leaving low..high gives low (1024 → 2048 → 4096 → 1024).
int CycleWithin(int value, int step, int low, int high);
int CycleDoubling(int value, int low, int high);
// The cap after this one in kFrameCaps (144 → none); an unknown cap → none.
int NextFrameCap(int cap);
