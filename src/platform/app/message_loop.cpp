#include "platform/app/message_loop.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/app/key_codes.h"

namespace app {
namespace {

// Never destroyed, so a listener that outlives main (a static input engine)
// can still take itself off the list.
std::vector<EventListener*>& Listeners() {
  static auto* listeners = new std::vector<EventListener*>;
  return *listeners;
}

KeyEvent MakeKeyEvent(const SDL_KeyboardEvent& k) {
  KeyEvent e;
  e.Key = DikFromScancode(k.keysym.scancode);
  e.VirtualKey = VirtualKeyFromSymbol(e.Key, static_cast<int>(k.keysym.sym));
  e.Shift = (k.keysym.mod & KMOD_SHIFT) != 0;
  e.Control = (k.keysym.mod & KMOD_CTRL) != 0;
  e.Alt = (k.keysym.mod & KMOD_ALT) != 0;
  e.Repeat = k.repeat != 0;
  return e;
}

void Handle(Window& window, const SDL_Event& ev, const LoopHandlers& handlers) {
  // A copy: a listener may remove itself while being called.
  std::vector<EventListener*> listeners = Listeners();
  for (EventListener* l : listeners) l->OnPlatformEvent(&ev);
  switch (ev.type) {
    case SDL_QUIT:
      window.Close();
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) window.Close();
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && handlers.Resized)
        handlers.Resized({ev.window.data1, ev.window.data2});
      break;
    case SDL_KEYDOWN:
      if (handlers.KeyDown) {
        KeyEvent key = MakeKeyEvent(ev.key);
        handlers.KeyDown(key);
      }
      break;
    default:
      break;
  }
}

bool UsesSdl(const Window& window) { return window.NativeHandle() != nullptr; }

}  // namespace

void AddEventListener(EventListener* listener) {
  auto& l = Listeners();
  if (std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void RemoveEventListener(EventListener* listener) {
  auto& l = Listeners();
  l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

bool PumpEvents(Window& window, const LoopHandlers& handlers) {
  if (UsesSdl(window)) {
    SDL_Event ev;
    while (!window.CloseRequested() && SDL_PollEvent(&ev) != 0) Handle(window, ev, handlers);
  }
  return !window.CloseRequested();
}

void RunMessageLoop(Window& window, const LoopHandlers& handlers) {
  bool done = false;
  while (!window.CloseRequested()) {
    if (done && UsesSdl(window)) {
      // Nothing to do until something happens (focus back, a key, a move).
      // The timeout only guards against a focus change we were not told of.
      SDL_Event ev;
      if (SDL_WaitEventTimeout(&ev, 250) != 0) {
        Handle(window, ev, handlers);
      } else {
        window.ReclaimUnownedFocus();
      }
    }
    if (!PumpEvents(window, handlers)) break;
    done = true;
    if (handlers.Idle) handlers.Idle(done);
    // Headless there is no event to wait for; never stall.
    if (!UsesSdl(window)) done = false;
  }
  if (handlers.Close) handlers.Close();
}

}  // namespace app
