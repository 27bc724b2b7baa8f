#pragma once
// A song: tracks of notes on a beat grid, each played by an instrument, mixed
// with pan, reverb and echo sends and kick-driven ducking. A looped song wraps
// every tail (notes, reverb, echo) round to its own start, so the file loops
// without a seam; a one-shot song gets a tail after its last bar.
#include <string>
#include <vector>

#include "audio_dsp.h"
#include "audio_instruments.h"

namespace assetgen::audio {

struct SongNote {
  float beat, beats, midi, vel;
};

struct TrackMix {
  float gain = 1.0f;
  float pan = 0.0f;     // -1 left .. 1 right
  float reverb = 0.1f;  // send level
  float echo = 0.0f;    // send level
  float width = 0.0f;   // 0 mono, 1 wide (short delay between the sides)
  bool duck = false;    // ducked by the kick
  bool legato = false;  // notes that touch glide from the previous pitch
};

class Song {
 public:
  Song(float bpm, int bars, float swing, uint64_t seed, int rate = 44100);

  int AddTrack(Instrument inst, const TrackMix& mix);
  void Note(int track, float beat, float beats, float midi, float vel = 1.0f);
  // Step pattern of 16 steps per bar, repeated over bars [fromBar, toBar):
  // 'X' accent, 'x' hit, 'o' ghost note, anything else a rest.
  void Pattern(int track, int fromBar, int toBar, const std::string& steps, float midi = 60.0f,
               float vel = 1.0f);
  // Kicks of this track duck the tracks marked `duck` by `depth` (0..1).
  void DuckFrom(int track, float depth) { duckTrack_ = track; duckDepth_ = depth; }

  float bpm() const { return bpm_; }
  int bars() const { return bars_; }
  int rate() const { return rate_; }
  float BeatSeconds(float beat) const;  // swing applied to off sixteenths
  float LengthSeconds() const { return static_cast<float>(bars_) * 4.0f * 60.0f / bpm_; }
  const std::vector<SongNote>& Notes(int track) const { return tracks_[static_cast<size_t>(track)].notes; }

  struct MasterSettings {
    ReverbSettings reverb;
    float echoBeats = 0.75f;
    float echoFeedback = 0.35f;
    float rms = 0.16f;
    float tailSeconds = 3.0f;  // one-shot songs only
  };
  Stereo Render(bool loop, const MasterSettings& m) const;

 private:
  struct Track {
    Instrument inst;
    TrackMix mix;
    std::vector<SongNote> notes;
  };
  float bpm_, swing_;
  int bars_, rate_;
  uint64_t seed_;
  int duckTrack_ = -1;
  float duckDepth_ = 0.0f;
  std::vector<Track> tracks_;
};

}  // namespace assetgen::audio
