#pragma once
// Synthesised instruments for the music and the jingles: drums in the
// drum-machine tradition (long sine kicks, noisy snares and claps, metallic
// hats), basses, an FM electric piano, pads, leads, plucks and effects.
// An instrument renders one note into a fresh mono buffer that includes its
// release tail.
#include <functional>

#include "audio_dsp.h"

namespace assetgen::audio {

struct NoteCtx {
  float hz = 220.0f;       // pitch (drums use it as a tuning offset from 60)
  float vel = 1.0f;        // 0..1
  float gate = 0.25f;      // held time in seconds
  float glideFromHz = 0;   // previous pitch for portamento; 0 for none
  uint64_t seed = 1;
  int rate = 44100;
};

using Instrument = std::function<Mono(const NoteCtx&)>;

namespace inst {
// Drums.
Instrument Kick808(float hz = 47.0f, float decay = 0.5f, float punch = 1.0f);
Instrument KickTight(float hz = 58.0f, float decay = 0.22f);
Instrument Snare(float tone = 190.0f, float snappy = 0.7f, float decay = 0.16f);
Instrument Clap(float decay = 0.2f);
Instrument Hat(float decay = 0.05f);
Instrument Shaker();
Instrument Rim();
Instrument Cowbell();
Instrument Crash(float decay = 1.6f);
Instrument Tom(float hz = 110.0f);
// Basses.
Instrument SubBass(float drive = 1.3f, float glide = 0.06f);
Instrument SynthBass(float cutoff = 900.0f, float envAmount = 2.5f, float reso = 1.6f);
// Keys, pads and leads.
Instrument EPiano(float brightness = 1.0f);
Instrument Pad(float cutoff = 1400.0f, float detuneCents = 9.0f, float attack = 0.35f);
Instrument Lead(float vibrato = 0.25f, float saw = 0.25f, float glide = 0.09f);
Instrument Pluck(float cutoff = 2500.0f, bool square = false, float decay = 0.25f);
Instrument Brass(float cutoff = 1800.0f);
Instrument Bell(float ratio = 3.5f, float decay = 1.2f);
Instrument Strings(float cutoff = 2600.0f);
// Effects: a rising noise sweep over the gate, and a deep hit with a boom.
Instrument Riser();
Instrument Impact();
// Record-player crackle and hiss over the gate, for the laid-back tracks.
Instrument Vinyl(float amount = 1.0f);
}  // namespace inst

// Chord tones (MIDI numbers) of `root` with a named quality: "maj", "m",
// "7", "maj7", "m7", "m9", "maj9", "9", "13", "m11", "sus4", "dim".
std::vector<float> ChordTones(float root, const char* quality);

}  // namespace assetgen::audio
