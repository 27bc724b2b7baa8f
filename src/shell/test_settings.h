#pragma once
// Settings for tests and tools, read from the environment so that the game's
// own command line keeps its rule (only the first parameter counts). Outside
// scenario tests rely on these names and formats; README.md documents them.
//
//   HALVEX_HEADLESS=1            headless graphics, silent audio, no window
//   HALVEX_FIXED_FRAME_MS=<ms>   every frame reports this frame time
//   HALVEX_EXIT_AFTER_FRAMES=<n> close the window after n frames (exit code 0)
//   HALVEX_INPUT_SCRIPT=<file>   timed input events (input_script.h)
//   HALVEX_SCREENSHOT=<frame>:<file.png>[;<frame>:<file>...]
//   HALVEX_SEED=<n>              seed of the game's random generator (1..2^32-1)
//   HALVEX_STATE_DUMP=<file>     one JSON object per frame
//   HALVEX_START_STATE=<code>    start in this state (a mode's x0 code, or 255)
//   HALVEX_PROFILE=<name>        load this profile before the first mode
//   HALVEX_WIDTH, HALVEX_HEIGHT  render size when headless or windowed
//   HALVEX_AUTOPILOT=1           the AI driver drives the player's car along
//                                the route's AI path (Globals.Autopilot)
//   HALVEX_RACE_TRACK=<t>[,<r>]  the track and route a race starts on when no
//                                lobby chose them (Globals.SelectedTrack/Route)
//   HALVEX_PASS_TIMES=<frame>:<file>  from that frame on, time each pass of
//                                the frame (a wait for the renderer after each)
//                                and write milliseconds per frame per pass to
//                                the file as one JSON object at exit
//
// Frames are counted from 0: frame n is the n-th call of the idle handler
// that ran (with the window focused), a mode's construction included.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ScreenshotRequest {
  long long Frame = 0;
  std::string Path;
};

struct TestSettings {
  bool Headless = false;
  double FixedFrameMs = 0;  // 0: real frame times
  std::optional<long long> ExitAfterFrames;
  std::string InputScript;
  std::vector<ScreenshotRequest> Screenshots;
  std::optional<std::uint32_t> Seed;
  std::string StateDump;
  std::optional<int> StartState;
  std::string Profile;
  std::optional<int> Width;
  std::optional<int> Height;
  bool Autopilot = false;
  // The state dump goes on after what is in the file already (see
  // ForRestartedRun).
  bool AppendStateDump = false;
  std::optional<int> RaceTrack;  // 1..9
  int RaceRoute = 0;             // 0..20
  std::optional<long long> PassTimesFrom;
  std::string PassTimesFile;
};

using EnvLookup = std::function<const char*(const char* name)>;

// Reads every HALVEX_* variable. A malformed value throws GameError naming
// the variable and the value, so a typo in a test never runs silently with
// the default.
TestSettings ReadTestSettings(const EnvLookup& lookup);
TestSettings ReadTestSettingsFromEnvironment();

// A copy the game restarted itself into (options that need a fresh start)
// inherits the environment. The input script, the screenshots and the start
// state belong to the run that asked for the restart: the new copy plays no
// script, takes no screenshot and starts where the restart asks (the main
// menu); its state dump lines follow the first copy's in the same file, with
// frames counted from 0 again. The frame limit and the rest apply anew.
void ForRestartedRun(TestSettings& settings);

// The process-wide copy, filled once at program entry.
extern TestSettings Testing;
