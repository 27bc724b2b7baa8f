#include "platform/os/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/os/game_error.h"

namespace os {
namespace {

std::string ErrnoText() { return WriteErrorText(errno); }

// Writes all of data, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string WriteErrorText(int code) {
  if (code == EFBIG) return "the file size limit (ulimit -f) is reached";
  return std::strerror(code);
}

void WriteFileAtomically(const std::string& path, std::string_view data) {
  // Replace the target of a symlink rather than the link itself, so a config
  // file a player keeps elsewhere and links in stays where it is.
  std::string target = path;
  char resolved[PATH_MAX];
  struct stat linkInfo {};
  if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode) &&
      ::realpath(path.c_str(), resolved) != nullptr) {
    target = resolved;
  }

  mode_t mode = 0666;  // narrowed by the umask, as for any new file
  struct stat info {};
  bool existed = ::stat(target.c_str(), &info) == 0;
  if (existed) mode = info.st_mode & 07777;

  // The temporary name is unique per process and attempt, and O_EXCL makes
  // sure we never write into a file someone else prepared.
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw GameError("Cannot write " + path + ": " + ErrnoText());

  bool ok = WriteAll(fd, data);
  if (ok && existed) ok = ::fchmod(fd, mode) == 0;  // the umask must not narrow an existing file
  if (ok) ok = ::fsync(fd) == 0;
  std::string why = ok ? std::string() : ErrnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoText();
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    why = ErrnoText();
  }
  if (!ok) {
    ::unlink(temp.c_str());
    throw GameError("Cannot write " + path + ": " + why);
  }
}

}  // namespace os
