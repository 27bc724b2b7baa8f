#include "platform/os/crash_handler.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/os/log_fd.h"

namespace os {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

void WriteText(int fd, const char* text) {
  if (fd < 0) return;
  size_t size = std::strlen(text);
  while (size > 0) {
    ssize_t n = ::write(fd, text, size);
    if (n <= 0) return;  // no retry loop on errors inside a crash
    text += n;
    size -= static_cast<size_t>(n);
  }
}

// Decimal without the heap or stdio, which may be what just crashed.
void WriteNumber(int fd, int value) {
  char digits[16];
  int i = sizeof digits - 1;
  digits[i] = '\0';
  bool negative = value < 0;
  unsigned v = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && i > 1);
  if (negative) digits[--i] = '-';
  WriteText(fd, digits + i);
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGBUS: return "SIGBUS (bus error)";
  }
  return "signal";
}

void Report(int fd, int sig, void* const* frames, int count) {
  WriteText(fd, "\nThe game crashed: ");
  WriteText(fd, SignalName(sig));
  WriteText(fd, ", signal ");
  WriteNumber(fd, sig);
  WriteText(fd, ". Backtrace:\n");
  ::backtrace_symbols_fd(frames, count, fd);
}

void OnCrash(int sig) {
  void* frames[64];
  int count = ::backtrace(frames, 64);
  int logFd = LogFileDescriptor();
  if (logFd >= 0) Report(logFd, sig, frames, count);
  Report(STDERR_FILENO, sig, frames, count);
  // SA_RESETHAND has put the default action back; raising again ends the
  // process with the original signal.
  ::raise(sig);
}

}  // namespace

void InstallCrashHandler() {
  // backtrace() loads the unwinder on first use, which allocates; do that now
  // rather than inside the handler.
  void* warmUp[1];
  ::backtrace(warmUp, 1);

  static bool stackReady = false;
  if (!stackReady) {
    static char altStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof altStack;
    stackReady = ::sigaltstack(&stack, nullptr) == 0;
  }

  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER | (stackReady ? SA_ONSTACK : 0);
  for (int sig : kSignals) ::sigaction(sig, &action, nullptr);

  // Past the file size limit (ulimit -f) a write would end the process with
  // no word; ignored, the write fails with EFBIG and the save says so.
  ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace os
