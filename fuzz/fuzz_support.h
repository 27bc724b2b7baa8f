#pragma once
// Shared by the fuzz targets: a scratch folder of the process (on tmpfs when
// there is one) for readers that take a path, and the game's folders pointed
// into it, so that no target ever touches the user's files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The scratch folder, with a trailing "/"; made on first use, removed at exit.
const std::string& ScratchDir();
// Writes bytes to ScratchDir() + relative (folders made as needed) and
// returns the full path.
std::string WriteScratch(const std::string& relative, const std::uint8_t* data, std::size_t size);
// Points ProgramDir, APPDATA and the XDG folders into the scratch folder,
// silences audio and switches message boxes to standard error. Call from
// LLVMFuzzerInitialize.
void IsolateGame();

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
