#pragma once
// Plain types of the audio library: vectors, result codes, channel status and
// the descriptions that start a channel or open the device. Zero-initialised
// fields mean "default" wherever that makes sense.
#include <cstdint>

namespace audio {

// A point or direction in the game's coordinates: left-handed, x to the
// right, y up, z forward (the library converts for the mixer).
struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Every call returns a non-negative value on success and one of these on
// failure. Sample ids and channel ids start at 1 and are never reused while
// the device lives, so a stale id is reported as such instead of reaching
// another sound.
enum Result : int {
  kOk = 0,
  kErrNotInitialised = -1,  // Init has not succeeded (or Free was called)
  kErrFileNotFound = -2,    // the file does not exist
  kErrBadFile = -3,         // the file is not audio the decoder can read
  kErrInvalidSample = -4,   // no such sample id
  kErrInvalidChannel = -5,  // no such channel id
  kErrInvalidParameter = -6,
  kErrNoFreeChannel = -7,   // every channel is busy with a sound of higher priority
  kErrDevice = -8,          // the mixer refused the call
  kErrAlreadyInitialised = -9,
};

// Short English text for a result code, for logs.
const char* ResultText(int code);

// What Device::ChannelStatus returns for a channel id that was handed out.
enum ChannelState : int {
  kChannelStopped = 0,  // finished, stopped, or its sample was unloaded
  kChannelPlaying = 1,
  kChannelPaused = 2,   // paused, or created with start = false
};

// How a channel is started. Volume 0..100 (linear gain volume/100);
// frequency in Hz, 0 meaning the file's own rate (changing it changes the
// pitch and the speed); pan 0 (left) .. 128 (centre) .. 255 (right), flat
// sounds only; priority: when every channel is busy, the one with the lowest
// priority (the oldest among equals) is taken over, but never one with a
// higher priority than the new sound.
struct PlayDesc {
  bool Loop = false;
  int Group = 0;  // the caller's number for the channel, kept as given
  bool Start = true;
  int Priority = 50;
  int Volume = 100;
  int Frequency = 0;
  int Pan = 128;
  // Positional sounds: inverse-distance attenuation, full volume up to
  // MinDistance and no further fall-off beyond MaxDistance (game units).
  bool Positional = false;
  Vec3 Position;
  Vec3 Velocity;  // game units per second, for the Doppler shift
  float MinDistance = 1;
  float MaxDistance = 10000;
};

enum class Output {
  // The system's default output. When it cannot be opened, or when
  // HALVEX_HEADLESS is set (and ALSOFT_DRIVERS does not say otherwise),
  // the silent output is used instead, so the game runs the same way.
  Default,
  // Silent output: every sound is mixed in real time and thrown away.
  Null,
};

struct DeviceDesc {
  Output OutputKind = Output::Default;
  // Channels that can sound at once (0 = 128).
  int MaxChannels = 0;
  // Streamed files are decoded this many seconds ahead (0 = 2.0). The queue
  // is refilled by Device::Update from the game loop, so it has to cover the
  // longest frame, including a loading screen.
  double StreamAheadSeconds = 0;
  // How often Update asks whether the output device is still there (0 =
  // 500 ms), and, once it went away, how often it tries the system's default
  // output again (0 = 2000 ms).
  int DeviceCheckMs = 0;
  int ReconnectMs = 0;
};

}  // namespace audio
