/*
 * Low-level sound tools for building songs and effects offline: seeded random numbers,
 * oscillators, filters, envelopes, mixing, delay effects, levelling and loop joining. Generators
 * and filters keep their state between calls and advance one sample per call, so each voice needs
 * its own object, while the buffer functions work on whole signals. A sound is typically made
 * sample by sample, added to a longer buffer with MixInto, sent through Reverb or Echo, and
 * levelled by Master at the end. Reverb and Echo return only the delayed signal, so the caller
 * adds the dry sound itself. Their circular mode and the wrap flag of MixInto carry tails across a
 * loop's seam.
 */
#include "audio_dsp.h"

#include <algorithm>
#include <array>

namespace assetgen::audio {

namespace {
// Advances x and returns a scrambled copy, so neighbouring seeds such as 1 and 2 still start Rng
// in unrelated states.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Correction that rounds off a waveform's jump at the phase wrap and so reduces aliasing. t is the
// phase in 0..1 and dt the phase step; only the sample just after the wrap (from -1 up to 0) and
// the one just before it (from 0 up to 1) are changed. dt must stay below 0.5 or the two ranges
// overlap.
float Blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// In C++ the remainder keeps the sign of i: -1 % 10 is -1, which the second line turns into 9. n
// must not be zero, so callers return early on empty buffers.
size_t Wrap(long i, size_t n) {
  long m = i % static_cast<long>(n);
  return static_cast<size_t>(m < 0 ? m + static_cast<long>(n) : m);
}
}  // namespace

Rng::Rng(uint64_t seed) {
  uint64_t x = seed;
  state_ = SplitMix(x);
  // The shifts and xors in Next would keep a zero state at zero forever.
  if (state_ == 0) state_ = 0x2545F4914F6CDD1Dull;
}

uint32_t Rng::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

float Rng::Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

// Both ends are included: Int(1, 6) takes Next() % 6 and adds 1. An empty or single-value range
// returns lo without drawing a number, so it doesn't shift the later sequence.
int Rng::Int(int lo, int hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
}

uint64_t HashText(const char* text) {
  uint64_t h = 1469598103934665603ull;
  for (const char* p = text; *p; ++p) {
    // The unsigned cast gives bytes above 127 the same hash whether plain char is signed or not.
    h ^= static_cast<unsigned char>(*p);
    h *= 1099511628211ull;
  }
  return h;
}

// Twelve semitones double the frequency: note 69 is 440 Hz, and 45 is two octaves lower, 110 Hz.
float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }
float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

SineTable::SineTable() {
  // Runs up to and including kSize, so the last entry repeats the first and a reader interpolating
  // towards v[i + 1] needs no wrap.
  for (int i = 0; i <= kSize; ++i) v[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSize));
}

// inc is the frequency divided by the sample rate. At phase 0 the ramp gives -1 and Blep takes
// away -1, so the output passes through 0 in the middle of the jump.
float BlepOsc::Saw(float inc) {
  float t = phase_;
  float v = 2.0f * t - 1.0f - Blep(t, inc);
  phase_ += inc;
  phase_ -= std::floor(phase_);
  return v;
}

float BlepOsc::Square(float inc, float width) {
  float t = phase_;
  float v = t < width ? 1.0f : -1.0f;
  v += Blep(t, inc);
  // Shifts the phase so that the falling edge sits at 0, where Blep expects a jump: with width
  // 0.25, t = 0.25 gives t2 = 0.
  float t2 = t + 1.0f - width;
  t2 -= std::floor(t2);
  v -= Blep(t2, inc);
  phase_ += inc;
  phase_ -= std::floor(phase_);
  return v;
}

void Svf::Set(float hz, float q, float rate) {
  // tan grows without bound towards half the sample rate, so the cutoff stops at 0.47 of it, 20727
  // Hz at 44100.
  hz = std::clamp(hz, 10.0f, rate * 0.47f);
  g_ = std::tan(kPi * hz / rate);
  k_ = 1.0f / std::max(q, 0.05f);
  a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

// Solves both integrators for the current sample, then leaves the results in lp, bp and hp for the
// caller to pick from. v1 and v2 must both be computed before ic1_ and ic2_ are updated, since
// they need the previous sample's state.
void Svf::Process(float x) {
  float v3 = x - ic2_;
  float v1 = a1_ * ic1_ + a2_ * v3;
  float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  lp = v2;
  bp = v1;
  hp = x - k_ * v1 - v2;
}

void OnePole::SetLowpass(float hz, float rate) {
  a_ = 1.0f - std::exp(-kTwoPi * std::min(hz, rate * 0.49f) / rate);
}

// Envelope level at time t without any running state. Release starts from the level reached at the
// gate, so a note let go halfway through its attack fades from 0.5 and doesn't click. decay and
// release are time constants: after release seconds about 37% is left.
float Adsr::At(float t, float gate) const {
  auto held = [&](float u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0f;
    return sustain + (1.0f - sustain) * std::exp(-(u - attack) / std::max(decay, 1e-4f));
  };
  if (t < 0) return 0.0f;
  if (t <= gate) return held(t);
  return held(gate) * std::exp(-(t - gate) / std::max(release, 1e-4f));
}

AdsrRun::AdsrRun(const Adsr& a, float gate, int rate) : a_(a) {
  float r = static_cast<float>(rate);
  gateSamples_ = static_cast<long>(gate * r);
  // At least one sample, which keeps attackStep_ finite for an attack of zero.
  attackSamples_ = std::max(1L, static_cast<long>(a.attack * r));
  attackStep_ = 1.0f / static_cast<float>(attackSamples_);
  decayK_ = std::exp(-1.0f / (std::max(a.decay, 1e-4f) * r));
  releaseK_ = std::exp(-1.0f / (std::max(a.release, 1e-4f) * r));
}

// The same shape as Adsr::At, stepped with one addition or multiplication per sample instead of an
// exp call. It returns the level before the update, so the first sample is 0.
float AdsrRun::Next() {
  float out = level_;
  if (i_ < gateSamples_) {
    if (i_ < attackSamples_) level_ = std::min(1.0f, level_ + attackStep_);
    else level_ = a_.sustain + (level_ - a_.sustain) * decayK_;
  } else {
    level_ *= releaseK_;
  }
  ++i_;
  return out;
}

void MixInto(Stereo& dst, const Mono& src, long offset, float gain, float pan, bool wrap) {
  size_t n = dst.Size();
  if (n == 0) return;
  // Equal-power panning. Centre is an angle of pi/4, where cos and sin are 0.7071 and the factor
  // 1.4142 brings both sides back to the plain gain; hard left gives 1.414 times the gain and 0.
  float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
  float gl = std::cos(angle) * gain * 1.41421356f, gr = std::sin(angle) * gain * 1.41421356f;
  for (size_t i = 0; i < src.size(); ++i) {
    long at = offset + static_cast<long>(i);
    size_t k;
    // A note running past the end continues at the start of the loop. Without wrap, whatever falls
    // outside dst is dropped.
    if (wrap) k = Wrap(at, n);
    else if (at < 0 || at >= static_cast<long>(n)) continue;
    else k = static_cast<size_t>(at);
    dst.l[k] += src[i] * gl;
    dst.r[k] += src[i] * gr;
  }
}

void MixInto(Mono& dst, const Mono& src, long offset, float gain, bool wrap) {
  size_t n = dst.size();
  if (n == 0) return;
  for (size_t i = 0; i < src.size(); ++i) {
    long at = offset + static_cast<long>(i);
    size_t k;
    if (wrap) k = Wrap(at, n);
    else if (at < 0 || at >= static_cast<long>(n)) continue;
    else k = static_cast<size_t>(at);
    dst[k] += src[i] * gain;
  }
}

namespace {
// Feedback delay whose repeats pass through a lowpass, so high tones die sooner as damp rises. buf
// must not be empty.
struct Comb {
  std::vector<float> buf;
  size_t idx = 0;
  float store = 0;
  float Process(float x, float feedback, float damp) {
    float y = buf[idx];
    store = y * (1.0f - damp) + store * damp;
    buf[idx] = x + store * feedback;
    if (++idx >= buf.size()) idx = 0;
    return y;
  }
};
struct Allpass {
  std::vector<float> buf;
  size_t idx = 0;
  float Process(float x) {
    float b = buf[idx];
    buf[idx] = x + b * 0.5f;
    if (++idx >= buf.size()) idx = 0;
    return b - x;
  }
};
struct ReverbChannel {
  std::vector<Comb> combs;
  std::vector<Allpass> allpasses;
  // Delay lengths are in samples at 44100 Hz and scaled to keep the same times at other rates; the
  // added 1 keeps every buffer non-empty. spread lengthens one side's delays so that left and
  // right differ.
  ReverbChannel(int rate, int spread) {
    static const int kComb[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kAll[] = {556, 441, 341, 225};
    float scale = static_cast<float>(rate) / 44100.0f;
    for (int c : kComb) combs.push_back({std::vector<float>(static_cast<size_t>((c + spread) * scale) + 1, 0.0f)});
    for (int a : kAll) allpasses.push_back({std::vector<float>(static_cast<size_t>((a + spread) * scale) + 1, 0.0f)});
  }
  float Process(float x, float feedback, float damp) {
    float sum = 0;
    for (auto& c : combs) sum += c.Process(x, feedback, damp);
    for (auto& a : allpasses) sum = a.Process(sum);
    return sum;
  }
};
}  // namespace

Stereo Reverb(const Stereo& in, int rate, const ReverbSettings& s, bool circular) {
  size_t n = in.Size();
  Stereo out(n);
  if (n == 0) return out;
  ReverbChannel left(rate, 0), right(rate, 23);
  size_t pre = static_cast<size_t>(s.predelayMs * 0.001f * rate);
  // Feedback has to stay below 1 or the tail would never die away.
  float feedback = std::clamp(s.room, 0.0f, 0.98f);
  float damp = std::clamp(s.damp, 0.0f, 1.0f);
  // For a loop, the first pass only fills the delay lines with the tail of the end; the second is
  // kept, so its start already carries that tail.
  int passes = circular ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    bool keep = pass == passes - 1;
    for (size_t i = 0; i < n; ++i) {
      float xl = 0, xr = 0;
      if (circular) {
        size_t k = Wrap(static_cast<long>(i) - static_cast<long>(pre), n);
        xl = in.l[k];
        xr = in.r[k];
      } else if (i >= pre) {
        xl = in.l[i - pre];
        xr = in.r[i - pre];
      }
      // Both sides hear the mono sum plus some of their own channel: a sound only on the left
      // enters the left side at 0.02 and the right at 0.015.
      float mono = (xl + xr) * 0.015f;
      float yl = left.Process(mono + xl * 0.005f, feedback, damp);
      float yr = right.Process(mono + xr * 0.005f, feedback, damp);
      if (keep) {
        out.l[i] = yl;
        out.r[i] = yr;
      }
    }
  }
  return out;
}

Stereo Echo(const Stereo& in, int rate, float delaySeconds, float feedback, float damp,
            bool pingPong, bool circular) {
  size_t n = in.Size();
  Stereo out(n);
  size_t d = std::max<size_t>(1, static_cast<size_t>(delaySeconds * rate));
  if (n == 0) return out;
  std::vector<float> dl(d, 0.0f), dr(d, 0.0f);
  size_t idx = 0;
  OnePole fl, fr;
  fl.SetLowpass(2000.0f + (1.0f - damp) * 8000.0f, static_cast<float>(rate));
  fr.SetLowpass(2000.0f + (1.0f - damp) * 8000.0f, static_cast<float>(rate));
  int passes = circular ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      float yl = dl[idx], yr = dr[idx];
      float inl = in.l[i], inr = in.r[i];
      if (pingPong) {
        // Input enters the left line only and the right line is fed from the left, so repeats come
        // out left after d samples, right after 2d, left after 3d. feedback isn't clamped here and
        // must stay below 1 for them to fade.
        dl[idx] = fl.Lowpass((inl + inr) * 0.5f + yr * feedback);
        dr[idx] = fr.Lowpass(yl * feedback);
      } else {
        dl[idx] = fl.Lowpass(inl + yl * feedback);
        dr[idx] = fr.Lowpass(inr + yr * feedback);
      }
      if (++idx >= d) idx = 0;
      if (pass == passes - 1) {
        out.l[i] = yl;
        out.r[i] = yr;
      }
    }
  }
  return out;
}

float Peak(const Mono& m) {
  float p = 0;
  for (float v : m) p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const Mono& m, size_t from, size_t count) {
  if (from >= m.size()) return 0.0f;
  // Compares with the remaining length instead of adding first, so a huge count can't overflow:
  // size 100, from 90, count 20 ends at 100.
  size_t end = count > m.size() - from ? m.size() : from + count;
  double sum = 0;
  for (size_t i = from; i < end; ++i) sum += static_cast<double>(m[i]) * m[i];
  return end > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(end - from))) : 0.0f;
}

void Scale(Mono& m, float g) {
  for (float& v : m) v *= g;
}

void NormalizePeak(Mono& m, float peak) {
  float p = Peak(m);
  if (p > 1e-9f) Scale(m, peak / p);
}

void NormalizePeak(Stereo& s, float peak) {
  // One gain from the louder channel keeps the stereo balance; near silence is left as it is.
  float p = std::max(Peak(s.l), Peak(s.r));
  if (p > 1e-9f) {
    Scale(s.l, peak / p);
    Scale(s.r, peak / p);
  }
}

void FadeEdges(Mono& m, int rate, float inMs, float outMs) {
  size_t fin = std::min(m.size(), static_cast<size_t>(inMs * 0.001f * rate));
  size_t fout = std::min(m.size(), static_cast<size_t>(outMs * 0.001f * rate));
  for (size_t i = 0; i < fin; ++i) m[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fin));
  for (size_t i = 0; i < fout; ++i)
    m[m.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fout));
}

void FadeEdges(Stereo& s, int rate, float inMs, float outMs) {
  FadeEdges(s.l, rate, inMs, outMs);
  FadeEdges(s.r, rate, inMs, outMs);
}

// Blends the last f samples into the first f and cuts them off, so 10 s with a 0.5 s fade becomes
// 9.5 s. The new start is almost m[n], the sample that followed the new last one, which makes the
// seam continuous. Buffers not longer than two fades stay unchanged.
void CrossfadeLoop(Mono& m, int rate, float seconds) {
  size_t f = static_cast<size_t>(seconds * rate);
  if (f == 0 || 2 * f >= m.size()) return;
  size_t n = m.size() - f;
  for (size_t i = 0; i < f; ++i) {
    float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(f) * kPi * 0.5f;
    m[i] = m[i] * std::sin(w) + m[n + i] * std::cos(w);
  }
  m.resize(n);
}

void CrossfadeLoop(Stereo& s, int rate, float seconds) {
  CrossfadeLoop(s.l, rate, seconds);
  CrossfadeLoop(s.r, rate, seconds);
}

namespace {
// Leaves levels up to 0.6 alone and bends only the excess: 0.8 is halfway through the remaining
// 0.4, so SoftClip gets 0.5.
float Limit(float x) {
  const float thr = 0.6f;
  float a = std::fabs(x);
  if (a <= thr) return x;
  float y = thr + (1.0f - thr) * SoftClip((a - thr) / (1.0f - thr));
  return x < 0 ? -y : y;
}
}  // namespace

// Applies one shared gain to all channels, so the stereo image holds, and returns the deepest
// reduction in dB: a lowest gain of 0.5 gives about 6.
float LimitPeaks(const std::vector<Mono*>& channels, float ceiling, int rate, float attackMs, float releaseMs) {
  if (channels.empty()) return 0.0f;
  const size_t n = channels[0]->size();
  // The gain each sample needs on its own.
  std::vector<float> gain(n, 1.0f);
  for (const Mono* c : channels)
    for (size_t i = 0; i < n && i < c->size(); ++i) {
      const float a = std::fabs((*c)[i]);
      if (a > ceiling) gain[i] = std::min(gain[i], ceiling / a);
    }
  // Backwards: the gain may fall by at most 1/attack per sample, so it is
  // already down when the peak arrives.
  const float fall = 1.0f / std::max(1.0f, attackMs * 0.001f * static_cast<float>(rate));
  // With fall = 0.1, a peak needing 0.5 gives the samples before it 0.6, 0.7, 0.8 and so on.
  for (size_t i = n; i-- > 1;) gain[i - 1] = std::min(gain[i - 1], gain[i] + fall);
  // Forwards: recover slowly after the peak.
  const float rise = 1.0f - std::exp(-1.0f / (releaseMs * 0.001f * static_cast<float>(rate)));
  float g = 1.0f, least = 1.0f;
  for (size_t i = 0; i < n; ++i) {
    // Taking the minimum with gain[i] keeps the recovery from ever lifting a sample above the
    // ceiling.
    g = std::min(gain[i], g + (1.0f - g) * rise);
    least = std::min(least, g);
    for (Mono* c : channels)
      if (i < c->size()) (*c)[i] *= g;
  }
  return -20.0f * std::log10(least);
}

// Scales to the target loudness, bends the peaks, then turns the whole signal down if it still
// exceeds the ceiling. Bending and turning down can leave the result quieter than rmsTarget.
void Master(Stereo& s, float rmsTarget, float ceiling) {
  double sum = 0;
  for (size_t i = 0; i < s.Size(); ++i) sum += s.l[i] * s.l[i] + s.r[i] * s.r[i];
  float rms = s.Size() ? static_cast<float>(std::sqrt(sum / (2.0 * s.Size()))) : 0.0f;
  if (rms > 1e-9f) {
    float g = rmsTarget / rms;
    for (size_t i = 0; i < s.Size(); ++i) {
      s.l[i] = Limit(s.l[i] * g);
      s.r[i] = Limit(s.r[i] * g);
    }
  }
  float p = std::max(Peak(s.l), Peak(s.r));
  if (p > ceiling) NormalizePeak(s, ceiling);
}

void Master(Mono& m, float rmsTarget, float ceiling) {
  float rms = Rms(m);
  if (rms > 1e-9f) {
    float g = rmsTarget / rms;
    for (float& v : m) v = Limit(v * g);
  }
  if (Peak(m) > ceiling) NormalizePeak(m, ceiling);
}

Stereo ToStereo(const Mono& m) {
  Stereo s;
  s.l = m;
  s.r = m;
  return s;
}

std::vector<float> Interleave(const Stereo& s) {
  std::vector<float> out(s.Size() * 2);
  for (size_t i = 0; i < s.Size(); ++i) {
    out[2 * i] = s.l[i];
    out[2 * i + 1] = s.r[i];
  }
  return out;
}

}  // namespace assetgen::audio
