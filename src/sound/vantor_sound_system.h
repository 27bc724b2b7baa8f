#pragma once
// The sound manager, the only sound interface the game uses. Sounds are files
// under "sfx\" of the base folder, loaded one by one or from sound lists
// (.rdi), and addressed by file name and group number. A name may be given
// without its extension: a lookup tries the name as it is, then with ".ogg",
// ".wav" and ".mp3". Nothing here throws; every problem is a log line
// beginning "ss :", and only a missing sound list is shown to the player.
//
// Advance it once per frame with UpdateSounds: that runs the fades and clears
// the played-this-frame marks that make PlaySound start a sound at most once
// per frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/parsers.h"
#include "sound/sound_system.h"

namespace os {
class IniFile;
}

class TVantorSoundSystem {
 public:
  // How many sounds can be loaded at once; a load beyond it is refused (and
  // logged) instead of pushing another sound out.
  static constexpr int kMaxSounds = 101;

  // baseDir: the folder that holds "sfx\" (ProgramDir, with its trailing
  // separator). effectsVolume: the setting vol_sfx, 0..100; with 0 nothing
  // is ever loaded, music included.
  TVantorSoundSystem(const std::string& baseDir, int effectsVolume);
  ~TVantorSoundSystem();
  TVantorSoundSystem(const TVantorSoundSystem&) = delete;
  TVantorSoundSystem& operator=(const TVantorSoundSystem&) = delete;

  // Sound lists: `file` relative to the base folder (or absolute).
  void LoadSoundList(const std::string& file);
  void UnloadSoundList(const std::string& file);

  // volumePercent: 0..255, relative to the effects volume. music: a flat
  // sound streams from disk. pitch is accepted and has no effect.
  void LoadSound(const std::string& name, int volumePercent, int group, bool music,
                 bool positional, bool loop, int pitch = 1);
  void UnloadSound(const std::string& name, int group);

  void PlaySound(const std::string& name, int group);
  // Starts the sound unless it is playing (or was started this frame). A
  // percent other than 100 sets its volume first; 100 keeps the current one.
  void PlayIfStopped(const std::string& name, int group, int percent);
  bool IsPlaying(const std::string& name, int group);
  // How long the loaded sound plays at its own rate, in seconds; 0 when it
  // is not loaded or its file cannot be read.
  double SoundSeconds(const std::string& name, int group);
  // Volume relative to the list and effects volume, percent 0..100.
  void SetSoundVolume(const std::string& name, int percent, int group);
  void SetSoundFrequency(const std::string& name, int frequency, int group);
  // The exact name only (no extension is tried).
  void StopSound(const std::string& name, int group);
  void PauseSound(const std::string& name, int group);
  // Fades the sound to silence at `rate` volume units per time unit of
  // UpdateSounds, then stops it and restores its volume for the next start.
  void FadeDown(const std::string& name, int group, bool stopAtEnd, double rate);
  void StopAll();
  // step: the frame time in the unit the fade rates are given in
  // (milliseconds everywhere except the intro, which passes seconds).
  void UpdateSounds(double step);

  void SetListenerPosition(const Vector3& position, const Vector3& velocity);
  void SetListenerOrientation(const Vector3& front, const Vector3& top);
  void SetSoundPosition(const std::string& name, int group, const Vector3& position,
                        const Vector3& velocity);

  // "ss :" + text to the engine log.
  void SoundLog(const std::string& text) const;

  // For the game's diagnostics and tests.
  int EffectsVolume() const { return effectsVolume_; }
  int LoadedCount() const { return static_cast<int>(table_.size()); }
  // The loaded sound a request for (name, group) reaches, or null.
  const TSound* Find(const std::string& name, int group) const;
  TSoundSystem& Device() { return *device_; }

 private:
  // The loaded sound for a request: the key "sfx\" + lower-case name as is,
  // then with each extension. onExactMiss runs when the plain key misses.
  TSound* Lookup(const std::string& name, int group, bool exactOnly = false,
                 void (*onExactMiss)(const TVantorSoundSystem&) = nullptr) const;
  TSound* FindLoaded(const std::string& key, int group) const;
  int ScaledVolume(int listVolume, int percent) const;
  void Start(TSound& sound, const std::string& name, int group);
  bool ChannelPlaying(const TSound& sound);
  std::string ListPath(const std::string& file) const;
  // Calls entry for each section "1".."100" of a sound list that exists.
  // A missing list is logged and shown to the player; returns false then.
  bool ForEachListEntry(const std::string& file,
                        const std::function<void(const os::IniFile&, const std::string&)>& entry);

  std::string baseDir_;
  int effectsVolume_ = 0;
  std::unique_ptr<TSoundSystem> device_;
  std::vector<TSound*> table_;  // loaded sounds in load order, owned by the device
};

// The one sound manager, alive from start-up to shutdown (created by the
// shell with ProgramDir and the setting vol_sfx).
extern std::unique_ptr<TVantorSoundSystem> SoundManager;

// Lets the interface widgets and dialogs ("menu_ontop.ogg", "menu_click.ogg",
// "key.ogg") play through `manager` in group 0. The hook is taken down again
// when that manager is destroyed.
void InstallUiSounds(TVantorSoundSystem& manager);
