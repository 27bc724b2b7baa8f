/*
 * Reports a message to the player through an SDL box or standard error. ShowMessage logs the text
 * first, wraps it, then asks MessageBoxHeadless which way to go; a box that fails to open ends on
 * standard error too. The forced headless switch and the parent window sit in one shared state
 * that the setters change and later calls read.
 */
#include "platform/os/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/os/log.h"

namespace os {
namespace {

struct MessageBoxState {
  bool forcedHeadless = false;
  // Borrowed, not owned: set it back to null before the window is destroyed, since the next box
  // passes this pointer to SDL.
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
  // "0" does not force a box; it only falls through to the checks below.
  if (headless != nullptr && headless[0] != '\0' && std::string(headless) != "0") return true;
  if (EnvSet("HALVEX_INPUT_SCRIPT") || EnvSet("HALVEX_EXIT_AFTER_FRAMES")) return true;
  return !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
}

std::string WrapMessageText(const std::string& text, std::size_t width) {
  if (width == 0) return text;
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    while (line.size() > width) {
      // The search includes index width, so a word that fills the line exactly stays whole: "hello
      // world" at width 5 gives "hello" and "world".
      std::size_t cut = line.rfind(' ', width);
      std::size_t skip = 1;  // the blank itself goes
      if (cut == std::string_view::npos || cut == 0) {
        cut = line.find_last_of("/\\", width - 1);
        // The separator stays on the upper line: "/usr/share" at width 6 gives "/usr/" and
        // "share". A cut is never 0, so the loop always advances.
        cut = cut == std::string_view::npos || cut == 0 ? width : cut + 1;
        skip = 0;
      }
      out.append(line.substr(0, cut));
      out += '\n';
      line.remove_prefix(cut + skip);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    out.append(line);
    if (end == text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

void SetMessageBoxParent(void* sdlWindow) { State().parent = static_cast<SDL_Window*>(sdlWindow); }

void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text) {
  // Logged before the box opens, because the box blocks until it is closed.
  LogLine(std::string("message box (") + KindText(kind) + ") " + caption + ": " + text);
  const std::string wrapped = WrapMessageText(text);
  if (!MessageBoxHeadless()) {
    Uint32 flags = kind == MessageKind::Error     ? SDL_MESSAGEBOX_ERROR
                   : kind == MessageKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                  : SDL_MESSAGEBOX_INFORMATION;
    // SDL can show a box before its video system is set up (as the second
    // instance does); it returns non-zero when it cannot show one at all.
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), wrapped.c_str(), State().parent) == 0) return;
  }
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), wrapped.c_str());
  std::fflush(stderr);
}

}  // namespace os
