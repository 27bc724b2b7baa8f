// The key tab's rules: what a key or a pad input does to the cell waiting for
// one, and which pad input counts as newly pushed.
#include "modes/menu_key_tab.h"

#include <gtest/gtest.h>

#include "platform/app/key_codes.h"

namespace {

namespace Dik = app::Dik;
using input::PadAxis;
using input::PadButton;
using A = GameAction;
using Kind = TPadInput::Kind;
using O = CaptureOutcome;

// These three helpers pair a kind with the enum's own number, so a button and an axis that share a
// number still differ by Kind, as do the two directions of one axis.
TPadInput Button(PadButton b) { return {Kind::Button, static_cast<int>(b)}; }
TPadInput Plus(PadAxis a) { return {Kind::AxisPlus, static_cast<int>(a)}; }
TPadInput Minus(PadAxis a) { return {Kind::AxisMinus, static_cast<int>(a)}; }

// Every row starts from the default bindings, feeds one key and one pad input to a waiting cell
// and compares the whole action afterwards. A row that expects a refusal or a cancel therefore
// also proves that the old binding survived. Clashes count within a group of actions: Down is
// refused for the throttle because the brake has it, while Up may serve both the throttle and a
// switch.
TEST(KeyTab, AKeyOrPadInputBindsTheWaitingCellEscapeCancelsBackspaceClearsAClashChangesNothing) {
  struct Case {
    const char* What;
    TKeyCell Cell;
    // 0 is no key in this frame; a pad input left as {} is likewise nothing pushed.
    int Key;
    TPadInput Pad;
    O Outcome;
    // 0 is an empty slot. The throttle starts as {Up, 0}, and putting Up into slot 1 gives {0,
    // Up}: the key moves instead of standing in both slots.
    std::array<int, 2> Keys;  // the action's keys afterwards
    TPadInput PadAfter;
    const char* Notice;
  } cases[] = {
      {"a free key", {A::Throttle, 0}, Dik::W, {}, O::Bound, {Dik::W, 0}, Plus(PadAxis::RightTrigger), ""},
      {"the first key into the second slot moves it", {A::Throttle, 1}, Dik::Up, {}, O::Bound, {0, Dik::Up},
       Plus(PadAxis::RightTrigger), ""},
      {"the brake's key", {A::Throttle, 0}, Dik::Down, {}, O::Refused, {Dik::Up, 0}, Plus(PadAxis::RightTrigger),
       "Down is already bound to brake"},
      {"a driving key on a switch: the groups may share", {A::HydroFront, 0}, Dik::Up, {}, O::Bound,
       {Dik::Up, Dik::Numpad8}, Button(PadButton::DpadUp), ""},
      {"Escape", {A::Throttle, 0}, Dik::Escape, {}, O::Cancelled, {Dik::Up, 0}, Plus(PadAxis::RightTrigger), ""},
      {"Backspace", {A::Throttle, 0}, Dik::Back, {}, O::Cleared, {0, 0}, Plus(PadAxis::RightTrigger), ""},
      {"Delete on the second key", {A::HydroFront, 1}, Dik::Delete, {}, O::Cleared, {Dik::W, 0},
       Button(PadButton::DpadUp), ""},
      {"a key cell ignores the pad", {A::Throttle, 0}, 0, Button(PadButton::A), O::Waiting, {Dik::Up, 0},
       Plus(PadAxis::RightTrigger), ""},
      {"nothing pressed", {A::Throttle, 0}, 0, {}, O::Waiting, {Dik::Up, 0}, Plus(PadAxis::RightTrigger), ""},
      {"the pad cell ignores other keys", {A::Throttle, kPadColumn}, Dik::W, {}, O::Waiting, {Dik::Up, 0},
       Plus(PadAxis::RightTrigger), ""},
      {"a free pad button", {A::Throttle, kPadColumn}, 0, Button(PadButton::DpadUp), O::Bound, {Dik::Up, 0},
       Button(PadButton::DpadUp), ""},
      {"gear up's button", {A::Throttle, kPadColumn}, 0, Button(PadButton::B), O::Refused, {Dik::Up, 0},
       Plus(PadAxis::RightTrigger), "B is already bound to gear_up"},
      {"a stick direction", {A::Lights, kPadColumn}, 0, Minus(PadAxis::RightY), O::Bound, {Dik::L, 0},
       Minus(PadAxis::RightY), ""},
      {"Escape on the pad cell", {A::Throttle, kPadColumn}, Dik::Escape, {}, O::Cancelled, {Dik::Up, 0},
       Plus(PadAxis::RightTrigger), ""},
      {"Backspace on the pad cell", {A::Throttle, kPadColumn}, Dik::Back, {}, O::Cleared, {Dik::Up, 0}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // FeedCapture changes the bindings it is given, so each row needs its own copy; with a shared
    // one the key bound in the first row would spoil the rows after it.
    TKeyBindings b = DefaultKeyBindings();
    const TCaptureResult r = FeedCapture(b, c.Cell, c.Key, c.Pad);
    EXPECT_EQ(r.Outcome, c.Outcome);
    EXPECT_EQ(r.Notice, c.Notice);
    // A refusal keeps the cell waiting just as no input does, so another key can be tried at once.
    // Bound, Cleared and Cancelled end the wait.
    EXPECT_EQ(r.StillWaiting(), c.Outcome == O::Waiting || c.Outcome == O::Refused);
    EXPECT_EQ(b[c.Cell.Action].Keys, c.Keys);
    EXPECT_EQ(b[c.Cell.Action].Pad, c.PadAfter);
    // No other action changed.
    const TKeyBindings d = DefaultKeyBindings();
    // A clash settled by taking the key from its owner would show up here: after Down is refused
    // for the throttle, the brake must still hold it.
    for (int a = 0; a < kGameActionCount; ++a) {
      if (a == static_cast<int>(c.Cell.Action)) continue;
      EXPECT_EQ(b.Actions[a].Keys, d.Actions[a].Keys) << ActionName(static_cast<GameAction>(a));
      EXPECT_EQ(b.Actions[a].Pad, d.Actions[a].Pad) << ActionName(static_cast<GameAction>(a));
    }
  }
}

// Inputs that are not listed keep the defaults of PadReading. With connected set to false the
// listed ones are still filled in, which lets a row check that they are ignored.
input::PadReading Reading(std::initializer_list<PadButton> held, std::initializer_list<std::pair<PadAxis, float>> axes,
                          bool connected = true) {
  input::PadReading r;
  r.Connected = connected;
  for (PadButton b : held) r.Buttons[static_cast<int>(b)] = true;
  for (auto [a, v] : axes) r.Axes[static_cast<int>(a)] = v;
  return r;
}

// An axis counts when it is past half way now and was not past it on the same side before. LeftX
// going from -0.2 to -0.7 gives Minus, but -0.6 to -0.9 gives nothing, as it had already crossed.
// RightY swinging from 0.8 to -0.8 counts, because the minus side is new.
TEST(KeyTab, OnlyWhatWentDownOrPastHalfWaySinceTheFrameBeforeCounts) {
  struct Case {
    const char* What;
    // A disconnected Before counts as nothing held, so X is new on the first connected reading; a
    // disconnected Now gives no input, whatever it lists.
    input::PadReading Before, Now;
    TPadInput Want;
  } cases[] = {
      {"a button pressed", Reading({}, {}), Reading({PadButton::A}, {}), Button(PadButton::A)},
      {"a button held from before", Reading({PadButton::A}, {}), Reading({PadButton::A}, {}), {}},
      {"the next button while one is held", Reading({PadButton::A}, {}),
       Reading({PadButton::A, PadButton::Y}, {}), Button(PadButton::Y)},
      {"a stick pushed left", Reading({}, {{PadAxis::LeftX, -0.2f}}), Reading({}, {{PadAxis::LeftX, -0.7f}}),
       Minus(PadAxis::LeftX)},
      {"a stick still pushed", Reading({}, {{PadAxis::LeftX, -0.6f}}), Reading({}, {{PadAxis::LeftX, -0.9f}}), {}},
      {"a stick swung across", Reading({}, {{PadAxis::RightY, 0.8f}}), Reading({}, {{PadAxis::RightY, -0.8f}}),
       Minus(PadAxis::RightY)},
      {"a stick resting off centre", Reading({}, {}), Reading({}, {{PadAxis::LeftY, 0.3f}}), {}},
      {"a trigger pulled", Reading({}, {}), Reading({}, {{PadAxis::RightTrigger, 0.9f}}),
       Plus(PadAxis::RightTrigger)},
      {"a button before a stick", Reading({}, {}), Reading({PadButton::B}, {{PadAxis::LeftX, 1.0f}}),
       Button(PadButton::B)},
      {"a pad plugged in with a button held", Reading({PadButton::X}, {}, false), Reading({PadButton::X}, {}),
       Button(PadButton::X)},
      {"no pad", Reading({}, {}), Reading({PadButton::A}, {}, false), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NewPadInput(c.Before, c.Now), c.Want) << c.What;
}

}  // namespace
