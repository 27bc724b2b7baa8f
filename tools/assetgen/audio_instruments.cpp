/*
 * Turns factory parameters into closures that each produce one note, as a new mono buffer, from a
 * NoteCtx. Drums built through Cached render a few variants on the first hit and copy one of them
 * afterwards; the other instruments synthesise each note afresh. A typical note runs from
 * oscillator through filter or soft clip to envelope and velocity, with phases advancing by pitch
 * over rate per sample and slower pitch and cutoff changes refreshed every 16 or 32 samples.
 * Random draws come from generators seeded by variant number or note seed, so changing the order
 * of draws changes the sound. ChordTones stands apart and supplies the MIDI numbers of a named
 * chord.
 */
#include "audio_instruments.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "audio_sfx_kit.h"

namespace assetgen::audio::inst {
namespace {

float Time(size_t i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }

// Unpitched drums sound the same on every hit apart from their noise; four
// rendered variants, chosen by the note's seed, keep repeated hits alive
// without rendering every one of them again.
Instrument Cached(std::function<Mono(Rng&, int)> render) {
  // Shared ownership lets copies of the std::function use the same variants. The fill happens on
  // the first note without a lock, so an instrument and its copies belong to one thread at a time.
  auto cache = std::make_shared<std::vector<Mono>>();
  return [cache, render](const NoteCtx& c) {
    if (cache->empty()) {
      for (int v = 0; v < 4; ++v) {
        Rng rng(0xD5u + static_cast<uint64_t>(v) * 7919u);
        // The first note's rate fixes the rate of all four variants, so one instrument must be
        // used at a single rate. Pitch and gate do not reach the render either.
        cache->push_back(render(rng, c.rate));
      }
    }
    // This must be a copy, because the velocity scaling below would otherwise alter the stored
    // variant. With four variants, seed 6 picks index 2.
    Mono m = (*cache)[c.seed % cache->size()];
    Scale(m, c.vel);
    return m;
  };
}

// Moves from the previous pitch to the note's own along an exponential in log frequency, so
// intervals shrink evenly to the ear. k starts at 1 (the old pitch) and tends to 0. From 220 to
// 440 Hz with glide 0.06, the pitch after 0.06 s is 440 * 0.5^0.37, about 341 Hz. A zero or
// negative source pitch or glide gives the plain pitch.
float GlideHz(const NoteCtx& c, float t, float glide) {
  if (c.glideFromHz <= 0 || glide <= 0) return c.hz;
  float k = std::exp(-t / glide);
  return c.hz * std::pow(c.glideFromHz / c.hz, k);
}

Mono MetallicNoise(Rng& rng, size_t n, int rate) {
  // Six detuned square waves, the classic drum-machine cymbal source.
  static const float kRatios[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
  BlepOsc osc[6];
  float inc[6];
  for (int k = 0; k < 6; ++k) {
    // Random start phases make the squares line up differently in each variant.
    osc[k].Reset(rng.Uniform());
    // The factor 1.9 moves the whole set up: 205.3 becomes about 390 Hz and 800 becomes 1520 Hz,
    // divided by the rate to give turns per sample.
    inc[k] = kRatios[k] * 1.9f / static_cast<float>(rate);
  }
  Mono m(n);
  for (size_t i = 0; i < n; ++i) {
    float s = 0;
    for (int k = 0; k < 6; ++k) s += osc[k].Square(inc[k]);
    m[i] = s * 0.16f + rng.Bipolar() * 0.35f;
  }
  return m;
}
}  // namespace

// A sine whose pitch drops quickly onto hz. With the defaults it starts at 47 + 47 * 2.6 = 169 Hz,
// and the extra part shrinks to 37% every 28 ms. The buffer lasts 4.5 decay times, where the
// envelope is down to about 1%.
Instrument Kick808(float hz, float decay, float punch) {
  return Cached([=](Rng& rng, int rate) {
    Mono m(Samples(decay * 4.5f, rate));
    float phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
      float t = Time(i, rate);
      float f = hz + hz * 2.6f * punch * std::exp(-t / 0.028f);
      // The phase is summed step by step because the frequency changes; multiplying the current
      // frequency by t would bend the sweep.
      phase += f / static_cast<float>(rate);
      float env = std::min(1.0f, t / 0.0015f) * std::exp(-t / decay);
      // The envelope is applied before the clip, so the loud start is saturated and the tail fades
      // into a nearly pure sine.
      m[i] = SoftClip(1.8f * SinTurns(phase) * env);
    }
    Mono click = NoiseBurst(rng, 0.01f, 3500.0f, 0.7f, 0.0002f, 0.0015f, rate);
    MixInto(m, click, 0, 0.25f * punch, false);
    return m;
  });
}

Instrument KickTight(float hz, float decay) {
  return Cached([=](Rng& rng, int rate) {
    Mono m(Samples(decay * 4.0f, rate));
    float phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
      float t = Time(i, rate);
      // The drop is a fixed 150 Hz here, not a multiple of hz: the default goes from 208 to 58 Hz,
      // with a time constant of 12 ms.
      float f = hz + 150.0f * std::exp(-t / 0.012f);
      phase += f / static_cast<float>(rate);
      float env = std::min(1.0f, t / 0.001f) * std::exp(-t / decay);
      m[i] = SoftClip(2.2f * SinTurns(phase) * env);
    }
    Mono click = NoiseBurst(rng, 0.015f, 2500.0f, 0.8f, 0.0002f, 0.002f, rate);
    MixInto(m, click, 0, 0.4f, false);
    // Filtering after the mix takes the top off the click as well as the overtones from the soft
    // clip.
    Lowpass(m, 5000.0f, 0.7f, rate);
    return m;
  });
}

// Two short sine partials form the body and two bands of filtered noise form the rattle. snappy
// trades one for the other: at 0.7 the body plays at 0.65 of its level and the noise at 0.7. decay
// shapes the noise and sets the length, while the body keeps its own 55 ms fade.
Instrument Snare(float tone, float snappy, float decay) {
  return Cached([=](Rng& rng, int rate) {
    size_t n = Samples(decay * 5.0f, rate);
    Mono m(n, 0.0f);
    float p1 = 0, p2 = 0;
    for (size_t i = 0; i < n; ++i) {
      float t = Time(i, rate);
      float drop = 1.0f + 0.35f * std::exp(-t / 0.01f);
      p1 += tone * drop / static_cast<float>(rate);
      // The ratio 1.62 is not a whole number, so the second partial does not fuse with the first
      // into one clear note.
      p2 += tone * 1.62f * drop / static_cast<float>(rate);
      float env = std::exp(-t / 0.055f);
      m[i] = (SinTurns(p1) * 0.7f + SinTurns(p2) * 0.35f) * env * (1.0f - snappy * 0.5f);
    }
    Mono noise = WhiteNoise(n, rng);
    // Copied before the bandpass, since the highpass needs the unfiltered top of the same noise.
    Mono bright = noise;
    Bandpass(noise, 4200.0f, 0.55f, rate);
    Highpass(bright, 7000.0f, 0.7f, rate);
    for (size_t i = 0; i < n; ++i) {
      float t = Time(i, rate);
      float env = std::min(1.0f, t / 0.001f) * std::exp(-t / decay);
      m[i] += (noise[i] * 1.1f + bright[i] * 0.3f) * env * snappy;
    }
    for (float& v : m) v = SoftClip(v * 1.3f);
    return m;
  });
}

// Four quick bursts 9.5 ms apart over one stretch of noise, followed by a longer tail.
Instrument Clap(float decay) {
  return Cached([=](Rng& rng, int rate) {
    size_t n = Samples(decay * 5.0f + 0.04f, rate);
    Mono noise = WhiteNoise(n, rng);
    Bandpass(noise, 1150.0f, 1.1f, rate);
    Mono m(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
      float t = Time(i, rate);
      float env = 0;
      for (int b = 0; b < 4; ++b) {
        float tb = t - static_cast<float>(b) * 0.0095f;
        // Taking the maximum instead of the sum keeps overlapping bursts from piling up. The last
        // burst is the strongest.
        if (tb >= 0) env = std::max(env, std::exp(-tb / 0.006f) * (b == 3 ? 1.0f : 0.8f));
      }
      // The tail starts with the last burst, at 3 * 9.5 = 28.5 ms, so both numbers must change
      // together.
      float tail = t > 0.0285f ? std::exp(-(t - 0.0285f) / decay) * 0.7f : 0.0f;
      m[i] = noise[i] * std::max(env, tail) * 2.0f;
    }
    return m;
  });
}

Instrument Hat(float decay) {
  return Cached([=](Rng& rng, int rate) {
    size_t n = Samples(decay * 5.0f + 0.01f, rate);
    Mono m = MetallicNoise(rng, n, rate);
    Bandpass(m, 10000.0f, 0.9f, rate);
    Highpass(m, 7000.0f, 0.7f, rate);
    for (size_t i = 0; i < n; ++i) {
      float t = Time(i, rate);
      m[i] *= std::min(1.0f, t / 0.0008f) * std::exp(-t / decay) * 2.2f;
    }
    return m;
  });
}

Instrument Shaker() {
  return Cached([](Rng& rng, int rate) {
    size_t n = Samples(0.12f, rate);
    Mono m = WhiteNoise(n, rng);
    Highpass(m, 5500.0f, 0.8f, rate);
    for (size_t i = 0; i < n; ++i) {
      float t = Time(i, rate);
      // The 12 ms rise, far slower than the hat's 0.8 ms, gives a soft swish in place of a tick.
      m[i] *= std::min(1.0f, t / 0.012f) * std::exp(-t / 0.03f);
    }
    return m;
  });
}

Instrument Rim() {
  return Cached([](Rng& rng, int rate) {
    Mono m = Struck(rng, 520.0f, {{1.0f, 1.0f, 0.018f}, {3.1f, 0.5f, 0.01f}}, 0.08f, 0.8f, rate);
    Highpass(m, 300.0f, 0.7f, rate);
    return m;
  });
}

Instrument Cowbell() {
  // No random numbers are drawn, so the four cached variants are identical.
  return Cached([](Rng&, int rate) {
    size_t n = Samples(0.5f, rate);
    BlepOsc a, b;
    Mono m(n);
    for (size_t i = 0; i < n; ++i) {
      float t = Time(i, rate);
      float s = a.Square(540.0f / rate) + b.Square(800.0f / rate);
      // Two decays whose weights add up to 1: a 12 ms knock and a 90 ms ring.
      float env = std::exp(-t / 0.012f) * 0.6f + std::exp(-t / 0.09f) * 0.4f;
      m[i] = s * env * 0.5f;
    }
    Bandpass(m, 1400.0f, 1.1f, rate);
    return m;
  });
}

Instrument Crash(float decay) {
  return Cached([=](Rng& rng, int rate) {
    size_t n = Samples(decay * 3.5f, rate);
    Mono m = MetallicNoise(rng, n, rate);
    Highpass(m, 4200.0f, 0.6f, rate);
    for (size_t i = 0; i < n; ++i) {
      float t = Time(i, rate);
      m[i] *= std::min(1.0f, t / 0.002f) * std::exp(-t / decay) * 1.6f;
    }
    return m;
  });
}

// Not cached, because the pitch follows the note. MIDI note 60 plays hz itself, and 72 plays twice
// that, 220 Hz with the default. The gate is ignored.
Instrument Tom(float hz) {
  return [=](const NoteCtx& c) {
    float f0 = hz * c.hz / MidiToHz(60.0f);
    Mono m(Samples(0.9f, c.rate));
    float phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
      float t = Time(i, c.rate);
      phase += f0 * (1.0f + 0.5f * std::exp(-t / 0.04f)) / static_cast<float>(c.rate);
      m[i] = SoftClip(1.4f * SinTurns(phase)) * std::exp(-t / 0.22f) * c.vel;
    }
    return m;
  };
}

// A sine with a little of its octave, saturated by drive. The clip comes before envelope and
// velocity, so quiet notes and fading tails keep the same tone colour.
Instrument SubBass(float drive, float glide) {
  return [=](const NoteCtx& c) {
    Adsr shape{0.004f, 0.4f, 0.85f, 0.05f};
    AdsrRun env(shape, c.gate, c.rate);
    Mono m(Samples(shape.Length(c.gate), c.rate));
    float phase = 0, inc = 0;
    for (size_t i = 0; i < m.size(); ++i) {
      // The pitch is refreshed every 16 samples to spare two exponentials per sample; index 0
      // qualifies, so inc is set before its first use.
      if (i % 16 == 0) inc = GlideHz(c, Time(i, c.rate), glide) / static_cast<float>(c.rate);
      phase += inc;
      float s = SinTurns(phase) + 0.18f * SinTurns(phase * 2.0f);
      m[i] = SoftClip(s * drive) * env.Next() * c.vel;
    }
    return m;
  };
}

// A saw plus a square one octave below, through a lowpass that each note opens and lets fall back.
// With the defaults at full velocity the cutoff starts at 900 * 3.5 = 3150 Hz and returns towards
// 900; softer notes open it less.
Instrument SynthBass(float cutoff, float envAmount, float reso) {
  return [=](const NoteCtx& c) {
    Adsr shape{0.003f, 0.25f, 0.7f, 0.06f};
    AdsrRun env(shape, c.gate, c.rate);
    Mono m(Samples(shape.Length(c.gate), c.rate));
    BlepOsc saw, sub;
    Svf f;
    float hz = c.hz;
    for (size_t i = 0; i < m.size(); ++i) {
      if (i % 16 == 0) {
        float t = Time(i, c.rate);
        hz = GlideHz(c, t, 0.05f);
        f.Set(cutoff * (1.0f + envAmount * c.vel * std::exp(-t / 0.12f)), reso, static_cast<float>(c.rate));
      }
      float s = saw.Saw(hz / c.rate) * 0.7f + sub.Square(hz * 0.5f / c.rate) * 0.45f;
      f.Process(s);
      m[i] = SoftClip(f.lp * 1.4f) * env.Next() * c.vel;
    }
    return m;
  };
}

Instrument EPiano(float brightness) {
  return [=](const NoteCtx& c) {
    float release = 0.22f;
    float len = c.gate + release * 5.0f;
    Mono m(Samples(len, c.rate));
    float pc = 0, pt = 0, ptrem = 0;
    float ic = c.hz / c.rate, it = c.hz * 7.02f / c.rate, itrem = 4.7f / c.rate;
    // Modulation depth in radians, which grows with velocity and fades faster than the body, so
    // hard notes start bright and mellow as they ring.
    Decay index(0.45f, c.rate, brightness * (0.6f + 1.2f * c.vel));
    Decay tine(0.03f, c.rate, 0.12f * brightness);
    Decay body(2.2f, c.rate);
    Decay rel(release, c.rate);
    size_t gate = static_cast<size_t>(c.gate * c.rate), attack = static_cast<size_t>(0.002f * c.rate);
    for (size_t i = 0; i < m.size(); ++i) {
      // Frequency modulation with carrier and modulator at the same pitch. The factor 0.159 is 1 /
      // (2 pi) and turns radians into the turns that SinTurns takes; the added 0.15 keeps some
      // colour after the index has died away.
      float mod = SinTurns(pc) * (index.Next() + 0.15f) * 0.159f;
      float s = SinTurns(pc + mod) + tine.Next() * SinTurns(pt);
      // When attack is 0 at a very low rate, the test i < attack is false throughout, so the
      // division is not reached.
      float amp = body.Next() * (i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f);
      // The release is stepped only after the gate, so it starts from 1 there and the level does
      // not jump.
      if (i > gate) amp *= rel.Next();
      float trem = 1.0f - 0.12f * (0.5f + 0.5f * SinTurns(ptrem));
      m[i] = s * amp * trem * c.vel;
      pc += ic;
      pt += it;
      ptrem += itrem;
    }
    return m;
  };
}

Instrument Pad(float cutoff, float detuneCents, float attack) {
  return [=](const NoteCtx& c) {
    Adsr shape{attack, 0.8f, 0.85f, 0.55f};
    AdsrRun env(shape, c.gate, c.rate);
    Mono m(Samples(shape.Length(c.gate), c.rate));
    BlepOsc o[3];
    Rng rng(c.seed);
    for (auto& osc : o) osc.Reset(rng.Uniform());
    // Cents to a frequency ratio: 9 cents is about 1.0052, which puts the outer saws of a 220 Hz
    // note near 218.9 and 221.1 Hz. They drift against the middle one and thicken the sound.
    float d = std::exp2(detuneCents / 1200.0f);
    float inc[3] = {c.hz / d / c.rate, c.hz / c.rate, c.hz * d / c.rate};
    Svf f;
    float lfoPhase = rng.Uniform();
    for (size_t i = 0; i < m.size(); ++i) {
      if (i % 32 == 0) {
        // The phase advances by 32 samples at once, so this number must match the interval tested
        // above.
        lfoPhase += 32.0f * 0.13f / c.rate;
        f.Set(cutoff * (1.0f + 0.25f * SinTurns(lfoPhase)), 0.9f, static_cast<float>(c.rate));
      }
      float s = (o[0].Saw(inc[0]) + o[1].Saw(inc[1]) + o[2].Saw(inc[2])) * 0.33f;
      f.Process(s);
      m[i] = f.lp * env.Next() * c.vel;
    }
    return m;
  };
}

Instrument Lead(float vibrato, float saw, float glide) {
  return [=](const NoteCtx& c) {
    Adsr shape{0.025f, 0.3f, 0.8f, 0.12f};
    AdsrRun env(shape, c.gate, c.rate);
    Mono m(Samples(shape.Length(c.gate), c.rate));
    float phase = 0, hz = c.hz;
    BlepOsc s;
    OnePole lp;
    lp.SetLowpass(2800.0f, static_cast<float>(c.rate));
    for (size_t i = 0; i < m.size(); ++i) {
      if (i % 16 == 0) {
        // Pitch at control rate: glide from the last note, then a delayed vibrato.
        float t = Time(i, c.rate);
        // Vibrato depth in semitones: nothing for the first 0.18 s, then a linear rise to full at
        // 0.43 s. The division by 12 below turns it into octaves.
        float depth = vibrato * std::min(1.0f, std::max(0.0f, (t - 0.18f) / 0.25f));
        hz = GlideHz(c, t, glide) * std::exp2(depth * SinTurns(t * 5.6f) / 12.0f);
      }
      phase += hz / c.rate;
      float v = SinTurns(phase) * (1.0f - saw) + lp.Lowpass(s.Saw(hz / c.rate)) * saw;
      m[i] = v * env.Next() * c.vel;
    }
    return m;
  };
}

Instrument Pluck(float cutoff, bool square, float decay) {
  return [=](const NoteCtx& c) {
    // The note ends shortly after the gate or once the decay has run out, whichever comes first.
    // With decay 0.25, a 0.25 s gate gives 0.4 s and a 2 s gate gives 1.3 s.
    float len = std::min(c.gate + 0.1f, decay * 5.0f) + 0.05f;
    Mono m(Samples(len, c.rate));
    BlepOsc o;
    Svf f;
    Decay amp(decay, c.rate), filt(0.06f, c.rate, 4.0f * c.vel), rel(0.03f, c.rate);
    size_t gate = static_cast<size_t>(c.gate * c.rate), attack = static_cast<size_t>(0.002f * c.rate);
    for (size_t i = 0; i < m.size(); ++i) {
      // Stepped on each sample although it is read on every 16th, because Decay counts calls;
      // moving it into the branch would make the filter close 16 times more slowly.
      float fe = filt.Next();
      if (i % 16 == 0) f.Set(cutoff * (0.3f + fe), 1.3f, static_cast<float>(c.rate));
      float s = square ? o.Square(c.hz / c.rate, 0.4f) : o.Saw(c.hz / c.rate);
      f.Process(s);
      float a = amp.Next() * (i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f);
      if (i > gate) a *= rel.Next();
      m[i] = f.lp * a * c.vel;
    }
    return m;
  };
}

Instrument Brass(float cutoff) {
  return [=](const NoteCtx& c) {
    Adsr shape{0.02f, 0.3f, 0.75f, 0.15f};
    AdsrRun env(shape, c.gate, c.rate);
    Mono m(Samples(shape.Length(c.gate), c.rate));
    BlepOsc a, b;
    Svf f;
    for (size_t i = 0; i < m.size(); ++i) {
      if (i % 16 == 0) {
        float t = Time(i, c.rate);
        // The filter opens over the first 60 ms, giving the swell of a blown attack. At full
        // velocity the default goes from 630 to 1800 Hz; at half velocity it ends at 1440 Hz.
        f.Set(cutoff * (0.35f + 0.65f * std::min(1.0f, t / 0.06f)) * (0.6f + 0.4f * c.vel), 0.8f, static_cast<float>(c.rate));
      }
      float s = a.Saw(c.hz * 0.997f / c.rate) + b.Saw(c.hz * 1.004f / c.rate);
      f.Process(s * 0.5f);
      m[i] = f.lp * env.Next() * c.vel;
    }
    return m;
  };
}

// The gate is not used: how long a bell rings depends on its decay alone.
Instrument Bell(float ratio, float decay) {
  return [=](const NoteCtx& c) {
    Mono m = FmBell(c.hz, ratio, 2.2f, decay, decay * 4.0f, c.rate);
    Scale(m, c.vel);
    return m;
  };
}

Instrument Strings(float cutoff) {
  return [=](const NoteCtx& c) {
    Adsr shape{0.3f, 0.6f, 0.9f, 0.45f};
    AdsrRun env(shape, c.gate, c.rate);
    Mono m(Samples(shape.Length(c.gate), c.rate));
    BlepOsc o[4];
    Rng rng(c.seed);
    float det[4] = {0.994f, 0.998f, 1.003f, 1.007f};
    for (auto& osc : o) osc.Reset(rng.Uniform());
    OnePole lp1, lp2;
    lp1.SetLowpass(cutoff, static_cast<float>(c.rate));
    lp2.SetLowpass(cutoff, static_cast<float>(c.rate));
    float vib = 1.0f;
    for (size_t i = 0; i < m.size(); ++i) {
      if (i % 16 == 0) vib = std::exp2(0.08f * SinTurns(Time(i, c.rate) * 5.0f) / 12.0f);
      float s = 0;
      for (int k = 0; k < 4; ++k) s += o[k].Saw(c.hz * det[k] * vib / c.rate);
      // Two one-pole lowpasses in series give a steeper slope than one, so each keeps its own
      // state.
      m[i] = lp2.Lowpass(lp1.Lowpass(s * 0.25f)) * env.Next() * c.vel;
    }
    return m;
  };
}

Instrument Riser() {
  return [](const NoteCtx& c) {
    Rng rng(c.seed);
    size_t n = Samples(c.gate + 0.15f, c.rate);
    Mono m(n);
    Svf f;
    BlepOsc o;
    for (size_t i = 0; i < n; ++i) {
      float t = Time(i, c.rate);
      // Progress through the gate, 0 to 1. The lower bound of 0.05 s avoids a division by zero for
      // an empty gate.
      float x = std::min(1.0f, t / std::max(0.05f, c.gate));
      // An exponential sweep, so each stretch of time covers an equal interval: 300 Hz at the
      // start, about 1640 Hz halfway, 9000 Hz at the end.
      if (i % 32 == 0) f.Set(300.0f * std::pow(30.0f, x), 2.0f, static_cast<float>(c.rate));
      f.Process(rng.Bipolar());
      float tone = o.Saw(c.hz * (1.0f + 2.0f * x) / c.rate) * 0.08f;
      // The swell is quadratic, then fades after the gate. The extra 0.15 s of buffer holds five
      // time constants of that fade.
      float amp = x * x * (t > c.gate ? std::exp(-(t - c.gate) / 0.03f) : 1.0f);
      m[i] = (f.bp * 1.2f + tone) * amp * c.vel;
    }
    return m;
  };
}

Instrument Impact() {
  return [](const NoteCtx& c) {
    Rng rng(c.seed);
    Mono m = Thump(110.0f, 34.0f, 2.5f, 0.7f, c.rate);
    Mono crash = NoiseBurst(rng, 2.0f, 2500.0f, 0.4f, 0.002f, 0.5f, c.rate);
    MixInto(m, crash, 0, 0.5f, false);
    Scale(m, c.vel);
    return m;
  };
}

// Quiet filtered noise with pops scattered over it. The buffer is exactly the gate long, without a
// release tail.
Instrument Vinyl(float amount) {
  return [=](const NoteCtx& c) {
    Rng rng(c.seed);
    size_t n = Samples(c.gate, c.rate);
    Mono m = WhiteNoise(n, rng);
    Lowpass(m, 5000.0f, 0.7f, c.rate);
    Highpass(m, 900.0f, 0.7f, c.rate);
    Scale(m, 0.05f);
    Mono pop = NoiseBurst(rng, 0.006f, 3000.0f, 0.7f, 0.0001f, 0.0008f, c.rate);
    float seconds = static_cast<float>(n) / c.rate;
    int ticks = static_cast<int>(seconds * 45.0f);
    for (int k = 0; k < ticks; ++k) {
      long at = static_cast<long>(rng.Uniform() * static_cast<float>(n));
      // About one pop in twelve is loud. A 10 s gate gets 450 pops, some 36 of them loud.
      float g = rng.Chance(0.08f) ? rng.Range(0.5f, 1.0f) : rng.Range(0.05f, 0.25f);
      // Wrapping carries a pop that crosses the end over to the start, so the crackle can loop
      // without a cut.
      MixInto(m, pop, at, g, true);
    }
    Scale(m, amount * c.vel);
    return m;
  };
}

}  // namespace assetgen::audio::inst

namespace assetgen::audio {

// Adds the semitone steps of the quality to root: 60 with "m7" gives 60, 63, 67, 70. An unknown
// quality falls back to a major triad, and quality must not be null. Note that "sus4" and "dim"
// have four tones here, and "13" leaves out the fifth.
std::vector<float> ChordTones(float root, const char* quality) {
  struct Q {
    const char* name;
    std::vector<int> steps;
  };
  static const Q kQualities[] = {
      {"maj", {0, 4, 7}},          {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}},     {"m7", {0, 3, 7, 10}},      {"m9", {0, 3, 7, 10, 14}},
      {"maj9", {0, 4, 7, 11, 14}}, {"9", {0, 4, 7, 10, 14}},   {"13", {0, 4, 10, 14, 21}},
      {"m11", {0, 3, 7, 10, 14, 17}}, {"sus4", {0, 5, 7, 10}}, {"dim", {0, 3, 6, 9}},
  };
  for (const Q& q : kQualities) {
    if (std::strcmp(q.name, quality) == 0) {
      std::vector<float> tones;
      for (int s : q.steps) tones.push_back(root + static_cast<float>(s));
      return tones;
    }
  }
  return {root, root + 4, root + 7};
}

}  // namespace assetgen::audio
