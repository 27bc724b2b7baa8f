/*
 * Opens an OpenAL device and context for the mixer and falls back to a loopback device when no
 * ordinary one comes up. Open settles the driver choice through the process environment, tries a
 * real device, then calls OpenLoopback, and on success makes the context current. A real device
 * mixes by itself, while a loopback one advances only when Pump renders the elapsed time into a
 * scratch buffer whose contents are dropped. Close undoes either case, and Open calls it first, so
 * an object can be reopened.
 */
#include "platform/audio/mixer_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace audio::detail {
namespace {

// OpenAL Soft picks its backend once, at its first call in the process, from
// ALSOFT_DRIVERS. After that the choice is fixed, so a later request for
// silence has to use a loopback device instead.
bool& LibraryStarted() {
  static bool started = false;
  return started;
}

// An unset variable, an empty one and exactly "0" all count as off; any other text turns headless
// on.
bool HeadlessRequested() {
  const char* v = std::getenv("HALVEX_HEADLESS");
  return v && *v && std::strcmp(v, "0") != 0;
}

void ChooseDrivers(Output kind) {
  if (LibraryStarted()) return;
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  bool driversGiven = drivers && *drivers;
  // An explicit null request overrides a driver list that is already set, while headless mode
  // gives way to one: with ALSOFT_DRIVERS=wave and headless on, a normal request keeps "wave".
  if (kind == Output::Null || (HeadlessRequested() && !driversGiven)) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
  }
}

std::string ShortName(const char* deviceName) {
  if (!deviceName) return "unknown";
  // Silent() compares the stored name with "null", so this mapping is what makes the null backend
  // count as silent.
  if (std::strcmp(deviceName, "No Output") == 0) return "null";
  if (std::strcmp(deviceName, "Wave File Writer") == 0) return "wave";
  return deviceName;
}

}  // namespace

int MixerOutput::Open(Output kind, int maxSources) {
  Close();
  ChooseDrivers(kind);
  // Message routing has to be in place before the first OpenAL call below, and is set up once per
  // process here.
  if (!LibraryStarted()) RouteLibraryMessages();
  LibraryStarted() = true;

  // OpenLoopback reads the source counts by position, at indices 1 and 3, so the order of these
  // pairs matters.
  const ALCint attrs[] = {ALC_MONO_SOURCES, maxSources, ALC_STEREO_SOURCES, maxSources, 0};
  bool silentOnly = kind == Output::Null;
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  bool nullBackend = drivers && std::strcmp(drivers, "null") == 0;
  // A silent request is opened the ordinary way only if the environment names the null driver. If
  // the library started earlier with another one, this step is skipped and the loopback device
  // serves instead.
  if (!silentOnly || nullBackend) {
    device_ = alcOpenDevice(nullptr);
    if (device_) {
      context_ = alcCreateContext(device_, attrs);
      if (!context_) {
        // Without a context the device is useless; it is released here because OpenLoopback
        // overwrites device_.
        alcCloseDevice(device_);
        device_ = nullptr;
      }
    }
  }
  if (context_) {
    // The device's own name (the plain specifier is the library's name).
    const ALCchar* deviceName = alcIsExtensionPresent(device_, "ALC_ENUMERATE_ALL_EXT")
                              ? alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER)
                              : alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = ShortName(deviceName);
    ALCint rate = 0;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
    // The device may run at another rate than the stored one. A failed query leaves 0, and the
    // previous rate stays.
    if (rate > 0) mixRate_ = rate;
  } else if (!OpenLoopback(attrs)) {
    ForwardLibraryMessages();
    return kErrDevice;
  }
  ForwardLibraryMessages();
  Bind();
  // Game distances: full volume up to the minimum distance, inverse fall-off
  // scaled by the rolloff factor, none past the maximum distance.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return kOk;
}

bool MixerOutput::Connected() const {
  // No device, a loopback device or a missing extension all report true, since none of them can
  // tell of a disconnection.
  if (device_ == nullptr || loopback_ || !alcIsExtensionPresent(device_, "ALC_EXT_disconnect")) return true;
  ALCint connected = 1;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected != 0;
}

bool MixerOutput::SystemOutputAvailable() {
  ALCdevice* probe = alcOpenDevice(nullptr);
  if (probe == nullptr) return false;
  ALCint connected = 1;
  if (alcIsExtensionPresent(probe, "ALC_EXT_disconnect")) alcGetIntegerv(probe, ALC_CONNECTED, 1, &connected);
  alcCloseDevice(probe);
  return connected != 0;
}

bool MixerOutput::OpenLoopback(const ALCint* sourceAttrs) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render_) return false;
  device_ = open(nullptr);
  if (!device_) return false;
  // A loopback device has no hardware format to adopt, so it is stated here. Stereo 16-bit must
  // match scratch_, which holds two int16 values per frame.
  const ALCint attrs[] = {ALC_FREQUENCY,        mixRate_,       ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,      ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                          ALC_MONO_SOURCES,     sourceAttrs[1], ALC_STEREO_SOURCES,
                          sourceAttrs[3],       0};
  context_ = alcCreateContext(device_, attrs);
  if (!context_) {
    alcCloseDevice(device_);
    device_ = nullptr;
    return false;
  }
  loopback_ = true;
  name_ = "loopback";
  // The clock and the frame count start together, because Pump compares one with the other.
  start_ = std::chrono::steady_clock::now();
  renderedFrames_ = 0;
  return true;
}

void MixerOutput::Close() {
  if (context_) {
    // The context is released from current use before it is destroyed, and the device is closed
    // last because the context belongs to it.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
  }
  if (device_) {
    alcCloseDevice(device_);
    device_ = nullptr;
  }
  loopback_ = false;
  render_ = nullptr;
  name_.clear();
}

void MixerOutput::Bind() const {
  if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void MixerOutput::Pump() {
  if (!loopback_ || !context_) return;
  Bind();
  using namespace std::chrono;
  double seconds = duration<double>(steady_clock::now() - start_).count();
  // The target is the total since start_, not a step since the last call, so rounding errors don't
  // add up.
  auto target = static_cast<std::int64_t>(seconds * mixRate_);
  // After a long stall (a loading screen) mix at most two seconds: what was
  // due earlier is skipped, as a real device would have underrun.
  std::int64_t cap = std::int64_t(mixRate_) * 2;
  // At 44100 Hz, with nothing rendered after 10 seconds, target is 441000 and the count jumps to
  // 352800, leaving 88200 frames to mix.
  if (target - renderedFrames_ > cap) renderedFrames_ = target - cap;
  constexpr std::int64_t kChunk = 4096;
  scratch_.resize(kChunk * 2);
  while (renderedFrames_ < target) {
    // Those 88200 frames take 21 full chunks and a last one of 2184; each chunk overwrites the one
    // before.
    std::int64_t n = std::min(kChunk, target - renderedFrames_);
    render_(device_, scratch_.data(), static_cast<ALCsizei>(n));
    renderedFrames_ += n;
  }
}

}  // namespace audio::detail
