/*
 * Replaces a save file by writing a temporary copy beside it and renaming that over the old one.
 * WriteSaveFile creates the copy, writes it in chunks, flushes and closes it, renames it and then
 * flushes the folder; a failure up to the rename throws GameError. StepAllowed stands before each
 * step and asks the hook held by FaultHook, so a test can stop a save at a chosen point.
 * RemoveStaleSaveTemps finds leftover copies by the prefix that WriteSaveFile gives them.
 */
#include "career/save_game_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/os/atomic_file.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"

namespace {

SaveFaultHook& FaultHook() {
  static SaveFaultHook hook;
  return hook;
}

// True when the step may go ahead; an injected failure looks like a full disk.
bool StepAllowed(SaveStep step, std::size_t written) {
  if (FaultHook() && !FaultHook()(step, written)) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Flushes the folder's entry list, so the rename itself survives a power cut.
bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

void SetSaveFaultHook(SaveFaultHook hook) { FaultHook() = std::move(hook); }

std::string SaveTempPrefix(const std::string& fileName) { return fileName + ".tmp"; }

void RemoveStaleSaveTemps(const std::string& folder, const std::string& fileName) {
  const std::string prefix = SaveTempPrefix(fileName);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The match must start at position 0, so "save.dat.tmp812_0" is removed while "save.dat"
    // itself, which lacks the ".tmp" part, stays.
    if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(error)) continue;
    if (std::filesystem::remove(entry.path(), error)) {
      os::LogLine("save : removed " + entry.path().string() + ", left by an interrupted save");
    }
  }
}

void WriteSaveFile(const std::string& path, const std::vector<std::uint8_t>& data) {
  std::string fileName = std::filesystem::path(path).filename().string();
  std::string folder = FolderOf(path);
  auto fail = [&](const std::string& what) -> void {
    throw GameError("cannot write " + path + ": " + what + ": " + os::WriteErrorText(errno));
  };

  // O_EXCL: a name someone else prepared (a link planted there) is never
  // written through; the pid and attempt keep the name unique.
  std::string temp;
  int fd = -1;
  if (StepAllowed(SaveStep::CreateTemp, 0)) {
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      temp = folder + "/" + SaveTempPrefix(fileName) + std::to_string(::getpid()) + "_" +
             std::to_string(attempt);
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      // A name already taken (EEXIST) moves on to the next attempt number; any other error ends
      // the loop at once, with errno kept for the message.
      if (fd < 0 && errno != EEXIST) break;
    }
  }
  if (fd < 0) fail("cannot create a temporary file");

  auto abandon = [&](const std::string& what) -> void {
    // Closing and unlinking may overwrite errno, so the cause of the failure is put back before
    // fail turns it into text and throws.
    int saved = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    errno = saved;
    fail(what);
  };

  std::size_t written = 0;
  while (written < data.size()) {
    if (!StepAllowed(SaveStep::Write, written)) abandon("writing failed");
    // The last chunk is whatever remains: 706996 bytes go out as ten chunks of 65536 and one of
    // 51636, if no write comes up short.
    std::size_t chunk = std::min(kSaveWriteChunk, data.size() - written);
    ssize_t n = ::write(fd, data.data() + written, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon("writing failed");
    }
    // A short write advances by what was really taken, and the next pass continues from there.
    written += static_cast<std::size_t>(n);
  }
  if (!StepAllowed(SaveStep::SyncFile, written) || ::fsync(fd) != 0) abandon("flushing to disk failed");
  // The descriptor is given back whatever happens, so a failed save leaks none.
  const bool closeAllowed = StepAllowed(SaveStep::CloseFile, written);
  const int closeErrno = errno;
  bool closed = ::close(fd) == 0 && closeAllowed;
  if (!closeAllowed) errno = closeErrno;
  // Marks the descriptor as gone, so abandon does not close the same number a second time.
  fd = -1;
  if (!closed) abandon("closing failed");
  if (!StepAllowed(SaveStep::Rename, written) || ::rename(temp.c_str(), path.c_str()) != 0) {
    abandon("replacing the old file failed");
  }
  if (!StepAllowed(SaveStep::SyncFolder, written) || !SyncFolder(folder)) {
    os::LogLine("save : could not flush the folder of " + path + ": " + std::strerror(errno));
  }
}
