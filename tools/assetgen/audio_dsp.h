#pragma once
// Small sound-synthesis toolkit for the generated sounds and music: a seeded
// random generator, oscillators, filters, envelopes, effects and buffer helpers.
// Everything is deterministic: the same seed gives the same samples on every
// run and machine (no time, no global state, float maths in a fixed order).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::audio {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// xorshift-style generator; never seeded from the clock.
class Rng {
 public:
  explicit Rng(uint64_t seed);
  uint32_t Next();
  float Uniform();                       // [0, 1)
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }  // [-1, 1)
  float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int lo, int hi);               // lo..hi inclusive
  bool Chance(float p) { return Uniform() < p; }

 private:
  uint64_t state_;
};

// A stable 64-bit hash of a text, for seeds derived from file names.
uint64_t HashText(const char* text);

float MidiToHz(float midi);
float DbToGain(float db);

// Fast sine of a phase in turns (0..1 is one cycle), from a table.
struct SineTable {
  static constexpr int kSize = 4096;
  float v[kSize + 1];
  SineTable();
};
inline const SineTable kSineTable;
inline float SinTurns(float turns) {
  float t = turns - std::floor(turns);
  float x = t * SineTable::kSize;
  int i = static_cast<int>(x);
  if (i >= SineTable::kSize) i = SineTable::kSize - 1;
  float f = x - static_cast<float>(i);
  return kSineTable.v[i] + (kSineTable.v[i + 1] - kSineTable.v[i]) * f;
}
// Soft saturation, odd and monotonic; near-linear below 0.5.
inline float SoftClip(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Band-limited saw and square (PolyBLEP); phase in turns, increment per sample.
class BlepOsc {
 public:
  void Reset(float phase = 0.0f) { phase_ = phase; }
  float Saw(float inc);
  float Square(float inc, float width = 0.5f);
  float phase() const { return phase_; }

 private:
  float phase_ = 0.0f;
};

// Topology-preserving state-variable filter (lowpass, bandpass, highpass taps).
class Svf {
 public:
  void Set(float hz, float q, float rate);
  void Process(float x);
  float lp = 0, bp = 0, hp = 0;
  void Clear() { ic1_ = ic2_ = lp = bp = hp = 0; }

 private:
  float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  void SetLowpass(float hz, float rate);
  float Lowpass(float x) { z_ += a_ * (x - z_); return z_; }
  float Highpass(float x) { return x - Lowpass(x); }
  void Clear() { z_ = 0; }

 private:
  float a_ = 1, z_ = 0;
};

// Attack-decay-sustain-release value at time t (seconds) of a note held for
// `gate` seconds. Linear attack, exponential decay and release.
struct Adsr {
  float attack = 0.005f, decay = 0.1f, sustain = 1.0f, release = 0.05f;
  float At(float t, float gate) const;
  float Length(float gate) const { return gate + release * 5.0f; }
};

// The same envelope stepped sample by sample with running multipliers, for
// the inner loops of instruments (At() costs an exponential per call).
class AdsrRun {
 public:
  AdsrRun(const Adsr& a, float gate, int rate);
  float Next();

 private:
  Adsr a_;
  long gateSamples_, attackSamples_, i_ = 0;
  float level_ = 0, decayK_, releaseK_, attackStep_;
};

// A value that decays exponentially with time constant `tau` seconds,
// stepped per sample.
class Decay {
 public:
  Decay(float tau, int rate, float start = 1.0f)
      : v_(start), k_(std::exp(-1.0f / (std::max(tau, 1e-5f) * static_cast<float>(rate)))) {}
  float Next() { float v = v_; v_ *= k_; return v; }

 private:
  float v_, k_;
};

using Mono = std::vector<float>;

struct Stereo {
  std::vector<float> l, r;
  Stereo() = default;
  explicit Stereo(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  size_t Size() const { return l.size(); }
  void Resize(size_t n) { l.resize(n, 0.0f); r.resize(n, 0.0f); }
};

// Adds `src` at `offset` into `dst` with gain and pan (-1 left .. 1 right,
// equal power). With `wrap`, samples beyond the end continue at the start, so
// a note's tail at the end of a loop sounds at its beginning.
void MixInto(Stereo& dst, const Mono& src, long offset, float gain, float pan, bool wrap);
void MixInto(Mono& dst, const Mono& src, long offset, float gain, bool wrap);

// Schroeder-Moorer room: parallel damped combs into series allpasses, stereo
// spread by offset delay lengths. Circular processing makes a loop's reverb
// tail carry over into its own start.
struct ReverbSettings {
  float room = 0.8f;   // feedback of the combs, 0..0.98
  float damp = 0.3f;   // high-frequency damping in the combs, 0..1
  float predelayMs = 12.0f;
};
Stereo Reverb(const Stereo& in, int rate, const ReverbSettings& s, bool circular);

// Feedback echo (tempo-synced delays for music), optionally circular.
Stereo Echo(const Stereo& in, int rate, float delaySeconds, float feedback, float damp,
            bool pingPong, bool circular);

// Runs a stateful per-sample process over `signal` as if the signal repeated
// forever: the process first runs over the tail of the signal to settle, so
// filter and envelope states at sample 0 match those at the end.
template <class Step>
void ProcessCircular(Mono& signal, size_t warmup, Step step) {
  if (signal.empty()) return;
  size_t n = signal.size();
  warmup = warmup > n ? n : warmup;
  for (size_t i = n - warmup; i < n; ++i) (void)step(signal[i]);
  for (size_t i = 0; i < n; ++i) signal[i] = step(signal[i]);
}

float Peak(const Mono& m);
float Rms(const Mono& m, size_t from = 0, size_t count = static_cast<size_t>(-1));
void Scale(Mono& m, float g);
void NormalizePeak(Mono& m, float peak);
void NormalizePeak(Stereo& s, float peak);
// Short raised-cosine fades so one-shot sounds start and end without clicks.
void FadeEdges(Mono& m, int rate, float inMs, float outMs);
void FadeEdges(Stereo& s, int rate, float inMs, float outMs);
// Crossfades the last `seconds` of a buffer into its start and shortens it by
// that much, for loops built from material that is not periodic by itself.
void CrossfadeLoop(Mono& m, int rate, float seconds);
void CrossfadeLoop(Stereo& s, int rate, float seconds);
// Look-ahead peak limiter over one or more channels with one shared gain:
// no sample leaves with a magnitude above `ceiling`. The gain ramps down over
// `attackMs` before a peak and recovers with `releaseMs`, so only the few
// loudest moments are touched and without a click. Returns the largest gain
// reduction applied, in dB.
float LimitPeaks(const std::vector<Mono*>& channels, float ceiling, int rate, float attackMs = 1.5f,
                 float releaseMs = 60.0f);
// Master bus: level to an RMS target, then a soft limiter, then a final peak.
void Master(Stereo& s, float rmsTarget, float ceiling);
void Master(Mono& m, float rmsTarget, float ceiling);
Stereo ToStereo(const Mono& m);
std::vector<float> Interleave(const Stereo& s);

}  // namespace assetgen::audio
