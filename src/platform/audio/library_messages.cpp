#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/audio/mixer_output.h"
#include "platform/os/log.h"

// The sound libraries print their complaints to the terminal by themselves:
// on a machine without a sound card ALSA explains at length that it cannot
// find card 0, and OpenAL Soft that it could not open the device, before the
// game falls back to silent mixing as it should. Those lines belong in the
// engine log with the game's other diagnostics.
namespace audio::detail {
namespace {

// ALSA's error handler type (snd_lib_error_handler_t), stable since ALSA 1.0.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);
using AlsaStrError = const char* (*)(int err);

AlsaStrError g_alsaStrError = nullptr;

// Formats as ALSA's own handler does: "ALSA lib file:line:(function) text".
extern "C" void LogAlsaError(const char* file, int line, const char* function, int err,
                             const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string message = std::string("ALSA lib ") + (file ? file : "?") + ":" + std::to_string(line) +
                        ":(" + (function ? function : "?") + ") " + text;
  if (err != 0 && g_alsaStrError) message += std::string(": ") + g_alsaStrError(err);
  os::LogLine(message);
}

void RouteAlsaErrors() {
  // Loaded here and kept: OpenAL Soft opens the same library later and
  // shares this instance, handler included. No libasound, no ALSA backend,
  // nothing to route.
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
  g_alsaStrError = reinterpret_cast<AlsaStrError>(::dlsym(alsa, "snd_strerror"));
  if (setHandler) setHandler(&LogAlsaError);
}

// OpenAL Soft writes its log to the file ALSOFT_LOGFILE names (opened once,
// at its first call). An in-memory file takes it; what it has written is
// handed to the engine log line by line.
struct OpenAlLog {
  std::mutex Mutex;
  int Fd = -1;
  off_t ReadUpTo = 0;
  std::string Pending;  // a line not yet ended
  // ALSOFT_LOGFILE names our descriptor until OpenAL Soft has read it; a
  // program started from here must not inherit it, where that number may be
  // any file of its own.
  bool SettingToForget = false;
};

OpenAlLog& TheOpenAlLog() {
  static OpenAlLog log;
  return log;
}

void RouteOpenAlLog() {
  const char* given = std::getenv("ALSOFT_LOGFILE");
  if (given && *given) return;  // whoever set it wants the file
  int fd = ::memfd_create("openal-log", MFD_CLOEXEC);
  if (fd < 0) return;
  TheOpenAlLog().Fd = fd;
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  ::setenv("ALSOFT_LOGFILE", path.c_str(), 1);
  TheOpenAlLog().SettingToForget = true;
}

}  // namespace

void RouteLibraryMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    RouteAlsaErrors();
    RouteOpenAlLog();
  });
}

void ForwardLibraryMessages() {
  OpenAlLog& log = TheOpenAlLog();
  std::lock_guard<std::mutex> lock(log.Mutex);
  if (log.Fd < 0) return;
  if (log.SettingToForget) {
    ::unsetenv("ALSOFT_LOGFILE");
    log.SettingToForget = false;
  }
  // OpenAL Soft does not flush its log file, and its stream is out of reach:
  // flushing every output stream of the process flushes that one too.
  std::fflush(nullptr);
  char buffer[4096];
  for (;;) {
    ssize_t n = ::pread(log.Fd, buffer, sizeof buffer, log.ReadUpTo);
    if (n <= 0) break;
    log.ReadUpTo += n;
    log.Pending.append(buffer, static_cast<std::size_t>(n));
  }
  for (std::size_t end; (end = log.Pending.find('\n')) != std::string::npos;) {
    std::string line = log.Pending.substr(0, end);
    log.Pending.erase(0, end + 1);
    if (!line.empty()) os::LogLine(line);
  }
}

}  // namespace audio::detail
