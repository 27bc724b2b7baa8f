/*
 * Opens the controllers SDL reports and merges their sticks, triggers and buttons into one
 * reading. Enable must succeed before any real pad is seen; after that each Update refreshes SDL,
 * drops unplugged pads, opens new ones and rebuilds the reading from nothing. An injected reading
 * takes the place of the merged one until cleared, while pads are still opened and closed behind
 * it.
 */
#include "platform/input/game_pads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/os/ascii.h"
#include "platform/os/log.h"

namespace input {

// Owned through the raw pointers in pads_: whoever removes one closes its controller and deletes
// it. Instance tells one connection from another, which the device index cannot do, as it shifts
// when pads come and go.
struct GamePads::Pad {
  SDL_GameController* Controller = nullptr;
  SDL_JoystickID Instance = -1;
};

namespace {

constexpr const char* kButtonNames[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick",
                                        "RightStick", "LeftShoulder", "RightShoulder", "DpadUp",
                                        "DpadDown", "DpadLeft", "DpadRight"};
constexpr const char* kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
// The names are looked up by enum value, so a new input needs its name at the same place in the
// list.
static_assert(std::size(kButtonNames) == static_cast<int>(PadButton::Count));
static_assert(std::size(kAxisNames) == static_cast<int>(PadAxis::Count));
// Our numbering follows SDL's, so a reading is a plain copy.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DpadRight));
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));

// The raw range is lopsided, so each side has its own divisor: -32768 gives exactly -1 and 32767
// exactly 1.
float AxisValue(Sint16 raw) { return raw < 0 ? raw / 32768.0f : raw / 32767.0f; }

}  // namespace

GamePads::~GamePads() {
  // Controllers are closed while the subsystem that serves them is still running.
  for (Pad* p : pads_) {
    SDL_GameControllerClose(p->Controller);
    delete p;
  }
  if (enabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamePads::Enable() {
  if (enabled_) return true;
  // The pads read while the window is in the background too: the game pauses
  // itself then, and a pad held at that moment must not stick.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // SDL counts subsystem starts. The early return above keeps this to one successful start,
  // matched by the one quit in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    os::LogLine(std::string("game controllers : not available: ") + SDL_GetError());
    return false;
  }
  enabled_ = true;
  Update();
  return true;
}

void GamePads::Update() {
  if (enabled_) {
    // Brings SDL's view of the pads up to date; the attached checks and readings below rely on it.
    SDL_GameControllerUpdate();
    // Unplugged pads go first, so a pad plugged back in is opened afresh.
    for (auto it = pads_.begin(); it != pads_.end();) {
      if (SDL_GameControllerGetAttached((*it)->Controller)) {
        ++it;
        continue;
      }
      os::LogLine(std::string("game controller removed : ") + SDL_GameControllerName((*it)->Controller));
      SDL_GameControllerClose((*it)->Controller);
      delete *it;
      it = pads_.erase(it);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
      // Skips pads already open; without this each frame would open and list them again.
      if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad* p) { return p->Instance == id; })) continue;
      SDL_GameController* c = SDL_GameControllerOpen(i);
      if (c == nullptr) continue;
      pads_.push_back(new Pad{c, id});
      const char* name = SDL_GameControllerName(c);
      os::LogLine(std::string("game controller added : ") + (name ? name : "unnamed"));
    }
  }
  // Stops only the reading from being replaced, so the list of pads is current when the injection
  // ends.
  if (injected_) return;
  PadReading r;
  r.Connected = !pads_.empty();
  for (const Pad* p : pads_) {
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a) {
      const float v = AxisValue(SDL_GameControllerGetAxis(p->Controller, static_cast<SDL_GameControllerAxis>(a)));
      // The larger deflection wins whatever its sign: -0.8 on one pad beats 0.5 on another. Axes
      // start at 0, so a resting pad never masks one in use.
      if (std::fabs(v) > std::fabs(r.Axes[a])) r.Axes[a] = v;
    }
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
      r.Buttons[b] = r.Buttons[b] || SDL_GameControllerGetButton(p->Controller, static_cast<SDL_GameControllerButton>(b));
  }
  reading_ = r;
}

std::vector<std::string> GamePads::Names() const {
  std::vector<std::string> names;
  for (const Pad* p : pads_) {
    const char* n = SDL_GameControllerName(p->Controller);
    names.push_back(n ? n : "unnamed");
  }
  return names;
}

void GamePads::Rumble(float low, float high, int durationMs) {
  // Clamping comes before the cast, since a float outside the Uint16 range has no defined
  // conversion. A strength of 0.5 becomes 32767.
  auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
  for (const Pad* p : pads_)
    SDL_GameControllerRumble(p->Controller, strength(low), strength(high), static_cast<Uint32>(std::max(0, durationMs)));
}

// Works without Enable, and counts as connected whatever the given reading says.
void GamePads::Inject(const PadReading& reading) {
  injected_ = true;
  reading_ = reading;
  reading_.Connected = true;
}

void GamePads::ClearInjected() {
  injected_ = false;
  // The reading is blank and disconnected until the next Update merges the real pads.
  reading_ = {};
}

const char* PadButtonName(PadButton b) {
  const int i = static_cast<int>(b);
  return i >= 0 && i < static_cast<int>(PadButton::Count) ? kButtonNames[i] : "";
}

const char* PadAxisName(PadAxis a) {
  const int i = static_cast<int>(a);
  return i >= 0 && i < static_cast<int>(PadAxis::Count) ? kAxisNames[i] : "";
}

// Count means no match. It is one past the last button, so it must not be used to index a
// PadReading.
PadButton PadButtonFromName(const std::string& name) {
  for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
    if (os::EqualNoCase(name, kButtonNames[i])) return static_cast<PadButton>(i);
  return PadButton::Count;
}

PadAxis PadAxisFromName(const std::string& name) {
  for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i)
    if (os::EqualNoCase(name, kAxisNames[i])) return static_cast<PadAxis>(i);
  return PadAxis::Count;
}

}  // namespace input
