/*
 * Opens and manages the one main window through SDL, or keeps it as plain state when headless.
 * InitVideo is the gate: the constructor and DesktopSize both go through it, and it turns down
 * drivers that draw nowhere. The constructor makes a hidden OpenGL window, Show later sizes,
 * places and reveals it, and the destructor destroys it. A null handle_ marks the headless case,
 * in which each method works on stored fields instead of calling SDL. SetHeadless therefore has to
 * come before the first call that touches video.
 */
#include "platform/app/window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "platform/os/game_error.h"
#include "platform/os/log.h"

namespace app {
namespace {

bool g_headless = false;
Size g_headlessDesktop{1920, 1080};

// The class holds its window as void*, so its header needs no SDL include; the SDL calls here get
// the typed pointer through this cast.
SDL_Window* Sdl(void* handle) { return static_cast<SDL_Window*>(handle); }

}  // namespace

void SetHeadless(bool headless) { g_headless = headless; }
bool Headless() { return g_headless; }
void SetHeadlessDesktopSize(Size size) { g_headlessDesktop = size; }

bool InitVideo() {
  if (g_headless) return true;
  // A second call skips the initialisation but still runs the driver check below.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // The game decides itself when to quit; keep SDL from turning Ctrl-C into a
    // window close only after the handlers are ready (default behaviour is fine).
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      os::LogLine(std::string("app : no display (") + SDL_GetError() + ")");
      return false;
    }
  }
  // Without a display SDL falls back to drivers that draw nowhere: the window
  // would never get the focus and the game would wait for it for ever.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && IsDisplaylessDriver(driver)) {
    os::LogLine(std::string("app : no display (SDL video driver \"") + driver + "\" draws nowhere)");
    // Undoing the initialisation makes SDL_WasInit report 0 again, so a later call starts afresh
    // instead of finding a useless driver in place.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  return true;
}

bool IsDisplaylessDriver(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

Size DesktopSize() {
  if (g_headless) return g_headlessDesktop;
  if (!InitVideo()) return {1024, 768};
  SDL_DisplayMode mode{};
  // Display 0 is the one asked. A mode without a positive width and height counts as a failure
  // too, so callers get a usable size.
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return {1024, 768};
  return {mode.w, mode.h};
}

Window::Window(const std::string& title) : title_(title) {
  if (g_headless) return;
  if (!InitVideo()) {
    throw GameError(
        "Cannot open the game window: no display was found (DISPLAY or WAYLAND_DISPLAY names none that can be "
        "reached); HALVEX_HEADLESS=1 runs without one");
  }
  // The size is provisional, as Show sets the real one. The OpenGL flag has to be given here
  // because SDL picks the window's pixel format at creation.
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                   480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (w == nullptr) throw GameError(std::string("Cannot create the game window: ") + SDL_GetError());
  handle_ = w;
}

Window::~Window() {
  if (handle_ != nullptr) SDL_DestroyWindow(Sdl(handle_));
}

void Window::SetTitle(const std::string& title) {
  title_ = title;
  if (handle_ != nullptr) SDL_SetWindowTitle(Sdl(handle_), title.c_str());
}

bool Window::Show(int width, int height, bool fullScreen) {
  size_ = {width, height};
  fullScreen_ = fullScreen;
  if (handle_ == nullptr) return g_headless;
  SDL_Window* w = Sdl(handle_);
  SDL_SetWindowResizable(w, fullScreen ? SDL_FALSE : SDL_TRUE);
  // Below this the menus' smallest fonts would no longer read.
  SDL_SetWindowMinimumSize(w, 640, 480);
  // Size and position are set before any switch to full screen, while they still apply to an
  // ordinary window.
  SDL_SetWindowSize(w, width, height);
  SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  if (fullScreen) {
    Size desktop = DesktopSize();
    Uint32 flag = SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (desktop.Width != width || desktop.Height != height) {
      SDL_DisplayMode want{};
      want.w = width;
      want.h = height;
      SDL_DisplayMode got{};
      // SDL may answer with a larger mode than asked, so only an exact match is taken. Asked for
      // 1280x720 on a 1920x1080 desktop, an answer of 1280x800 is refused and the desktop mode
      // stays.
      if (SDL_GetClosestDisplayMode(0, &want, &got) != nullptr && got.w == width && got.h == height) {
        // The mode must be stored before the switch below, which reads it for
        // SDL_WINDOW_FULLSCREEN.
        SDL_SetWindowDisplayMode(w, &got);
        flag = SDL_WINDOW_FULLSCREEN;
      } else {
        os::LogLine("app : no display mode " + std::to_string(width) + "x" + std::to_string(height) +
                    ", full screen at the desktop size");
      }
    }
    if (SDL_SetWindowFullscreen(w, flag) != 0) {
      os::LogLine(std::string("app : full screen refused (") + SDL_GetError() + ")");
      return false;
    }
  }
  SDL_ShowWindow(w);
  // Without a window manager (a bare X server) nobody hands out the focus.
  SDL_RaiseWindow(w);
  SDL_SetWindowInputFocus(w);
  return true;
}

void Window::SetClientSize(int width, int height) {
  if (handle_ == nullptr) {
    size_ = {width, height};
    return;
  }
  SDL_SetWindowSize(Sdl(handle_), width, height);
}

Size Window::ClientSize() const {
  // size_ answers only when there is no window. Otherwise SDL is asked, so a drag by the player
  // shows up here without any bookkeeping.
  if (handle_ == nullptr) return size_;
  Size s;
  SDL_GetWindowSize(Sdl(handle_), &s.Width, &s.Height);
  return s;
}

bool Window::HasFocus() const {
  if (handle_ == nullptr) return true;
  return (SDL_GetWindowFlags(Sdl(handle_)) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Window::ReclaimUnownedFocus() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (handle_ == nullptr || HasFocus()) return;
  SDL_Window* w = Sdl(handle_);
  // X refuses the focus to a window that is not viewable, so a hidden or minimised one is left
  // alone.
  if ((SDL_GetWindowFlags(w) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // SDL built with X11 support may still be running on another system such as Wayland, so the
  // subsystem is checked at run time. SDL needs the version filled in before this call.
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
  ::Display* display = info.info.x11.display;
  const ::Window root = DefaultRootWindow(display);
  // A window manager announces itself on the root window.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // The lookup does not create the atom, so None means that no client of this server has used the
  // name, and the property need not be read.
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                      &after, &data);
    if (data != nullptr) XFree(data);
    if (rc == Success && type == XA_WINDOW && count > 0) return;
  }
  ::Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // None, PointerRoot and the root window all mean that no application window holds the focus. Any
  // other value is a window that keeps it.
  if (focus == None || focus == PointerRoot || focus == root) SDL_SetWindowInputFocus(w);
#endif
}

}  // namespace app
