#pragma once
// The game's one main window (an SDL window with an OpenGL surface), and the
// headless stand-in used by tests and tools: no SDL video at all, the window
// exists only as state and always has the focus.
#include <string>

namespace app {

struct Size {
  int Width = 0;
  int Height = 0;
};

// Headless runs never touch SDL video. Set once, before anything else here.
void SetHeadless(bool headless);
bool Headless();
// What DesktopSize reports in headless runs (default 1920 x 1080, the
// headless adapter's desktop).
void SetHeadlessDesktopSize(Size size);

// Initialises SDL video and events on first use; false (with the reason in
// the log) when there is no display, including when SDL could only find one
// of its drivers that show nothing (offscreen, dummy). Always true when
// headless.
bool InitVideo();
bool IsDisplaylessDriver(const std::string& driver);
// Size of the primary display's desktop mode in pixels. Used for the default
// resolution setting. Falls back to 1024 x 768 when there is no display.
Size DesktopSize();

class Window {
 public:
  // Creates the window hidden (so that the graphics engine can configure the
  // surface first); Show places and shows it. Throws GameError when SDL
  // cannot create a window.
  explicit Window(const std::string& title);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetTitle(const std::string& title);
  const std::string& Title() const { return title_; }
  // Sets the client area to width x height, centred, and shows it; a
  // window (not full screen) may then be resized by the player, down to
  // 640 x 480. Full screen takes over the display at that size (the desktop
  // mode when it matches, else the closest display mode).
  // Returns false when the window system refuses.
  bool Show(int width, int height, bool fullScreen);
  Size ClientSize() const;
  // Resizes the window's client area as the player's drag would (scripts);
  // the message loop then reports the new size.
  void SetClientSize(int width, int height);
  bool FullScreen() const { return fullScreen_; }

  // Whether the window has the keyboard focus; always true when headless.
  bool HasFocus() const;
  // On a bare X server (no window manager, as under Xvfb) nobody hands the
  // focus back when the window that took it goes away. Takes it back when no
  // window holds it; with a window manager this does nothing, the player
  // decides where the focus goes.
  void ReclaimUnownedFocus();
  // The SDL_Window* for the graphics backend; null when headless.
  void* NativeHandle() const { return handle_; }

  // Asks the message loop to end; the close handler runs once, then the loop
  // returns.
  void Close() { closeRequested_ = true; }
  bool CloseRequested() const { return closeRequested_; }

 private:
  std::string title_;
  void* handle_ = nullptr;
  Size size_{};
  bool fullScreen_ = false;
  bool closeRequested_ = false;
};

}  // namespace app
