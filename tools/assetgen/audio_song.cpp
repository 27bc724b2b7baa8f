/*
 * Stores tracks and their notes on a beat grid, then turns them into one mastered stereo buffer.
 * Building a song only appends to lists; sound is made in Render, so tracks, notes and ducking
 * must be set up before it. There each note becomes a mono voice mixed into its track's buffer,
 * and the tracks are summed into a dry mix and two effect sends. Reverb, echo, a low cut and
 * mastering follow. With the loop flag the buffer is exactly the bars long.
 */
#include "audio_song.h"

#include "audio_measure.h"

#include <algorithm>

namespace assetgen::audio {

Song::Song(float bpm, int bars, float swing, uint64_t seed, int rate)
    : bpm_(bpm), swing_(swing), bars_(bars), rate_(rate), seed_(seed) {}

// The returned index is the handle for Note, Pattern and DuckFrom, which do not range-check it.
int Song::AddTrack(Instrument inst, const TrackMix& mix) {
  tracks_.push_back({std::move(inst), mix, {}});
  return static_cast<int>(tracks_.size()) - 1;
}

void Song::Note(int track, float beat, float beats, float midi, float vel) {
  tracks_[static_cast<size_t>(track)].notes.push_back({beat, beats, midi, vel});
}

void Song::Pattern(int track, int fromBar, int toBar, const std::string& steps, float midi, float vel) {
  if (steps.empty()) return;
  // Only whole bars count: 40 steps repeat as two bars and the last 8 are ignored, while 8 steps
  // leave the rest of their bar silent.
  size_t barsInPattern = std::max<size_t>(1, steps.size() / 16);
  for (int bar = fromBar; bar < toBar; ++bar) {
    size_t base = (static_cast<size_t>(bar - fromBar) % barsInPattern) * 16;
    for (size_t s = 0; s < 16 && base + s < steps.size(); ++s) {
      char c = steps[base + s];
      float v = c == 'X' ? 1.0f : c == 'x' ? 0.8f : c == 'o' ? 0.45f : 0.0f;
      if (v > 0) Note(track, static_cast<float>(bar) * 4.0f + static_cast<float>(s) * 0.25f, 0.25f, midi, v * vel);
    }
  }
}

// Only odd sixteenths are delayed; beats off the grid stay put. With swing 0.2 at 120 bpm, beat
// 0.25 becomes 0.30, or 0.15 s.
float Song::BeatSeconds(float beat) const {
  float q = beat * 4.0f;
  float r = std::round(q);
  if (std::fabs(q - r) < 1e-3f && static_cast<long>(r) % 2 != 0) beat += swing_ * 0.25f;
  return beat * 60.0f / bpm_;
}

Stereo Song::Render(bool loop, const MasterSettings& m) const {
  size_t body = static_cast<size_t>(std::lround(LengthSeconds() * static_cast<float>(rate_)));
  // A one-shot of 2 bars at 100 bpm with a 2.5 s tail lasts 4.8 + 2.5 = 7.3 s.
  size_t n = loop ? body : body + static_cast<size_t>(m.tailSeconds * static_cast<float>(rate_));
  Stereo dry(n), send(n), echoSend(n);
  // Ducking envelope from the kick track: a quick dip after every kick.
  Mono duck(n, 1.0f);
  if (duckTrack_ >= 0) {
    Mono dip(static_cast<size_t>(0.35f * static_cast<float>(rate_)));
    for (size_t i = 0; i < dip.size(); ++i)
      dip[i] = -duckDepth_ * std::exp(-static_cast<float>(i) / (0.11f * static_cast<float>(rate_)));
    Mono acc(n, 0.0f);
    for (const SongNote& k : tracks_[static_cast<size_t>(duckTrack_)].notes)
      MixInto(acc, dip, std::lround(BeatSeconds(k.beat) * static_cast<float>(rate_)), k.vel, loop);
    // Overlapping dips add up, so the floor stops close kicks ducking deeper than the set depth:
    // at depth 0.6, a sum of -0.9 still gives 0.4.
    for (size_t i = 0; i < n; ++i) duck[i] = std::max(1.0f - duckDepth_, 1.0f + acc[i]);
  }
  // One generator serves all tracks in turn, so adding a note shifts the velocity variation of
  // those rendered after it.
  Rng human(seed_);
  for (size_t t = 0; t < tracks_.size(); ++t) {
    const Track& tr = tracks_[t];
    if (tr.notes.empty()) continue;
    Mono buf(n, 0.0f);
    std::vector<SongNote> notes = tr.notes;
    // Legato needs time order; the stable sort keeps chord notes as added, which also fixes their
    // seeds.
    std::stable_sort(notes.begin(), notes.end(), [](const SongNote& a, const SongNote& b) { return a.beat < b.beat; });
    float prevHz = 0, prevEnd = -100;
    for (size_t i = 0; i < notes.size(); ++i) {
      const SongNote& note = notes[i];
      NoteCtx c;
      c.hz = MidiToHz(note.midi);
      c.vel = std::clamp(note.vel * (1.0f + human.Bipolar() * 0.05f), 0.0f, 1.2f);
      c.gate = note.beats * 60.0f / bpm_;
      c.glideFromHz = tr.mix.legato && std::fabs(prevEnd - note.beat) < 0.05f ? prevHz : 0.0f;
      c.seed = seed_ * 31u + t * 1009u + i;
      c.rate = rate_;
      Mono voice = tr.inst(c);
      MixInto(buf, voice, std::lround(BeatSeconds(note.beat) * static_cast<float>(rate_)), 1.0f, loop);
      prevHz = c.hz;
      prevEnd = note.beat + note.beats;
    }
    if (tr.mix.duck)
      for (size_t i = 0; i < n; ++i) buf[i] *= duck[i];
    // Equal-power pan scaled so the centre gives 1.0 on both sides and a hard side about 1.41.
    float angle = (std::clamp(tr.mix.pan, -1.0f, 1.0f) + 1.0f) * kPi * 0.25f;
    float gl = std::cos(angle) * 1.41421356f * tr.mix.gain, gr = std::sin(angle) * 1.41421356f * tr.mix.gain;
    size_t delay = static_cast<size_t>(tr.mix.width * 0.018f * static_cast<float>(rate_));
    for (size_t i = 0; i < n; ++i) {
      float l = buf[i];
      float r = buf[i];
      if (delay > 0) {
        // In a loop the delayed side reads from the buffer's end: with a delay of 793, sample 100
        // takes n - 693. In a one-shot, n marks silence.
        size_t j = i >= delay ? i - delay : (loop ? i + n - delay : n);
        float d = j < n ? buf[j] : 0.0f;
        l = buf[i] * 0.8f + d * 0.2f;
        r = d * 0.8f + buf[i] * 0.2f;
      }
      l *= gl;
      r *= gr;
      dry.l[i] += l;
      dry.r[i] += r;
      // Sends are taken after ducking, gain and pan, so the effects follow them.
      send.l[i] += l * tr.mix.reverb;
      send.r[i] += r * tr.mix.reverb;
      echoSend.l[i] += l * tr.mix.echo;
      echoSend.r[i] += r * tr.mix.echo;
    }
  }
  Stereo wet = Reverb(send, rate_, m.reverb, loop);
  Stereo echo = Echo(echoSend, rate_, m.echoBeats * 60.0f / bpm_, m.echoFeedback, 0.4f, true, loop);
  for (size_t i = 0; i < n; ++i) {
    dry.l[i] += wet.l[i] * 1.2f + echo.l[i] * 0.6f;
    dry.r[i] += wet.r[i] * 1.2f + echo.r[i] * 0.6f;
  }
  // Low cut against rumble and offset; circular for loops.
  for (auto* ch : {&dry.l, &dry.r}) {
    OnePole f;
    f.SetLowpass(22.0f, static_cast<float>(rate_));
    auto step = [&](float x) { return f.Highpass(x); };
    if (loop) ProcessCircular(*ch, ch->size(), step);
    else for (float& v : *ch) v = step(v);
  }
  Master(dry, m.rms, kEncoderPeak);
  // A fade would leave a dip at a loop's join.
  if (!loop) FadeEdges(dry, rate_, 0.5f, 400.0f);
  return dry;
}

}  // namespace assetgen::audio
