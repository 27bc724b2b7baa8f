// Texture files: PNG, JPEG and DDS, recognised by content as the loader does.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/image.h"
#include "platform/os/game_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const gfx::detail::Image image = gfx::detail::DecodeImage(data, size, "fuzz");
    // What a loader with size arguments does next.
    (void)gfx::detail::ResizeImage(image, 5, 3);
  } catch (const GameError&) {
  }
  return 0;
}
