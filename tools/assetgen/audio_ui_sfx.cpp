// Interface sounds and jingles: menu hover and click, keys, confirmations and
// refusals, the till, the phone's message tone, the light switch, the start
// beeps and horn, and the short fanfares for a won race and a finished test
// drive.
#include "audio_compose.h"
#include "audio_io.h"
#include "audio_sfx_kit.h"
#include "generator.h"

namespace assetgen::audio {
namespace {

Mono MenuHover(uint64_t seed) {
  // A soft wooden tick with a faint glassy ring: light enough to hear on
  // every button the cursor passes.
  Rng rng(seed);
  Mono m = Struck(rng, 1750.0f, {{1.0f, 1.0f, 0.025f}, {2.76f, 0.35f, 0.012f}, {5.4f, 0.15f, 0.006f}}, 0.09f, 0.3f);
  Highpass(m, 600.0f);
  FinishOneShot(m, 0.5f);
  return m;
}

Mono MenuClick(uint64_t seed) {
  // A firmer, lower press: click transient, a short body and a little thump.
  Rng rng(seed);
  Mono m = Silence(0.14f);
  Place(m, NoiseBurst(rng, 0.02f, 3800.0f, 1.0f, 0.0003f, 0.0025f), 0.0f, 0.8f);
  Place(m, Struck(rng, 880.0f, {{1.0f, 1.0f, 0.04f}, {2.1f, 0.5f, 0.02f}, {3.9f, 0.25f, 0.01f}}, 0.12f, 0.2f), 0.0f, 0.7f);
  Place(m, Thump(260.0f, 140.0f, 0.06f, 0.015f), 0.0f, 0.35f);
  FinishOneShot(m, 0.75f);
  return m;
}

Mono Key(uint64_t seed) {
  // A keyboard key: plastic clack on the way down, a lighter one on release.
  Rng rng(seed);
  Mono m = Silence(0.12f);
  Place(m, NoiseBurst(rng, 0.03f, 2600.0f, 1.3f, 0.0003f, 0.004f), 0.0f, 1.0f);
  Place(m, Thump(420.0f, 220.0f, 0.03f, 0.008f), 0.0f, 0.4f);
  Place(m, NoiseBurst(rng, 0.02f, 3400.0f, 1.5f, 0.0003f, 0.0025f), 0.055f, 0.4f);
  FinishOneShot(m, 0.7f);
  return m;
}

Mono TwoNotes(float a, float b, float gap, float ratio, float decay) {
  Mono m = Silence(gap + decay * 4.0f);
  Place(m, FmBell(MidiToHz(a), ratio, 1.6f, decay, decay * 4.0f), 0.0f, 0.8f);
  Place(m, FmBell(MidiToHz(b), ratio, 1.6f, decay, decay * 4.0f), gap, 1.0f);
  return m;
}

Mono Ok() {
  // Marimba-like rising fifth.
  Mono m = TwoNotes(76.0f, 83.0f, 0.085f, 4.0f, 0.12f);
  FinishOneShot(m, 0.7f);
  return m;
}

Mono BuzzTone(float hz, float seconds, float bright) {
  Mono m(Samples(seconds), 0.0f);
  BlepOsc a, b;
  for (size_t i = 0; i < m.size(); ++i)
    m[i] = a.Saw(hz / kRate) * 0.6f + b.Square(hz * 1.007f / kRate) * 0.4f;
  Lowpass(m, 900.0f + 1400.0f * bright, 1.2f);
  AdsrRun env(Adsr{0.005f, 0.08f, 0.7f, 0.03f}, seconds * 0.8f, kRate);
  for (float& v : m) v *= env.Next();
  return m;
}

Mono No() {
  // Two falling muted buzzes.
  Mono m = Silence(0.42f);
  Place(m, BuzzTone(MidiToHz(57.0f), 0.14f, 0.4f), 0.0f, 0.8f);
  Place(m, BuzzTone(MidiToHz(52.0f), 0.22f, 0.3f), 0.15f, 0.9f);
  FinishOneShot(m, 0.7f);
  return m;
}

Mono Error() {
  // A harsher double buzz for a refused action.
  Mono m = Silence(0.5f);
  Place(m, BuzzTone(MidiToHz(46.0f), 0.16f, 1.0f), 0.0f, 1.0f);
  Place(m, BuzzTone(MidiToHz(46.0f), 0.2f, 1.0f), 0.2f, 1.0f);
  for (float& v : m) v = SoftClip(v * 1.8f);
  FinishOneShot(m, 0.72f);
  return m;
}

Mono Buy(uint64_t seed) {
  // The till: drawer mechanism, the bell, coins settling.
  Rng rng(seed);
  Mono m = Silence(1.1f);
  Place(m, Struck(rng, 420.0f, {{1.0f, 1.0f, 0.03f}, {2.3f, 0.6f, 0.02f}}, 0.1f, 1.0f), 0.0f, 0.6f);
  Place(m, NoiseBurst(rng, 0.06f, 1800.0f, 1.0f, 0.001f, 0.012f), 0.05f, 0.5f);
  Place(m, FmBell(2093.0f, 2.76f, 2.5f, 0.35f, 1.0f), 0.1f, 0.8f);
  Place(m, FmBell(2637.0f, 2.76f, 2.0f, 0.3f, 0.9f), 0.1f, 0.5f);
  for (int k = 0; k < 9; ++k)
    Place(m, Struck(rng, rng.Range(3200.0f, 5200.0f), {{1.0f, 1.0f, 0.04f}, {2.4f, 0.5f, 0.02f}}, 0.12f, 0.3f),
          0.16f + static_cast<float>(k) * rng.Range(0.02f, 0.05f), rng.Range(0.08f, 0.2f));
  FinishOneShot(m, 0.85f);
  return m;
}

Mono Sms() {
  // The phone's message tone: three quick marimba notes and a higher answer.
  Mono m = Silence(1.0f);
  const float notes[] = {79.0f, 84.0f, 88.0f, 91.0f};
  const float at[] = {0.0f, 0.09f, 0.18f, 0.36f};
  for (int k = 0; k < 4; ++k) Place(m, FmBell(MidiToHz(notes[k]), 4.0f, 1.4f, 0.12f, 0.5f), at[k], k == 3 ? 1.0f : 0.75f);
  FinishOneShot(m, 0.75f);
  return m;
}

Mono Lights(uint64_t seed) {
  // Dash switch and the relay behind it.
  Rng rng(seed);
  Mono m = Silence(0.18f);
  Place(m, NoiseBurst(rng, 0.02f, 3000.0f, 1.4f, 0.0002f, 0.002f), 0.0f, 0.9f);
  Place(m, Struck(rng, 1200.0f, {{1.0f, 1.0f, 0.015f}, {3.3f, 0.4f, 0.008f}}, 0.05f, 0.3f), 0.0f, 0.5f);
  Place(m, Thump(180.0f, 90.0f, 0.05f, 0.012f), 0.03f, 0.5f);
  Place(m, Struck(rng, 2300.0f, {{1.0f, 1.0f, 0.01f}, {2.6f, 0.4f, 0.006f}}, 0.04f, 0.6f), 0.032f, 0.45f);
  FinishOneShot(m, 0.75f);
  return m;
}

Mono StartBeep(float midi, float seconds) {
  // Start-light beep: a bright square with its octave, through a small
  // speaker's band.
  Mono m(Samples(seconds + 0.3f), 0.0f);
  BlepOsc a, b;
  float hz = MidiToHz(midi);
  for (size_t i = 0; i < m.size(); ++i) m[i] = a.Square(hz / kRate) * 0.7f + b.Square(hz * 2.0f / kRate, 0.3f) * 0.3f;
  Bandpass(m, hz * 1.5f, 0.7f);
  AdsrRun env(Adsr{0.003f, 0.1f, 0.8f, 0.04f}, seconds, kRate);
  for (float& v : m) v = SoftClip(v * env.Next() * 2.0f);
  FinishOneShot(m, 0.75f);
  return m;
}

Mono Horn() {
  // A two-tone car horn: two buzzy reeds a major third apart through the
  // horn's flare, with a little pitch sag at the start.
  Mono m(Samples(1.25f), 0.0f);
  BlepOsc a, b;
  for (size_t i = 0; i < m.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float sag = 1.0f - 0.02f * std::exp(-t / 0.04f);
    m[i] = a.Saw(415.0f * sag / kRate) * 0.5f + b.Square(523.0f * sag / kRate, 0.35f) * 0.5f;
  }
  Mono f1 = m, f2 = m;
  Bandpass(f1, 1100.0f, 1.4f);
  Bandpass(f2, 2500.0f, 2.0f);
  AdsrRun env(Adsr{0.015f, 0.2f, 0.9f, 0.06f}, 1.0f, kRate);
  for (size_t i = 0; i < m.size(); ++i) m[i] = SoftClip((f1[i] * 1.2f + f2[i] * 0.6f + m[i] * 0.15f) * 2.0f) * env.Next();
  FinishOneShot(m, 0.85f);
  return m;
}

Stereo Fanfare(bool big, uint64_t seed) {
  // Brass stabs over a drum hit, rising to a held major chord with a bell on
  // top: the race win (big) and the end of a test drive (short).
  Song song(big ? 100.0f : 112.0f, big ? 2 : 1, 0.0f, seed);
  int brass = song.AddTrack(inst::Brass(2600.0f), {0.5f, 0.0f, 0.35f, 0.1f, 0.6f});
  int bell = song.AddTrack(inst::Bell(3.5f, 1.0f), {0.25f, 0.2f, 0.4f, 0.2f});
  int kick = song.AddTrack(inst::Kick808(50.0f, 0.4f, 1.2f), {0.8f, 0.0f, 0.05f});
  int snare = song.AddTrack(inst::Snare(200.0f, 0.8f, 0.2f), {0.5f, 0.0f, 0.3f});
  int crash = song.AddTrack(inst::Crash(1.6f), {0.3f, -0.1f, 0.3f});
  const float root = 60.0f;
  if (big) {
    const float stabs[][3] = {{0, 4, 7}, {0, 4, 7}, {2, 5, 9}, {4, 7, 11}};
    const float at[] = {0.0f, 0.75f, 1.5f, 2.25f};
    for (int k = 0; k < 4; ++k) {
      for (float iv : stabs[k]) song.Note(brass, at[k], 0.4f, root + iv, 0.9f);
      song.Note(snare, at[k], 0.25f, 60.0f, 0.6f + 0.1f * k);
    }
    for (float iv : {0.0f, 4.0f, 7.0f, 12.0f}) song.Note(brass, 3.0f, 4.0f, root + 5.0f + iv, 1.0f);
    song.Note(kick, 3.0f, 1.0f, 60.0f, 1.0f);
    song.Note(crash, 3.0f, 1.0f, 60.0f, 1.0f);
    const float arp[] = {77.0f, 81.0f, 84.0f, 89.0f};
    for (int k = 0; k < 4; ++k) song.Note(bell, 3.0f + 0.25f * k, 1.0f, arp[k], 0.9f);
  } else {
    const float arp[] = {72.0f, 76.0f, 79.0f, 84.0f};
    for (int k = 0; k < 4; ++k) song.Note(bell, 0.25f * k, 1.0f, arp[k], 0.8f);
    for (float iv : {0.0f, 4.0f, 7.0f, 12.0f}) song.Note(brass, 1.0f, 2.5f, root + iv, 0.9f);
    song.Note(kick, 1.0f, 1.0f, 60.0f, 1.0f);
    song.Note(crash, 1.0f, 1.0f, 60.0f, 0.9f);
  }
  Song::MasterSettings m;
  m.tailSeconds = big ? 2.5f : 2.0f;
  m.rms = 0.14f;
  return song.Render(false, m);
}

std::string Sfx(const std::string& out, const char* name) { return out + "/sfx/" + name; }

bool GenerateUiSounds(const std::string& out) {
  std::vector<Job> jobs;
  auto mono = [&](const char* name, std::function<Mono()> make) {
    jobs.push_back({name, [out, name, make] { return WriteOneShot(Sfx(out, name), make(), kRate); }});
  };
  mono("menu_ontop.ogg", [] { return MenuHover(31); });
  mono("menu_click.ogg", [] { return MenuClick(32); });
  mono("key.ogg", [] { return Key(33); });
  mono("ok.ogg", [] { return Ok(); });
  mono("no.ogg", [] { return No(); });
  mono("error.ogg", [] { return Error(); });
  mono("buy.ogg", [] { return Buy(34); });
  mono("sms.ogg", [] { return Sms(); });
  mono("lights.ogg", [] { return Lights(35); });
  mono("start0.ogg", [] { return StartBeep(69.0f, 0.22f); });
  mono("start1.ogg", [] { return StartBeep(81.0f, 0.7f); });
  mono("horn.ogg", [] { return Horn(); });
  jobs.push_back({"win.ogg", [out] { return WriteOneShot(Sfx(out, "win.ogg"), Fanfare(true, 36), kRate); }});
  jobs.push_back({"intro.ogg", [out] { return WriteOneShot(Sfx(out, "intro.ogg"), Fanfare(false, 37), kRate); }});
  return RunJobs(std::move(jobs));
}

const assetgen::Register reg{{"sfx_ui", 3, GenerateUiSounds}};

}  // namespace
}  // namespace assetgen::audio
