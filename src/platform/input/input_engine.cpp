/*
 * Keeps one state of keys, mouse buttons and pointer position, fed by SDL events, injected input
 * and game pads, and answers queries from it. The attached window's Listener hands platform events
 * to OnEvent, which turns window positions into render coordinates and then uses the same methods
 * as injected input. Movement and wheel turns add up until GetMouseState takes them, while keys
 * and buttons hold until changed. UpdatePads, meant to run once a frame, makes Start act as Escape
 * and, unless the pad is claimed, the left stick and A act as pointer and left button.
 */
#include "platform/input/input_engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/app/message_loop.h"
#include "platform/app/window.h"

namespace input {

// Holds a bare pointer back to the engine, so it must be unregistered before the engine goes; the
// destructor does this by attaching no window.
struct InputEngine::Listener : app::EventListener {
  explicit Listener(InputEngine* owner) : Owner(owner) {}
  void OnPlatformEvent(const void* sdlEvent) override { Owner->OnEvent(sdlEvent); }
  InputEngine* Owner;
};

InputEngine::InputEngine() = default;

InputEngine::~InputEngine() { AttachWindow(nullptr); }

void InputEngine::Initialize(bool keyboard, bool mouse) {
  keyboardOn_ = keyboard;
  mouseOn_ = mouse;
}

void InputEngine::AttachWindow(app::Window* window) {
  // The old listener is taken off the event list before it is deleted, so no event can reach freed
  // memory. Attaching again therefore never leaves two listeners counting the same input twice.
  if (listener_ != nullptr) {
    app::RemoveEventListener(listener_);
    delete listener_;
    listener_ = nullptr;
  }
  window_ = window;
  if (window_ != nullptr) {
    listener_ = new Listener(this);
    app::AddEventListener(listener_);
  }
}

void InputEngine::SetRenderSize(int width, int height) {
  renderWidth_ = width;
  renderHeight_ = height;
}

bool InputEngine::IsKeyPressed(int key) const {
  if (!keyboardOn_ || key <= 0 || key >= app::Dik::Count) return false;
  return keys_[key];
}

// Reading consumes: movement and wheel return to zero, so a second call in the same frame sees
// none. Button states are left alone.
MouseReading InputEngine::GetMouseState() {
  MouseReading r;
  if (mouseOn_) {
    r.MoveX = moveX_;
    r.MoveY = moveY_;
    r.Buttons = buttons_;
    r.Wheel = wheel_;
  }
  // Cleared even with the mouse switched off, so that turning it on later does not deliver a
  // stored-up jump.
  moveX_ = moveY_ = wheel_ = 0;
  return r;
}

void InputEngine::GetAbsMouseState(int& x, int& y) const {
  x = x_;
  y = y_;
}

// Moves only the tracked position. No movement is counted, and the system's cursor stays where it
// is.
void InputEngine::SetMousePosition(int x, int y) {
  x_ = x;
  y_ = y;
}

void InputEngine::WarpCursor(int x, int y) {
  x_ = x;
  y_ = y;
  // The tracked position is already set, so without a native window, or with only injected pointer
  // input accepted, the call still works for the game and leaves the real cursor alone.
  if (window_ != nullptr && window_->NativeHandle() != nullptr && !pointerInjectedOnly_) {
    int wx = 0, wy = 0;
    RenderToWindow(x, y, wx, wy);
    SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window_->NativeHandle()), wx, wy);
  }
}

// Fills x and y either way; false means they are the tracked position and not the system's.
bool InputEngine::SystemCursorPosition(int& x, int& y) const {
  if (window_ == nullptr || window_->NativeHandle() == nullptr || pointerInjectedOnly_) {
    x = x_;
    y = y_;
    return false;
  }
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(static_cast<SDL_Window*>(window_->NativeHandle()), &wx, &wy);
  // Desktop position minus window position gives a point in the window. It may lie outside the
  // render area, as the cursor can be anywhere on the desktop.
  WindowToRender(gx - wx, gy - wy, x, y);
  return true;
}

void InputEngine::InjectKey(int key, bool down) {
  // Key 0 and codes outside the table are dropped, which keeps the write inside keys_.
  if (key > 0 && key < app::Dik::Count) keys_[key] = down;
}

void InputEngine::InjectMouseMove(int x, int y) { MoveTo(x, y); }

void InputEngine::InjectButton(MouseButton button, bool down) {
  buttons_[static_cast<int>(button)] = down;
}

void InputEngine::InjectWheel(int notches) { wheel_ += notches; }

void InputEngine::ReleaseAll() {
  keys_.fill(false);
  buttons_.fill(false);
}

void InputEngine::MoveTo(int x, int y) {
  // Movement is measured from the old position, so it must be added before x_ and y_ change.
  // Moving from 100 to 130 and then to 120 adds 30 and -10, leaving 20.
  moveX_ += x - x_;
  moveY_ += y - y_;
  x_ = x;
  y_ = y;
}

void InputEngine::WindowToRender(int wx, int wy, int& rx, int& ry) const {
  rx = wx;
  ry = wy;
  if (window_ == nullptr || renderWidth_ <= 0 || renderHeight_ <= 0) return;
  app::Size s = window_->ClientSize();
  if (s.Width > 0 && s.Height > 0 && (s.Width != renderWidth_ || s.Height != renderHeight_)) {
    // Multiplies before dividing to keep precision, in long long so the product cannot overflow.
    // With a 1920-wide client area and a render width of 1024, 960 becomes 960 * 1024 / 1920 =
    // 512.
    rx = static_cast<int>(static_cast<long long>(wx) * renderWidth_ / s.Width);
    ry = static_cast<int>(static_cast<long long>(wy) * renderHeight_ / s.Height);
  }
}

void InputEngine::RenderToWindow(int rx, int ry, int& wx, int& wy) const {
  wx = rx;
  wy = ry;
  if (window_ == nullptr || renderWidth_ <= 0 || renderHeight_ <= 0) return;
  app::Size s = window_->ClientSize();
  if (s.Width > 0 && s.Height > 0 && (s.Width != renderWidth_ || s.Height != renderHeight_)) {
    wx = static_cast<int>(static_cast<long long>(rx) * s.Width / renderWidth_);
    wy = static_cast<int>(static_cast<long long>(ry) * s.Height / renderHeight_);
  }
}

void InputEngine::OnEvent(const void* sdlEvent) {
  const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      InjectKey(app::DikFromScancode(ev.key.keysym.scancode), ev.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION: {
      // Real pointer events are ignored in this mode, here and for buttons and wheel; key events
      // still count.
      if (pointerInjectedOnly_) break;
      int rx = 0, ry = 0;
      WindowToRender(ev.motion.x, ev.motion.y, rx, ry);
      MoveTo(rx, ry);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (pointerInjectedOnly_) break;
      bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      switch (ev.button.button) {
        case SDL_BUTTON_LEFT: InjectButton(MouseButton::Left, down); break;
        case SDL_BUTTON_RIGHT: InjectButton(MouseButton::Right, down); break;
        case SDL_BUTTON_MIDDLE: InjectButton(MouseButton::Middle, down); break;
        case SDL_BUTTON_X1: InjectButton(MouseButton::Fourth, down); break;
        default: break;
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (pointerInjectedOnly_) break;
      int y = ev.wheel.y;
      // A flipped wheel reports the opposite sign, so it is turned back to keep one direction for
      // all systems.
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      InjectWheel(y);
      break;
    }
    case SDL_WINDOWEVENT:
      // Key-up events of keys let go while the window was in the background
      // never arrive; do not leave them held.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default:
      break;
  }
}

}  // namespace input

namespace input {

namespace {
// The stick crosses the render width in about a second at full tilt; the
// middle of its travel is ignored so a resting stick never drifts.
constexpr double kPadCursorDeadZone = 0.2;
constexpr double kPadCursorWidthsPerSecond = 0.9;

// Rescales what lies beyond the dead zone to start at 0 and still reach 1, so the pointer does not
// jump at the edge: 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
double PastDeadZone(float v) {
  const double a = std::fabs(v);
  if (a <= kPadCursorDeadZone) return 0;
  return (v < 0 ? -1 : 1) * (a - kPadCursorDeadZone) / (1 - kPadCursorDeadZone);
}
}  // namespace

void InputEngine::UpdatePads(double frameTimeMs) {
  pads_.Update();
  // A claim made since the last call counts for this one and is then cleared, so it must be
  // renewed every frame to last.
  padClaimedBefore_ = padClaimedNow_;
  padClaimedNow_ = false;
  const PadReading& pad = pads_.Reading();
  if (!pad.Connected) return;

  const bool start = pad.Button(PadButton::Start);
  // Only a change is passed on; sending the state each frame would release an Escape held on the
  // keyboard.
  if (start != padStartWas_) InjectKey(app::Dik::Escape, start);
  padStartWas_ = start;

  // A click still down when the claim begins is let go here, because the code that would release
  // it is skipped.
  if (padClaimedBefore_) {
    // Driving: A is the handbrake, not a click.
    if (padClickWas_) InjectButton(MouseButton::Left, false);
    padClickWas_ = false;
    return;
  }
  const double width = renderWidth_ > 0 ? renderWidth_ : 1024;
  const double height = renderHeight_ > 0 ? renderHeight_ : 768;
  // Scaling by frame time keeps the speed the same at any frame rate: at width 1024 and 16 ms,
  // full tilt gives 1024 * 0.9 * 0.016, about 14.7 units.
  const double step = width * kPadCursorWidthsPerSecond * frameTimeMs / 1000.0;
  padCursorX_ += PastDeadZone(pad.Axis(PadAxis::LeftX)) * step;
  padCursorY_ += PastDeadZone(pad.Axis(PadAxis::LeftY)) * step;
  const int dx = static_cast<int>(padCursorX_), dy = static_cast<int>(padCursorY_);
  if (dx != 0 || dy != 0) {
    // The fraction is carried over so slow tilts still move: at 0.4 a frame, the third frame
    // reaches 1.2, moves 1 and keeps 0.2.
    padCursorX_ -= dx;
    padCursorY_ -= dy;
    int x = 0, y = 0;
    SystemCursorPosition(x, y);
    x = std::clamp(x + dx, 0, static_cast<int>(width) - 1);
    y = std::clamp(y + dy, 0, static_cast<int>(height) - 1);
    // MoveTo must come first, as it counts the movement; WarpCursor then puts the real cursor
    // there, so the next frame starts from it.
    MoveTo(x, y);
    WarpCursor(x, y);
  }
  const bool click = pad.Button(PadButton::A);
  // As with Start, only changes are sent, so a resting pad does not release a button held on the
  // mouse.
  if (click != padClickWas_) InjectButton(MouseButton::Left, click);
  padClickWas_ = click;
}

}  // namespace input
