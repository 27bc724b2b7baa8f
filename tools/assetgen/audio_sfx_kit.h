#pragma once
// Building blocks for sound effects: noise, filtered bursts, struck metal and
// wood, tones with harmonics, and loop helpers. Rates are samples per second;
// times are seconds unless a name says otherwise.
#include <string>

#include "audio_dsp.h"
#include "audio_measure.h"

namespace assetgen::audio {

constexpr int kRate = 44100;     // effects and music
constexpr int kLowRate = 22050;  // engine layers, exhaust, skid (the game sets their frequency)

size_t Samples(float seconds, int rate = kRate);
Mono Silence(float seconds, int rate = kRate);
Mono WhiteNoise(size_t n, Rng& rng);

// Filters applied over a whole buffer (one-shot: from silence).
void Bandpass(Mono& m, float hz, float q, int rate = kRate);
void Lowpass(Mono& m, float hz, float q = 0.707f, int rate = kRate);
void Highpass(Mono& m, float hz, float q = 0.707f, int rate = kRate);
// The same as filters of a loop: the state wraps round, so the result loops.
void BandpassLoop(Mono& m, float hz, float q, int rate = kRate);
void LowpassLoop(Mono& m, float hz, float q = 0.707f, int rate = kRate);
void HighpassLoop(Mono& m, float hz, float q = 0.707f, int rate = kRate);

// Noise burst: bandpassed noise with attack and exponential decay.
Mono NoiseBurst(Rng& rng, float seconds, float hz, float q, float attack, float decay, int rate = kRate);
// Struck object: a set of decaying partials (ratios of `hz`) with a noise
// transient, for metal, glass and wood.
struct Mode {
  float ratio, gain, decay;
};
Mono Struck(Rng& rng, float hz, const std::vector<Mode>& modes, float seconds, float transient,
            int rate = kRate);
// Metal panel hit: many inharmonic modes, for crashes and clanks.
Mono MetalHit(Rng& rng, float hz, float seconds, float brightness, int rate = kRate);
// Low thump: sine with a downward pitch sweep, for bodies and impacts.
Mono Thump(float startHz, float endHz, float seconds, float decay, int rate = kRate);
// Harmonic tone with an amplitude envelope: `harmonics` gains of partials 1..n.
Mono HarmonicTone(float hz, const std::vector<float>& harmonics, const Adsr& env, float gate,
                  int rate = kRate);
// FM bell or marimba: carrier `hz`, modulator at ratio, decaying index.
Mono FmBell(float hz, float ratio, float index, float decay, float seconds, int rate = kRate);

// A frequency moved to the nearest one that completes whole cycles in a loop
// of `loopSeconds`, so tones in loops join without a phase jump.
float LoopHz(float hz, float loopSeconds);
// Slowly wandering modulation in -1..1 that repeats exactly after its length:
// noise, lowpassed circularly, with the mean removed.
Mono LoopWander(Rng& rng, size_t n, float hz, int rate = kRate);

// Adds `src` into `dst` at `at` seconds (growing `dst` when needed).
void Place(Mono& dst, const Mono& src, float at, float gain = 1.0f, int rate = kRate);
// The same with wrap-round for loops: `dst` keeps its length.
void PlaceLoop(Mono& dst, const Mono& src, float at, float gain = 1.0f, int rate = kRate);
void PlaceStereo(Stereo& dst, const Mono& src, float at, float gain, float pan, bool wrap,
                 int rate = kRate);

// Turns a loop round so its file starts and ends where both channels pass
// through zero together. A lossy encoder codes a file's first and last
// moments against silence; over a smooth bed the error it leaves at a join
// that is far from zero is heard as a tick every time the loop comes round.
void StartLoopAtQuietJoin(Stereo& s);

// One-shot finish: remove DC, fade the edges, set the peak.
void FinishOneShot(Mono& m, float peak = 0.9f, int rate = kRate);
void FinishOneShot(Stereo& s, float peak = 0.9f, int rate = kRate);
// Loop finish: remove DC circularly and set the level; no fades.
void FinishLoop(Mono& m, float rms, float ceiling = kEncoderPeak, int rate = kRate);
void FinishLoop(Stereo& s, float rms, float ceiling = kEncoderPeak, int rate = kRate);

}  // namespace assetgen::audio
