#include "platform/os/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/os/restart.h"

namespace os {
namespace {

std::string LockFolder(bool& perUser) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info {};
  if (runtime != nullptr && runtime[0] == '/' && ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
    perUser = true;
    return runtime;
  }
  perUser = false;
  std::error_code error;
  std::string temp = std::filesystem::temp_directory_path(error).string();
  return error || temp.empty() ? std::string("/tmp") : temp;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& name, int waitAfterRestartMs) {
  // The name is the caller's constant, but a slash in it must not reach
  // another folder.
  std::string safe = name;
  for (char& c : safe) {
    if (c == '/') c = '_';
  }
  bool perUser = false;
  std::string folder = LockFolder(perUser);
  path_ = folder + "/" + safe + (perUser ? "" : "-" + std::to_string(::getuid())) + ".lock";

  // O_NOFOLLOW: in a shared temp folder a planted symlink must not make us
  // create or lock some other file.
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
  error_ = errno == EWOULDBLOCK ? "Another instance holds " + path_
                                : "Cannot lock " + path_ + ": " + std::strerror(errno);
  ::close(fd);
}

InstanceLock::~InstanceLock() {
  // Closing the descriptor releases the lock. The file stays: removing it
  // would let a starting instance lock a file that is about to vanish.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace os
