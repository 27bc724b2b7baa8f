/*
 * Replaces the running game with a fresh process by fork and exec, and lets that process tell that
 * it was started this way. Arguments and environment are laid out before the fork, the child only
 * makes system calls, and a close-on-exec pipe carries its errno back if exec fails. A marker
 * variable in the new environment links the two public functions.
 */
#include "platform/os/restart.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace os {
namespace {

constexpr const char* kMarker = "HALVEX_RESTARTED";

// Between fork and exec only async-signal-safe calls: the audio library's
// threads may hold locks that the child would never see released.
void MarkDescriptorsCloseOnExec(int from) {
  // One call marks the whole range; where the kernel refuses it, the loop below marks descriptors
  // singly, below the soft limit and never past 65535.
  if (::syscall(SYS_close_range, static_cast<unsigned>(from), ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
  rlimit limit {};
  long last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                  ? static_cast<long>(limit.rlim_cur)
                  : 4096;
  if (last > 65536) last = 65536;
  for (int fd = from; fd < last; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

bool RestartProgram(const std::vector<std::string>& arguments, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };

  char exe[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return fail(std::string("Cannot find the own executable: ") + std::strerror(errno));
  exe[length] = '\0';

  // Everything the child needs is built before fork.
  std::vector<std::string> envStrings;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    // An inherited marker is dropped so that a restart of a restarted game holds it once. The test
    // for "=" spares longer names that begin alike.
    if (std::strncmp(*e, kMarker, std::strlen(kMarker)) == 0 && (*e)[std::strlen(kMarker)] == '=') continue;
    envStrings.emplace_back(*e);
  }
  envStrings.push_back(std::string(kMarker) + "=1");
  std::vector<char*> envp;
  // Pointers are taken only once the strings are complete, since growing the vector could move
  // their text.
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings;
  argStrings.emplace_back(exe);
  argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  // The child reports a failed exec through this pipe; a successful exec
  // closes it (close-on-exec) and the parent reads end of file.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return fail(std::string("Cannot restart: ") + std::strerror(errno));

  pid_t child = ::fork();
  if (child < 0) {
    int saved = errno;
    ::close(report[0]);
    ::close(report[1]);
    return fail(std::string("Cannot restart: ") + std::strerror(saved));
  }
  if (child == 0) {
    MarkDescriptorsCloseOnExec(3);
    // The signal mask and ignored signals survive exec, so both are reset here.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve("/proc/self/exe", argv.data(), envp.data());
    int code = errno;
    ssize_t ignored = ::write(report[1], &code, sizeof code);
    (void)ignored;
    ::_exit(127);
  }

  ::close(report[1]);
  // The parent's write end is closed by now; while it stayed open, the read would never meet end
  // of file.
  int childErrno = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &childErrno, sizeof childErrno);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof childErrno)) {
    ::waitpid(child, nullptr, 0);
    return fail(std::string("Cannot start ") + exe + ": " + std::strerror(childErrno));
  }
  return true;
}

bool StartedByRestart() {
  static const bool restarted = [] {
    const char* value = std::getenv(kMarker);
    return value != nullptr && value[0] != '\0';
  }();
  return restarted;
}

}  // namespace os
