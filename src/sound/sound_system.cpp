/*
 * Wraps the audio library in a device that owns the sounds, while every sound refers back to the
 * device for loading, playing and logging. Sample names the data in the library and Channel the
 * sound's latest start. Several sounds may share one Sample, so unloading first asks the device
 * whether another one still uses it. Failures are logged and show in the state, for example as
 * Loaded staying false, instead of being thrown. Sounds reach the library through the device, so
 * they must be gone before it closes.
 */
#include "sound/sound_system.h"

#include <algorithm>

#include "platform/os/ascii.h"
#include "platform/os/paths.h"

namespace {
const std::string kDeviceName = "TSoundSystem";
}

// --- TSoundSystem ------------------------------------------------------------

TSoundSystem::TSoundSystem() {
  // The library comes first: factors handed to it before it runs would be
  // lost, and the listener would keep the library's defaults.
  initResult_ = library_.Init();
  if (initResult_ < 0) {
    Log(kDeviceName + ": Unable init sound system. ErrorCode: " + std::to_string(initResult_));
  }
  SetFactors(RolloffFactor, DistanceFactor, DopplerFactor);
}

// Sounds unload their samples through library_, so the list has to be empty before the library is
// freed.
TSoundSystem::~TSoundSystem() {
  while (!Sounds.empty()) Sounds.pop_back();  // last first, each logs itself
  library_.Free();
}

// The list holds pointers, so a sound keeps its address when the vector grows and the returned
// reference stays good until the sound is freed.
TSound& TSoundSystem::NewSound() {
  Sounds.push_back(std::make_unique<TSound>(*this));
  return *Sounds.back();
}

// A pointer that is not in the list, null included, is ignored.
void TSoundSystem::FreeSound(TSound* sound) {
  auto it = std::find_if(Sounds.begin(), Sounds.end(),
                         [sound](const std::unique_ptr<TSound>& s) { return s.get() == sound; });
  if (it == Sounds.end()) return;
  // Moved out first, so the list is consistent while the sound's destructor
  // looks at the other sounds.
  std::unique_ptr<TSound> doomed = std::move(*it);
  // The sound dies at the end of this function, after its slot is gone. Its destructor calls
  // SampleShared, which walks Sounds and would dereference the emptied slot if it were still
  // there.
  Sounds.erase(it);
}

TSound* TSoundSystem::FindSound(const std::string& name, int group) const {
  for (auto it = Sounds.rbegin(); it != Sounds.rend(); ++it) {
    if ((*it)->Group == group && os::AsciiLower((*it)->FileName) == name) return it->get();
  }
  return nullptr;
}

void TSoundSystem::SetFactors(float rolloff, float distance, float doppler) {
  RolloffFactor = rolloff;
  DistanceFactor = distance;
  DopplerFactor = doppler;
  // The field already holds the requested value. If the library refuses it, the field goes back to
  // what the library reports, so both agree. One refused factor does not keep the others from
  // being set.
  if (int r = library_.SetRolloffFactor(rolloff); r < 0) {
    Log(kDeviceName + ": Unable to set RolloffFactor. ErrorCode: " + std::to_string(r));
    RolloffFactor = library_.RolloffFactor();
  }
  if (int r = library_.SetDistanceFactor(distance); r < 0) {
    Log(kDeviceName + ": Unable to set DistanceFactor. ErrorCode: " + std::to_string(r));
    DistanceFactor = library_.DistanceFactor();
  }
  if (int r = library_.SetDopplerFactor(doppler); r < 0) {
    Log(kDeviceName + ": Unable to set DopplerFactor. ErrorCode: " + std::to_string(r));
    DopplerFactor = library_.DopplerFactor();
  }
}

// Because of the purge, a sound from NewSound that has not been loaded does not survive this call.
void TSoundSystem::ApplyListener() {
  library_.SetListener(ListenerPosition, ListenerFront, ListenerTop, ListenerVelocity);
  PurgeUnloaded();
}

void TSoundSystem::PurgeUnloaded() {
  // Counting down keeps the indices still to be visited valid when an erase shifts the later ones.
  // The test runs before the decrement, so index 0 is visited and the unsigned counter is not used
  // after it wraps.
  for (std::size_t i = Sounds.size(); i-- > 0;) {
    if (i < Sounds.size() && !Sounds[i]->Loaded) FreeSound(Sounds[i].get());
  }
}

// The base folder is put in front as it stands, with no separator added, so it must end in one.
std::string TSoundSystem::ResolvePath(const std::string& fileName) const {
  bool absolute = !fileName.empty() && (fileName[0] == '/' || fileName[0] == '\\');
  return os::GamePath(absolute || baseDir_.empty() ? fileName : baseDir_ + fileName);
}

bool TSoundSystem::SampleShared(const TSound* except, int sample) const {
  for (const auto& s : Sounds)
    if (s.get() != except && s->Loaded && s->Sample == sample) return true;
  return false;
}

// --- TSound ------------------------------------------------------------------

TSound::TSound(TSoundSystem& device) : Device(device) {}

TSound::~TSound() {
  Device.Log("destroy : " + FileName);
  if (Loaded) Unload();
}

void TSound::LoadSample(const std::string& fileName, SoundKind kind, int group) {
  // The old sample is let go before the new file is checked, so a missing file leaves the sound
  // unloaded.
  if (Loaded) Unload();
  std::string path = Device.ResolvePath(fileName);
  if (!os::FileExists(path)) {
    Device.Log("Sound not loaded: File \"" + fileName + "\" doesnt exists");
    return;
  }
  TSound* twin = Device.FindSound(fileName, group);
  // The kind must match too, because a streamed sample is loaded with a different flag than one
  // held in memory.
  if (twin && twin != this && twin->Loaded && twin->Kind == kind) {
    Kind = kind;
    FileName = os::AsciiLower(fileName);
    Group = group;
    Sample = twin->Sample;
    Loaded = true;
    return;
  }
  Kind = kind;
  FileName = os::AsciiLower(fileName);
  Group = group;
  int r = Device.Library().LoadSample(path, kind != SoundStreamed);
  // Handles start at 1, so 0 counts as a failure like the negative codes. Name, kind and group are
  // set by then, but Loaded stays false and the next purge frees the sound.
  if (r < 1) {
    Device.Log("Sound not loaded: " + fileName + ". ErrorCode: " + std::to_string(r));
    return;
  }
  Sample = r;
  Device.Log("Sound loaded: " + fileName + " Group: " + std::to_string(group));
  Loaded = true;
}

void TSound::Unload() {
  // A sample shared with another loaded sound stays in the library until the
  // last of them lets go, so the other one keeps playing.
  if (!Device.SampleShared(this, Sample)) Device.Library().UnloadSample(Sample);
  Loaded = false;
  Device.Log("Sound unloaded: " + FileName);
}

int TSound::PlaySound3D(const TSoundVector& position, const TSoundVector& velocity, bool loop) {
  // The new start replaces the channel this sound knows of; a paused one
  // would never finish and never be reached again.
  if (Channel > 0 && Device.Library().ChannelStatus(Channel) == audio::kChannelPaused)
    Device.Library().StopChannel(Channel);
  Position = position;
  Velocity = velocity;
  Loop = loop;
  audio::PlayDesc desc;
  desc.Loop = loop;
  desc.Start = true;
  desc.Priority = 50;
  desc.Volume = Volume;
  desc.Frequency = Frequency;
  // Only a positional sound passes on its group, position and distances. The flat and streamed
  // kinds play in group 0 with a pan instead.
  if (Kind == SoundPositional) {
    desc.Group = Group;
    desc.Positional = true;
    desc.Position = position;
    desc.Velocity = velocity;
    desc.MinDistance = static_cast<float>(MinDistance);
    desc.MaxDistance = static_cast<float>(MaxDistance);
  } else {
    desc.Group = 0;
    desc.Pan = 128;
  }
  // A failed start leaves a negative code in Channel, which is why the setters below test for
  // Channel > 0.
  Channel = Device.Library().Play(Sample, desc);
  return Channel;
}

void TSound::SetVolume(int volume) {
  Volume = volume;
  Device.Library().SetVolume(Channel, volume);
}

void TSound::SetFrequency(int frequency) {
  Frequency = frequency;
  // A value set before the first start is not lost: PlaySound3D hands the stored one over.
  if (Channel > 0) Device.Library().SetFrequency(Channel, frequency);
}

void TSound::SetMinDistance(int distance) {
  MinDistance = distance;
  if (Channel > 0 && Kind == SoundPositional)
    Device.Library().SetMinMaxDistance(Channel, static_cast<float>(MinDistance),
                                       static_cast<float>(MaxDistance));
}

void TSound::SetMaxDistance(int distance) {
  MaxDistance = distance;
  if (Channel > 0 && Kind == SoundPositional)
    Device.Library().SetMinMaxDistance(Channel, static_cast<float>(MinDistance),
                                       static_cast<float>(MaxDistance));
}

void TSound::SetPosition(const TSoundVector& position) {
  Position = position;
  if (Channel > 0 && Kind == SoundPositional) Device.Library().SetPosition(Channel, position);
}

void TSound::SetVelocity(const TSoundVector& velocity) {
  Velocity = velocity;
  if (Channel > 0 && Kind == SoundPositional) Device.Library().SetVelocity(Channel, velocity);
}

void TSound::Stop() {
  // Works on the sample, not on the channel, so sounds sharing this sample are stopped with it.
  // Channel goes back to 0 so that later setters do not address the old id.
  Device.Library().StopSample(Sample);
  Channel = 0;
}

// Channel is left alone, since Resume and the next PlaySound3D need it to reach the paused
// playback.
void TSound::Pause() { Device.Library().PauseSample(Sample); }

void TSound::Resume() {
  if (Channel > 0) Device.Library().ResumeChannel(Channel);
}
