#pragma once
// Reading whole data files. Only regular files are read: a folder, a FIFO or
// a device standing where a data file is expected would fail with an obscure
// system error, block for ever (a FIFO) or never end (/dev/zero). Sizes are
// bounded, so a damaged or planted file cannot exhaust memory either.
#include <cstddef>
#include <cstdint>
#include <string>

namespace os {

// Far above the largest file the game ships; anything bigger is not data.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t(512) << 20;

// Reads the whole file at path (taken as it stands, not through GamePath).
// Returns false, with out empty, when nothing exists at the path. Throws
// GameError naming the path when what is there is not a regular file, is
// larger than maxBytes, or cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes = kMaxDataFileBytes);

// The same, but a missing file throws too: "<path>: <what> does not exist".
std::string ReadExistingFile(const std::string& path, const std::string& what,
                             std::size_t maxBytes = kMaxDataFileBytes);

// The first `count` bytes of the file (fewer when it is shorter) and its
// length in fileSize, with the checks and errors of ReadExistingFile.
std::string ReadFileStart(const std::string& path, const std::string& what, std::size_t count,
                          std::uint64_t& fileSize, std::size_t maxBytes = kMaxDataFileBytes);

// Throws GameError naming the path when something other than a regular file
// is there (a missing path passes: the caller decides about that).
void CheckNotSpecialFile(const std::string& path);

}  // namespace os
