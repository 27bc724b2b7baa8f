#pragma once
// The options screen's key tab without the engine: which cell an item number
// is, and what a key press or a pad input does to the cell waiting for one.
// Every action has three cells: its two keys and its pad input. A click on a
// cell makes it wait; the next key (or, on the pad cell, the next button, or
// a stick or trigger pushed past half way) binds it. Escape gives up,
// Backspace and Delete clear the cell; a key or input another action of the
// same group has is refused with BindKey's text and the cell goes on waiting.
#include <optional>
#include <string>

#include "common/key_bindings.h"
#include "platform/input/game_pads.h"

inline constexpr int kKeysTab = 3;

// The actions come in two pages: driving and cameras, then the switches.
inline constexpr int kKeyPageCount = 2;
inline constexpr int kKeyPageFirstItem = 50;  // the page names, 50 and 51
inline constexpr int kKeyCellFirstItem = 100;  // 100 + 3 x action + column
inline constexpr int kKeyCellColumns = 3;
inline constexpr int kPadColumn = 2;            // columns 0 and 1 are the keys

struct TKeyCell {
  GameAction Action = GameAction::Throttle;
  int Column = 0;
  bool operator==(const TKeyCell&) const = default;
};

int KeyCellItem(const TKeyCell& cell);
std::optional<TKeyCell> KeyCellOfItem(int item);
// The actions of a page, [first, end).
GameAction KeyPageFirst(int page);
GameAction KeyPageEnd(int page);

enum class CaptureOutcome { Waiting, Cancelled, Cleared, Bound, Refused };

struct TCaptureResult {
  CaptureOutcome Outcome = CaptureOutcome::Waiting;
  std::string Notice;  // BindKey's or BindPad's refusal
  // Whether the cell waits on (Waiting and Refused).
  bool StillWaiting() const { return Outcome == CaptureOutcome::Waiting || Outcome == CaptureOutcome::Refused; }
};

// One frame's input for the waiting cell: the key that went down this frame
// (0 for none) and the pad input newly pushed (Kind::None for none). A key
// cell takes keys only; the pad cell takes pad inputs, and of the keys only
// Escape, Backspace and Delete.
TCaptureResult FeedCapture(TKeyBindings& bindings, const TKeyCell& cell, int newKey, const TPadInput& newPad);

// The pad input pushed this frame and not the frame before: the first button
// that went down, else the first axis direction that went past half way.
TPadInput NewPadInput(const input::PadReading& before, const input::PadReading& now);

// What the cell shows: the key's name, the pad input's name, "" for none.
std::string KeyCellText(const TKeyBindings& bindings, const TKeyCell& cell);
