#pragma once
// The audio library: samples (sound files loaded into memory or streamed from
// disk), channels (one playback of a sample, flat or positional) and the
// listener, mixed by OpenAL Soft. One narrow API: Init, then load and play,
// Update once per frame, Free. Every call returns a result (>= 0 success,
// negative audio::Result on failure) and never throws.
//
// Streamed samples are decoded a few seconds ahead; Device::Update refills
// the queue from the game loop (there is no audio thread of our own; the
// mixer runs in OpenAL Soft's).
#include <memory>
#include <string>

#include "platform/audio/audio_types.h"

namespace audio {

class Device {
 public:
  Device();
  ~Device();  // Free()
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Opens the output (see Output). kOk, kErrAlreadyInitialised or kErrDevice.
  int Init(const DeviceDesc& desc = {});
  // Stops everything, unloads every sample and closes the output.
  void Free();
  bool Valid() const;
  // The output device can go away while the game runs (headphones pulled,
  // the sound server restarted). Update notices, logs it and carries on on
  // the silent output, every channel still in its state; it keeps trying the
  // system's default output and moves everything back when there is one.
  // Short sounds that were playing at that moment are dropped; loops,
  // streams and paused channels go on.
  bool OutputLost() const;
  // For tests: as if the device had just gone away.
  void SimulateOutputLoss();
  // Which output mixes: "null", "wave", "loopback" (silent fallback) or the
  // system device's name; empty before Init.
  std::string OutputName() const;

  // --- Samples -------------------------------------------------------------
  // Loads `path` (used as given). inMemory: decoded at once into memory;
  // otherwise only checked, and every channel of it decodes from disk while
  // it plays. Returns the sample id (>= 1), kErrNotInitialised,
  // kErrFileNotFound or kErrBadFile.
  int LoadSample(const std::string& path, bool inMemory);
  // Stops the sample's channels and frees it.
  int UnloadSample(int sample);
  // The file's own rate in Hz (what Frequency 0 plays at).
  int SampleRate(int sample) const;
  int SampleCount() const;

  // --- Channels ------------------------------------------------------------
  // Starts (or, with Start false, prepares paused) a playback of the sample.
  // Returns the channel id (>= 1) or an error.
  int Play(int sample, const PlayDesc& desc);
  // Every channel of the sample.
  int StopSample(int sample);
  int PauseSample(int sample);
  int ResumeSample(int sample);
  int StopChannel(int channel);
  int PauseChannel(int channel);
  int ResumeChannel(int channel);
  // ChannelState of a channel id handed out before, or kErrInvalidChannel.
  int ChannelStatus(int channel);
  int SetVolume(int channel, int volume);           // 0..100
  int SetFrequency(int channel, int frequencyHz);  // 0 = the file's own
  int SetPan(int channel, int pan);                 // 0..255, flat channels
  // Positional channels only (flat ones answer kErrInvalidParameter).
  int SetMinMaxDistance(int channel, float minDistance, float maxDistance);
  int SetPosition(int channel, const Vec3& position);
  int SetVelocity(int channel, const Vec3& velocity);
  // Channels currently playing (not paused, not finished; a stream that ran
  // dry during a long frame counts, as it goes on with the next refill).
  int PlayingChannels();
  // Channels holding a voice: playing or paused.
  int ChannelCount() const;

  // --- Listener ------------------------------------------------------------
  // front and top need not be unit length; a zero front (or a top parallel
  // to it) keeps a sensible default orientation rather than silencing 3D.
  int SetListener(const Vec3& position, const Vec3& front, const Vec3& top, const Vec3& velocity);
  // Attenuation scale of every positional channel (0 = none; 1 = a halving
  // per doubling of the distance beyond the minimum). Must be >= 0.
  int SetRolloffFactor(float factor);
  // Metres per game unit, for the speed of sound of the Doppler shift. > 0.
  int SetDistanceFactor(float factor);
  // Strength of the Doppler shift (0 = none, 1 = natural). Must be >= 0.
  int SetDopplerFactor(float factor);
  float RolloffFactor() const;
  float DistanceFactor() const;
  float DopplerFactor() const;
  // Listener and channel changes are applied as they are made; this makes
  // sure the mixer has taken every change so far in one step.
  int UpdateListener();
  // The speaker layout the game asks for (1 headphones, 2 mono, 3 quad,
  // 4 stereo, 5 surround, 6 5.1, 7 7.1; 0 the system's). The output keeps
  // the layout the system is configured for; the request is stored.
  int SetSpeakerMode(int mode);
  int SpeakerMode() const;

  // Once per frame: refills the streams, frees the channels that finished.
  void Update();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace audio
