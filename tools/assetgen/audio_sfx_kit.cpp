/*
 * Builds blocks for synthesised effects: noise, filters, struck and bell-like tones, then placing
 * and finishing. A sound usually starts as one of the generators, is mixed into a longer buffer by
 * the Place functions and ends in FinishOneShot or FinishLoop. Loops have their own variants,
 * which treat the buffer as a circle so that the end runs into the start. Random generators draw
 * from the caller's Rng, so the order of calls decides the result.
 */
#include "audio_sfx_kit.h"

#include <algorithm>

namespace assetgen::audio {

// Rounds to the nearest sample and turns a negative length into 0, which would otherwise be an
// invalid conversion to an unsigned type.
size_t Samples(float seconds, int rate) {
  return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate) + 0.5f);
}

Mono Silence(float seconds, int rate) { return Mono(Samples(seconds, rate), 0.0f); }

// Takes one draw per sample, so changing a sound's length also changes everything drawn from the
// same rng afterwards.
Mono WhiteNoise(size_t n, Rng& rng) {
  Mono m(n);
  for (float& v : m) v = rng.Bipolar();
  return m;
}

namespace {
enum class Tap { kLow, kBand, kHigh };
// One filter computes all three outputs at once and `tap` picks which to keep. The state starts
// fresh on each call, so filtering a sound in pieces differs from filtering it whole.
void Filter(Mono& m, float hz, float q, int rate, Tap tap, bool loop) {
  Svf f;
  f.Set(hz, q, static_cast<float>(rate));
  auto step = [&](float x) {
    f.Process(x);
    return tap == Tap::kLow ? f.lp : tap == Tap::kBand ? f.bp : f.hp;
  };
  if (loop) {
    ProcessCircular(m, std::min<size_t>(m.size(), static_cast<size_t>(rate)), step);
  } else {
    for (float& v : m) v = step(v);
  }
}
}  // namespace

void Bandpass(Mono& m, float hz, float q, int rate) { Filter(m, hz, q, rate, Tap::kBand, false); }
void Lowpass(Mono& m, float hz, float q, int rate) { Filter(m, hz, q, rate, Tap::kLow, false); }
void Highpass(Mono& m, float hz, float q, int rate) { Filter(m, hz, q, rate, Tap::kHigh, false); }
void BandpassLoop(Mono& m, float hz, float q, int rate) { Filter(m, hz, q, rate, Tap::kBand, true); }
void LowpassLoop(Mono& m, float hz, float q, int rate) { Filter(m, hz, q, rate, Tap::kLow, true); }
void HighpassLoop(Mono& m, float hz, float q, int rate) { Filter(m, hz, q, rate, Tap::kHigh, true); }

Mono NoiseBurst(Rng& rng, float seconds, float hz, float q, float attack, float decay, int rate) {
  Mono m = WhiteNoise(Samples(seconds, rate), rng);
  Bandpass(m, hz, q, rate);
  for (size_t i = 0; i < m.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    // Linear rise, then a fall to 37% after each `decay` seconds. With attack 0 the first branch
    // is never taken, so nothing divides by zero.
    float env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    m[i] *= env;
  }
  FadeEdges(m, rate, 0.0f, 5.0f);
  return m;
}

Mono Struck(Rng& rng, float hz, const std::vector<Mode>& modes, float seconds, float transient,
            int rate) {
  Mono m(Samples(seconds, rate), 0.0f);
  for (const Mode& mode : modes) {
    float f = hz * mode.ratio;
    // Partials near half the sample rate would alias; at 44100 Hz the limit is 19845 Hz. A skipped
    // mode draws no phase, so changing hz or rate can shift the later random values.
    if (f >= rate * 0.45f) continue;
    float inc = f / static_cast<float>(rate);
    float phase = rng.Uniform();
    // Per-sample factor that brings the amplitude to 1/e after mode.decay seconds, sparing an exp
    // for each sample.
    float k = std::exp(-1.0f / (mode.decay * static_cast<float>(rate)));
    float amp = mode.gain;
    for (size_t i = 0; i < m.size(); ++i) {
      m[i] += amp * SinTurns(phase);
      phase += inc;
      amp *= k;
      if (amp < 1e-5f) break;
    }
  }
  if (transient > 0) {
    // The click is centred two octaves above the note, capped below half the rate. It lasts 30 ms,
    // and Place lengthens the sound if it was shorter than that.
    Mono click = NoiseBurst(rng, 0.03f, std::min(hz * 4.0f, rate * 0.4f), 0.8f, 0.0005f, 0.004f, rate);
    Place(m, click, 0.0f, transient, rate);
  }
  // A part cut short is damped, not chopped.
  FadeEdges(m, rate, 0.0f, 5.0f);
  return m;
}

Mono MetalHit(Rng& rng, float hz, float seconds, float brightness, int rate) {
  std::vector<Mode> modes;
  for (int i = 0; i < 14; ++i) {
    // Uneven spacing keeps the partials from forming a harmonic series, which would sound like a
    // pitched note. Mode 13 lands between 8.8 and 19.5 times hz.
    float ratio = 1.0f + static_cast<float>(i) * rng.Range(0.6f, 1.4f) + rng.Range(0.0f, 0.3f);
    // Brightness under 1 dims the higher modes: at 0.5, mode 4 has half the weight of mode 0
    // before the random factor.
    float gain = std::pow(brightness, static_cast<float>(i) * 0.25f) * rng.Range(0.4f, 1.0f);
    float decay = rng.Range(0.05f, 0.35f) / (1.0f + 0.15f * static_cast<float>(i));
    modes.push_back({ratio, gain, decay});
  }
  Mono m = Struck(rng, hz, modes, seconds, 1.5f, rate);
  return m;
}

// Seven decay times bring the envelope to about 0.0009, or -61 dB, so the end needs no fade.
Mono Thump(float startHz, float endHz, float seconds, float decay, int rate) {
  // Runs until it has died away, whatever length was asked for.
  Mono m(Samples(std::max(seconds, decay * 7.0f), rate));
  float phase = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    // The pitch falls with a 30 ms time constant: from 150 to 50 Hz it passes about 87 Hz after 30
    // ms. Adding up phase keeps the wave continuous while it glides.
    float f = endHz + (startHz - endHz) * std::exp(-t / 0.03f);
    phase += f / static_cast<float>(rate);
    float env = std::min(1.0f, t / 0.002f) * std::exp(-t / decay);
    m[i] = SoftClip(1.5f * SinTurns(phase)) * env;
  }
  return m;
}

Mono HarmonicTone(float hz, const std::vector<float>& harmonics, const Adsr& env, float gate, int rate) {
  Mono m(Samples(env.Length(gate), rate), 0.0f);
  for (size_t h = 0; h < harmonics.size(); ++h) {
    float f = hz * static_cast<float>(h + 1);
    if (f >= rate * 0.45f || harmonics[h] == 0) continue;
    float inc = f / static_cast<float>(rate), phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
      m[i] += harmonics[h] * SinTurns(phase);
      phase += inc;
    }
  }
  for (size_t i = 0; i < m.size(); ++i) m[i] *= env.At(static_cast<float>(i) / static_cast<float>(rate), gate);
  return m;
}

Mono FmBell(float hz, float ratio, float index, float decay, float seconds, int rate) {
  Mono m(Samples(seconds, rate));
  float pc = 0, pm = 0;
  float ic = hz / static_cast<float>(rate), im = hz * ratio / static_cast<float>(rate);
  for (size_t i = 0; i < m.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float env = std::min(1.0f, t / 0.002f) * std::exp(-t / decay);
    // The modulation dies faster than the loudness, so the bell starts bright and ends almost
    // pure. After one `decay` the level is at 37% but the index at 8%.
    float idx = index * std::exp(-t / (decay * 0.4f));
    // 0.159 is about 1 / (2 pi), turning an index in radians into the turns SinTurns takes.
    m[i] = env * SinTurns(pc + idx * SinTurns(pm) * 0.159f);
    pc += ic;
    pm += im;
  }
  FadeEdges(m, rate, 0.0f, 5.0f);
  return m;
}

// Moves a frequency to the nearest one that completes whole cycles in the loop: 100.3 Hz over 2 s
// is 200.6 cycles, rounded to 201, so 100.5 Hz. At least one cycle is kept.
float LoopHz(float hz, float loopSeconds) {
  float cycles = std::max(1.0f, std::round(hz * loopSeconds));
  return cycles / loopSeconds;
}

// Slow random curve for modulating loops. Two filter passes cut the fast movement more steeply,
// and removing the mean before scaling to a peak of 1 makes it swing around zero.
Mono LoopWander(Rng& rng, size_t n, float hz, int rate) {
  Mono m = WhiteNoise(n, rng);
  LowpassLoop(m, hz, 0.6f, rate);
  LowpassLoop(m, hz, 0.6f, rate);
  double mean = 0;
  for (float v : m) mean += v;
  mean /= static_cast<double>(std::max<size_t>(1, n));
  for (float& v : m) v -= static_cast<float>(mean);
  NormalizePeak(m, 1.0f);
  return m;
}

// Grows `dst` to fit, and a negative time starts at 0. PlaceLoop never resizes, since the length
// of a loop is its period.
void Place(Mono& dst, const Mono& src, float at, float gain, int rate) {
  long off = static_cast<long>(std::lround(at * static_cast<float>(rate)));
  if (off < 0) off = 0;
  if (dst.size() < static_cast<size_t>(off) + src.size()) dst.resize(static_cast<size_t>(off) + src.size(), 0.0f);
  MixInto(dst, src, off, gain, false);
}

void PlaceLoop(Mono& dst, const Mono& src, float at, float gain, int rate) {
  MixInto(dst, src, static_cast<long>(std::lround(at * static_cast<float>(rate))), gain, true);
}

void PlaceStereo(Stereo& dst, const Mono& src, float at, float gain, float pan, bool wrap, int rate) {
  long off = static_cast<long>(std::lround(at * static_cast<float>(rate)));
  if (!wrap && dst.Size() < static_cast<size_t>(std::max(0L, off)) + src.size())
    dst.Resize(static_cast<size_t>(std::max(0L, off)) + src.size());
  MixInto(dst, src, off, gain, pan, wrap);
}

namespace {
void RemoveDc(Mono& m, int rate, bool loop) {
  OnePole f;
  f.SetLowpass(18.0f, static_cast<float>(rate));
  auto step = [&](float x) { return f.Highpass(x); };
  // In a loop the filter has to run round the join, or its start-up transient would leave a step
  // there.
  if (loop) ProcessCircular(m, m.size(), step);
  else for (float& v : m) v = step(v);
}
}  // namespace

namespace {
// Length after dropping the tail that stays below -60 dB of the peak, plus a
// short margin for the fade.
size_t AudibleLength(const Mono& a, const Mono* b, int rate) {
  // The tail goes only where both channels are quiet. In full silence the floor is 0 and nothing
  // is below it, so the length stays.
  float peak = std::max(Peak(a), b ? Peak(*b) : 0.0f);
  float floor = peak * 0.001f;
  size_t end = a.size();
  while (end > 0 && std::fabs(a[end - 1]) < floor && (!b || std::fabs((*b)[end - 1]) < floor)) --end;
  return std::min(a.size(), end + static_cast<size_t>(0.02f * rate));
}
}  // namespace

void StartLoopAtQuietJoin(Stereo& s) {
  const size_t n = s.Size();
  if (n < 2) return;
  // Where both channels pass closest to zero together, on both sides of the
  // join: the step the encoder sees at the file's edges is then smallest.
  auto cost = [&](size_t i) {
    const size_t p = (i + n - 1) % n;
    return std::fabs(s.l[i]) + std::fabs(s.r[i]) + std::fabs(s.l[p]) + std::fabs(s.r[p]);
  };
  size_t best = 0;
  for (size_t i = 1; i < n; ++i)
    if (cost(i) < cost(best)) best = i;
  // Both channels turn by the same amount, which keeps them aligned. The old join moves inside the
  // file, so the loop must already be seamless.
  std::rotate(s.l.begin(), s.l.begin() + static_cast<long>(best), s.l.end());
  std::rotate(s.r.begin(), s.r.begin() + static_cast<long>(best), s.r.end());
}

// The order matters: an offset could hold the tail above the trimming floor, the fade has to fall
// on the trimmed end, and scaling comes last because the earlier steps change the peak.
void FinishOneShot(Mono& m, float peak, int rate) {
  RemoveDc(m, rate, false);
  m.resize(AudibleLength(m, nullptr, rate));
  FadeEdges(m, rate, 1.0f, 25.0f);
  NormalizePeak(m, peak);
}

void FinishOneShot(Stereo& s, float peak, int rate) {
  RemoveDc(s.l, rate, false);
  RemoveDc(s.r, rate, false);
  s.Resize(AudibleLength(s.l, &s.r, rate));
  FadeEdges(s, rate, 1.0f, 25.0f);
  NormalizePeak(s, peak);
}

// No trimming or fading here, as either would break the join.
void FinishLoop(Mono& m, float rms, float ceiling, int rate) {
  RemoveDc(m, rate, true);
  Master(m, rms, ceiling);
}

void FinishLoop(Stereo& s, float rms, float ceiling, int rate) {
  RemoveDc(s.l, rate, true);
  RemoveDc(s.r, rate, true);
  Master(s, rms, ceiling);
}

}  // namespace assetgen::audio
