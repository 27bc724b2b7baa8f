// Text lists (language files, playlists): line splitting and lookups.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/os/game_error.h"
#include "platform/os/text_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const os::TextList list = os::TextList::FromText(std::string(fuzz::Text(data, size)));
  if (!list.Empty()) (void)list.IndexOf(list[list.Count() - 1]);
  try {
    (void)list.Line(list.Count());  // past the end: an error naming the line
  } catch (const GameError&) {
  }
  return 0;
}
