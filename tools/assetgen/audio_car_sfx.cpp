// Car sounds: engine layers, exhaust and idle loops, tyres, road, gears,
// turbo and collisions.
//
// The car code plays the high engine layer at Round(rpm * 6) samples per
// second and the low layer at Round(rpm * 9.6). One four-stroke cycle (two
// crank turns) therefore lasts 720 samples of the high layer and 1152 of the
// low one whatever the rpm, so the layers are synthesised per crank angle:
// every cylinder fires at its angle of the cycle, and the firing pitch the
// player hears is rpm * cylinders / 120 Hz for both layers.
#include <algorithm>
#include <string>

#include "audio_io.h"
#include "audio_sfx_kit.h"
#include "generator.h"

namespace assetgen::audio {
namespace {

struct EngineVoice {
  const char* name;
  int cylinders;
  // Firing angles within one cycle (0..1) and per-cylinder strength: uneven
  // strength and spacing give the engine its lope.
  std::vector<float> angles;
  std::vector<float> strength;
  float pulseDecay;     // decay of one exhaust pulse, in fractions of a firing interval
  float formants[4];    // body resonances, Hz at the file's own rate
  float rasp;           // combustion noise share
  float mechanical;     // valve train ticking share
  float drive;          // saturation
};

std::vector<float> EvenAngles(int n) {
  std::vector<float> a;
  for (int i = 0; i < n; ++i) a.push_back(static_cast<float>(i) / static_cast<float>(n));
  return a;
}

std::vector<EngineVoice> EngineVoices() {
  std::vector<EngineVoice> v;
  v.push_back({"r4", 4, EvenAngles(4), {1.0f, 0.93f, 0.97f, 0.9f}, 0.32f, {190, 520, 1350, 2900}, 0.30f, 0.10f, 1.6f});
  // The straight six: smooth, short pulses, a bright singing top.
  v.push_back({"r6", 6, EvenAngles(6), {1.0f, 0.96f, 0.98f, 0.95f, 0.99f, 0.94f}, 0.24f, {185, 480, 1300, 2800}, 0.18f, 0.1f, 1.3f});
  // A 60-degree V6 fires evenly but its two banks breathe through different
  // pipes: alternate pulses differ.
  v.push_back({"v6", 6, EvenAngles(6), {1.0f, 0.7f, 0.95f, 0.68f, 1.0f, 0.72f}, 0.4f, {130, 340, 880, 2050}, 0.3f, 0.07f, 1.9f});
  // Cross-plane V8: each bank sees unevenly spaced pulses, the burble.
  v.push_back({"v8", 8,
               {0.0f, 0.118f, 0.25f, 0.382f, 0.5f, 0.618f, 0.75f, 0.868f},
               {1.0f, 0.72f, 0.95f, 0.68f, 1.05f, 0.78f, 0.9f, 0.7f},
               0.42f, {110, 300, 820, 1900}, 0.20f, 0.06f, 2.1f});
  return v;
}

// One loop of `cycles` engine cycles of `cycleSamples` samples each.
Mono EngineLoop(const EngineVoice& e, int cycleSamples, int cycles, bool high, uint64_t seed) {
  Rng rng(seed);
  size_t n = static_cast<size_t>(cycleSamples) * static_cast<size_t>(cycles);
  Mono pulses(n, 0.0f), gate(n, 0.0f);
  float interval = static_cast<float>(cycleSamples) / static_cast<float>(e.cylinders);
  float decay = e.pulseDecay * interval * (high ? 0.8f : 1.0f);
  // One pulse shape: a fast rise and an exponential fall, with a small
  // negative swing after it as the pipe rebounds.
  size_t len = static_cast<size_t>(interval * 2.5f);
  Mono shape(len);
  for (size_t i = 0; i < len; ++i) {
    float t = static_cast<float>(i);
    float rise = std::min(1.0f, t / 6.0f);
    shape[i] = rise * (std::exp(-t / decay) - 0.35f * std::exp(-t / (decay * 2.6f)) * std::min(1.0f, t / decay));
  }
  for (int c = 0; c < cycles; ++c) {
    for (int k = 0; k < e.cylinders; ++k) {
      float jitterT = rng.Bipolar() * 0.012f * interval;
      float jitterA = 1.0f + rng.Bipolar() * 0.07f;
      long at = static_cast<long>(std::lround(static_cast<float>(c * cycleSamples) +
                                              e.angles[k] * static_cast<float>(cycleSamples) + jitterT));
      MixInto(pulses, shape, at, e.strength[k] * jitterA, true);
      Mono g(static_cast<size_t>(decay * 2.0f), 1.0f);
      MixInto(gate, g, at, jitterA, true);
    }
  }
  float rate = static_cast<float>(kLowRate);
  // Body: the pulses through the exhaust's resonances.
  Mono body(n, 0.0f);
  const float gains[4] = {1.0f, 0.7f, high ? 0.55f : 0.35f, high ? 0.3f : 0.15f};
  const float qs[4] = {1.4f, 2.0f, 2.5f, 3.0f};
  for (int f = 0; f < 4; ++f) {
    Mono part = pulses;
    BandpassLoop(part, e.formants[f] * (high ? 1.15f : 1.0f), qs[f], kLowRate);
    for (size_t i = 0; i < n; ++i) body[i] += part[i] * gains[f];
  }
  Mono low = pulses;
  LowpassLoop(low, high ? 900.0f : 600.0f, 0.8f, kLowRate);
  // Combustion rasp: noise that sounds only while a pulse is leaving.
  Mono rasp = WhiteNoise(n, rng);
  BandpassLoop(rasp, high ? 2600.0f : 1700.0f, 0.9f, kLowRate);
  LowpassLoop(gate, 400.0f, 0.7f, kLowRate);
  // Valve train: soft ticks at cam rate (twice per cycle per cylinder pair).
  Mono ticks(n, 0.0f);
  Mono tick = NoiseBurst(rng, 0.004f, 5200.0f, 1.5f, 0.0003f, 0.0008f, kLowRate);
  for (int c = 0; c < cycles * e.cylinders; ++c)
    MixInto(ticks, tick, static_cast<long>(static_cast<float>(c) * interval + interval * 0.5f),
            0.6f + 0.4f * rng.Uniform(), true);
  Mono out(n);
  float raspShare = e.rasp * (high ? 1.4f : 1.0f);
  for (size_t i = 0; i < n; ++i) {
    float v = body[i] * 1.2f + low[i] * 1.6f + rasp[i] * gate[i] * raspShare * 0.9f +
              ticks[i] * e.mechanical * (high ? 1.3f : 0.8f);
    out[i] = SoftClip(v * e.drive);
  }
  (void)rate;
  // A gentle top cut keeps the layer from fizzing when pitched up.
  LowpassLoop(out, high ? 7000.0f : 5000.0f, 0.7f, kLowRate);
  FinishLoop(out, 0.2f, kEncoderPeak, kLowRate);
  return out;
}

// Exhaust roar, played at rpm * 3 + 8000: throaty turbulent flow with a
// pulse train, rising gently with the revs.
struct ExhaustVoice {
  const char* name;
  float pulseHz;   // at the file's own rate
  float roarHz;
  float rasp;
  float depth;
  float lope;      // uneven pulses for the idle
  int idleCylinders;
  float idleRpm;
};

std::vector<ExhaustVoice> ExhaustVoices() {
  return {
      {"ex1", 140.0f, 420.0f, 0.25f, 0.8f, 0.08f, 4, 780.0f},   // stock silencer: soft, round
      {"ex2", 160.0f, 650.0f, 0.55f, 1.0f, 0.12f, 6, 820.0f},   // sport pipe: raspy
      {"ex3", 120.0f, 300.0f, 0.4f, 1.4f, 0.30f, 8, 700.0f},    // straight pipes: deep, lumpy
  };
}

Mono ExhaustLoop(const ExhaustVoice& x, uint64_t seed) {
  Rng rng(seed);
  const float seconds = 2.0f;
  size_t n = Samples(seconds, kLowRate);
  float hz = LoopHz(x.pulseHz, seconds);
  Mono pulses(n, 0.0f);
  size_t period = static_cast<size_t>(kLowRate / hz);
  Mono shape(period);
  for (size_t i = 0; i < period; ++i) shape[i] = std::exp(-static_cast<float>(i) / (period * 0.25f));
  int count = static_cast<int>(std::lround(hz * seconds));
  for (int k = 0; k < count; ++k)
    MixInto(pulses, shape, static_cast<long>(static_cast<float>(k) * kLowRate / hz),
            1.0f + rng.Bipolar() * x.lope, true);
  BandpassLoop(pulses, x.roarHz, 1.2f, kLowRate);
  Mono roar = WhiteNoise(n, rng);
  LowpassLoop(roar, x.roarHz * 1.6f, 0.9f, kLowRate);
  Mono rasp = WhiteNoise(n, rng);
  BandpassLoop(rasp, 2200.0f, 0.8f, kLowRate);
  Mono wander = LoopWander(rng, n, 6.0f, kLowRate);
  Mono out(n);
  for (size_t i = 0; i < n; ++i) {
    float env = 0.8f + 0.2f * wander[i];
    out[i] = SoftClip((pulses[i] * 2.0f * x.depth + roar[i] * 0.5f * env + rasp[i] * x.rasp * env) * 1.5f);
  }
  FinishLoop(out, 0.2f, kEncoderPeak, kLowRate);
  return out;
}

// Idle: played at its own rate, so it is a real-time engine at idle revs.
Mono IdleLoop(const ExhaustVoice& x, uint64_t seed) {
  EngineVoice e;
  e.name = x.name;
  e.cylinders = x.idleCylinders;
  e.angles = EvenAngles(x.idleCylinders);
  Rng rng(seed ^ 0x1D1Eull);
  for (int i = 0; i < x.idleCylinders; ++i) e.strength.push_back(1.0f - x.lope * rng.Uniform() * 1.5f);
  e.pulseDecay = 0.3f + x.lope * 0.4f;
  e.formants[0] = 95.0f;
  e.formants[1] = 260.0f;
  e.formants[2] = 700.0f;
  e.formants[3] = 1600.0f;
  e.rasp = x.rasp * 0.6f;
  e.mechanical = 0.15f;
  e.drive = 1.4f + x.depth * 0.4f;
  // One cycle is two crank turns at idle revs.
  int cycleSamples = static_cast<int>(std::lround(kLowRate * 120.0f / x.idleRpm));
  return EngineLoop(e, cycleSamples, 16, false, seed);
}

Mono SkidLoop(uint64_t seed) {
  // A tyre screech: a squeal with wandering pitch over scrubbing noise.
  Rng rng(seed);
  const float seconds = 2.0f;
  size_t n = Samples(seconds, kLowRate);
  Mono wander = LoopWander(rng, n, 3.0f, kLowRate);
  Mono flutter = LoopWander(rng, n, 25.0f, kLowRate);
  float f0 = LoopHz(1050.0f, seconds);
  Mono out(n, 0.0f);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    float f = f0 * (1.0f + 0.035f * wander[i] + 0.01f * flutter[i]);
    phase += f / kLowRate;
    float s = SinTurns(phase) + 0.45f * SinTurns(phase * 2.0f + 0.1f) + 0.2f * SinTurns(phase * 3.0f + 0.3f);
    out[i] = s * (0.75f + 0.25f * flutter[i]);
  }
  Mono scrub = WhiteNoise(n, rng);
  BandpassLoop(scrub, 1800.0f, 1.1f, kLowRate);
  for (size_t i = 0; i < n; ++i) out[i] = SoftClip(out[i] * 0.7f + scrub[i] * 0.6f);
  FinishLoop(out, 0.22f, kEncoderPeak, kLowRate);
  return out;
}

Mono TractionLoop(uint64_t seed) {
  // Wheels on the edge of grip: short chirps and scrub, louder with slip.
  Rng rng(seed);
  const float seconds = 2.5f;
  size_t n = Samples(seconds);
  Mono out(n, 0.0f);
  Mono scrub = WhiteNoise(n, rng);
  BandpassLoop(scrub, 1300.0f, 0.9f);
  Mono wander = LoopWander(rng, n, 9.0f);
  for (size_t i = 0; i < n; ++i) out[i] = scrub[i] * (0.55f + 0.45f * wander[i]);
  for (int k = 0; k < 14; ++k) {
    float f = rng.Range(780.0f, 1150.0f);
    float len = rng.Range(0.06f, 0.18f);
    Mono chirp = HarmonicTone(f, {1.0f, 0.35f, 0.15f}, Adsr{0.01f, 0.05f, 0.6f, 0.03f}, len);
    PlaceLoop(out, chirp, rng.Range(0.0f, seconds), rng.Range(0.25f, 0.5f));
  }
  FinishLoop(out, 0.2f);
  return out;
}

Mono RoadLoop(uint64_t seed) {
  // Tyres rolling on coarse asphalt: low rumble and a broad roar.
  Rng rng(seed);
  const float seconds = 3.0f;
  size_t n = Samples(seconds);
  Mono rumble = WhiteNoise(n, rng);
  LowpassLoop(rumble, 140.0f, 0.7f);
  LowpassLoop(rumble, 140.0f, 0.7f);
  Mono roar = WhiteNoise(n, rng);
  BandpassLoop(roar, 650.0f, 0.6f);
  Mono grit = WhiteNoise(n, rng);
  BandpassLoop(grit, 2800.0f, 0.7f);
  Mono wander = LoopWander(rng, n, 2.0f);
  Mono out(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = rumble[i] * 3.0f + roar[i] * (0.6f + 0.15f * wander[i]) + grit[i] * 0.12f;
  FinishLoop(out, 0.2f);
  return out;
}

Mono TurboLoop(uint64_t seed) {
  // Compressor whine with a faint second blade tone and intake hiss.
  Rng rng(seed);
  const float seconds = 2.0f;
  size_t n = Samples(seconds);
  float f1 = LoopHz(4200.0f, seconds), f2 = LoopHz(6650.0f, seconds), lfo = LoopHz(5.0f, seconds);
  Mono out(n);
  float p1 = 0, p2 = 0, pl = 0;
  Mono hiss = WhiteNoise(n, rng);
  BandpassLoop(hiss, 5200.0f, 1.2f);
  for (size_t i = 0; i < n; ++i) {
    float wob = 1.0f + 0.004f * SinTurns(pl);
    p1 += f1 * wob / kRate;
    p2 += f2 * wob / kRate;
    pl += lfo / kRate;
    out[i] = 0.55f * SinTurns(p1) + 0.18f * SinTurns(p2) + 0.07f * SinTurns(p1 * 2.0f) + hiss[i] * 0.35f;
  }
  FinishLoop(out, 0.2f);
  return out;
}

Mono BlowOff(uint64_t seed) {
  // The valve dumping boost: a sharp "tsch" that falls in pitch.
  Rng rng(seed);
  Mono m = WhiteNoise(Samples(0.7f), rng);
  Svf f;
  for (size_t i = 0; i < m.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0) f.Set(6500.0f * std::exp(-t / 0.35f) + 1500.0f, 1.6f, kRate);
    f.Process(m[i]);
    float env = std::min(1.0f, t / 0.006f) * std::exp(-t / 0.16f);
    float flutter = 0.8f + 0.2f * SinTurns(t * 38.0f);
    m[i] = (f.bp * 0.8f + f.hp * 0.25f) * env * flutter;
  }
  FinishOneShot(m, 0.85f);
  return m;
}

Mono GearChange(uint64_t seed) {
  // Lever through the gate, dog teeth meeting: thunk, click, a second click.
  Rng rng(seed);
  Mono m = Silence(0.32f);
  Place(m, Thump(160.0f, 70.0f, 0.12f, 0.035f), 0.0f, 0.9f);
  Place(m, Struck(rng, 1900.0f, {{1.0f, 1.0f, 0.02f}, {2.3f, 0.6f, 0.012f}, {3.7f, 0.4f, 0.008f}}, 0.08f, 1.0f), 0.003f, 0.5f);
  Place(m, NoiseBurst(rng, 0.05f, 3200.0f, 1.2f, 0.0005f, 0.006f), 0.075f, 0.45f);
  Place(m, Struck(rng, 2500.0f, {{1.0f, 1.0f, 0.015f}, {2.8f, 0.5f, 0.01f}}, 0.06f, 0.6f), 0.08f, 0.3f);
  FinishOneShot(m, 0.85f);
  return m;
}

Mono Hit(int level, uint64_t seed) {
  Rng rng(seed);
  // Long enough for the panels to ring out; the finish trims the silence.
  float length = 1.0f + 0.4f * static_cast<float>(level);
  Mono m = Silence(length);
  // The body: a dull low impact, heavier with the level.
  Place(m, Thump(120.0f - 15.0f * level, 45.0f, 0.5f, 0.08f + 0.05f * level), 0.0f, 1.0f);
  // Panels: several metal hits, more and longer for bigger crashes.
  int panels = 2 + level * 3;
  for (int k = 0; k < panels; ++k) {
    float at = k == 0 ? 0.0f : rng.Range(0.0f, 0.06f + 0.05f * level);
    Place(m, MetalHit(rng, rng.Range(180.0f, 520.0f), 0.9f + 0.3f * level, 0.7f), at, rng.Range(0.35f, 0.7f));
  }
  // Crunch: dense short noise grains while the sheet metal folds.
  int grains = 20 + level * 45;
  for (int k = 0; k < grains; ++k) {
    float at = rng.Range(0.0f, 0.08f + 0.07f * level);
    Place(m, NoiseBurst(rng, 0.03f, rng.Range(900.0f, 4500.0f), 1.2f, 0.0004f, 0.004f), at, rng.Range(0.1f, 0.35f));
  }
  if (level >= 2) {
    // Glass and trim falling after the big one.
    for (int k = 0; k < 9; ++k)
      Place(m, Struck(rng, rng.Range(2600.0f, 5200.0f), {{1.0f, 1.0f, 0.05f}, {2.7f, 0.5f, 0.03f}}, 0.15f, 0.2f),
            rng.Range(0.15f, 0.6f), rng.Range(0.08f, 0.2f));
  }
  Mono dull = m;
  Lowpass(dull, 2500.0f, 0.7f);
  for (size_t i = 0; i < m.size(); ++i) m[i] = SoftClip((m[i] * 0.4f + dull[i] * 0.8f) * 1.6f);
  FinishOneShot(m, 0.92f);
  return m;
}

std::string SfxPath(const std::string& out, const std::string& name) { return out + "/sfx/" + name; }

bool GenerateCarSounds(const std::string& out) {
  std::vector<Job> jobs;
  for (const EngineVoice& e : EngineVoices()) {
    // 40 cycles: long enough that the cycle-to-cycle variation does not
    // repeat audibly, short enough to stay small.
    jobs.push_back({std::string(e.name) + "_0", [e, out] {
                      return WriteSound(SfxPath(out, std::string(e.name) + "_0.ogg"),
                                        EngineLoop(e, 1152, 40, false, HashText(e.name) + 0), kLowRate);
                    }});
    jobs.push_back({std::string(e.name) + "_1", [e, out] {
                      return WriteSound(SfxPath(out, std::string(e.name) + "_1.ogg"),
                                        EngineLoop(e, 720, 48, true, HashText(e.name) + 1), kLowRate);
                    }});
  }
  for (const ExhaustVoice& x : ExhaustVoices()) {
    jobs.push_back({x.name, [x, out] {
                      return WriteSound(SfxPath(out, std::string(x.name) + ".ogg"), ExhaustLoop(x, HashText(x.name)),
                                        kLowRate);
                    }});
    jobs.push_back({std::string(x.name) + "_i", [x, out] {
                      return WriteSound(SfxPath(out, std::string(x.name) + "_i.ogg"),
                                        IdleLoop(x, HashText(x.name) + 7), kLowRate);
                    }});
  }
  jobs.push_back({"skid", [out] { return WriteSound(SfxPath(out, "skid.ogg"), SkidLoop(11), kLowRate); }});
  jobs.push_back({"traction", [out] { return WriteSound(SfxPath(out, "traction.ogg"), TractionLoop(12), kRate); }});
  jobs.push_back({"road", [out] { return WriteSound(SfxPath(out, "road.ogg"), RoadLoop(13), kRate); }});
  jobs.push_back({"turbo_sss", [out] { return WriteSound(SfxPath(out, "turbo_sss.ogg"), TurboLoop(14), kRate); }});
  jobs.push_back({"turbo_off", [out] { return WriteOneShot(SfxPath(out, "turbo_off.ogg"), BlowOff(15), kRate); }});
  jobs.push_back({"gear", [out] { return WriteOneShot(SfxPath(out, "gear.ogg"), GearChange(16), kRate); }});
  for (int level = 1; level <= 3; ++level)
    jobs.push_back({"hit" + std::to_string(level), [out, level] {
                      return WriteOneShot(SfxPath(out, "hit" + std::to_string(level) + ".ogg"),
                                        Hit(level - 1, 20 + static_cast<uint64_t>(level)), kRate);
                    }});
  return RunJobs(std::move(jobs));
}

const assetgen::Register reg{{"sfx_car", 3, GenerateCarSounds}};

}  // namespace
}  // namespace assetgen::audio
