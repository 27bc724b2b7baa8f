#pragma once
// What each driving, camera and hydraulics action is bound to: up to two
// keys (physical keys, key_codes.h) and one game-controller input. The
// bindings live in config.ini, sections "keys" ("throttle=Up",
// "hydro_front_left=Q,Keypad7") and "pad" ("throttle=RightTrigger",
// "steer_left=LeftX-"); a missing section or key keeps its default, which
// are the keys the game has always used, so an old config.ini plays as
// before. The menus' own keys (Escape, Return, typing) are not bound here.
//
// A key or pad input serves one action of each group: driving and cameras,
// and the hydraulic switches. The groups may share: A and Z have always
// changed gear and worked the left switches at once, and the pad works the
// switches only where nobody drives it (the hydraulics stages).
#include <array>
#include <cstdint>
#include <string>

namespace os {
class IniFile;
}

enum class GameAction : int {
  Throttle, Brake, SteerLeft, SteerRight, Handbrake, GearUp, GearDown, Lights,
  CameraBumper, CameraHood, CameraChase, CameraCustom,
  // The nine switches in switch order (TCarControls::HydroSwitches).
  HydroFrontLeft, HydroFront, HydroFrontRight, HydroLeft, HydroAll, HydroRight,
  HydroRearLeft, HydroRear, HydroRearRight,
  Count
};
inline constexpr int kGameActionCount = static_cast<int>(GameAction::Count);

inline GameAction HydroSwitchAction(int hydroSwitch) {
  return static_cast<GameAction>(static_cast<int>(GameAction::HydroFrontLeft) + hydroSwitch);
}
bool IsHydraulicsAction(GameAction action);

// One controller input: a button, or one direction of an axis (triggers only
// go one way: "RightTrigger").
struct TPadInput {
  enum class Kind : std::uint8_t { None, Button, AxisMinus, AxisPlus };
  Kind Type = Kind::None;
  int Index = 0;  // input::PadButton or input::PadAxis
  bool operator==(const TPadInput&) const = default;
};
std::string PadInputName(const TPadInput& in);
// Kind::None for "" and for names that are no input.
TPadInput PadInputFromName(const std::string& name);

struct TActionBinding {
  std::array<int, 2> Keys{};  // key numbers, 0 for none
  TPadInput Pad{};
};

struct TKeyBindings {
  std::array<TActionBinding, kGameActionCount> Actions{};
  TActionBinding& operator[](GameAction a) { return Actions[static_cast<int>(a)]; }
  const TActionBinding& operator[](GameAction a) const { return Actions[static_cast<int>(a)]; }
};

extern TKeyBindings KeyBindings;

// "throttle", "hydro_front_left", ...: the config.ini key of an action.
const char* ActionName(GameAction action);
TKeyBindings DefaultKeyBindings();

// Reads both sections over the defaults. A name that is no key or input, or
// a key another action already has, is left out with a log line naming the
// file, the section and the key; the action keeps the rest.
TKeyBindings ReadKeyBindings(const os::IniFile& ini);
// Writes both sections (the caller saves the file).
void WriteKeyBindings(os::IniFile& ini, const TKeyBindings& bindings);

// The options screen: binds a key to one of the action's two slots, or a pad
// input to the action. Returns "" when done; when another action has it,
// nothing changes and the text says which ("Q is already bound to
// hydro_front_left").
std::string BindKey(TKeyBindings& bindings, GameAction action, int slot, int dik);
std::string BindPad(TKeyBindings& bindings, GameAction action, const TPadInput& in);

// Held now: one of the action's keys, or its pad input (a button, or an
// axis pushed more than half way).
bool ActionHeld(GameAction action);
// How far the action's pad input is pushed, 0..1, past the `pad_deadzone`
// setting and scaled so that the full range remains; 0 for buttons released.
double ActionAmount(GameAction action);
// Whether this frame's driving keys read the pad (input::InputEngine's
// claim); the hydraulic switches then leave the pad alone.
bool PadDrivesThisFrame();
