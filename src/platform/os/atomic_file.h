#pragma once
// Whole-file replacement that a crash or a full disk can never leave half
// written: the data goes to a temporary file in the same folder, is flushed to
// disk, and only then renamed over the target. Settings, text lists and
// profiles are all saved this way.
#include <string>
#include <string_view>

#include "platform/os/file_read.h"  // the reading side: ReadWholeFile

namespace os {

// Replaces (or creates) the file at path with data. The folder must exist.
// An existing file keeps its permission bits; a symlink is followed, so the
// file it points to is replaced and the link stays. Throws GameError naming
// the file on any failure, and then the old file is untouched.
void WriteFileAtomically(const std::string& path, std::string_view data);

// The reason of a failed write for a message: strerror, except that EFBIG
// names the file size limit the player can lift.
std::string WriteErrorText(int code);

}  // namespace os
