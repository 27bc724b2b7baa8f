#pragma once
// The mixer's output: an OpenAL Soft device and context. Opens the system's
// output, or the silent one when asked to, when running headless, or when no
// output can be opened, so that everything above behaves the same with or
// without a sound card. Internal to the audio library.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_types.h"

namespace audio::detail {

// The sound libraries' own messages (ALSA's errors, OpenAL Soft's log) go to
// the engine log instead of the terminal. Route before the first OpenAL call
// of the process; Forward, called after it, hands over what OpenAL Soft has
// written since (and then once per frame).
void RouteLibraryMessages();
void ForwardLibraryMessages();

class MixerOutput {
 public:
  MixerOutput() = default;
  ~MixerOutput() { Close(); }
  MixerOutput(const MixerOutput&) = delete;
  MixerOutput& operator=(const MixerOutput&) = delete;

  // kOk or kErrDevice (not even the silent output could be created).
  int Open(Output kind, int maxSources);
  void Close();
  bool IsOpen() const { return context_ != nullptr; }
  // Makes this context the current one (several devices may exist in tests).
  void Bind() const;
  // Where the device mixes by itself this does nothing. The fallback silent
  // output is a loopback device that mixes only when asked: this renders the
  // time that passed since the last call, so sounds still end on time.
  void Pump();

  // False once the device has gone away (unplugged, the sound server
  // stopped): it then mixes nothing and never comes back by itself.
  bool Connected() const;
  // Whether the system's default output can be opened now (opened and
  // closed again to find out).
  static bool SystemOutputAvailable();

  // Nothing of what it mixes is heard or kept: the null output or the
  // loopback fallback.
  bool Silent() const { return loopback_ || name_ == "null"; }
  // "null", "wave", "loopback" or the name of the system device.
  const std::string& Name() const { return name_; }
  int MixRate() const { return mixRate_; }

 private:
  bool OpenLoopback(const ALCint* sourceAttrs);

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  std::chrono::steady_clock::time_point start_{};
  std::int64_t renderedFrames_ = 0;
  std::vector<std::int16_t> scratch_;
  std::string name_;
  int mixRate_ = 44100;
};

}  // namespace audio::detail
