// save.dat: a record of exactly the file's size. The input patches a real
// new-career record (offset, length, bytes; repeated), so that the fuzzer
// reaches every field without building 700 KB inputs.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <vector>

#include "career/profiles.h"
#include "career/save_game.h"
#include "platform/os/game_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> base = [] {
    TSaveGame save;
    NewProfile(save);
    save.ProfileName = "fuzz";
    return SerializeSaveGame(save);
  }();
  std::vector<std::uint8_t> record = base;
  std::size_t at = 0;
  while (at + 4 <= size) {
    const std::size_t offset = (std::size_t(data[at]) | std::size_t(data[at + 1]) << 8 |
                                std::size_t(data[at + 2]) << 16) % record.size();
    std::size_t length = std::size_t(data[at + 3]);
    at += 4;
    length = std::min({length, size - at, record.size() - offset});
    std::copy(data + at, data + at + length, record.begin() + static_cast<std::ptrdiff_t>(offset));
    at += length;
  }
  TSaveGame save;
  try {
    DeserializeSaveGame(record.data(), record.size(), save);
    (void)SerializeSaveGame(save);
  } catch (const GameError&) {
  }
  return 0;
}
