/*
 * Opens and reads data files under one set of checks. OpenDataFile opens the path, refuses what is
 * not a regular file or is too long, and hands a self-closing Descriptor to ReadWholeFile or
 * ReadFileStart. A missing file comes back as fd -1, which ReadWholeFile reports as false and the
 * other two readers turn into a GameError.
 */
#include "platform/os/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/game_error.h"

namespace os {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

[[noreturn]] void NotAFile(const std::string& path, mode_t mode) {
  throw GameError(path + ": " + KindOf(mode) + " is in the place of a file");
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  explicit Descriptor(int f) : fd(f) {}
  // The source gives up its descriptor by going to -1, so that two destructors never close the
  // same number.
  Descriptor(Descriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// Judges a symlink by its target. A path that stat cannot examine passes silently, whatever the
// reason.
void CheckNotSpecialFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) NotAFile(path, info.st_mode);
}

namespace {

// Opens a data file for reading, with the checks every read makes; fd -1
// when nothing exists at the path. `size` gets the file's length.
Descriptor OpenDataFile(const std::string& path, std::size_t maxBytes, std::uint64_t& size) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) {
    if (errno == ENOENT) return file;
    // Taken before the stat below, which may overwrite errno.
    const std::string why = std::strerror(errno);
    struct stat info {};
    // Some special files, such as a socket, fail already at open; naming the kind tells more than
    // the system's error text.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) NotAFile(path, info.st_mode);
    throw GameError(path + ": cannot be opened: " + why);
  }
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read even
  // if the path is replaced meanwhile. A folder opens without error for reading and is caught
  // here.
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) throw GameError(path + ": cannot be read: " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) NotAFile(path, info.st_mode);
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    throw GameError(path + ": " + std::to_string(info.st_size) + " bytes is too large (at most " +
                    std::to_string(maxBytes) + ")");
  }
  size = static_cast<std::uint64_t>(info.st_size);
  return file;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, std::size_t maxBytes) {
  out.clear();
  std::uint64_t size = 0;
  Descriptor file = OpenDataFile(path, maxBytes, size);
  if (file.fd < 0) return false;
  // Only saves reallocations: the loop below reads to the end of the file, whatever length was
  // reported at opening.
  out.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      // EAGAIN is retried because the descriptor was opened with O_NONBLOCK.
      if (errno == EINTR || errno == EAGAIN) continue;
      const std::string why = std::strerror(errno);
      out.clear();
      throw GameError(path + ": cannot be read: " + why);
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
      out.clear();
      throw GameError(path + ": grew past " + std::to_string(maxBytes) + " bytes while being read");
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// The limit applies to the whole file, not to count: asking for 16 bytes of a file longer than
// maxBytes still throws. With count 16 and a file of 10 bytes, 10 come back and fileSize is 10.
std::string ReadFileStart(const std::string& path, const std::string& what, std::size_t count,
                          std::uint64_t& fileSize, std::size_t maxBytes) {
  Descriptor file = OpenDataFile(path, maxBytes, fileSize);
  if (file.fd < 0) throw GameError(path + ": " + what + " does not exist");
  std::string out(static_cast<std::size_t>(std::min<std::uint64_t>(count, fileSize)), '\0');
  std::size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(file.fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw GameError(path + ": cannot be read: " + std::strerror(errno));
    }
    // The file has become shorter since it was opened; the resize below cuts off the zero bytes
    // that were not filled.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return out;
}

std::string ReadExistingFile(const std::string& path, const std::string& what, std::size_t maxBytes) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, maxBytes)) throw GameError(path + ": " + what + " does not exist");
  return bytes;
}

}  // namespace os
