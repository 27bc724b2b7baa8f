#pragma once
// The sound device layer: TSoundSystem starts the audio library, holds the
// listener and owns every loaded sound; TSound is one loaded sound file with
// its playback parameters and the channel of its last start. Only the sound
// manager (vantor_sound_system.h) uses this layer. It never throws: problems
// go to the log sink with the library's negative result code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/device.h"

using TSoundVector = audio::Vec3;

// How a sound is loaded and played.
enum SoundKind : std::uint8_t {
  SoundPositional = 0,  // 3D, in memory
  SoundFlat = 1,        // 2D, in memory
  SoundStreamed = 2,    // 2D, decoded from disk while it plays (music)
};

class TSoundSystem;

class TSound {
 public:
  // Use TSoundSystem::NewSound; the device owns every sound.
  explicit TSound(TSoundSystem& device);
  // Logs "destroy : " + file name and unloads when loaded.
  ~TSound();
  TSound(const TSound&) = delete;
  TSound& operator=(const TSound&) = delete;

  // Loads `fileName` (relative names are taken from the device's base
  // folder) as `kind` in `group`. Shares the sample of a loaded sound of the
  // same name, group and kind instead of loading the file twice.
  void LoadSample(const std::string& fileName, SoundKind kind, int group);
  void Unload();
  // Starts a playback with the stored parameters; returns the channel id or a
  // negative result code.
  int PlaySound3D(const TSoundVector& position, const TSoundVector& velocity, bool loop);
  // Each stores the value and passes it on to the live channel.
  void SetVolume(int volume);
  void SetFrequency(int frequency);
  void SetMinDistance(int distance);
  void SetMaxDistance(int distance);
  void SetPosition(const TSoundVector& position);
  void SetVelocity(const TSoundVector& velocity);
  // Every channel of the sample.
  void Stop();
  // Silences the sound while it stays loaded.
  void Pause();
  // Goes on with the paused channel of the last start.
  void Resume();

  TSoundSystem& Device;
  int Sample = 0;
  int Channel = 0;  // 0 = never started (or stopped)
  SoundKind Kind = SoundPositional;
  std::string FileName;  // as loaded, lower case
  int Group = 0;
  bool Loaded = false;
  int Volume = 80;     // 0..100
  int Frequency = 0;   // Hz; 0 = the file's own
  int MinDistance = 400;
  int MaxDistance = 4000;
  TSoundVector Position;
  TSoundVector Velocity;
  bool Loop = false;

  // Kept by the sound manager.
  int ListVolume = 100;  // percent, from the sound list
  int FullVolume = 0;    // channel volume right after loading
  bool PlayedThisFrame = false;
  bool Fading = false;
  bool FadeStopsAtEnd = true;
  int VolumeBeforeFade = 0;
  double FadeVolume = 0;
  double FadeRate = 0;  // volume units per time unit of UpdateSounds
};

using SoundLogSink = std::function<void(const std::string& line)>;

class TSoundSystem {
 public:
  // Starts the library (on the silent output when there is no sound device)
  // and applies the listener factors.
  TSoundSystem();
  // Frees every sound, last first, then closes the library.
  ~TSoundSystem();
  TSoundSystem(const TSoundSystem&) = delete;
  TSoundSystem& operator=(const TSoundSystem&) = delete;

  // A new, unloaded sound owned by the device (appended to Sounds).
  TSound& NewSound();
  // Destroys a sound of this device; other pointers stay valid.
  void FreeSound(TSound* sound);
  // The last sound (in creation order) whose file name equals `name` as
  // given and whose group is `group`; null when none.
  TSound* FindSound(const std::string& name, int group) const;
  int Count() const { return static_cast<int>(Sounds.size()); }

  void SetFactors(float rolloff, float distance, float doppler);
  // Hands position, front, top and velocity to the library, then purges.
  void ApplyListener();
  // Frees every sound that is not loaded, last first.
  void PurgeUnloaded();

  // Where relative file names are looked up ("" = the working folder).
  void SetBaseDir(const std::string& dir) { baseDir_ = dir; }
  // The path a file name of a sound opens (through the game's path rules).
  std::string ResolvePath(const std::string& fileName) const;
  // True when another loaded sound than `except` uses `sample`.
  bool SampleShared(const TSound* except, int sample) const;

  void Log(const std::string& line) const {
    if (LogSink) LogSink(line);
  }

  audio::Device& Library() { return library_; }
  // The result of starting the library (kOk or a negative code), so the
  // manager can report a failure once its log is attached.
  int InitResult() const { return initResult_; }

  std::vector<std::unique_ptr<TSound>> Sounds;
  SoundLogSink LogSink;
  float RolloffFactor = 0.003f;
  float DistanceFactor = 0.032f;
  float DopplerFactor = 1.0f;
  TSoundVector ListenerPosition;
  TSoundVector ListenerVelocity;
  TSoundVector ListenerFront;
  TSoundVector ListenerTop;

 private:
  audio::Device library_;
  int initResult_ = 0;
  std::string baseDir_;
};
