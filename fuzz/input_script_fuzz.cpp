// The input script of HALVEX_INPUT_SCRIPT: one timed event a line.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/os/game_error.h"
#include "shell/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)ParseInputScript(std::string(fuzz::Text(data, size)), "fuzz.txt");
  } catch (const GameError&) {
  }
  return 0;
}
