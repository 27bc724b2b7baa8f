#pragma once
// The mouse as every interactive screen reads it: once per frame, first thing
// (ReadMouse), then widgets test MouseX/MouseY and modes act on MouseClicked.
// While the right button (orbit) or the middle button (zoom) is held the
// cursor stays pinned where it was, so dragging turns the camera without the
// pointer wandering off.
#include <string>

namespace app {
class Window;
}

struct TMouseState {
  // Movement since the last read, times the mouse_orbit_sens setting.
  int MoveX = 0;
  int MoveY = 0;
  // Cursor position in render pixels.
  int MouseX = 0;
  int MouseY = 0;
  // Where the cursor was at the start of this frame (the previous position).
  int PinnedX = 0;
  int PinnedY = 0;
  bool Left = false;
  bool Right = false;
  bool Middle = false;
  bool Fourth = false;
  bool PrevLeft = false;
  // Left was already down in the previous frame; cleared when left is up.
  // Setting it consumes the click of this frame.
  bool LeftHeld = false;
  int Wheel = 0;
  // "cursororbit" while orbiting, "cursorzoom" while zooming, else "cursor".
  std::string CursorName = "cursor";
};

extern TMouseState MouseState;

// Left down this frame and not held from the frame before: one frame per press.
inline bool MouseClicked() { return MouseState.Left && !MouseState.LeftHeld; }
// Takes this frame's click, so nothing drawn after the caller sees it.
inline void ConsumeClick() { MouseState.LeftHeld = true; }

// Reads TV.Input into MouseState (nothing when there is no input engine).
void ReadMouse();
// The main window whose focus decides whether the system cursor is used and
// warped; with none set (headless) the game counts as focused.
void SetMouseWindow(const app::Window* window);
