#include "platform/os/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/os/game_error.h"
#include "platform/os/paths.h"
#include "platform/os/restart.h"

namespace os {
namespace {

// The user's data folder, where the profiles live: every copy that would
// play on the same profiles meets the same lock, whatever its runtime or
// temp folder says.
std::string LockFolder() {
  const std::string folder = AppDataDir();
  CreateDirectories(folder);
  return folder;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name, int waitAfterRestartMs) {
  // The name is the caller's constant, but a slash in it must not reach
  // another folder.
  std::string safe = name;
  for (char& c : safe) {
    if (c == '/') c = '_';
  }
  try {
    path_ = LockFolder() + "/" + safe + ".lock";
  } catch (const GameError& e) {
    error_ = e.what();
    return;
  }

  // O_NOFOLLOW: a planted symlink must not make us create or lock some
  // other file.
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = "Cannot open the lock file " + path_ + ": " + std::strerror(errno);
    return;
  }
  int waitedMs = 0;
  int allowedMs = StartedByRestart() ? waitAfterRestartMs : 0;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waitedMs >= allowedMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    waitedMs += 50;
  }
  heldByAnother_ = errno == EWOULDBLOCK;
  error_ = heldByAnother_ ? "Another instance holds " + path_ : "Cannot lock " + path_ + ": " + std::strerror(errno);
  ::close(fd);
}

InstanceLock::~InstanceLock() {
  // Closing the descriptor releases the lock. The file stays: removing it
  // would let a starting instance lock a file that is about to vanish.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace os
