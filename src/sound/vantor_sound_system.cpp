/*
 * Plays sounds by name and group on top of TSoundSystem. table_ holds plain pointers to loaded
 * sounds that the device owns, so a sound has to leave the table before the device frees it.
 * Requests turn the name into a key, find the sound in the table and act on it, and most log a
 * miss. Volumes multiply up from the effects volume, the list volume and the percentage of the
 * call. UpdateSounds belongs in every frame: it clears the marks that block a second start, moves
 * the fades on and updates the library.
 */
#include "sound/vantor_sound_system.h"

#include <algorithm>
#include <cmath>

#include "common/ui_sounds.h"
#include "platform/audio/decoder.h"
#include "platform/os/ascii.h"
#include "platform/os/ini_file.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

std::unique_ptr<TVantorSoundSystem> SoundManager;

namespace {

// Tried in this order when a name has no exact match, so an .ogg wins over a .wav of the same
// name.
const char* const kExtensions[] = {".ogg", ".wav", ".mp3"};
constexpr int kSpeakerQuad = 3;

TSoundVector ToSound(const Vector3& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Builds the form in which a loaded sound keeps its FileName: "Horn.WAV" becomes "sfx\horn.wav".
// Lookups depend on both sides being lower case.
std::string Key(const std::string& name) { return "sfx\\" + os::AsciiLower(name); }

// Round to nearest, halves to even (the default floating-point rounding).
int RoundVolume(double v) { return static_cast<int>(std::nearbyint(v)); }

// Remembers which manager the interface hook points to, so that destroying another one leaves the
// hook in place.
const TVantorSoundSystem* g_uiSoundManager = nullptr;

}  // namespace

TVantorSoundSystem::TVantorSoundSystem(const std::string& baseDir, int effectsVolume) {
  SoundLog("sound init");
  baseDir_ = baseDir;
  effectsVolume_ = std::clamp(effectsVolume, 0, 100);
  device_ = std::make_unique<TSoundSystem>();
  device_->SetBaseDir(baseDir_);
  device_->ListenerPosition = {};
  device_->ListenerVelocity = {};
  // The sink captures this, so the manager must stay at its address for as long as the device
  // lives. The destructor resets the device itself, while logging still works.
  device_->LogSink = [this](const std::string& line) { SoundLog(line); };
  // The device may have failed before it had anywhere to say so.
  if (device_->InitResult() < 0)
    SoundLog("TSoundSystem: Unable init sound system. ErrorCode: " +
             std::to_string(device_->InitResult()));
  SoundLog("sound output: " + device_->Library().OutputName());
  device_->Library().UpdateListener();
  device_->Library().SetSpeakerMode(kSpeakerQuad);
  device_->ApplyListener();
}

TVantorSoundSystem::~TVantorSoundSystem() {
  // The hook calls through a raw pointer to this manager, so it is taken down before anything is
  // released.
  if (g_uiSoundManager == this) {
    SetUiSoundPlayer(nullptr);
    g_uiSoundManager = nullptr;
  }
  device_->PurgeUnloaded();
  for (TSound* s : table_) {
    s->Stop();
    s->Unload();
  }
  // The pointers are dropped before the device, which owns the sounds, destroys them.
  table_.clear();
  device_.reset();
  SoundLog("fin destroy");
}

void TVantorSoundSystem::SoundLog(const std::string& text) const { os::LogLine("ss :" + text); }

std::string TVantorSoundSystem::ListPath(const std::string& file) const {
  bool absolute = !file.empty() && (file[0] == '/' || file[0] == '\\');
  return os::GamePath(absolute ? file : baseDir_ + file);
}

bool TVantorSoundSystem::ForEachListEntry(
    const std::string& file, const std::function<void(const os::IniFile&, const std::string&)>& entry) {
  std::string path = ListPath(file);
  if (!os::FileExists(path)) {
    SoundLog("No SFX filelist " + path);
    os::ShowError("Error", "No SFX filelist");
    return false;
  }
  os::IniFile list(path);
  // Sections are named "1" to "100". Gaps are allowed, and a higher number is not read.
  for (int n = 1; n <= 100; ++n) {
    std::string section = std::to_string(n);
    if (list.SectionExists(section)) entry(list, section);
  }
  return true;
}

namespace {
// Volume and group are one byte each in the table.
int ListGroup(const os::IniFile& list, const std::string& section) {
  // 300 becomes 255 and -1 becomes 0. Loading and unloading both use this function, so they arrive
  // at the same group for the same entry.
  return std::clamp(list.ReadInteger(section, "group", 0), 0, 255);
}
}  // namespace

void TVantorSoundSystem::LoadSoundList(const std::string& file) {
  ForEachListEntry(file, [this](const os::IniFile& list, const std::string& section) {
    std::string name = list.ReadString(section, "name", "");
    int vol = std::clamp(list.ReadInteger(section, "vol", 100), 0, 255);
    int pitch = list.ReadInteger(section, "pitch", 1);
    bool loop = list.ReadInteger(section, "loop", 0) != 0;
    bool positional = list.ReadBool(section, "3d", true);
    // Matters only when "3d" is off, because LoadSound looks at positional first.
    bool music = list.ReadBool(section, "music", true);
    LoadSound(name, vol, ListGroup(list, section), music, positional, loop, pitch);
  });
}

void TVantorSoundSystem::UnloadSoundList(const std::string& file) {
  bool found = ForEachListEntry(file, [this](const os::IniFile& list, const std::string& section) {
    std::string name = list.ReadString(section, "name", "");
    int group = ListGroup(list, section);
    // Checked first so that an entry that was never loaded, for example at effects volume 0, does
    // not log a failed unload.
    if (FindLoaded(Key(name), group)) UnloadSound(name, group);
  });
  if (found) device_->PurgeUnloaded();
}

void TVantorSoundSystem::LoadSound(const std::string& name, int volumePercent, int group,
                                   bool music, bool positional, bool loop, int /*pitch*/) {
  // With the effects volume at 0 nothing is loaded at all, and later requests are answered as for
  // a missing sound.
  if (effectsVolume_ == 0) return;
  // The key includes the extension and the group counts too, so "horn.ogg" and "horn.wav", or one
  // file in two groups, are separate sounds.
  if (FindLoaded(Key(name), group)) {
    SoundLog(name + "already loaded - skip");
    return;
  }
  if (LoadedCount() >= kMaxSounds) {
    SoundLog("too many sounds loaded (" + std::to_string(kMaxSounds) + ") - skip " + name);
    return;
  }
  SoundLog(std::to_string(LoadedCount()));
  SoundLog(positional ? "3d" : "no3d");
  std::string file = baseDir_ + "sfx\\" + name;
  if (!os::FileExists(file)) {
    SoundLog("No SOUND file " + file);
    return;
  }
  SoundKind kind = positional ? SoundPositional : (music ? SoundStreamed : SoundFlat);
  TSound& sound = device_->NewSound();
  sound.LoadSample("sfx\\" + name, kind, group);
  // These replace the defaults of TSound, and do so before the first start, which passes them to
  // the library.
  sound.MinDistance = 7;
  sound.MaxDistance = 350;
  sound.ListVolume = std::clamp(volumePercent, 0, 255);
  // Dividing by 100.0 keeps the fraction until the single rounding: effects volume 65 and list
  // volume 50 give 32.5, which rounds to the even 32.
  sound.Volume = RoundVolume(effectsVolume_ * sound.ListVolume / 100.0);
  sound.FullVolume = sound.Volume;
  sound.Loop = loop;
  // A sound whose file would not load stays with the device, unloaded, until
  // the next purge; requests for it are answered as for a missing sound.
  if (sound.Loaded) table_.push_back(&sound);
}

void TVantorSoundSystem::UnloadSound(const std::string& name, int group) {
  TSound* sound = Lookup(name, group);
  if (!sound) {
    SoundLog("no sound to unload! : " + name);
    return;
  }
  // The order matters: the sound is stopped and unloaded while it still exists, then leaves the
  // table, and only then is freed. Freed earlier, it would leave a dangling pointer in table_.
  sound->Stop();
  sound->Unload();
  table_.erase(std::remove(table_.begin(), table_.end(), sound), table_.end());
  device_->FreeSound(sound);
  device_->PurgeUnloaded();
}

TSound* TVantorSoundSystem::FindLoaded(const std::string& key, int group) const {
  for (auto it = table_.rbegin(); it != table_.rend(); ++it)
    if ((*it)->Group == group && (*it)->FileName == key) return *it;
  return nullptr;
}

// An exact match comes first, then the name with each known extension, so "horn" finds a loaded
// "horn.ogg". exactOnly ends the search after the first step. onExactMiss runs before the
// extensions are tried, even if one of them then matches.
TSound* TVantorSoundSystem::Lookup(const std::string& name, int group, bool exactOnly,
                                   void (*onExactMiss)(const TVantorSoundSystem&)) const {
  std::string key = Key(name);
  if (TSound* s = FindLoaded(key, group)) return s;
  if (exactOnly) return nullptr;
  if (onExactMiss) onExactMiss(*this);
  for (const char* ext : kExtensions)
    if (TSound* s = FindLoaded(key + ext, group)) return s;
  return nullptr;
}

const TSound* TVantorSoundSystem::Find(const std::string& name, int group) const {
  return Lookup(name, group);
}

int TVantorSoundSystem::ScaledVolume(int listVolume, int percent) const {
  // With effects volume 80, list volume 50 and 50 percent: 80 * 50 / 100 is 40, and half of that
  // is 20.
  return RoundVolume(effectsVolume_ * listVolume / 100.0 * percent / 100.0);
}

bool TVantorSoundSystem::ChannelPlaying(const TSound& sound) {
  return device_->Library().ChannelStatus(sound.Channel) == audio::kChannelPlaying;
}

void TVantorSoundSystem::Start(TSound& sound, const std::string& name, int group) {
  int r = sound.PlaySound3D(sound.Position, TSoundVector{}, sound.Loop);
  if (r < 0) SoundLog("ERROR " + name + " : " + std::to_string(r) + " group :" + std::to_string(group));
  // Set even when the start failed, so the sound is not tried again until UpdateSounds clears the
  // mark.
  sound.PlayedThisFrame = true;
}

void TVantorSoundSystem::PlaySound(const std::string& name, int group) {
  TSound* sound = Lookup(name, group);
  if (!sound) {
    SoundLog("brak dzwieku (play) " + name);
    return;
  }
  // Stops a second start within one frame. A sound still playing from an earlier frame is started
  // again, unlike in PlayIfStopped.
  if (sound->PlayedThisFrame) {
    SoundLog("podwojne wywolanie (play) " + name);
    return;
  }
  Start(*sound, name, group);
}

void TVantorSoundSystem::PlayIfStopped(const std::string& name, int group, int percent) {
  TSound* sound = Lookup(name, group);
  if (!sound) {
    SoundLog("no sfx!!! " + name);
    return;
  }
  if (sound->PlayedThisFrame) return;
  const int status = device_->Library().ChannelStatus(sound->Channel);
  if (status == audio::kChannelPlaying) return;
  // At 100 percent the current Volume is used, so a level set through SetSoundVolume is kept.
  // Other percentages are worked out from the list volume.
  const int volume = percent != 100 ? std::max(0, ScaledVolume(sound->ListVolume, percent))
                                    : sound->Volume;
  if (status == audio::kChannelPaused) {
    // A paused sound goes on in its own channel: a new start would leave the
    // paused one holding a voice for good, and a sound paused and played
    // often (the skid) would in the end take the voices of the engine.
    sound->SetVolume(volume);
    sound->Resume();
    sound->PlayedThisFrame = true;
    return;
  }
  sound->Volume = volume;
  Start(*sound, name, group);
}

bool TVantorSoundSystem::IsPlaying(const std::string& name, int group) {
  TSound* sound = Lookup(name, group, false,
                         [](const TVantorSoundSystem& self) { self.SoundLog("nil"); });
  if (!sound) {
    SoundLog("no sound" + name);
    return false;
  }
  return ChannelPlaying(*sound);
}

double TVantorSoundSystem::SoundSeconds(const std::string& name, int group) {
  const TSound* sound = Lookup(name, group);
  double seconds = 0;
  // The length is read from the file, so the sound must be loaded but need not be playing. An
  // unknown sound or a file that cannot be probed gives 0.
  if (!sound || audio::ProbeSeconds(device_->ResolvePath(sound->FileName), seconds) != audio::kOk) return 0;
  return seconds;
}

void TVantorSoundSystem::SetSoundVolume(const std::string& name, int percent, int group) {
  TSound* sound = Lookup(name, group);
  if (!sound) {
    SoundLog("brak dzwieku " + name);
    return;
  }
  // Scaled from the list volume, not from the current one, so repeated calls do not add up: 50
  // percent twice is still 50 percent.
  sound->SetVolume(ScaledVolume(sound->ListVolume, std::clamp(percent, 0, 100)));
}

void TVantorSoundSystem::SetSoundFrequency(const std::string& name, int frequency, int group) {
  TSound* sound = Lookup(name, group);
  if (!sound) {
    SoundLog("brak dzwieku " + name);
    return;
  }
  sound->SetFrequency(frequency);
}

void TVantorSoundSystem::StopSound(const std::string& name, int group) {
  // Only the full name with its extension counts here, and a miss is not logged.
  if (TSound* sound = Lookup(name, group, true)) sound->Stop();
}

void TVantorSoundSystem::PauseSound(const std::string& name, int group) {
  TSound* sound = Lookup(name, group);
  if (!sound) {
    SoundLog("no sound to pause!");
    return;
  }
  sound->Pause();
}

void TVantorSoundSystem::FadeDown(const std::string& name, int group, bool stopAtEnd,
                                  double rate) {
  TSound* sound = Lookup(name, group);
  if (!sound) {
    SoundLog("no sound to fadedown!");
    return;
  }
  // A second call during a fade changes nothing. Otherwise VolumeBeforeFade would take the
  // half-faded level and the original volume would be lost.
  if (sound->Fading) return;
  sound->FadeVolume = sound->Volume;
  sound->VolumeBeforeFade = sound->Volume;
  sound->FadeRate = rate;
  sound->FadeStopsAtEnd = stopAtEnd;
  sound->Fading = true;
}

void TVantorSoundSystem::StopAll() {
  for (TSound* s : table_) {
    s->Stop();
    // A fade cut short gives the volume back, so the next start is not
    // stuck at whatever level the fade had reached.
    if (s->Fading) s->Volume = s->VolumeBeforeFade;
    s->Fading = false;
  }
}

void TVantorSoundSystem::UpdateSounds(double step) {
  for (TSound* s : table_) {
    s->PlayedThisFrame = false;
    if (!s->Fading) continue;
    // The level is kept as a double because a step may be smaller than one volume unit. From 80
    // with rate 2 and step 0.1 it goes 79.8, 79.6, 79.4, and the channel volume changes to 79 only
    // at the third step.
    s->FadeVolume = std::max(0.0, s->FadeVolume - step * s->FadeRate);
    s->SetVolume(RoundVolume(s->FadeVolume));
    // The rounded volume decides, so a fade ends once its level is at 0.5 or below. One that stops
    // the sound restores the old volume for the next start; the other kind leaves it playing at
    // volume 0.
    if (s->Volume <= 0) {
      s->Fading = false;
      if (s->FadeStopsAtEnd) {
        s->Stop();
        s->Volume = s->VolumeBeforeFade;
      }
    }
  }
  // Comes after the loop, so the volumes and stops of this frame are already with the library.
  device_->Library().Update();
}

void TVantorSoundSystem::SetListenerPosition(const Vector3& position, const Vector3& velocity) {
  device_->ListenerPosition = ToSound(position);
  device_->ListenerVelocity = ToSound(velocity);
  device_->Library().UpdateListener();
  // Sends all four listener vectors, so the orientation set last goes along with the new position.
  device_->ApplyListener();
}

void TVantorSoundSystem::SetListenerOrientation(const Vector3& front, const Vector3& top) {
  device_->ListenerFront = ToSound(front);
  device_->ListenerTop = ToSound(top);
  device_->Library().UpdateListener();
  device_->ApplyListener();
}

void TVantorSoundSystem::SetSoundPosition(const std::string& name, int group,
                                          const Vector3& position, const Vector3& velocity) {
  TSound* sound = Lookup(name, group);
  if (!sound) {
    SoundLog("brak dzwieku (play) " + name);
    return;
  }
  // Both values are stored even when nothing is playing. The next start uses the stored position,
  // but begins with zero velocity.
  sound->SetPosition(ToSound(position));
  sound->SetVelocity(ToSound(velocity));
}

// The manager must outlive the hook, which its destructor removes. Interface sounds play from
// group 0 and obey the limit of one start per frame in PlaySound. A later call with another
// manager takes the hook over.
void InstallUiSounds(TVantorSoundSystem& manager) {
  g_uiSoundManager = &manager;
  TVantorSoundSystem* target = &manager;
  SetUiSoundPlayer([target](const std::string& name) { target->PlaySound(name, 0); });
}
