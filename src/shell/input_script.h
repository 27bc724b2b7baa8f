#pragma once
// Timed input for unattended runs (HALVEX_INPUT_SCRIPT): one event a line,
// "#" starts a comment, frames counted from 0 as in test_settings.h.
//
//   <frame> key <number> down|up     a key by its DirectInput number
//   <frame> tap <number>             down at that frame, up at the next
//   <frame> move <x> <y>             cursor to (x, y) in render pixels
//   <frame> button left|right|middle|fourth down|up
//   <frame> click <x> <y>            move and left down, left up a frame later
//   <frame> wheel <notches>          wheel turned (positive away from the user)
//   <frame> resize <width> <height>  the windowed game's window resized, as
//                                    the player would drag its border
//
// Events of a frame are applied, in file order, before that frame runs. A
// key going down also reaches the window's key handler, as a real key press
// does (so a script can type a profile name). Until its last event has
// played, the script alone moves the cursor and presses the buttons; the
// real mouse of a windowed run is ignored.
#include <functional>
#include <string>
#include <vector>

#include "platform/app/message_loop.h"

namespace input {
class InputEngine;
}

struct InputScriptEvent {
  enum class Kind { Key, Move, Button, Wheel, Resize };
  long long Frame = 0;
  Kind Type = Kind::Key;
  int Key = 0;      // Key
  bool Down = false;  // Key, Button
  int Button = 0;   // Button: 0 left, 1 right, 2 middle, 3 fourth
  int X = 0, Y = 0;  // Move; Resize: the new size
  int Notches = 0;  // Wheel
};

// Parses a script; throws GameError naming the source and line of a bad line.
std::vector<InputScriptEvent> ParseInputScript(const std::string& text, const std::string& sourceName);
std::vector<InputScriptEvent> LoadInputScript(const std::string& path);

class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(std::vector<InputScriptEvent> events);

  // Applies the events of `frame` (and any of earlier frames not yet played).
  // A resize goes to `resize` (nothing without one).
  void Play(long long frame, input::InputEngine& input, const std::function<void(app::KeyEvent&)>& keyDown,
            const std::function<void(int width, int height)>& resize = {});
  bool Finished() const { return next_ >= events_.size(); }

 private:
  std::vector<InputScriptEvent> events_;  // sorted by frame, file order kept
  std::size_t next_ = 0;
};
