#pragma once
// The event pump and the idle loop, with the semantics the game is written
// for: after the pending events are handled the idle handler runs with a
// "done" flag that starts true; if the handler leaves it true the loop waits
// for the next event before calling it again (the game pauses while its
// window is in the background), if it sets it false the handler is called
// again at once.
#include <functional>

#include "platform/app/window.h"

namespace app {

struct KeyEvent {
  // DirectInput key number (key_codes.h); the handler may set it to 0 to
  // discard the key.
  int Key = 0;
  // The key's label in the current layout as a virtual key code ('A'..'Z',
  // '0'..'9', Vk::Back ...), 0 when it has none.
  int VirtualKey = 0;
  bool Shift = false;
  bool Control = false;
  bool Alt = false;
  bool Repeat = false;  // auto-repeat of a held key
};

// Platform layers that need the raw events (the input engine) listen here.
// The pointer is an SDL_Event*; listeners run before the key handler.
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual void OnPlatformEvent(const void* sdlEvent) = 0;
};
void AddEventListener(EventListener* listener);
void RemoveEventListener(EventListener* listener);

struct LoopHandlers {
  std::function<void(bool& done)> Idle;
  std::function<void(KeyEvent& key)> KeyDown;
  // The window's client area has a new size (the player resized it).
  std::function<void(Size size)> Resized;
  // Runs once when the window closes (by the user or Window::Close).
  std::function<void()> Close;
};

// Runs until the window closes, then calls the close handler and returns.
void RunMessageLoop(Window& window, const LoopHandlers& handlers);

// Handles the events pending now without waiting (for tests and loading
// screens). Returns false when a close was requested.
bool PumpEvents(Window& window, const LoopHandlers& handlers);

}  // namespace app
