/*
 * Reads the mouse once per frame from TV.Input into the shared MouseState. The buttons of the
 * previous read, still in the record, decide first whether the cursor is put back and which cursor
 * is shown. Then the new reading replaces them, the movement is scaled and the click state is
 * settled.
 */
#include "common/mouse.h"

#include <algorithm>
#include <limits>

#include "common/engine_objects.h"
#include "common/settings.h"
#include "platform/app/window.h"
#include "platform/input/input_engine.h"

TMouseState MouseState;

namespace {
const app::Window* FocusWindow = nullptr;

bool HasFocus() { return FocusWindow == nullptr || FocusWindow->HasFocus(); }

// The options screen keeps the factor within 1..10, but config.ini can be
// edited by hand: a huge factor saturates instead of overflowing.
int Scaled(int move, int factor) {
  const long long v = static_cast<long long>(move) * factor;
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}
}  // namespace

void SetMouseWindow(const app::Window* window) { FocusWindow = window; }

void ReadMouse() {
  input::InputEngine* in = TV.Input;
  if (!in) return;
  TMouseState& m = MouseState;
  bool focused = HasFocus();

  m.PinnedX = m.MouseX;
  m.PinnedY = m.MouseY;
  // Orbiting or zooming in the previous frame: put the cursor back.
  if ((m.Right || m.Middle) && focused) in->WarpCursor(m.PinnedX, m.PinnedY);
  m.CursorName = m.Right ? "cursororbit" : (m.Middle ? "cursorzoom" : "cursor");
  m.PrevLeft = m.Left;

  input::MouseReading r = in->GetMouseState();
  m.MoveX = r.MoveX;
  m.MoveY = r.MoveY;
  m.Left = r.Buttons[0];
  m.Right = r.Buttons[1];
  m.Middle = r.Buttons[2];
  m.Fourth = r.Buttons[3];
  m.Wheel = r.Wheel;

  // With either button down MouseX and MouseY keep their values, which is where the next frame's
  // warp returns to.
  if (!m.Right && !m.Middle) {
    int x = 0, y = 0;
    if (focused && in->SystemCursorPosition(x, y)) {
      in->SetMousePosition(x, y);
    } else {
      in->GetAbsMouseState(x, y);
    }
    m.MouseX = x;
    m.MouseY = y;
  }

  m.MoveX = Scaled(m.MoveX, Settings.mouse_orbit_sens);
  m.MoveY = Scaled(m.MoveY, Settings.mouse_orbit_sens);

  // In the first frame of a press PrevLeft is false, so LeftHeld stays false and MouseClicked is
  // true; in the second PrevLeft is true and LeftHeld ends the click.
  if (!m.Left)
    m.LeftHeld = false;
  else if (m.PrevLeft)
    m.LeftHeld = true;
}
