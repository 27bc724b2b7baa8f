/*
 * Translates between key cells and menu item numbers, and turns one frame's input into a change of
 * the bindings. NewPadInput compares two pad readings to find a fresh push, and FeedCapture
 * applies that push or a new key to the waiting cell. No state is kept here, so the caller must
 * hold the previous reading and stop waiting when the result says so.
 */
#include "modes/menu_key_tab.h"

#include "platform/app/key_codes.h"
#include "platform/app/key_names.h"

namespace {

// Past half way: a stick resting a little off centre, or a trigger touched,
// binds nothing.
constexpr float kPushed = 0.5f;

using Kind = TPadInput::Kind;

Kind AxisDirection(float value) {
  if (value > kPushed) return Kind::AxisPlus;
  if (value < -kPushed) return Kind::AxisMinus;
  return Kind::None;
}

}  // namespace

int KeyCellItem(const TKeyCell& cell) {
  // Action 4, column 2 is item 100 + 3 x 4 + 2 = 114; KeyCellOfItem takes 14 back apart as 14 / 3
  // = 4 and 14 % 3 = 2.
  return kKeyCellFirstItem + kKeyCellColumns * static_cast<int>(cell.Action) + cell.Column;
}

std::optional<TKeyCell> KeyCellOfItem(int item) {
  const int n = item - kKeyCellFirstItem;
  if (n < 0 || n >= kKeyCellColumns * kGameActionCount) return std::nullopt;
  return TKeyCell{static_cast<GameAction>(n / kKeyCellColumns), n % kKeyCellColumns};
}

GameAction KeyPageFirst(int page) { return page <= 0 ? GameAction::Throttle : GameAction::HydroFrontLeft; }
GameAction KeyPageEnd(int page) { return page <= 0 ? GameAction::HydroFrontLeft : GameAction::Count; }

TCaptureResult FeedCapture(TKeyBindings& bindings, const TKeyCell& cell, int newKey, const TPadInput& newPad) {
  TCaptureResult r;
  const bool padCell = cell.Column == kPadColumn;
  if (newKey == app::Dik::Escape) {
    r.Outcome = CaptureOutcome::Cancelled;
    return r;
  }
  // Tested before any binding, so these two keys, like Escape, can never be bound themselves.
  if (newKey == app::Dik::Back || newKey == app::Dik::Delete) {
    r.Notice = padCell ? BindPad(bindings, cell.Action, {}) : BindKey(bindings, cell.Action, cell.Column, 0);
    r.Outcome = r.Notice.empty() ? CaptureOutcome::Cleared : CaptureOutcome::Refused;
    return r;
  }
  if (padCell && newPad.Type != Kind::None) {
    r.Notice = BindPad(bindings, cell.Action, newPad);
  } else if (!padCell && newKey != 0) {
    r.Notice = BindKey(bindings, cell.Action, cell.Column, newKey);
  } else {
    // Input of the wrong kind for the column leaves the outcome at Waiting.
    return r;
  }
  r.Outcome = r.Notice.empty() ? CaptureOutcome::Bound : CaptureOutcome::Refused;
  return r;
}

TPadInput NewPadInput(const input::PadReading& before, const input::PadReading& now) {
  if (!now.Connected) return {};
  // With no connected reading before, a button already held counts as new.
  for (std::size_t b = 0; b < now.Buttons.size(); ++b)
    if (now.Buttons[b] && !(before.Connected && before.Buttons[b])) return {Kind::Button, static_cast<int>(b)};
  for (std::size_t a = 0; a < now.Axes.size(); ++a) {
    const Kind pushed = AxisDirection(now.Axes[a]);
    if (pushed == Kind::None) continue;
    // Only the same direction is held back: a stick thrown from plus to minus between two frames
    // counts as a new push.
    if (before.Connected && AxisDirection(before.Axes[a]) == pushed) continue;
    return {pushed, static_cast<int>(a)};
  }
  return {};
}

std::string KeyCellText(const TKeyBindings& bindings, const TKeyCell& cell) {
  const TActionBinding& b = bindings[cell.Action];
  if (cell.Column == kPadColumn) return b.Pad.Type == Kind::None ? "" : PadInputName(b.Pad);
  const int dik = b.Keys[static_cast<std::size_t>(cell.Column)];
  return dik == 0 ? "" : app::KeyName(dik);
}
