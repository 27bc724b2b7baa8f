/*
 * Plays sounds through OpenAL for a game that holds only integer ids. LoadSample makes a sample,
 * either a filled buffer or just a path to stream from, and Play ties it to a source in a new
 * channel. The source comes from a pool and may be taken from a less important channel. Update
 * must run each frame: it watches the output device, refills streams and releases finished
 * channels. When the output changes, MoveToOutput rebuilds the OpenAL objects from the records
 * kept in Impl, so each setting is stored as well as sent to the mixer.
 */
#include "platform/audio/device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio/decoder.h"
#include "platform/audio/mixer_output.h"
#include "platform/os/log.h"

namespace audio {

const char* ResultText(int code) {
  switch (code) {
    case kOk: return "ok";
    case kErrNotInitialised: return "audio device not initialised";
    case kErrFileNotFound: return "file not found";
    case kErrBadFile: return "not a readable sound file";
    case kErrInvalidSample: return "no such sample";
    case kErrInvalidChannel: return "no such channel";
    case kErrInvalidParameter: return "invalid parameter";
    case kErrNoFreeChannel: return "no free channel";
    case kErrDevice: return "audio device error";
    case kErrAlreadyInitialised: return "audio device already initialised";
    // Calls that create something return its id, so a positive code is a success as well.
    default: return code >= 0 ? "ok" : "unknown error";
  }
}

namespace {

constexpr int kDefaultMaxChannels = 128;
constexpr double kDefaultStreamAhead = 2.0;
// The time decoded ahead is split over these: 2 seconds make four buffers of half a second.
constexpr int kStreamBuffers = 4;

// For a streamed sample only the path, rate and channel count are filled in; Frames and both
// buffers stay 0, as each channel opens its own reader.
struct SampleRec {
  std::string Path;
  bool InMemory = true;
  int Rate = 0;
  int Channels = 0;
  std::size_t Frames = 0;
  ALuint Buffer = 0;      // in-memory data in the file's layout
  ALuint MonoBuffer = 0;  // folded to mono for positional playback, made on first use
  // Remembers a failed fold, so that later plays do not try the file again.
  bool MonoFailed = false;
};

// Source and Buffers are bare OpenAL names that no destructor gives back. Erasing a record is
// right only after Release or MoveToOutput has dealt with them.
struct ChannelRec {
  int Sample = 0;
  ALuint Source = 0;
  PlayDesc Desc;
  int Rate = 0;  // of the sample, for frequency to pitch
  // The channel's own flag decides, not the OpenAL state: a source that was never started is in
  // the initial state, not the paused one.
  bool Paused = false;
  std::uint64_t Order = 0;  // start order, for taking over the oldest
  // Streaming.
  std::unique_ptr<StreamReader> Stream;
  std::vector<ALuint> Buffers;  // all buffers owned by this channel
  std::vector<ALuint> Spare;    // owned but not queued
  std::size_t BufferFrames = 0;
  // Buffers queued before the end may still be sounding, so the channel is not finished yet.
  bool Ended = false;  // the file is read to its end (and does not loop)
};

// The game's coordinates are left-handed (z forward); OpenAL's are
// right-handed (z towards the listener).
void ToAl(const Vec3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

float Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vec3 Scale(const Vec3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The helpers here call OpenAL on the current context, so the public methods bind the output
// before using them.
struct Device::Impl {
  detail::MixerOutput Output;
  int MaxChannels = kDefaultMaxChannels;
  double StreamAhead = kDefaultStreamAhead;
  std::map<int, SampleRec> Samples;
  // Counts upward only; Free and Init leave it alone, so ids from before a restart do not come
  // back for other sounds. NextChannel works the same way.
  int NextSample = 1;
  std::map<int, ChannelRec> Channels;
  int NextChannel = 1;
  std::uint64_t NextOrder = 1;
  // Sources no channel is using. AllSources lists these and the ones in use, and is what gets
  // deleted in the end.
  std::vector<ALuint> FreeSources;
  std::vector<ALuint> AllSources;
  float Rolloff = 1, Distance = 1, Doppler = 1;
  int Speaker = 0;
  // The listener as last set, to set again on a new output.
  ALfloat ListenerPosition[3] = {0, 0, 0};
  ALfloat ListenerVelocity[3] = {0, 0, 0};
  ALfloat ListenerOrientation[6] = {0, 0, -1, 0, 1, 0};

  // Watching the output device (see OutputLost).
  audio::Output Kind = audio::Output::Default;
  // Set while a default output that went away is replaced by the silent one; WatchOutput then
  // looks for a device to return to.
  bool Lost = false;
  bool LossSimulated = false;
  std::chrono::milliseconds CheckEvery{500}, RetryEvery{2000};
  std::chrono::steady_clock::time_point NextCheck{};

  bool Ready() const { return Output.IsOpen(); }

  ChannelRec* FindChannel(int id) {
    auto it = Channels.find(id);
    return it == Channels.end() ? nullptr : &it->second;
  }

  // Nobody hears a silent output: there a sample's buffer is silence as
  // long as the file, since when its channels end is all that shows (and
  // decoding a race's sounds would be most of a headless run's loading).
  std::vector<std::int16_t> Silence;  // zeros, shared by every silent buffer

  // A new buffer with the file in `layout`, and its rate, channels and
  // frames in `length`; 0 with the result code when it cannot be made.
  ALuint MakeBuffer(const std::string& path, Layout layout, SoundLength& length, int& result) {
    Pcm pcm;
    const std::int16_t* samples = nullptr;
    if (Output.Silent()) {
      result = ProbeLength(path, layout, length);
      if (result != kOk) return 0;
      samples = SilenceFor(length.Frames * length.Channels);
    } else {
      result = DecodeFile(path, layout, pcm);
      if (result != kOk) return 0;
      length = {pcm.Rate, pcm.Channels, pcm.Frames()};
      samples = pcm.Samples.data();
    }
    return UploadBuffer(samples, length, result);
  }

  const std::int16_t* SilenceFor(std::size_t samples) {
    // Growing adds zeros and nothing writes to the vector, so the contents stay silent. The
    // pointer holds only until the next growth, which is enough because alBufferData copies the
    // data.
    if (Silence.size() < samples) Silence.resize(samples);
    return Silence.data();
  }

  ALuint UploadBuffer(const std::int16_t* samples, const SoundLength& length, int& result) {
    // Clears any earlier error, which would otherwise be blamed on this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: one second of stereo at 44100 Hz is 44100 * 2 * 2 = 176400.
    alBufferData(buffer, length.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples,
                 static_cast<ALsizei>(length.Frames * length.Channels * sizeof(std::int16_t)), length.Rate);
    if (alGetError() != AL_NO_ERROR) {
      if (buffer) alDeleteBuffers(1, &buffer);
      result = kErrDevice;
      return 0;
    }
    result = kOk;
    return buffer;
  }

  // OpenAL places only mono buffers in space. A mono file's own buffer serves as it is, and a
  // stereo one is folded once and then reused.
  ALuint MonoBufferOf(SampleRec& s) {
    if (s.Channels == 1) return s.Buffer;
    if (s.MonoBuffer || s.MonoFailed) return s.MonoBuffer ? s.MonoBuffer : s.Buffer;
    int result = kOk;
    SoundLength length;
    if (Output.Silent()) {
      // Silence of the length loading found: nothing to read again.
      length = {s.Rate, 1, s.Frames};
      s.MonoBuffer = UploadBuffer(SilenceFor(s.Frames), length, result);
    } else {
      s.MonoBuffer = MakeBuffer(s.Path, Layout::Mono, length, result);
    }
    // The file changed or vanished since loading: play it unplaced.
    if (!s.MonoBuffer) s.MonoFailed = true;
    return s.MonoBuffer ? s.MonoBuffer : s.Buffer;
  }

  // Decodes the next piece of a stream into `buffer`. False when nothing is
  // left to queue.
  bool FillStream(ChannelRec& ch, ALuint buffer) {
    if (ch.Ended) return false;
    // Starts as zeros, which is what a silent output uploads unchanged.
    std::vector<std::int16_t> pcm(ch.BufferFrames * ch.Stream->Channels());
    std::size_t got = 0;
    bool rewound = false;
    // Nobody hears a silent output: the stream moves on as it would, its
    // buffers stay silent.
    const bool silent = Output.Silent();
    // The loop carries on across the end of a looped file, so no gap is heard. With 22050 frames
    // wanted and 10000 left, it takes 10000, rewinds and takes 12050 more.
    while (got < ch.BufferFrames) {
      std::size_t n = silent ? ch.Stream->Skip(ch.BufferFrames - got)
                             : ch.Stream->Read(pcm.data() + got * ch.Stream->Channels(), ch.BufferFrames - got);
      if (n > 0) {
        got += n;
        // Data since the last rewind shows that the file is not empty, so one more rewind is
        // allowed.
        rewound = false;
        continue;
      }
      // End of file: a looped stream starts over; an empty or unseekable
      // file ends instead of spinning here.
      if (!ch.Desc.Loop || rewound || !ch.Stream->Rewind()) {
        ch.Ended = true;
        break;
      }
      rewound = true;
    }
    // A last piece shorter than the buffer is still queued; only an empty one is not.
    if (got == 0) return false;
    ALenum format = ch.Stream->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, pcm.data(),
                 static_cast<ALsizei>(got * ch.Stream->Channels() * sizeof(std::int16_t)),
                 ch.Stream->Rate());
    return true;
  }

  // Takes played buffers back, refills and queues them, then starts the source if it stands still.
  // It serves the first start, resuming and the refill in each frame alike.
  void ServiceStream(ChannelRec& ch) {
    if (!ch.Stream) return;
    ALint processed = 0;
    alGetSourcei(ch.Source, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL lets only processed buffers be unqueued, so the count is asked first.
    while (processed-- > 0) {
      ALuint b = 0;
      alSourceUnqueueBuffers(ch.Source, 1, &b);
      ch.Spare.push_back(b);
    }
    while (!ch.Spare.empty() && !ch.Ended) {
      ALuint b = ch.Spare.back();
      // The buffer leaves Spare only once it is queued, so a failed fill keeps it on the list.
      if (!FillStream(ch, b)) break;
      alSourceQueueBuffers(ch.Source, 1, &b);
      ch.Spare.pop_back();
    }
    // A paused stream is still topped up, but must not be started.
    if (ch.Paused) return;
    // A frame longer than the queue (a loading screen) lets the source run
    // dry and stop; it goes on with the data just queued.
    ALint state = 0, queued = 0;
    alGetSourcei(ch.Source, AL_SOURCE_STATE, &state);
    alGetSourcei(ch.Source, AL_BUFFERS_QUEUED, &queued);
    // Once the file has ended and its buffers are taken back, nothing is queued and the source
    // stays stopped, which is how Finished recognises the end.
    if (state != AL_PLAYING && queued > 0) alSourcePlay(ch.Source);
  }

  // True when the channel has played to its end.
  bool Finished(ChannelRec& ch) {
    // Refilling comes first, so that a stream that merely ran dry is started again and not taken
    // for a finished one.
    if (ch.Stream) ServiceStream(ch);
    if (ch.Paused) return false;
    ALint state = 0;
    alGetSourcei(ch.Source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }

  // Ends a channel and returns its source to the pool. An unknown id does nothing.
  void Release(int id) {
    auto it = Channels.find(id);
    if (it == Channels.end()) return;
    ChannelRec& ch = it->second;
    alSourceStop(ch.Source);
    // Detaches the buffer or the whole queue. OpenAL refuses to delete a buffer that a source
    // still holds, so this must come before the deletion.
    alSourcei(ch.Source, AL_BUFFER, 0);
    if (!ch.Buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(ch.Buffers.size()), ch.Buffers.data());
    FreeSources.push_back(ch.Source);
    Channels.erase(it);
  }

  void ReapFinished() {
    // The ids are gathered first because Release erases from the map being walked.
    std::vector<int> done;
    for (auto& [id, ch] : Channels)
      if (Finished(ch)) done.push_back(id);
    for (int id : done) Release(id);
  }

  // A source for a new channel of `priority`, or 0.
  ALuint AcquireSource(int priority) {
    // The cheap ways come first: a free source, one from a finished sound, a new one, and only
    // then one taken from a live channel.
    if (FreeSources.empty()) ReapFinished();
    if (!FreeSources.empty()) {
      ALuint s = FreeSources.back();
      FreeSources.pop_back();
      return s;
    }
    if (static_cast<int>(AllSources.size()) < MaxChannels) {
      alGetError();
      ALuint s = 0;
      alGenSources(1, &s);
      // The mixer may run out before MaxChannels is reached; the search for a channel to take over
      // then decides.
      if (alGetError() == AL_NO_ERROR && s) {
        AllSources.push_back(s);
        return s;
      }
    }
    // Take over the least important channel, the oldest among equals.
    int victim = 0;
    const ChannelRec* best = nullptr;
    for (auto& [id, ch] : Channels) {
      // With channels of priority 50 (order 3), 50 (order 7) and 80, the one with order 3 is
      // picked. A new sound of priority 50 gets its source, one of priority 40 gets none.
      if (!best || ch.Desc.Priority < best->Desc.Priority ||
          (ch.Desc.Priority == best->Desc.Priority && ch.Order < best->Order)) {
        best = &ch;
        victim = id;
      }
    }
    if (!best || best->Desc.Priority > priority) return 0;
    Release(victim);
    // Release has just put the victim's source at the back of the list.
    ALuint s = FreeSources.back();
    FreeSources.pop_back();
    return s;
  }

  void ApplyPan(const ChannelRec& ch) {
    // A flat sound sits on a circle around the listener's head: pan 0 hard
    // left, 128 in front, 255 hard right.
    float x = std::clamp((ch.Desc.Pan - 128) / 127.0f, -1.0f, 1.0f);
    // The distance stays 1 whatever the pan. Pan 192 gives x = 64/127, about 0.50, and z about
    // -0.86; pan 0 gives -128/127, which the clamp brings to -1.
    alSource3f(ch.Source, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
  }

  void ApplyPitch(const ChannelRec& ch) {
    // 22050 Hz asked of a 44100 Hz sample gives pitch 0.5, an octave lower at half speed.
    // Frequency 0 leaves the file's own rate.
    float pitch = ch.Desc.Frequency > 0 && ch.Rate > 0
                      ? static_cast<float>(ch.Desc.Frequency) / static_cast<float>(ch.Rate)
                      : 1.0f;
    alSourcef(ch.Source, AL_PITCH, pitch);
  }

  // Pooled sources keep the settings of their last sound, so both branches set the same
  // properties; one left out would carry over from the earlier channel.
  void ApplyAll(const ChannelRec& ch) {
    alSourcef(ch.Source, AL_GAIN, ch.Desc.Volume / 100.0f);
    ApplyPitch(ch);
    if (ch.Desc.Positional) {
      ALfloat p[3], v[3];
      ToAl(ch.Desc.Position, p);
      ToAl(ch.Desc.Velocity, v);
      alSourcei(ch.Source, AL_SOURCE_RELATIVE, AL_FALSE);
      alSourcefv(ch.Source, AL_POSITION, p);
      alSourcefv(ch.Source, AL_VELOCITY, v);
      alSourcef(ch.Source, AL_REFERENCE_DISTANCE, ch.Desc.MinDistance);
      alSourcef(ch.Source, AL_MAX_DISTANCE, ch.Desc.MaxDistance);
      alSourcef(ch.Source, AL_ROLLOFF_FACTOR, Rolloff);
    } else {
      // The position is taken relative to the listener, so a flat sound keeps its side when the
      // listener moves or turns.
      alSourcei(ch.Source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(ch.Source, AL_VELOCITY, 0, 0, 0);
      alSourcef(ch.Source, AL_ROLLOFF_FACTOR, 0.0f);
      alSourcef(ch.Source, AL_REFERENCE_DISTANCE, 1.0f);
      alSourcef(ch.Source, AL_MAX_DISTANCE, 1e30f);
      ApplyPan(ch);
    }
  }

  template <class Fn>
  int ForSample(int sample, Fn fn) {
    if (!Ready()) return kErrNotInitialised;
    if (!Samples.count(sample)) return kErrInvalidSample;
    Output.Bind();
    // The ids are copied before any call because `fn` may release a channel and so change the map.
    std::vector<int> ids;
    for (auto& [id, ch] : Channels)
      if (ch.Sample == sample) ids.push_back(id);
    for (int id : ids) fn(id);
    return kOk;
  }

  // Every channel moves to a newly opened output: the old one's objects are
  // let go, the samples are loaded again and each kept channel starts again
  // where it was. `dropPlayingShots`: the old device is gone and its sources
  // stopped at an unknown point, so one-shot sounds would start over; drop
  // them.
  void MoveToOutput(audio::Output kind, bool dropPlayingShots) {
    // The old objects can only be deleted while their own context is current.
    Output.Bind();
    std::map<int, ALint> offsets;
    for (auto& [id, ch] : Channels) {
      ALint offset = 0;
      // A stream needs no offset, since its reader remembers how far it has read.
      if (!ch.Stream) alGetSourcei(ch.Source, AL_SAMPLE_OFFSET, &offset);
      offsets[id] = offset;
      alSourceStop(ch.Source);
      alSourcei(ch.Source, AL_BUFFER, 0);
      if (!ch.Buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(ch.Buffers.size()), ch.Buffers.data());
      // These names mean nothing on the new output, where the same numbers may belong to other
      // objects.
      ch.Buffers.clear();
      ch.Spare.clear();
      ch.Source = 0;
    }
    for (auto& [id, s] : Samples) {
      // Follows the channel loop, because a buffer still attached to a source cannot be deleted.
      if (s.Buffer) alDeleteBuffers(1, &s.Buffer);
      if (s.MonoBuffer) alDeleteBuffers(1, &s.MonoBuffer);
      s.Buffer = s.MonoBuffer = 0;
      s.MonoFailed = false;
    }
    if (!AllSources.empty()) alDeleteSources(static_cast<ALsizei>(AllSources.size()), AllSources.data());
    AllSources.clear();
    FreeSources.clear();
    Output.Close();
    // When the wanted output does not open, the silent one is tried, so channels can still run and
    // end.
    if (Output.Open(kind, MaxChannels) != kOk && Output.Open(audio::Output::Null, MaxChannels) != kOk) {
      os::LogLine("audio : no output could be opened again; the game goes on without sound");
      Channels.clear();
      return;
    }
    Output.Bind();
    alDopplerFactor(Doppler);
    // OpenAL wants the speed in game units per second, so the metric value is divided by the
    // distance factor.
    alSpeedOfSound(343.3f / Distance);
    alListenerfv(AL_POSITION, ListenerPosition);
    alListenerfv(AL_VELOCITY, ListenerVelocity);
    alListenerfv(AL_ORIENTATION, ListenerOrientation);
    for (auto& [id, s] : Samples) {
      // Streamed samples own no buffer, so there is nothing to rebuild.
      if (!s.InMemory) continue;
      SoundLength length;
      int result = kOk;
      s.Buffer = MakeBuffer(s.Path, Layout::AsFile, length, result);  // 0: gone since; its channels go below
    }
    for (auto it = Channels.begin(); it != Channels.end();) {
      ChannelRec& ch = it->second;
      SampleRec& s = Samples[ch.Sample];
      // A paused sound is not counted as a shot: it was not running, so its offset is known and it
      // is kept.
      const bool shot = !ch.Stream && !ch.Desc.Loop && !ch.Paused;
      const ALuint buffer = ch.Stream ? 0 : (ch.Desc.Positional ? MonoBufferOf(s) : s.Buffer);
      if ((shot && dropPlayingShots) || (!ch.Stream && buffer == 0)) {
        // Plain erasing is enough here, since the source and buffers were given up in the first
        // loop.
        it = Channels.erase(it);
        continue;
      }
      // Each kept channel gets a new source directly, so the free list stays empty until a channel
      // is released.
      alGenSources(1, &ch.Source);
      AllSources.push_back(ch.Source);
      ApplyAll(ch);
      if (ch.Stream) {
        alSourcei(ch.Source, AL_LOOPING, AL_FALSE);
        ch.Buffers.resize(kStreamBuffers);
        alGenBuffers(kStreamBuffers, ch.Buffers.data());
        ch.Spare = ch.Buffers;
        ServiceStream(ch);  // queues from where the stream was read to, and plays unless paused
      } else {
        alSourcei(ch.Source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(ch.Source, AL_LOOPING, ch.Desc.Loop ? AL_TRUE : AL_FALSE);
        alSourcei(ch.Source, AL_SAMPLE_OFFSET, offsets[it->first]);
        // Pausing a source that has not played does nothing; the Paused flag is what keeps the
        // channel waiting for ResumeChannel.
        if (ch.Paused) alSourcePause(ch.Source);
        else alSourcePlay(ch.Source);
      }
      ++it;
    }
  }

  // Once a frame: has the device gone, or (once gone) come back?
  void WatchOutput() {
    // A silent output chosen by the caller is not watched, as there is no device to lose.
    if (Kind != audio::Output::Default) return;
    const auto now = std::chrono::steady_clock::now();
    // A simulated loss does not wait for the next check.
    if (now < NextCheck && !LossSimulated) return;
    if (!Lost) {
      NextCheck = now + CheckEvery;
      if (!LossSimulated && Output.Connected()) return;
      LossSimulated = false;
      // Logged before the move, while Output still carries the name of the lost device.
      os::LogLine("audio : the output device " + Output.Name() +
                  " has gone away (unplugged, or the sound server stopped); the game goes on silently");
      MoveToOutput(audio::Output::Null, true);
      Lost = true;
      NextCheck = now + RetryEvery;
      return;
    }
    NextCheck = now + RetryEvery;
    // Asked first because moving is costly: it closes the current output and loads every in-memory
    // sample again.
    if (!detail::MixerOutput::SystemOutputAvailable()) return;
    // The sources on the silent output kept running, so their offsets hold and one-shot sounds can
    // continue.
    MoveToOutput(audio::Output::Default, false);
    // An output with this name leaves Lost set, so another try follows after RetryEvery.
    Lost = Output.Name() == "loopback";
    if (!Lost) os::LogLine("audio : output device back : " + Output.Name());
  }

  // A live channel or the error for the id.
  int Lookup(int id, ChannelRec*& out) {
    if (!Ready()) return kErrNotInitialised;
    out = FindChannel(id);
    // A channel that was released gives this error too; only ChannelStatus tells it from an id
    // that was never handed out.
    if (!out) return kErrInvalidChannel;
    Output.Bind();
    return kOk;
  }
};

Device::Device() : impl_(std::make_unique<Impl>()) {}

// Free does nothing when no output is open, so this also holds for a device that was never
// initialised or was freed before.
Device::~Device() { Free(); }

int Device::Init(const DeviceDesc& desc) {
  if (impl_->Ready()) return kErrAlreadyInitialised;
  // Zero or a negative value picks the default, here and for the times below.
  impl_->MaxChannels = desc.MaxChannels > 0 ? desc.MaxChannels : kDefaultMaxChannels;
  impl_->StreamAhead = desc.StreamAheadSeconds > 0 ? desc.StreamAheadSeconds : kDefaultStreamAhead;
  int r = impl_->Output.Open(desc.OutputKind, impl_->MaxChannels);
  if (r != kOk) return r;
  impl_->Rolloff = impl_->Distance = impl_->Doppler = 1;
  impl_->Kind = desc.OutputKind;
  impl_->Lost = impl_->LossSimulated = false;
  impl_->CheckEvery = std::chrono::milliseconds(desc.DeviceCheckMs > 0 ? desc.DeviceCheckMs : 500);
  impl_->RetryEvery = std::chrono::milliseconds(desc.ReconnectMs > 0 ? desc.ReconnectMs : 2000);
  // The device has just been opened, so the first check waits a full interval.
  impl_->NextCheck = std::chrono::steady_clock::now() + impl_->CheckEvery;
  alDopplerFactor(1.0f);
  alSpeedOfSound(343.3f);
  return kOk;
}

// Goes from users to used: channels let go of buffers and sources, then those are deleted, and the
// output closes last because deleting needs its context.
void Device::Free() {
  Impl& d = *impl_;
  if (!d.Ready()) return;
  d.Output.Bind();
  std::vector<int> ids;
  for (auto& [id, ch] : d.Channels) ids.push_back(id);
  for (int id : ids) d.Release(id);
  for (auto& [id, s] : d.Samples) {
    if (s.Buffer) alDeleteBuffers(1, &s.Buffer);
    if (s.MonoBuffer) alDeleteBuffers(1, &s.MonoBuffer);
  }
  d.Samples.clear();
  if (!d.AllSources.empty()) alDeleteSources(static_cast<ALsizei>(d.AllSources.size()), d.AllSources.data());
  d.AllSources.clear();
  d.FreeSources.clear();
  d.Output.Close();
}

bool Device::Valid() const { return impl_->Ready(); }

std::string Device::OutputName() const { return impl_->Output.Name(); }

// Returns a new id or a negative result code. Loading the same path twice gives two independent
// samples.
int Device::LoadSample(const std::string& path, bool inMemory) {
  Impl& d = *impl_;
  if (!d.Ready()) return kErrNotInitialised;
  d.Output.Bind();
  SampleRec s;
  s.Path = path;
  s.InMemory = inMemory;
  if (inMemory) {
    SoundLength length;
    int r = kOk;
    s.Buffer = d.MakeBuffer(path, Layout::AsFile, length, r);
    if (!s.Buffer) return r;
    s.Rate = length.Rate;
    s.Channels = length.Channels;
    s.Frames = length.Frames;
  } else {
    // Decoding the first piece finds a broken file now rather than at the
    // first play.
    std::unique_ptr<StreamReader> reader;
    int r = StreamReader::Open(path, Layout::AsFile, reader, Levels::Unheard);
    if (r != kOk) return r;
    std::int16_t probe[2 * 64];
    if (reader->Read(probe, 64) == 0) return kErrBadFile;
    s.Rate = reader->Rate();
    s.Channels = reader->Channels();
  }
  // The number is taken only after loading worked, so failures use up no ids.
  int id = d.NextSample++;
  d.Samples.emplace(id, std::move(s));
  return id;
}

int Device::UnloadSample(int sample) {
  Impl& d = *impl_;
  // Channels go first, as their sources still hold the sample's buffers. This call also checks the
  // id, so the lookup below cannot insert an empty record.
  int r = d.ForSample(sample, [&](int id) { d.Release(id); });
  if (r != kOk) return r;
  SampleRec& s = d.Samples[sample];
  if (s.Buffer) alDeleteBuffers(1, &s.Buffer);
  if (s.MonoBuffer) alDeleteBuffers(1, &s.MonoBuffer);
  d.Samples.erase(sample);
  return kOk;
}

int Device::SampleRate(int sample) const {
  if (!impl_->Ready()) return kErrNotInitialised;
  auto it = impl_->Samples.find(sample);
  return it == impl_->Samples.end() ? kErrInvalidSample : it->second.Rate;
}

int Device::SampleCount() const { return static_cast<int>(impl_->Samples.size()); }

// Checks the input, builds the record, takes a source and only then registers the channel, so each
// early return leaves the channel map without a half-made entry.
int Device::Play(int sample, const PlayDesc& desc) {
  Impl& d = *impl_;
  if (!d.Ready()) return kErrNotInitialised;
  auto sit = d.Samples.find(sample);
  if (sit == d.Samples.end()) return kErrInvalidSample;
  // A NaN passes the "less than" tests, so the finite checks are needed as well.
  if (desc.Frequency < 0 || desc.MinDistance < 0 || desc.MaxDistance < 0 ||
      !std::isfinite(desc.MinDistance) || !std::isfinite(desc.MaxDistance) ||
      !Finite(desc.Position) || !Finite(desc.Velocity))
    return kErrInvalidParameter;
  d.Output.Bind();
  SampleRec& s = sit->second;

  ChannelRec ch;
  ch.Sample = sample;
  ch.Desc = desc;
  // Volume and pan are brought into range rather than refused: a volume of 150 plays as 100.
  ch.Desc.Volume = std::clamp(desc.Volume, 0, 100);
  ch.Desc.Pan = std::clamp(desc.Pan, 0, 255);
  // Keeps the maximum from lying below the minimum: 50 and 10 become 50 and 50.
  ch.Desc.MaxDistance = std::max(desc.MinDistance, desc.MaxDistance);
  ch.Rate = s.Rate;
  ch.Paused = !desc.Start;
  ch.Order = d.NextOrder++;

  if (!s.InMemory) {
    // Opened before a source is taken, so a file that fails to open does not cost another channel
    // its place.
    int r = StreamReader::Open(s.Path, desc.Positional ? Layout::Mono : Layout::AsFile, ch.Stream,
                               d.Output.Silent() ? Levels::Unheard : Levels::Heard);
    if (r != kOk) return r;
    ch.Rate = ch.Stream->Rate();
    // At 44100 Hz with 2 seconds ahead, each buffer holds 22050 frames. The floor of 1024 matters
    // for low rates or short times: 8000 Hz and 0.2 seconds would give only 400.
    ch.BufferFrames = std::max<std::size_t>(
        1024, static_cast<std::size_t>(ch.Rate * d.StreamAhead / kStreamBuffers));
  }
  ch.Source = d.AcquireSource(desc.Priority);
  if (!ch.Source) return kErrNoFreeChannel;

  alGetError();
  // A pooled source is brought to rest and emptied before its new settings.
  alSourceStop(ch.Source);
  alSourcei(ch.Source, AL_BUFFER, 0);
  d.ApplyAll(ch);
  if (ch.Stream) {
    alSourcei(ch.Source, AL_LOOPING, AL_FALSE);
    ch.Buffers.resize(kStreamBuffers);
    alGenBuffers(kStreamBuffers, ch.Buffers.data());
    ch.Spare = ch.Buffers;
  } else {
    ALuint buffer = desc.Positional ? d.MonoBufferOf(s) : s.Buffer;
    alSourcei(ch.Source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(ch.Source, AL_LOOPING, desc.Loop ? AL_TRUE : AL_FALSE);
  }
  // One test covers the whole setup, because OpenAL keeps the first error until it is read.
  if (alGetError() != AL_NO_ERROR) {
    // The stream buffers are not queued yet, so they can be deleted at once; the source goes back
    // to the pool.
    if (!ch.Buffers.empty()) alDeleteBuffers(static_cast<ALsizei>(ch.Buffers.size()), ch.Buffers.data());
    alSourcei(ch.Source, AL_BUFFER, 0);
    d.FreeSources.push_back(ch.Source);
    return kErrDevice;
  }
  int id = d.NextChannel++;
  // The record moves into the map before the stream is serviced, so the queued buffers are tracked
  // by the live channel.
  ChannelRec& live = d.Channels.emplace(id, std::move(ch)).first->second;
  if (live.Stream) d.ServiceStream(live);  // queues and, unless paused, starts
  else if (!live.Paused) alSourcePlay(live.Source);
  return id;
}

// Ends the sample's channels but keeps the sample loaded, so it can be played again.
int Device::StopSample(int sample) {
  Impl& d = *impl_;
  return d.ForSample(sample, [&](int id) { d.Release(id); });
}

int Device::PauseSample(int sample) {
  Impl& d = *impl_;
  // PauseChannel may release a finished channel, which is fine because ForSample walks a copy of
  // the ids.
  return d.ForSample(sample, [&](int id) { PauseChannel(id); });
}

int Device::ResumeSample(int sample) {
  Impl& d = *impl_;
  return d.ForSample(sample, [&](int id) { ResumeChannel(id); });
}

int Device::StopChannel(int channel) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  impl_->Release(channel);
  return kOk;
}

int Device::PauseChannel(int channel) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  // A sound that has already ended must not be marked paused, or resuming would play it again from
  // the start.
  if (impl_->Finished(*ch)) {
    impl_->Release(channel);
    return kOk;
  }
  ch->Paused = true;
  alSourcePause(ch->Source);
  return kOk;
}

int Device::ResumeChannel(int channel) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  // Playing a source that is already playing starts it over, so a running channel is left alone.
  if (!ch->Paused) return kOk;
  ch->Paused = false;
  // The flag has to be cleared before this, since ServiceStream returns without starting a paused
  // channel.
  if (ch->Stream) impl_->ServiceStream(*ch);
  else alSourcePlay(ch->Source);
  return kOk;
}

int Device::ChannelStatus(int channel) {
  Impl& d = *impl_;
  if (!d.Ready()) return kErrNotInitialised;
  // Ids below NextChannel were handed out at some time. With NextChannel at 5, id 2 without a
  // record is reported as stopped, while 5 is an error.
  if (channel < 1 || channel >= d.NextChannel) return kErrInvalidChannel;
  d.Output.Pump();
  ChannelRec* ch = d.FindChannel(channel);
  if (!ch) return kChannelStopped;
  d.Output.Bind();
  // Asking for the state also cleans up: a finished channel is released here without waiting for
  // Update.
  if (d.Finished(*ch)) {
    d.Release(channel);
    return kChannelStopped;
  }
  return ch->Paused ? kChannelPaused : kChannelPlaying;
}

int Device::SetVolume(int channel, int volume) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  ch->Desc.Volume = std::clamp(volume, 0, 100);
  alSourcef(ch->Source, AL_GAIN, ch->Desc.Volume / 100.0f);
  return kOk;
}

int Device::SetFrequency(int channel, int frequencyHz) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  // Zero is allowed and returns the channel to the file's own rate.
  if (frequencyHz < 0) return kErrInvalidParameter;
  ch->Desc.Frequency = frequencyHz;
  impl_->ApplyPitch(*ch);
  return kOk;
}

int Device::SetPan(int channel, int pan) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  // Pan is done by moving the source, so on a positional sound it would overwrite the position.
  if (ch->Desc.Positional) return kErrInvalidParameter;
  ch->Desc.Pan = std::clamp(pan, 0, 255);
  impl_->ApplyPan(*ch);
  return kOk;
}

int Device::SetMinMaxDistance(int channel, float minDistance, float maxDistance) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  // Written as "not at least 0" so that a NaN is refused too.
  if (!ch->Desc.Positional || !(minDistance >= 0) || !(maxDistance >= 0) ||
      !std::isfinite(minDistance) || !std::isfinite(maxDistance))
    return kErrInvalidParameter;
  ch->Desc.MinDistance = minDistance;
  ch->Desc.MaxDistance = std::max(minDistance, maxDistance);
  alSourcef(ch->Source, AL_REFERENCE_DISTANCE, ch->Desc.MinDistance);
  alSourcef(ch->Source, AL_MAX_DISTANCE, ch->Desc.MaxDistance);
  return kOk;
}

int Device::SetPosition(int channel, const Vec3& position) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  // Flat sounds are refused because their position expresses the pan.
  if (!ch->Desc.Positional || !Finite(position)) return kErrInvalidParameter;
  ch->Desc.Position = position;
  ALfloat p[3];
  ToAl(position, p);
  alSourcefv(ch->Source, AL_POSITION, p);
  return kOk;
}

int Device::SetVelocity(int channel, const Vec3& velocity) {
  ChannelRec* ch = nullptr;
  if (int r = impl_->Lookup(channel, ch); r != kOk) return r;
  if (!ch->Desc.Positional || !Finite(velocity)) return kErrInvalidParameter;
  ch->Desc.Velocity = velocity;
  ALfloat v[3];
  ToAl(velocity, v);
  alSourcefv(ch->Source, AL_VELOCITY, v);
  return kOk;
}

// Releases finished channels before counting, so it changes state. Paused channels are left out of
// the count.
int Device::PlayingChannels() {
  Impl& d = *impl_;
  if (!d.Ready()) return 0;
  d.Output.Bind();
  d.Output.Pump();
  d.ReapFinished();
  int n = 0;
  for (auto& [id, ch] : d.Channels)
    if (!ch.Paused) ++n;
  return n;
}

// Counts paused channels too, and finished ones until something releases them.
int Device::ChannelCount() const { return static_cast<int>(impl_->Channels.size()); }

int Device::SetListener(const Vec3& position, const Vec3& front, const Vec3& top,
                        const Vec3& velocity) {
  Impl& d = *impl_;
  if (!d.Ready()) return kErrNotInitialised;
  if (!Finite(position) || !Finite(front) || !Finite(top) || !Finite(velocity))
    return kErrInvalidParameter;
  d.Output.Bind();
  Vec3 f = front, t = top;
  float fl = Length(f);
  // A front vector too short to have a direction is replaced by straight ahead.
  f = fl > 1e-6f ? Scale(f, 1 / fl) : Vec3{0, 0, 1};
  // Top made perpendicular to front; when it is missing or parallel, the
  // world's up (or, looking straight up or down, the world's forward).
  t = Sub(t, Scale(f, Dot(t, f)));
  float tl = Length(t);
  if (tl > 1e-6f) {
    t = Scale(t, 1 / tl);
  } else {
    // Looking straight up, the world's up would vanish when made perpendicular, so forward is
    // used. At the 0.99 limit the remainder is still about 0.14 long, so the division below is
    // sound.
    Vec3 up = std::fabs(f.y) < 0.99f ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    t = Sub(up, Scale(f, Dot(up, f)));
    t = Scale(t, 1 / Length(t));
  }
  ALfloat p[3], v[3], fa[3], ta[3];
  ToAl(position, p);
  ToAl(velocity, v);
  ToAl(f, fa);
  ToAl(t, ta);
  // OpenAL takes the facing direction first and the up direction after it.
  ALfloat orientation[6] = {fa[0], fa[1], fa[2], ta[0], ta[1], ta[2]};
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_VELOCITY, v);
  alListenerfv(AL_ORIENTATION, orientation);
  // Kept in OpenAL's coordinates, so MoveToOutput can pass them on without converting again.
  std::copy(p, p + 3, d.ListenerPosition);
  std::copy(v, v + 3, d.ListenerVelocity);
  std::copy(orientation, orientation + 6, d.ListenerOrientation);
  return kOk;
}

int Device::SetRolloffFactor(float factor) {
  Impl& d = *impl_;
  if (!d.Ready()) return kErrNotInitialised;
  if (!(factor >= 0) || !std::isfinite(factor)) return kErrInvalidParameter;
  d.Output.Bind();
  d.Rolloff = factor;
  // Rolloff belongs to each source, so live channels are updated one by one; flat sounds keep
  // their 0. Later channels pick the value up in ApplyAll.
  for (auto& [id, ch] : d.Channels)
    if (ch.Desc.Positional) alSourcef(ch.Source, AL_ROLLOFF_FACTOR, factor);
  return kOk;
}

int Device::SetDistanceFactor(float factor) {
  Impl& d = *impl_;
  if (!d.Ready()) return kErrNotInitialised;
  // Zero is refused because the factor is a divisor below.
  if (!(factor > 0) || !std::isfinite(factor)) return kErrInvalidParameter;
  d.Output.Bind();
  d.Distance = factor;
  // A factor of 0.5 gives 686.6 units per second: with smaller units, sound crosses more of them.
  alSpeedOfSound(343.3f / factor);
  return kOk;
}

int Device::SetDopplerFactor(float factor) {
  Impl& d = *impl_;
  if (!d.Ready()) return kErrNotInitialised;
  // Zero is allowed and turns the Doppler shift off.
  if (!(factor >= 0) || !std::isfinite(factor)) return kErrInvalidParameter;
  d.Output.Bind();
  d.Doppler = factor;
  alDopplerFactor(factor);
  return kOk;
}

float Device::RolloffFactor() const { return impl_->Rolloff; }
float Device::DistanceFactor() const { return impl_->Distance; }
float Device::DopplerFactor() const { return impl_->Doppler; }

// The listener's settings were already sent by SetListener, so only the output is pumped here.
int Device::UpdateListener() {
  Impl& d = *impl_;
  if (!d.Ready()) return kErrNotInitialised;
  d.Output.Bind();
  d.Output.Pump();
  return kOk;
}

int Device::SetSpeakerMode(int mode) {
  if (!impl_->Ready()) return kErrNotInitialised;
  if (mode < 0 || mode > 7) return kErrInvalidParameter;
  // The mode is stored for SpeakerMode to return; no mixer call follows from it.
  impl_->Speaker = mode;
  return kOk;
}

int Device::SpeakerMode() const { return impl_->Speaker; }

void Device::Update() {
  Impl& d = *impl_;
  // Comes before the readiness test, so messages are passed on even when no output is open.
  detail::ForwardLibraryMessages();
  if (!d.Ready()) return;
  d.WatchOutput();
  // Asked again because WatchOutput may have closed the output without managing to open another.
  if (!d.Ready()) return;
  d.Output.Bind();
  d.Output.Pump();
  // This also feeds the streams: Finished services each one before it looks at the state.
  d.ReapFinished();
}

bool Device::OutputLost() const { return impl_->Lost; }

// Only sets a flag; the loss takes effect in the next Update, and only for a default output.
void Device::SimulateOutputLoss() { impl_->LossSimulated = true; }

}  // namespace audio
