// The HALVEX_* variables: the input's lines are their values, in the order
// below (a missing line leaves the variable unset).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz_support.h"
#include "platform/os/game_error.h"
#include "shell/test_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kNames[] = {"HALVEX_HEADLESS",      "HALVEX_FIXED_FRAME_MS", "HALVEX_EXIT_AFTER_FRAMES",
                                       "HALVEX_INPUT_SCRIPT",  "HALVEX_SCREENSHOT",     "HALVEX_SEED",
                                       "HALVEX_STATE_DUMP",    "HALVEX_START_STATE",    "HALVEX_PROFILE",
                                       "HALVEX_WIDTH",         "HALVEX_HEIGHT"};
  std::map<std::string, std::string> values;
  std::string_view text = fuzz::Text(data, size);
  // For example, "1\n\n16" sets HALVEX_HEADLESS to "1", HALVEX_FIXED_FRAME_MS to an empty string
  // and HALVEX_EXIT_AFTER_FRAMES to "16"; the rest stay unset. Lines beyond the last name are
  // ignored.
  for (const char* name : kNames) {
    // A final newline starts no further value: "1\n" sets the first variable only.
    if (text.empty()) break;
    const std::size_t end = text.find('\n');
    values[name] = std::string(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  try {
    (void)ReadTestSettings([&](const char* name) -> const char* {
      auto it = values.find(name);
      // Null means unset, as with getenv, while a blank line gives "". The pointers stay valid
      // because the map no longer changes.
      return it == values.end() ? nullptr : it->second.c_str();
    });
  } catch (const GameError&) {
  }
  return 0;
}
