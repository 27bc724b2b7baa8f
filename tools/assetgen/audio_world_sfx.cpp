// Sounds of the places: the crowd at the hydraulics contests, the pumps and
// dump valves, the tuning shop's tools and spray can, and the ambient loops
// of the locations (named by the "ambient" key of a location's config.ini).
#include "audio_io.h"
#include "audio_sfx_kit.h"
#include "generator.h"

namespace assetgen::audio {
namespace {

// --- Crowd ------------------------------------------------------------------

// One voice of the crowd: a buzzy glottal source through vowel formants,
// gliding in pitch ("whoo", "yeah", "ohh").
Mono Voice(Rng& rng, float seconds, float startHz, float endHz, float f1, float f2) {
  Mono m(Samples(seconds), 0.0f);
  BlepOsc src;
  float vib = rng.Range(4.5f, 6.5f);
  for (size_t i = 0; i < m.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float x = t / seconds;
    float hz = startHz + (endHz - startHz) * (x < 0.3f ? x / 0.3f : 1.0f) + 3.0f * SinTurns(t * vib);
    m[i] = src.Saw(hz / kRate) + rng.Bipolar() * 0.25f;
  }
  Mono a = m, b = m;
  Bandpass(a, f1, 4.0f);
  Bandpass(b, f2, 5.0f);
  for (size_t i = 0; i < m.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float env = std::min(1.0f, t / 0.06f) * std::min(1.0f, (seconds - t) / 0.25f);
    m[i] = (a[i] + b[i] * 0.6f) * std::max(0.0f, env);
  }
  return m;
}

Mono Whistle(Rng& rng, float seconds) {
  // A two-finger whistle: rising then falling, breathy.
  Mono m(Samples(seconds), 0.0f);
  float phase = 0;
  float base = rng.Range(1900.0f, 2600.0f);
  for (size_t i = 0; i < m.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float x = t / seconds;
    float hz = base * (1.0f + 0.35f * std::sin(kPi * x)) ;
    phase += hz / kRate;
    float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (seconds - t) / 0.05f);
    m[i] = (SinTurns(phase) * 0.8f + rng.Bipolar() * 0.12f) * std::max(0.0f, env);
  }
  return m;
}

struct CrowdShape {
  float seconds, claps, voices, whistles, swell;  // claps per second at the peak
};

Stereo Crowd(const CrowdShape& c, uint64_t seed) {
  Rng rng(seed);
  Stereo s(Samples(c.seconds + 0.5f));
  // Applause: many single claps, each a short band of noise, density rising
  // fast and dying away.
  auto density = [&](float t) {
    float rise = std::min(1.0f, t / (0.15f + c.swell));
    float fall = std::exp(-std::max(0.0f, t - c.seconds * 0.45f) / (c.seconds * 0.3f));
    return rise * fall;
  };
  float step = 1.0f / (c.claps * 2.0f);
  for (float t = 0; t < c.seconds; t += step) {
    if (!rng.Chance(density(t) * 0.5f)) continue;
    Mono clap = NoiseBurst(rng, 0.03f, rng.Range(900.0f, 2800.0f), rng.Range(0.8f, 1.6f), 0.0005f,
                           rng.Range(0.004f, 0.009f));
    PlaceStereo(s, clap, t + rng.Range(0.0f, step), rng.Range(0.15f, 0.45f), rng.Bipolar() * 0.9f, false);
  }
  for (int k = 0; k < static_cast<int>(c.voices); ++k) {
    float at = rng.Range(0.05f, c.seconds * 0.5f);
    float len = rng.Range(0.5f, 1.3f);
    float hz = rng.Chance(0.6f) ? rng.Range(120.0f, 190.0f) : rng.Range(220.0f, 320.0f);
    bool whoo = rng.Chance(0.5f);
    Mono v = Voice(rng, len, hz, hz * rng.Range(1.2f, 1.6f), whoo ? 380.0f : 750.0f, whoo ? 900.0f : 1200.0f);
    PlaceStereo(s, v, at, rng.Range(0.05f, 0.12f), rng.Bipolar() * 0.8f, false);
  }
  for (int k = 0; k < static_cast<int>(c.whistles); ++k)
    PlaceStereo(s, Whistle(rng, rng.Range(0.35f, 0.7f)), rng.Range(0.1f, c.seconds * 0.6f), rng.Range(0.06f, 0.12f),
                rng.Bipolar() * 0.7f, false);
  // Some room around it.
  Stereo wet = Reverb(s, kRate, {0.7f, 0.4f, 15.0f}, false);
  for (size_t i = 0; i < s.Size(); ++i) {
    s.l[i] += wet.l[i] * 0.8f;
    s.r[i] += wet.r[i] * 0.8f;
  }
  FinishOneShot(s, 0.8f);
  FadeEdges(s, kRate, 20.0f, 300.0f);
  return s;
}

// --- Hydraulics ---------------------------------------------------------------

Mono Pump(int variant, uint64_t seed) {
  // The solenoid clacks, the motor spins up and strains as the fluid moves.
  Rng rng(seed);
  float motor = 95.0f + 18.0f * static_cast<float>(variant);
  float seconds = 0.8f + 0.1f * static_cast<float>(variant % 2);
  Mono m = Silence(seconds + 0.3f);
  Place(m, Struck(rng, 900.0f, {{1.0f, 1.0f, 0.02f}, {2.6f, 0.6f, 0.012f}}, 0.08f, 1.2f), 0.0f, 0.7f);
  Mono whine(Samples(seconds), 0.0f);
  BlepOsc o;
  Mono noise = WhiteNoise(whine.size(), rng);
  Bandpass(noise, 1400.0f, 0.8f);
  for (size_t i = 0; i < whine.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float spin = 1.0f - std::exp(-t / 0.08f);
    float strain = 1.0f - 0.08f * std::min(1.0f, t / seconds);
    float hz = motor * (0.4f + 0.6f * spin) * strain;
    float env = std::min(1.0f, t / 0.01f) * std::min(1.0f, (seconds - t) / 0.06f);
    whine[i] = (o.Saw(hz / kRate) * 0.6f + o.phase() * 0.0f + noise[i] * 0.5f * spin) * env;
  }
  Mono body = whine;
  Lowpass(body, 1600.0f, 1.0f);
  Bandpass(whine, motor * 6.0f, 3.0f);
  for (size_t i = 0; i < body.size(); ++i) body[i] = SoftClip((body[i] + whine[i] * 0.5f) * 1.8f);
  Place(m, body, 0.02f, 0.9f);
  Place(m, Thump(120.0f, 60.0f, 0.25f, 0.08f), seconds - 0.05f, 0.35f);
  FinishOneShot(m, 0.85f);
  return m;
}

Mono Dump(int variant, uint64_t seed) {
  // The dump valve opens: a clack, the rush of fluid and air, the body
  // settling onto its stops.
  Rng rng(seed);
  Mono m = Silence(0.9f);
  Place(m, Struck(rng, 700.0f + 250.0f * static_cast<float>(variant),
                  {{1.0f, 1.0f, 0.025f}, {2.3f, 0.5f, 0.015f}, {4.1f, 0.3f, 0.008f}}, 0.1f, 1.4f), 0.0f, 0.8f);
  Mono rush = WhiteNoise(Samples(0.55f), rng);
  Svf f;
  for (size_t i = 0; i < rush.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    if (i % 32 == 0) f.Set(3800.0f * std::exp(-t / 0.3f) + 600.0f, 1.1f, kRate);
    f.Process(rush[i]);
    rush[i] = f.bp * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.18f);
  }
  Place(m, rush, 0.01f, 0.9f);
  Place(m, Thump(90.0f, 45.0f, 0.35f, 0.09f), 0.28f + 0.05f * static_cast<float>(variant), 0.9f);
  Place(m, MetalHit(rng, 260.0f, 0.3f, 0.6f), 0.29f + 0.05f * static_cast<float>(variant), 0.25f);
  FinishOneShot(m, 0.85f);
  return m;
}

// --- Tuning shop ----------------------------------------------------------------

Mono ImpactWrench(uint64_t seed) {
  // Two bursts of the air gun: hammer blows at 22 per second over the air
  // motor's whine and exhaust hiss.
  Rng rng(seed);
  Mono m = Silence(1.2f);
  for (int burst = 0; burst < 2; ++burst) {
    float start = burst == 0 ? 0.0f : 0.62f;
    float len = burst == 0 ? 0.48f : 0.4f;
    Mono motor(Samples(len), 0.0f);
    BlepOsc o;
    Mono hiss = WhiteNoise(motor.size(), rng);
    Highpass(hiss, 4000.0f);
    for (size_t i = 0; i < motor.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      float env = std::min(1.0f, t / 0.02f) * std::min(1.0f, (len - t) / 0.03f);
      motor[i] = (o.Square(620.0f * (1.0f - 0.1f * std::exp(-t / 0.05f)) / kRate, 0.3f) * 0.25f + hiss[i] * 0.3f) * env;
    }
    Bandpass(motor, 1300.0f, 0.8f);
    Place(m, motor, start, 0.7f);
    for (float t = 0.02f; t < len - 0.02f; t += 1.0f / 22.0f)
      Place(m, MetalHit(rng, 520.0f, 0.06f, 0.5f), start + t, 0.35f + 0.1f * rng.Uniform());
  }
  FinishOneShot(m, 0.85f);
  return m;
}

Mono Ratchet(uint64_t seed) {
  // A hand ratchet: a run of pawl clicks, then the spanner set down.
  Rng rng(seed);
  Mono m = Silence(0.9f);
  for (int k = 0; k < 9; ++k)
    Place(m, Struck(rng, 2600.0f + rng.Range(-150.0f, 150.0f), {{1.0f, 1.0f, 0.008f}, {2.2f, 0.6f, 0.005f}}, 0.03f, 0.8f),
          static_cast<float>(k) * 0.045f, 0.6f);
  Place(m, MetalHit(rng, 640.0f, 0.45f, 0.75f), 0.5f, 0.8f);
  Place(m, Thump(200.0f, 110.0f, 0.1f, 0.03f), 0.5f, 0.4f);
  FinishOneShot(m, 0.85f);
  return m;
}

Mono EngineWork(uint64_t seed) {
  // Heavy parts going in: a clank, the air ratchet, a last tightening clank.
  Rng rng(seed);
  Mono m = Silence(1.25f);
  Place(m, MetalHit(rng, 210.0f, 0.5f, 0.7f), 0.0f, 1.0f);
  Place(m, Thump(140.0f, 60.0f, 0.3f, 0.07f), 0.0f, 0.6f);
  Mono motor(Samples(0.35f), 0.0f);
  BlepOsc o;
  for (size_t i = 0; i < motor.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    motor[i] = o.Saw(480.0f / kRate) * std::min(1.0f, t / 0.02f) * std::min(1.0f, (0.35f - t) / 0.03f);
  }
  Bandpass(motor, 1100.0f, 1.0f);
  Place(m, motor, 0.35f, 0.5f);
  for (float t = 0.36f; t < 0.68f; t += 1.0f / 30.0f) Place(m, MetalHit(rng, 700.0f, 0.04f, 0.5f), t, 0.25f);
  Place(m, MetalHit(rng, 330.0f, 0.5f, 0.75f), 0.8f, 0.8f);
  FinishOneShot(m, 0.85f);
  return m;
}

Mono Spray(uint64_t seed) {
  // A spray can: the ball rattling three times, then a long even hiss.
  Rng rng(seed);
  Mono m = Silence(1.7f);
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j)
      Place(m, Struck(rng, 3000.0f + 300.0f * j, {{1.0f, 1.0f, 0.01f}, {2.7f, 0.5f, 0.005f}}, 0.03f, 0.5f),
            static_cast<float>(k) * 0.13f + static_cast<float>(j) * 0.018f, 0.35f);
  Mono hiss = WhiteNoise(Samples(1.15f), rng);
  Mono low = hiss;
  Highpass(hiss, 5000.0f, 0.8f);
  Bandpass(low, 2800.0f, 0.7f);
  for (size_t i = 0; i < hiss.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float env = std::min(1.0f, t / 0.02f) * std::min(1.0f, (1.15f - t) / 0.06f);
    hiss[i] = (hiss[i] * 0.8f + low[i] * 0.4f) * env * (0.9f + 0.1f * SinTurns(t * 7.0f));
  }
  Place(m, hiss, 0.45f, 0.9f);
  FinishOneShot(m, 0.8f);
  return m;
}

// --- Ambience -------------------------------------------------------------------

// A car passing in the distance: broadband noise swelling and fading with
// its brightness following the distance.
Mono DistantPass(Rng& rng, float seconds) {
  Mono m = WhiteNoise(Samples(seconds), rng);
  Svf f;
  for (size_t i = 0; i < m.size(); ++i) {
    float x = static_cast<float>(i) / static_cast<float>(m.size());
    float near = std::exp(-std::pow((x - 0.5f) * 3.2f, 2.0f));
    if (i % 64 == 0) f.Set(250.0f + 1500.0f * near, 0.7f, kRate);
    f.Process(m[i]);
    m[i] = f.lp * near;
  }
  return m;
}

struct Ambience {
  const char* file;
  float rumble, wind, hum, passes, chirps, crickets, babble, drips;
};

Stereo AmbientLoop(const Ambience& a, uint64_t seed) {
  Rng rng(seed);
  const float seconds = 24.0f;
  size_t n = Samples(seconds);
  Stereo s(n);
  auto bed = [&](float hz, float q, float gain, bool low) {
    for (auto* ch : {&s.l, &s.r}) {
      Mono x = WhiteNoise(n, rng);
      if (low) { LowpassLoop(x, hz, q); LowpassLoop(x, hz, q); }
      else BandpassLoop(x, hz, q);
      Mono w = LoopWander(rng, n, 0.15f);
      for (size_t i = 0; i < n; ++i) (*ch)[i] += x[i] * gain * (0.7f + 0.3f * w[i]);
    }
  };
  if (a.rumble > 0) bed(120.0f, 0.7f, a.rumble * 2.5f, true);
  if (a.wind > 0) bed(700.0f, 0.5f, a.wind * 0.5f, false);
  if (a.hum > 0) {
    // Mains hum and a buzzing tube light, whole cycles so the loop is clean.
    float f50 = LoopHz(50.0f, seconds);
    for (size_t i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / kRate;
      float v = a.hum * (0.05f * SinTurns(f50 * t) + 0.03f * SinTurns(2.0f * f50 * t) + 0.015f * SinTurns(6.0f * f50 * t));
      s.l[i] += v;
      s.r[i] += v * 0.9f;
    }
  }
  for (int k = 0; k < static_cast<int>(a.passes); ++k)
    PlaceStereo(s, DistantPass(rng, rng.Range(4.0f, 7.0f)), rng.Range(0.0f, seconds), 0.12f * rng.Range(0.6f, 1.0f),
                rng.Bipolar() * 0.7f, true);
  for (int k = 0; k < static_cast<int>(a.chirps); ++k) {
    // Birds: quick falling FM chirps in little groups.
    float at = rng.Range(0.0f, seconds);
    float base = rng.Range(2800.0f, 4200.0f);
    float pan = rng.Bipolar() * 0.8f;
    for (int j = 0; j < rng.Int(2, 5); ++j) {
      Mono c(Samples(0.07f));
      float phase = 0;
      for (size_t i = 0; i < c.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        phase += base * (1.3f - 0.4f * t / 0.07f) / kRate;
        c[i] = SinTurns(phase) * std::sin(kPi * t / 0.07f);
      }
      PlaceStereo(s, c, at + static_cast<float>(j) * 0.1f, 0.04f, pan, true);
    }
  }
  if (a.crickets > 0) {
    // Crickets: pulsed trills, each insect at its own rate (whole cycles).
    for (int k = 0; k < 3; ++k) {
      float hz = LoopHz(rng.Range(4200.0f, 5200.0f), seconds);
      float pulse = LoopHz(rng.Range(14.0f, 22.0f), seconds);
      float chirp = LoopHz(rng.Range(0.5f, 1.1f), seconds);
      float pan = rng.Bipolar() * 0.8f;
      Mono c(n);
      for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float gate = std::max(0.0f, SinTurns(pulse * t)) * std::max(0.0f, SinTurns(chirp * t) * 2.0f - 0.8f);
        c[i] = SinTurns(hz * t) * gate;
      }
      PlaceStereo(s, c, 0.0f, a.crickets * 0.03f, pan, true);
    }
  }
  if (a.babble > 0) {
    // A crowd waiting: murmur of voices, never words.
    for (auto* ch : {&s.l, &s.r}) {
      Mono x = WhiteNoise(n, rng);
      Mono y = x;
      BandpassLoop(x, 500.0f, 2.0f);
      BandpassLoop(y, 1300.0f, 2.5f);
      Mono w = LoopWander(rng, n, 3.0f);
      for (size_t i = 0; i < n; ++i) (*ch)[i] += (x[i] + y[i] * 0.5f) * a.babble * (0.6f + 0.4f * w[i]);
    }
  }
  for (int k = 0; k < static_cast<int>(a.drips); ++k) {
    Mono d = Struck(rng, rng.Range(1400.0f, 2200.0f), {{1.0f, 1.0f, 0.03f}, {1.5f, 0.4f, 0.02f}}, 0.12f, 0.0f);
    PlaceStereo(s, d, rng.Range(0.0f, seconds), 0.05f, rng.Bipolar() * 0.6f, true);
  }
  Stereo wet = Reverb(s, kRate, {0.75f, 0.5f, 20.0f}, true);
  for (size_t i = 0; i < n; ++i) {
    s.l[i] += wet.l[i] * 0.6f;
    s.r[i] += wet.r[i] * 0.6f;
  }
  FinishLoop(s, 0.07f);
  StartLoopAtQuietJoin(s);
  return s;
}

std::vector<Ambience> Ambiences() {
  //       file                rumble wind  hum   passes chirps crickets babble drips
  return {{"amb_city.ogg",     1.0f, 0.6f, 0.0f, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f},
          {"amb_street.ogg",   0.8f, 0.4f, 0.0f, 8.0f, 10.0f, 0.0f, 0.25f, 0.0f},
          {"amb_night.ogg",    0.4f, 1.0f, 0.0f, 2.0f, 0.0f, 1.0f, 0.0f, 0.0f},
          {"amb_garage.ogg",   0.3f, 0.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 6.0f},
          {"amb_crowd.ogg",    0.5f, 0.3f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f},
          // The bed under the main menu's music: a quiet night in town.
          {"menu_music.ogg",   0.7f, 0.5f, 0.0f, 3.0f, 0.0f, 0.6f, 0.0f, 0.0f}};
}

std::string Sfx(const std::string& out, const std::string& name) { return out + "/sfx/" + name; }

bool GenerateWorldSounds(const std::string& out) {
  std::vector<Job> jobs;
  const CrowdShape shapes[] = {
      {3.5f, 220.0f, 14.0f, 3.0f, 0.1f},  // aplaus: the big one after a top move or the end
      {2.0f, 120.0f, 8.0f, 1.0f, 0.05f},  // aplaus2: a short cheer
      {2.5f, 150.0f, 4.0f, 4.0f, 0.05f},  // aplaus3: whistles
      {4.0f, 200.0f, 18.0f, 3.0f, 0.8f},  // aplaus4: the crowd rising for the start
      {2.5f, 160.0f, 12.0f, 2.0f, 0.1f},  // aplaus5: an "ohh" and claps
  };
  const char* crowdNames[] = {"aplaus.ogg", "aplaus2.ogg", "aplaus3.ogg", "aplaus4.ogg", "aplaus5.ogg"};
  for (int k = 0; k < 5; ++k) {
    CrowdShape c = shapes[k];
    std::string name = crowdNames[k];
    jobs.push_back({name, [out, c, name, k] { return WriteOneShot(Sfx(out, name), Crowd(c, 50 + static_cast<uint64_t>(k)), kRate); }});
  }
  for (int k = 1; k <= 4; ++k)
    jobs.push_back({"hydro" + std::to_string(k), [out, k] {
                      return WriteOneShot(Sfx(out, "hydro" + std::to_string(k) + ".ogg"), Pump(k - 1, 60 + static_cast<uint64_t>(k)), kRate);
                    }});
  for (int k = 1; k <= 2; ++k)
    jobs.push_back({"hydro_down" + std::to_string(k), [out, k] {
                      return WriteOneShot(Sfx(out, "hydro_down" + std::to_string(k) + ".ogg"), Dump(k - 1, 70 + static_cast<uint64_t>(k)), kRate);
                    }});
  jobs.push_back({"wheelmod", [out] { return WriteOneShot(Sfx(out, "wheelmod.ogg"), ImpactWrench(80), kRate); }});
  jobs.push_back({"garagemod1", [out] { return WriteOneShot(Sfx(out, "garagemod1.ogg"), Ratchet(81), kRate); }});
  jobs.push_back({"garagemod2", [out] { return WriteOneShot(Sfx(out, "garagemod2.ogg"), EngineWork(82), kRate); }});
  jobs.push_back({"spray", [out] { return WriteOneShot(Sfx(out, "spray.ogg"), Spray(83), kRate); }});
  for (const Ambience& a : Ambiences())
    jobs.push_back({a.file, [out, a] { return WriteLoop(Sfx(out, a.file), AmbientLoop(a, HashText(a.file)), kRate, kQualityMusic); }});
  return RunJobs(std::move(jobs));
}

const assetgen::Register reg{{"sfx_world", 2, GenerateWorldSounds}};

}  // namespace
}  // namespace assetgen::audio
