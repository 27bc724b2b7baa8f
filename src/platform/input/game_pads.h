#pragma once
// Game controllers (pads, and wheels SDL reports as controllers) through
// SDL's game-controller mappings, which name every pad's inputs alike (the
// A button is the bottom face button on any make). Pads may come and go at
// any time: each Update looks for new ones and lets go of unplugged ones, so
// plugging one in mid-race just works. Several pads read as one.
#include <array>
#include <string>
#include <vector>

namespace input {

enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct PadReading {
  bool Connected = false;  // at least one pad, or an injected reading
  // Sticks -1..1 (right and down positive), triggers 0..1.
  std::array<float, static_cast<int>(PadAxis::Count)> Axes{};
  std::array<bool, static_cast<int>(PadButton::Count)> Buttons{};

  float Axis(PadAxis a) const { return Axes[static_cast<int>(a)]; }
  bool Button(PadButton b) const { return Buttons[static_cast<int>(b)]; }
};

class GamePads {
 public:
  GamePads() = default;
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Starts SDL's controller support (no window needed); false with the reason
  // in the log when it cannot. Until then only injected readings are seen.
  bool Enable();
  bool Enabled() const { return enabled_; }
  // Opens pads plugged in since the last call, closes unplugged ones, reads
  // the state. Once a frame.
  void Update();
  // What Update read, merged over every pad (the stick pushed furthest, any
  // button held), or the injected reading while one is set.
  const PadReading& Reading() const { return reading_; }
  // Names of the open pads, for the log and the options screen.
  std::vector<std::string> Names() const;

  // Shakes every open pad: strengths 0..1 for the low and high motors.
  void Rumble(float low, float high, int durationMs);

  // Tests and scripts: a reading that replaces the pads' own until cleared.
  void Inject(const PadReading& reading);
  void ClearInjected();

 private:
  struct Pad;
  std::vector<Pad*> pads_;
  bool enabled_ = false;
  bool injected_ = false;
  PadReading reading_{};
};

// Config names of the inputs: "A", "LeftShoulder", "DpadUp"; axes "LeftX",
// "RightTrigger". "" / Count for unknown.
const char* PadButtonName(PadButton b);
const char* PadAxisName(PadAxis a);
PadButton PadButtonFromName(const std::string& name);
PadAxis PadAxisFromName(const std::string& name);

}  // namespace input
