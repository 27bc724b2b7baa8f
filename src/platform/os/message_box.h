#pragma once
// Message boxes for what the player must see before (or instead of) the game
// window: "This game is running already!", a failed start-up. In headless and
// unattended runs (tests, HALVEX_HEADLESS=1, no display, a run driven by
// HALVEX_INPUT_SCRIPT or ended by HALVEX_EXIT_AFTER_FRAMES) nothing may wait
// for a click, so the caption and text go to standard error instead. Every
// message also goes to the log, on one line; the box and standard error get
// it wrapped, so a long path does not run off the screen.
#include <cstddef>
#include <string>

namespace os {

enum class MessageKind { Error, Warning, Info };

// Shows a modal box and returns when the player closes it; headless, writes
// "caption: text" to stderr and returns at once. Falls back to stderr when the
// box cannot be shown.
void ShowMessage(MessageKind kind, const std::string& caption, const std::string& text);
inline void ShowError(const std::string& caption, const std::string& text) {
  ShowMessage(MessageKind::Error, caption, text);
}
inline void ShowInfo(const std::string& caption, const std::string& text) {
  ShowMessage(MessageKind::Info, caption, text);
}

// Headless when switched on here, when HALVEX_HEADLESS is set to anything but
// "0" or empty, when HALVEX_INPUT_SCRIPT or HALVEX_EXIT_AFTER_FRAMES is set
// (nobody is there to click), or when neither DISPLAY nor WAYLAND_DISPLAY is
// set.
void SetMessageBoxHeadless(bool headless);
bool MessageBoxHeadless();

// Lines of at most `width` characters: breaks at the last blank that fits,
// else after the last path separator that fits (a long path), else in the
// middle of the word. Line breaks already in the text stay.
std::string WrapMessageText(const std::string& text, std::size_t width = 72);

// The window a box belongs to (an SDL_Window*, set by the app layer once the
// window exists; null for none).
void SetMessageBoxParent(void* sdlWindow);

}  // namespace os
