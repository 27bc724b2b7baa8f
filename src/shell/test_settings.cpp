/*
 * Turns the HALVEX_* variables into a TestSettings value. ReadTestSettings asks a lookup function
 * for each name, so the values can come from the process environment or from any other source. The
 * number parsers accept a text as a whole or raise GameError through Bad, so the caller never gets
 * a half-filled result. ForRestartedRun later adapts settings already read for a copy of the game
 * that restarted itself.
 */
#include "shell/test_settings.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "common/game_state.h"
#include "platform/os/file_read.h"
#include "platform/os/game_error.h"

TestSettings Testing;

namespace {

// A minute a frame is far past any test's need.
constexpr double kMaxFixedFrameMs = 60000;

// Being noreturn lets ParseSwitch end in a call to it without returning a value. A message reads
// like HALVEX_SEED="abc": not a whole number.
[[noreturn]] void Bad(const char* name, const std::string& value, const std::string& what) {
  throw GameError(std::string(name) + "=\"" + value + "\": " + what);
}

long long ParseInteger(const char* name, const std::string& text, long long lo, long long hi) {
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // from_chars stops at the first character that does not fit, so p != end is what rejects "12x".
  // It also takes no leading blank or plus sign. A number too large for long long sets ec and is
  // reported the same way.
  if (ec != std::errc() || p != end || text.empty()) Bad(name, text, "not a whole number");
  if (v < lo || v > hi) {
    Bad(name, text, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
  }
  return v;
}

double ParseReal(const char* name, const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || p != end || text.empty()) Bad(name, text, "not a number");
  // Written as a negated comparison so that NaN, which from_chars can parse, is refused as well.
  if (!(v >= 0)) Bad(name, text, "must not be negative");
  // Infinity parses; as a frame time it would stop every timer of the game.
  if (v > kMaxFixedFrameMs) Bad(name, text, "at most " + std::to_string(int(kMaxFixedFrameMs)) + " ms");
  return v;
}

// A file the run reads or writes: a folder, a FIFO or a device in its place
// would fail later with no word, or hang.
std::string FilePath(const char* name, const std::string& text) {
  // The error of the check is replaced by one that names the variable and its value.
  try {
    os::CheckNotSpecialFile(text);
  } catch (const GameError&) {
    Bad(name, text, "not a regular file");
  }
  return text;
}

bool ParseSwitch(const char* name, const std::string& text) {
  if (text.empty() || text == "0") return false;
  if (text == "1") return true;
  Bad(name, text, "use 1 (on) or 0 (off)");
}

bool IsModeCode(long long code) {
  // Besides Quit, only multiples of ten from 0 up to Intro pass: 20 does, 25 does not.
  return code == StateCode::Quit || (code >= 0 && code <= StateCode::Intro && code % 10 == 0);
}

std::vector<ScreenshotRequest> ParseScreenshots(const char* name, const std::string& text) {
  std::vector<ScreenshotRequest> out;
  std::size_t start = 0;
  // Empty entries are skipped, so "5:a.png;;9:b.png;" gives two requests. After a trailing
  // semicolon start equals the size, where substr is still valid and returns an empty string.
  while (start <= text.size()) {
    std::size_t semi = text.find(';', start);
    std::string item = text.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!item.empty()) {
      // Only the first colon separates, so the path may contain more: "5:C:/a.png" is frame 5 and
      // "C:/a.png".
      std::size_t colon = item.find(':');
      if (colon == std::string::npos || colon + 1 >= item.size()) {
        Bad(name, text, "each entry is <frame>:<file>");
      }
      ScreenshotRequest r;
      r.Frame = ParseInteger(name, item.substr(0, colon), 0, std::numeric_limits<long long>::max());
      r.Path = item.substr(colon + 1);
      out.push_back(std::move(r));
    }
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

}  // namespace

TestSettings ReadTestSettings(const EnvLookup& lookup) {
  // Keeps an unset variable apart from an empty one, and copies the text because a later getenv
  // call may overwrite the buffer it returned.
  auto get = [&](const char* name) -> std::optional<std::string> {
    const char* v = lookup(name);
    if (v == nullptr) return std::nullopt;
    return std::string(v);
  };
  TestSettings t;
  if (auto v = get("HALVEX_HEADLESS")) t.Headless = ParseSwitch("HALVEX_HEADLESS", *v);
  // An empty value counts as not set here, so the default stays.
  if (auto v = get("HALVEX_FIXED_FRAME_MS"); v && !v->empty()) {
    t.FixedFrameMs = ParseReal("HALVEX_FIXED_FRAME_MS", *v);
  }
  if (auto v = get("HALVEX_EXIT_AFTER_FRAMES"); v && !v->empty()) {
    t.ExitAfterFrames = ParseInteger("HALVEX_EXIT_AFTER_FRAMES", *v, 0,
                                     std::numeric_limits<long long>::max());
  }
  if (auto v = get("HALVEX_INPUT_SCRIPT")) t.InputScript = FilePath("HALVEX_INPUT_SCRIPT", *v);
  if (auto v = get("HALVEX_SCREENSHOT")) t.Screenshots = ParseScreenshots("HALVEX_SCREENSHOT", *v);
  // Seed 0 would mean "from the tick count" to the generator: not a seed.
  if (auto v = get("HALVEX_SEED"); v && !v->empty()) {
    t.Seed = static_cast<std::uint32_t>(
        ParseInteger("HALVEX_SEED", *v, 1, std::numeric_limits<std::uint32_t>::max()));
  }
  if (auto v = get("HALVEX_STATE_DUMP")) t.StateDump = FilePath("HALVEX_STATE_DUMP", *v);
  if (auto v = get("HALVEX_START_STATE"); v && !v->empty()) {
    long long code = ParseInteger("HALVEX_START_STATE", *v, 0, 255);
    if (!IsModeCode(code)) {
      Bad("HALVEX_START_STATE", *v, "not a state a mode starts in (0, 10, 20, ... 100, or 255)");
    }
    t.StartState = static_cast<int>(code);
  }
  if (auto v = get("HALVEX_PROFILE")) t.Profile = *v;
  if (auto v = get("HALVEX_WIDTH"); v && !v->empty()) {
    t.Width = static_cast<int>(ParseInteger("HALVEX_WIDTH", *v, 16, 16384));
  }
  if (auto v = get("HALVEX_HEIGHT"); v && !v->empty()) {
    t.Height = static_cast<int>(ParseInteger("HALVEX_HEIGHT", *v, 16, 16384));
  }
  if (auto v = get("HALVEX_AUTOPILOT")) t.Autopilot = ParseSwitch("HALVEX_AUTOPILOT", *v);
  if (auto v = get("HALVEX_RACE_TRACK"); v && !v->empty()) {
    // Without a comma find gives npos, and substr(0, npos) is the whole text. "3,12" is track 3
    // and route 12, "3" leaves the route at 0, and "3," is refused because the empty part is no
    // number.
    const std::size_t comma = v->find(',');
    t.RaceTrack = static_cast<int>(ParseInteger("HALVEX_RACE_TRACK", v->substr(0, comma), 1, 9));
    if (comma != std::string::npos)
      t.RaceRoute = static_cast<int>(ParseInteger("HALVEX_RACE_TRACK", v->substr(comma + 1), 0, 20));
  }
  if (auto v = get("HALVEX_PASS_TIMES"); v && !v->empty()) {
    const std::size_t colon = v->find(':');
    if (colon == std::string::npos || colon + 1 >= v->size()) Bad("HALVEX_PASS_TIMES", *v, "it is <frame>:<file>");
    // Timing starts after the frame before it, once the engine exists: frame 1 at the earliest.
    t.PassTimesFrom = ParseInteger("HALVEX_PASS_TIMES", v->substr(0, colon), 1, std::numeric_limits<long long>::max());
    t.PassTimesFile = FilePath("HALVEX_PASS_TIMES", v->substr(colon + 1));
  }
  return t;
}

TestSettings ReadTestSettingsFromEnvironment() {
  return ReadTestSettings([](const char* name) { return std::getenv(name); });
}

void ForRestartedRun(TestSettings& settings) {
  settings.InputScript.clear();
  settings.Screenshots.clear();
  settings.StartState.reset();
  // Without a start frame the harness neither times nor writes, so the pass times file of the
  // first copy is not truncated by the second.
  settings.PassTimesFrom.reset();
  settings.AppendStateDump = true;
}
