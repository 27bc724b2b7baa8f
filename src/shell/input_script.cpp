/*
 * Turns a text script into timed input events and feeds them to the input engine frame by frame.
 * Parsing reads one event per line, checks it strictly, throws GameError on the first bad line,
 * and returns the events ordered by frame. The player then walks that list once with a cursor that
 * only moves forward, so it depends on that order. Play is meant to be called with a rising frame
 * number; it injects what is due and hands key presses and resizes to the caller's callbacks.
 */
#include "shell/input_script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/app/key_codes.h"
#include "platform/input/input_engine.h"
#include "platform/os/file_read.h"
#include "platform/os/game_error.h"

namespace {

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// True only when the entire word is one decimal number: "12x", "+5" and an empty word fail, and so
// does a value too large for long long.
bool ToInt(const std::string& s, long long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

std::vector<InputScriptEvent> ParseInputScript(const std::string& text, const std::string& sourceName) {
  std::vector<InputScriptEvent> events;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Captures by reference, so the message quotes the line as it stands when the failure occurs,
    // with any comment already cut off.
    auto fail = [&](const std::string& what) {
      throw GameError("Input script " + sourceName + " line " + std::to_string(lineNo) + ": " + what +
                      " (\"" + line + "\")");
    };
    if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    long long frame = 0;
    // Bounded so that the frame after it (a tap's release) still exists.
    constexpr long long kLastFrame = 1LL << 62;
    if (!ToInt(w[0], frame) || frame < 0 || frame > kLastFrame) {
      fail("the line must start with a frame number");
    }
    if (w.size() < 2) fail("an event name must follow the frame");
    // The index counts words from the start of the line: 0 is the frame, 1 the verb, 2 the first
    // argument. Callers pass limits that fit an int, which keeps the cast lossless.
    auto number = [&](std::size_t i, long long lo, long long hi) {
      long long v = 0;
      if (i >= w.size() || !ToInt(w[i], v) || v < lo || v > hi) {
        fail("argument " + std::to_string(i) + " must be a number in " + std::to_string(lo) + ".." +
             std::to_string(hi));
      }
      return static_cast<int>(v);
    };
    auto upDown = [&](std::size_t i) {
      if (i < w.size() && w[i] == "down") return true;
      if (i < w.size() && w[i] == "up") return false;
      fail("expected down or up");
      // Never reached, since fail always throws; it only gives the lambda a value on this path.
      return false;
    };
    // n includes the frame and the verb, so expectCount(4) asks for two arguments. Surplus words
    // are rejected too.
    auto expectCount = [&](std::size_t n) {
      if (w.size() != n) fail("expected " + std::to_string(n - 2) + " argument(s)");
    };
    const std::string& verb = w[1];
    InputScriptEvent e;
    e.Frame = frame;
    constexpr int kCoord = 1 << 20;
    if (verb == "key") {
      expectCount(4);
      e.Type = InputScriptEvent::Kind::Key;
      e.Key = number(2, 1, app::Dik::Count - 1);
      e.Down = upDown(3);
      events.push_back(e);
    } else if (verb == "tap") {
      // One line becomes two events: "10 tap 30" presses key 30 at frame 10 and releases it at
      // frame 11.
      expectCount(3);
      e.Type = InputScriptEvent::Kind::Key;
      e.Key = number(2, 1, app::Dik::Count - 1);
      e.Down = true;
      events.push_back(e);
      e.Frame = frame + 1;
      e.Down = false;
      events.push_back(e);
    } else if (verb == "move") {
      expectCount(4);
      e.Type = InputScriptEvent::Kind::Move;
      e.X = number(2, -kCoord, kCoord);
      e.Y = number(3, -kCoord, kCoord);
      events.push_back(e);
    } else if (verb == "button") {
      expectCount(4);
      e.Type = InputScriptEvent::Kind::Button;
      static const char* kNames[] = {"left", "right", "middle", "fourth"};
      auto it = std::find(std::begin(kNames), std::end(kNames), w[2]);
      if (it == std::end(kNames)) fail("button must be left, right, middle or fourth");
      // The position in kNames becomes the button number, which Play casts to input::MouseButton,
      // so the order of the names must agree with that enum.
      e.Button = static_cast<int>(it - std::begin(kNames));
      e.Down = upDown(3);
      events.push_back(e);
    } else if (verb == "click") {
      // Three events: the move and the left press share a frame, with the move stored first so the
      // press lands at the new position; the release follows one frame later.
      expectCount(4);
      e.Type = InputScriptEvent::Kind::Move;
      e.X = number(2, -kCoord, kCoord);
      e.Y = number(3, -kCoord, kCoord);
      events.push_back(e);
      InputScriptEvent b;
      b.Type = InputScriptEvent::Kind::Button;
      b.Frame = frame;
      b.Button = 0;
      b.Down = true;
      events.push_back(b);
      b.Frame = frame + 1;
      b.Down = false;
      events.push_back(b);
    } else if (verb == "wheel") {
      expectCount(3);
      e.Type = InputScriptEvent::Kind::Wheel;
      e.Notches = number(2, -1000, 1000);
      events.push_back(e);
    } else if (verb == "resize") {
      expectCount(4);
      e.Type = InputScriptEvent::Kind::Resize;
      e.X = number(2, 1, kCoord);
      e.Y = number(3, 1, kCoord);
      events.push_back(e);
    } else {
      fail("unknown event \"" + verb + "\" (key, tap, move, button, click, wheel, resize)");
    }
  }
  // Releases from tap and click can be stored ahead of events for an earlier frame: "5 tap 30"
  // then "5 key 42 down" gives frames 5, 6, 5. Stability keeps the script's order within a frame.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.Frame < b.Frame; });
  return events;
}

std::vector<InputScriptEvent> LoadInputScript(const std::string& path) {
  std::string text;
  try {
    // Thrown inside the try so that a missing file gets the same prefix as other read errors.
    // Parsing stays outside, so its messages keep their own wording.
    if (!os::ReadWholeFile(path, text)) throw GameError(path + ": does not exist");
  } catch (const GameError& e) {
    throw GameError(std::string("Cannot read the input script ") + e.what());
  }
  return ParseInputScript(text, path);
}

InputScriptPlayer::InputScriptPlayer(std::vector<InputScriptEvent> events) : events_(std::move(events)) {}

void InputScriptPlayer::Play(long long frame, input::InputEngine& input,
                             const std::function<void(app::KeyEvent&)>& keyDown,
                             const std::function<void(int width, int height)>& resize) {
  // The script owns the pointer until its last event; the real mouse would
  // otherwise move the cursor away from where the script put it.
  input.SetPointerInjectedOnly(true);
  // Events of skipped frames are caught up here, because everything up to and including this frame
  // is played.
  while (next_ < events_.size() && events_[next_].Frame <= frame) {
    const InputScriptEvent& e = events_[next_++];
    switch (e.Type) {
      case InputScriptEvent::Kind::Key: {
        // Read before the injection, so that Repeat tells whether the key was already held.
        bool wasDown = input.IsKeyPressed(e.Key);
        input.InjectKey(e.Key, e.Down);
        if (e.Down && keyDown) {
          app::KeyEvent k;
          k.Key = e.Key;
          k.VirtualKey = app::VirtualKeyFromDik(e.Key);
          k.Shift = input.IsKeyPressed(app::Dik::LShift) || input.IsKeyPressed(app::Dik::RShift);
          k.Control = input.IsKeyPressed(app::Dik::LControl) || input.IsKeyPressed(app::Dik::RControl);
          k.Alt = input.IsKeyPressed(app::Dik::LMenu) || input.IsKeyPressed(app::Dik::RMenu);
          k.Repeat = wasDown;
          keyDown(k);
        }
        break;
      }
      case InputScriptEvent::Kind::Move:
        input.InjectMouseMove(e.X, e.Y);
        break;
      case InputScriptEvent::Kind::Button:
        input.InjectButton(static_cast<input::MouseButton>(e.Button), e.Down);
        break;
      case InputScriptEvent::Kind::Wheel:
        input.InjectWheel(e.Notches);
        break;
      case InputScriptEvent::Kind::Resize:
        if (resize) resize(e.X, e.Y);
        break;
    }
  }
  if (Finished()) input.SetPointerInjectedOnly(false);
}
