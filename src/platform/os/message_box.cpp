#include "platform/os/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/os/log.h"

namespace os {
namespace {

struct MessageBoxState {
  bool forcedHeadless = false;
  SDL_Window* parent = nullptr;
};

MessageBoxState& State() {
  static MessageBoxState state;
  return state;
}

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

const char* KindText(MessageKind kind) {
  switch (kind) {
    case MessageKind::Error: return "error";
    case MessageKind::Warning: return "warning";
    case MessageKind::Info: return "info";
  }
  return "info";
}

}  // namespace

void SetMessageBoxHeadless(bool headless) { State().forcedHeadless = headless; }

bool MessageBoxHeadless() {
  if (State().forcedHeadless) return true;
  const char* headless = std::getenv("HALVEX_HEADLESS");
  if (headless != nullptr && headless[0] != '\0' && std::string(headless) != "0") return true;
  return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
}

void SetMessageBoxParent(void* sdlWindow) { State().parent = static_cast<SDL_Window*>(sdlWindow); }

void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) {
  LogLine(std::string("message box (") + KindText(kind) + ") " + caption + ": " + text);
  if (!MessageBoxHeadless()) {
    Uint32 flags = kind == MessageKind::Error     ? SDL_MESSAGEBOX_ERROR
                   : kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
    // SDL can show a box before its video system is set up (as the second
    // instance does); it returns non-zero when it cannot show one at all.
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), State().parent) == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace os
