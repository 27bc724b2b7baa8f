#include "platform/os/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/os/log_fd.h"
#include "platform/os/paths.h"

namespace os {
namespace {

struct LogState {
  std::mutex mutex;  // the audio library's threads may log too
  std::atomic<int> fd{-1};
  std::atomic<bool> enabled{false};
  std::string path;
};

// Never destroyed: objects with static storage may log from their
// destructors after this unit's statics would otherwise be gone.
LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

void OpenLog(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (int old = s.fd.exchange(-1); old >= 0) ::close(old);
  s.path.clear();
  std::string resolved = GamePath(path);
  int fd = ::open(resolved.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    // The game runs on without a log; say so once where a developer looks.
    std::fprintf(stderr, "Cannot open the log file %s: %s\n", resolved.c_str(), std::strerror(errno));
    return;
  }
  s.path = resolved;
  s.fd = fd;
}

void CloseLog() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (int old = s.fd.exchange(-1); old >= 0) ::close(old);
  s.path.clear();
}

void SetLogEnabled(bool enabled) { State().enabled = enabled; }

bool LogEnabled() { return State().enabled; }

void LogLine(std::string_view line) {
  LogState& s = State();
  if (!s.enabled || s.fd < 0) return;
  std::string text(line);
  text += '\n';
  std::lock_guard<std::mutex> lock(s.mutex);
  // One write per line straight to the file: nothing waits in a buffer when
  // the process dies.
  if (int fd = s.fd; fd >= 0) WriteAll(fd, text.data(), text.size());
}

const std::string& LogPath() { return State().path; }

int LogFileDescriptor() { return State().fd; }

}  // namespace os
