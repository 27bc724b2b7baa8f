/*
 * Ties each game action to up to two keys and one controller input, moves that table to and from
 * an ini file, and answers whether an action is held or how far it is pushed. Reading starts from
 * the defaults and rebinds everything through BindKey and BindPad, which refuse an input that
 * another action of the same group holds. Driving and hydraulics are separate groups, so one key
 * may serve both. ActionHeld and ActionAmount consult the shared KeyBindings and the live devices
 * behind TV.Input, and report nothing while that is null.
 */
#include "common/key_bindings.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "common/engine_objects.h"
#include "common/settings.h"
#include "platform/app/key_codes.h"
#include "platform/app/key_names.h"
#include "platform/input/input_engine.h"
#include "platform/os/ascii.h"
#include "platform/os/ini_file.h"
#include "platform/os/log.h"

// Filled during static initialisation, so DefaultKeyBindings must not depend on globals of other
// source files, whose construction order is not fixed.
TKeyBindings KeyBindings = DefaultKeyBindings();

namespace {

constexpr const char* kKeysSection = "keys";
constexpr const char* kPadSection = "pad";

// Indexed by GameAction, so the order must follow the enum; the assertion below checks the count
// only. The names are also the ini keys: renaming one makes existing files lose that binding.
constexpr const char* kActionNames[] = {
    "throttle",        "brake",      "steer_left",        "steer_right",    "handbrake",
    "gear_up",         "gear_down",  "lights",            "camera_bumper",  "camera_hood",
    "camera_chase",    "camera_custom", "hydro_front_left", "hydro_front",  "hydro_front_right",
    "hydro_left",      "hydro_all",  "hydro_right",       "hydro_rear_left", "hydro_rear",
    "hydro_rear_right"};
static_assert(std::size(kActionNames) == kGameActionCount);

using Kind = TPadInput::Kind;
constexpr TPadInput Button(input::PadButton b) { return {Kind::Button, static_cast<int>(b)}; }
constexpr TPadInput Minus(input::PadAxis a) { return {Kind::AxisMinus, static_cast<int>(a)}; }
constexpr TPadInput Plus(input::PadAxis a) { return {Kind::AxisPlus, static_cast<int>(a)}; }

bool IsTrigger(int axis) {
  return axis == static_cast<int>(input::PadAxis::LeftTrigger) || axis == static_cast<int>(input::PadAxis::RightTrigger);
}

// The other action of `action`'s group whose binding `holds`; Count for none.
template <typename Holds>
GameAction OwnerInGroup(const TKeyBindings& b, GameAction action, Holds holds) {
  // The action itself is skipped, so binding it again to an input it already has is not refused.
  // The other group is skipped too: by default the A key is both GearUp and HydroLeft.
  for (int a = 0; a < kGameActionCount; ++a) {
    const auto other = static_cast<GameAction>(a);
    if (other == action || IsHydraulicsAction(other) != IsHydraulicsAction(action)) continue;
    if (holds(b.Actions[a])) return other;
  }
  return GameAction::Count;
}

// Must not be asked about key 0, which stands in every empty slot and would seem to have an owner.
GameAction KeyOwner(const TKeyBindings& b, GameAction action, int dik) {
  return OwnerInGroup(b, action, [dik](const TActionBinding& x) {
    return std::find(x.Keys.begin(), x.Keys.end(), dik) != x.Keys.end();
  });
}

GameAction PadOwner(const TKeyBindings& b, GameAction action, const TPadInput& in) {
  return OwnerInGroup(b, action, [&in](const TActionBinding& x) { return x.Pad == in; });
}

std::string AlreadyBound(const std::string& what, GameAction owner) {
  return what + " is already bound to " + ActionName(owner);
}

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    part = std::string(os::TrimBlanks(part));
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// Each half of a stick axis is an input of its own: at -0.6 its minus input reads 0.6 and its plus
// input 0. Buttons give 0 or 1, and a disconnected controller gives 0.
double PadValue(const TPadInput& in) {
  if (TV.Input == nullptr || in.Type == Kind::None) return 0;
  const input::PadReading& pad = TV.Input->Pads().Reading();
  if (!pad.Connected) return 0;
  if (in.Type == Kind::Button) return pad.Buttons[in.Index] ? 1 : 0;
  const double v = pad.Axes[in.Index];
  return in.Type == Kind::AxisMinus ? std::max(0.0, -v) : std::max(0.0, v);
}

}  // namespace

// Relies on the hydraulics actions standing together in the enum, from HydroFrontLeft to
// HydroRearRight.
bool IsHydraulicsAction(GameAction action) {
  return action >= GameAction::HydroFrontLeft && action <= GameAction::HydroRearRight;
}

const char* ActionName(GameAction action) {
  const int i = static_cast<int>(action);
  return i >= 0 && i < kGameActionCount ? kActionNames[i] : "";
}

// What this writes must be readable by PadInputFromName. Triggers go without a sign, sticks need
// one.
std::string PadInputName(const TPadInput& in) {
  switch (in.Type) {
    case Kind::None: return "";
    case Kind::Button: return input::PadButtonName(static_cast<input::PadButton>(in.Index));
    case Kind::AxisMinus: return std::string(input::PadAxisName(static_cast<input::PadAxis>(in.Index))) + "-";
    case Kind::AxisPlus: {
      const std::string axis = input::PadAxisName(static_cast<input::PadAxis>(in.Index));
      return IsTrigger(in.Index) ? axis : axis + "+";
    }
  }
  return "";
}

// Button names are tried whole before a trailing sign is split off as a direction. An unknown
// name, or a stick without a sign, gives an unbound input.
TPadInput PadInputFromName(const std::string& name) {
  const input::PadButton b = input::PadButtonFromName(name);
  if (b != input::PadButton::Count) return Button(b);
  if (name.empty()) return {};
  const char sign = name.back();
  const std::string axisName = sign == '-' || sign == '+' ? name.substr(0, name.size() - 1) : name;
  const input::PadAxis a = input::PadAxisFromName(axisName);
  if (a == input::PadAxis::Count) return {};
  const int i = static_cast<int>(a);
  // Triggers rest at 0 and go one way; sticks need a direction.
  if (IsTrigger(i)) return sign == '-' ? TPadInput{} : Plus(a);
  if (sign == '-') return Minus(a);
  if (sign == '+') return Plus(a);
  return {};
}

TKeyBindings DefaultKeyBindings() {
  namespace Dik = app::Dik;
  using input::PadAxis;
  using input::PadButton;
  TKeyBindings b;
  // Assigns without the owner check of BindKey and BindPad. An input given to two actions of one
  // group would stay here, but ReadKeyBindings would refuse the second.
  auto set = [&b](GameAction a, int key1, int key2, TPadInput pad) { b[a] = {{key1, key2}, pad}; };
  set(GameAction::Throttle, Dik::Up, 0, Plus(PadAxis::RightTrigger));
  set(GameAction::Brake, Dik::Down, 0, Plus(PadAxis::LeftTrigger));
  set(GameAction::SteerLeft, Dik::Left, 0, Minus(PadAxis::LeftX));
  set(GameAction::SteerRight, Dik::Right, 0, Plus(PadAxis::LeftX));
  set(GameAction::Handbrake, Dik::Space, 0, Button(PadButton::A));
  set(GameAction::GearUp, Dik::A, 0, Button(PadButton::B));
  set(GameAction::GearDown, Dik::Z, 0, Button(PadButton::X));
  set(GameAction::Lights, Dik::L, 0, Button(PadButton::Y));
  set(GameAction::CameraBumper, Dik::F1, 0, {});
  set(GameAction::CameraHood, Dik::F2, 0, {});
  set(GameAction::CameraChase, Dik::F3, 0, Button(PadButton::Back));
  set(GameAction::CameraCustom, Dik::F4, 0, {});
  // The switches as the panel lays them out (the car seen from above), on
  // the keyboard's left block and the keypad, and on the pad: corners on the
  // shoulders and triggers, sides on the d-pad, all four on Y.
  set(GameAction::HydroFrontLeft, Dik::Q, Dik::Numpad7, Button(PadButton::LeftShoulder));
  set(GameAction::HydroFront, Dik::W, Dik::Numpad8, Button(PadButton::DpadUp));
  set(GameAction::HydroFrontRight, Dik::E, Dik::Numpad9, Button(PadButton::RightShoulder));
  set(GameAction::HydroLeft, Dik::A, Dik::Numpad4, Button(PadButton::DpadLeft));
  set(GameAction::HydroAll, Dik::S, Dik::Numpad5, Button(PadButton::Y));
  set(GameAction::HydroRight, Dik::D, Dik::Numpad6, Button(PadButton::DpadRight));
  set(GameAction::HydroRearLeft, Dik::Z, Dik::Numpad1, Plus(PadAxis::LeftTrigger));
  set(GameAction::HydroRear, Dik::X, Dik::Numpad2, Button(PadButton::DpadDown));
  set(GameAction::HydroRearRight, Dik::C, Dik::Numpad3, Plus(PadAxis::RightTrigger));
  return b;
}

// Returns an empty text on success, otherwise the reason, with the bindings left unchanged. Key 0
// empties the slot.
std::string BindKey(TKeyBindings& bindings, GameAction action, int slot, int dik) {
  if (slot < 0 || slot > 1 || action == GameAction::Count) return "no such binding";
  if (dik != 0) {
    if (app::KeyName(dik).empty()) return "that key cannot be bound";
    const GameAction owner = KeyOwner(bindings, action, dik);
    if (owner != GameAction::Count) return AlreadyBound(app::KeyName(dik), owner);
  }
  auto& keys = bindings[action].Keys;
  keys[slot] = dik;
  // The same key in both slots says nothing more than one.
  if (keys[1 - slot] == dik) keys[1 - slot] = 0;
  return "";
}

std::string BindPad(TKeyBindings& bindings, GameAction action, const TPadInput& in) {
  if (action == GameAction::Count) return "no such binding";
  if (in.Type != Kind::None) {
    const GameAction owner = PadOwner(bindings, action, in);
    if (owner != GameAction::Count) return AlreadyBound(PadInputName(in), owner);
  }
  bindings[action].Pad = in;
  return "";
}

// Works in two passes, first collecting what each action wants, then binding in enum order, so the
// earlier action wins a conflict. If the file only puts brake on Up, throttle keeps its default
// Up, brake is refused and falls back to its default Down. Putting throttle on Down and brake on
// Up swaps them without conflict.
TKeyBindings ReadKeyBindings(const os::IniFile& ini) {
  TKeyBindings b = DefaultKeyBindings();
  auto complain = [&ini](const char* section, GameAction a, const std::string& value, const std::string& why) {
    os::LogLine(ini.Path() + ": [" + section + "] " + ActionName(a) + "=" + value + ": " + why);
  };
  // A file that rebinds one key may hand its old key to another action: take
  // every action's keys off first, then bind them in order.
  std::array<std::vector<int>, kGameActionCount> wanted;
  for (int i = 0; i < kGameActionCount; ++i) {
    const auto a = static_cast<GameAction>(i);
    const auto& keys = b.Actions[i].Keys;
    wanted[i].assign(keys.begin(), keys.end());
    // A missing entry keeps the defaults, while one that is present but empty leaves the action
    // without keys.
    if (!ini.ValueExists(kKeysSection, ActionName(a))) continue;
    const std::string value = ini.ReadString(kKeysSection, ActionName(a), "");
    wanted[i].clear();
    for (const std::string& name : SplitCommas(value)) {
      const int dik = app::KeyFromName(name);
      if (dik == 0)
        complain(kKeysSection, a, value, "\"" + name + "\" is no key name, left out");
      else if (wanted[i].size() == 2)
        complain(kKeysSection, a, value, "an action takes two keys, \"" + name + "\" left out");
      else
        wanted[i].push_back(dik);
    }
  }
  // Taken before the keys are cleared, because b still holds the defaults here and the fallback
  // below needs them.
  const TKeyBindings defaults = b;
  for (auto& action : b.Actions) action.Keys = {};
  for (int i = 0; i < kGameActionCount; ++i) {
    const auto a = static_cast<GameAction>(i);
    int slot = 0;
    // The slot advances only after a successful bind, so when the first key is refused the second
    // moves into slot 0.
    for (int dik : wanted[i]) {
      const std::string refused = BindKey(b, a, slot, dik);
      if (refused.empty())
        ++slot;
      else
        complain(kKeysSection, a, app::KeyName(dik), refused + ", left out");
    }
    // Nothing of what the file asked for could be bound: rather the default
    // keys (where still free) than an action nobody can press. An empty
    // value unbinds on purpose.
    if (slot == 0 && !wanted[i].empty()) {
      // Later actions have no keys yet at this point, so a fallback can take a key that one of
      // them asks for, and that one is then refused.
      for (int dik : defaults.Actions[i].Keys)
        if (dik != 0 && BindKey(b, a, slot, dik).empty()) ++slot;
    }
  }
  // The pad the same way.
  std::array<TPadInput, kGameActionCount> pads;
  for (int i = 0; i < kGameActionCount; ++i) {
    const auto a = static_cast<GameAction>(i);
    pads[i] = b.Actions[i].Pad;
    if (!ini.ValueExists(kPadSection, ActionName(a))) continue;
    const std::string value = std::string(os::TrimBlanks(ini.ReadString(kPadSection, ActionName(a), "")));
    // Unlike the keys, a controller input that is unknown or refused has no fallback to the
    // default.
    pads[i] = PadInputFromName(value);
    if (!value.empty() && pads[i].Type == Kind::None)
      complain(kPadSection, a, value, "no controller input of that name, left unbound");
  }
  for (auto& action : b.Actions) action.Pad = {};
  for (int i = 0; i < kGameActionCount; ++i) {
    const auto a = static_cast<GameAction>(i);
    const std::string refused = BindPad(b, a, pads[i]);
    if (!refused.empty()) complain(kPadSection, a, PadInputName(pads[i]), refused + ", left unbound");
  }
  return b;
}

// Unbound actions are written too, with an empty value: if the entry were left out, the next read
// would bring the default back.
void WriteKeyBindings(os::IniFile& ini, const TKeyBindings& bindings) {
  for (int i = 0; i < kGameActionCount; ++i) {
    const auto a = static_cast<GameAction>(i);
    std::string keys;
    for (int dik : bindings[a].Keys) {
      if (dik == 0) continue;
      if (!keys.empty()) keys += ",";
      keys += app::KeyName(dik);
    }
    ini.WriteString(kKeysSection, ActionName(a), keys);
  }
  for (int i = 0; i < kGameActionCount; ++i) {
    const auto a = static_cast<GameAction>(i);
    ini.WriteString(kPadSection, ActionName(a), PadInputName(bindings[a].Pad));
  }
}

// Driving and hydraulics share controller inputs, for example the right trigger for Throttle and
// HydroRearRight. While driving has claimed the controller, ActionHeld and ActionAmount ignore it
// for hydraulics.
bool PadDrivesThisFrame() { return TV.Input != nullptr && TV.Input->PadClaimedForDriving(); }

bool ActionHeld(GameAction action) {
  if (TV.Input == nullptr || action == GameAction::Count) return false;
  // Keys are tested before the controller claim, so hydraulics still answer to the keyboard while
  // the controller drives.
  for (int dik : KeyBindings[action].Keys)
    if (dik != 0 && TV.Input->IsKeyPressed(dik)) return true;
  if (IsHydraulicsAction(action) && PadDrivesThisFrame()) return false;
  // A trigger or stick counts as held past half its travel, whatever the dead zone setting.
  return PadValue(KeyBindings[action].Pad) > 0.5;
}

// Reads the controller only; a held key does not count here.
double ActionAmount(GameAction action) {
  if (action == GameAction::Count) return 0;
  if (IsHydraulicsAction(action) && PadDrivesThisFrame()) return 0;
  const double v = PadValue(KeyBindings[action].Pad);
  // The limit of 90 keeps the divisor below at 0.1 or more. The range beyond the dead zone is
  // stretched to start at 0: with a setting of 20, a reading of 0.2 gives 0, 0.6 gives 0.5 and 1
  // gives 1.
  const double dead = std::clamp(Settings.pad_deadzone, 0, 90) / 100.0;
  return v <= dead ? 0 : (v - dead) / (1 - dead);
}
