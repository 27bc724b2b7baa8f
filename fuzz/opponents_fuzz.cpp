// Opponent lists (ai/*.txt): every entry read and its car's figures worked
// out from the shipped part files, which the scratch folder links in.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "car/opponents.h"
#include "fuzz_support.h"
#include "platform/os/game_error.h"
#include "platform/os/paths.h"

#ifndef HALVEX_FUZZ_GAME_DIR
#error "HALVEX_FUZZ_GAME_DIR names the runtime folder whose part files the entries use"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::IsolateGame();
  std::error_code ignored;
  std::filesystem::create_directory_symlink(std::filesystem::path(HALVEX_FUZZ_GAME_DIR) / "data",
                                            fuzz::ScratchDir() + "data", ignored);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteScratch("ai/fuzz.txt", data, size);
  os::ClearPathCache();
  try {
    LoadOpponentList("fuzz", true, true);
  } catch (const GameError&) {
  }
  return 0;
}
