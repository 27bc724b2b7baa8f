#pragma once
// Keyboard and mouse as the game reads them: key state by DirectInput key
// number (platform/app/key_codes.h), mouse movement since the last read, four
// buttons, the wheel, the absolute cursor position in render pixels and a
// cursor warp. The state is fed by the window's events and, with the same
// effect, by injection (scripted input and tests), so a headless run with no
// window reads exactly what its script pressed.
#include <array>

#include "platform/app/key_codes.h"
#include "platform/input/game_pads.h"

namespace app {
class Window;
}

namespace input {

enum class MouseButton { Left = 0, Right = 1, Middle = 2, Fourth = 3 };

struct MouseReading {
  // Movement since the previous GetMouseState, in render pixels.
  int MoveX = 0;
  int MoveY = 0;
  // Left, right, middle, fourth: held now.
  std::array<bool, 4> Buttons{};
  // Wheel notches since the previous GetMouseState; positive away from the user.
  int Wheel = 0;
};

class InputEngine {
 public:
  // Keyboard and mouse start enabled; with no window attached only injected
  // input is seen.
  InputEngine();
  ~InputEngine();
  InputEngine(const InputEngine&) = delete;
  InputEngine& operator=(const InputEngine&) = delete;

  // Switches the devices on or off; a device that is off reads as idle.
  void Initialize(bool keyboard, bool mouse);
  // Starts listening to the window's events; null stops. The window must
  // outlive the attachment.
  void AttachWindow(app::Window* window);
  // Render size in pixels, so that window coordinates can be converted when
  // the window and the render size differ. Until set, they are taken as equal.
  void SetRenderSize(int width, int height);

  bool IsKeyPressed(int key) const;

  // Reads and resets the accumulated movement and wheel.
  MouseReading GetMouseState();
  // Cursor position in render pixels as the engine tracks it.
  void GetAbsMouseState(int& x, int& y) const;
  // Tells the engine where the cursor is, without moving the system cursor.
  void SetMousePosition(int x, int y);
  // Moves the system cursor inside the window (and the engine's position);
  // the move itself is not reported as movement.
  void WarpCursor(int x, int y);
  // The system cursor position in render pixels; false when there is no
  // window (then x and y are the engine's position).
  bool SystemCursorPosition(int& x, int& y) const;

  // Injection: the same state changes the window's events make.
  void InjectKey(int key, bool down);
  // Cursor to (x, y) in render pixels; the jump counts as movement.
  void InjectMouseMove(int x, int y);
  void InjectButton(MouseButton button, bool down);
  void InjectWheel(int notches);
  // Lets go of every key and button (the window lost the focus).
  void ReleaseAll();
  // While on, the pointer is the injected one only: the window's motion,
  // button and wheel events are ignored, the system cursor is neither read
  // nor warped. Scripted runs turn it on, so a scripted click lands where it
  // lands headless whatever the real mouse does. Keys are not affected.
  void SetPointerInjectedOnly(bool on) { pointerInjectedOnly_ = on; }
  bool PointerInjectedOnly() const { return pointerInjectedOnly_; }

  // Game controllers. UpdatePads, once a frame before the game reads its
  // input: reads the pads; Start works as Escape; and unless the driving keys
  // claimed the pad during the frame before, the left stick moves the cursor
  // and A clicks, so menus and shops work from the sofa.
  GamePads& Pads() { return pads_; }
  const GamePads& Pads() const { return pads_; }
  void UpdatePads(double frameTimeMs);
  // Called by whoever drives a car from the pad this frame.
  void ClaimPadForDriving() { padClaimedNow_ = true; }
  bool PadClaimedForDriving() const { return padClaimedNow_ || padClaimedBefore_; }

 private:
  struct Listener;
  void OnEvent(const void* sdlEvent);
  void MoveTo(int x, int y);
  void WindowToRender(int wx, int wy, int& rx, int& ry) const;
  void RenderToWindow(int rx, int ry, int& wx, int& wy) const;

  Listener* listener_ = nullptr;
  app::Window* window_ = nullptr;
  bool keyboardOn_ = true;
  bool mouseOn_ = true;
  bool pointerInjectedOnly_ = false;
  int renderWidth_ = 0;
  int renderHeight_ = 0;
  std::array<bool, app::Dik::Count> keys_{};
  std::array<bool, 4> buttons_{};
  int x_ = 0;
  int y_ = 0;
  int moveX_ = 0;
  int moveY_ = 0;
  int wheel_ = 0;
  GamePads pads_;
  bool padClaimedNow_ = false;
  bool padClaimedBefore_ = false;
  bool padStartWas_ = false;
  bool padClickWas_ = false;
  double padCursorX_ = 0, padCursorY_ = 0;  // sub-pixel remainder of the stick's movement
};

}  // namespace input
