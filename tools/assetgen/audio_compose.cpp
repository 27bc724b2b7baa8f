/*
 * Turns a Style into a Song of timed notes, renders it, and derives the dance presses that go with
 * it. Compose adds the tracks, then walks the sections with one running bar number; patterns,
 * bass, chords and melody all look up their harmony from that number through ChordAt, which keeps
 * them in agreement. Times are in beats, four to a bar, while rhythm strings count sixteenth
 * steps, hence the many factors of 0.25. Random choices are seeded from the style. DanceSteps
 * needs the composed Song, because it asks it for the time of each beat.
 */
#include "audio_compose.h"

#include <algorithm>
#include <map>

namespace assetgen::audio {
namespace {

// Each chord holds for chordBars bars and the progression then repeats: with chordBars 2 and four
// chords, bar 9 gives 9 / 2 = 4, which wraps to chord 0. A chordBars of 0 counts as 1, but the
// progression must not be empty or the remainder divides by zero.
const ChordStep& ChordAt(const Style& s, int bar) {
  size_t i = static_cast<size_t>(bar / std::max(1, s.chordBars)) % s.progression.size();
  return s.progression[i];
}

// Picks the scale and the bass third. Dominant chords such as "7" and "9" count as major because
// their third is major; a quality not listed here is treated as minor.
bool IsMajor(const char* q) {
  std::string x = q;
  return x == "maj" || x == "7" || x == "maj7" || x == "maj9" || x == "9" || x == "13";
}

// A chord voiced close around middle C, root left to the bass when the chord
// has four or more tones.
std::vector<float> Voicing(const Style& s, const ChordStep& c) {
  std::vector<float> tones = ChordTones(static_cast<float>(s.key + 12 + c.semis), c.quality);
  // Relies on ChordTones giving the root first, so this must happen before the sort below.
  if (tones.size() >= 4) tones.erase(tones.begin());
  // Folds each tone by octaves into 54 up to but not including 68, so 72 becomes 60. The window
  // must be at least 12 wide or a tone could bounce between the two loops for ever.
  for (float& t : tones) {
    while (t < 54) t += 12;
    while (t >= 68) t -= 12;
  }
  std::sort(tones.begin(), tones.end());
  // Folding can bring two tones onto the same pitch; unique needs the sorted order to find them.
  tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
  return tones;
}

// One note of a step rhythm: start and length in sixteenths, and the letter that began it, which
// the bass reads as a chord degree.
struct Onset {
  int step, length;
  char c;
};
// Onsets of a step rhythm: a letter starts a note that lasts through the
// '-' that follow it.
std::vector<Onset> Onsets(const std::string& bar) {
  // "x---x-.." gives a note at step 0 of length 4 and one at step 4 of length 2. A '-' with no
  // letter before it is skipped like a rest.
  std::vector<Onset> out;
  for (size_t i = 0; i < bar.size(); ++i) {
    char c = bar[i];
    if (c == '.' || c == '-' || c == ' ') continue;
    size_t j = i + 1;
    while (j < bar.size() && bar[j] == '-') ++j;
    out.push_back({static_cast<int>(i), static_cast<int>(j - i), c});
  }
  return out;
}

// Cuts out the 16 steps for one bar. A pattern of up to 16 steps repeats every bar; one of 32
// alternates, so bar 5 takes steps 16 to 31. Steps beyond the last full 16 are dropped.
std::string BarOf(const std::string& pattern, int bar) {
  if (pattern.size() <= 16) return pattern;
  size_t count = pattern.size() / 16;
  return pattern.substr((static_cast<size_t>(bar) % count) * 16, 16);
}

// The pool must not be empty. On a tie the earlier entry wins, which is the lower one when the
// pool is sorted.
float Nearest(const std::vector<float>& pool, float target) {
  float best = pool.front();
  for (float p : pool)
    if (std::fabs(p - target) < std::fabs(best - target)) best = p;
  return best;
}

// Scale notes from lo to hi, both included. They come out in ascending order, which the binary
// search in MakeMotif depends on.
std::vector<float> ScaleTones(const Style& s, float lo, float hi, bool major) {
  static const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
  static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  std::vector<float> out;
  for (int oct = -2; oct < 8; ++oct)
    for (int d = 0; d < 7; ++d) {
      float m = static_cast<float>(s.key + oct * 12 + (major ? kMajor[d] : kMinor[d]));
      if (m >= lo && m <= hi) out.push_back(m);
    }
  return out;
}

// Start and length are in beats from the motif's first bar, so beats 4 and up belong to its second
// bar. Strong notes are the ones that get fitted to the chord.
struct MotifNote {
  float beat, beats, midi;
  bool strong;
};

// Two bars of melody over the chords of bars `bar` and `bar + 1`.
std::vector<MotifNote> MakeMotif(const Style& s, Rng& rng, int bar, float& pitch) {
  // Each rhythm is 32 steps, two bars, and each pool holds three, matching the draw of 0 to 2
  // below.
  static const char* kSparse[] = {"x-------x---x---x-----------....", "x-----------x---x---------------",
                                  "....x-------x---x-------x-------"};
  static const char* kMedium[] = {"x---x-x-....x-x-x-------x---....", "..x-..x-x---..x-x-x---x---------",
                                  "x-x---x-x---x---x-------..x-x---"};
  static const char* kBusy[] = {"x-x-x---x-x-x-x-x---x---x-------", "x-xxx-x-..x-x-x-x-x-x---x-x-x---",
                                "..x-x-x-x-x-..x-x---x-x-x-x-----"};
  const char* const* pool = s.leadDensity < 0.35f ? kSparse : s.leadDensity < 0.7f ? kMedium : kBusy;
  std::string rhythm = pool[rng.Int(0, 2)];
  // An 18-semitone range for the melody, from 3 below the lead's base note to 15 above it.
  float lo = static_cast<float>(s.key + s.leadOctave - 3), hi = static_cast<float>(s.key + s.leadOctave + 15);
  bool major = IsMajor(s.progression.front().quality);
  std::vector<float> scale = ScaleTones(s, lo, hi, major);
  std::vector<MotifNote> out;
  for (const Onset& o : Onsets(rhythm)) {
    int b = bar + o.step / 16;
    // Steps 0, 8, 16 and 24, the first and third beat of each bar, take chord tones; the notes
    // between them move along the scale.
    bool strong = o.step % 8 == 0;
    if (strong) {
      std::vector<float> chord;
      for (float t : ChordTones(static_cast<float>(s.key + ChordAt(s, b).semis), ChordAt(s, b).quality))
        for (int oct = -1; oct < 5; ++oct)
          if (t + oct * 12 >= lo && t + oct * 12 <= hi) chord.push_back(t + static_cast<float>(oct * 12));
      // The nudge of up to 3 semitones keeps the line from sitting on one tone. pitch is the
      // caller's variable, so the next motif carries on from where this one stops.
      if (!chord.empty()) pitch = Nearest(chord, pitch + static_cast<float>(rng.Int(-3, 3)));
    } else {
      // The small margin lets a pitch already on the scale find itself; a chord tone outside the
      // scale finds the next note up.
      auto it = std::lower_bound(scale.begin(), scale.end(), pitch - 0.01f);
      long idx = it - scale.begin();
      long center = static_cast<long>(scale.size()) / 2;
      // Moves one or two scale notes. More than two places from the middle of the range it heads
      // back, otherwise the direction is a coin toss.
      int move = rng.Int(1, 2) * (idx > center + 2 ? -1 : idx < center - 2 ? 1 : (rng.Chance(0.5f) ? 1 : -1));
      // The search may end past the last note, so the index is clamped before it is used.
      idx = std::clamp<long>(idx + move, 0, static_cast<long>(scale.size()) - 1);
      pitch = scale[static_cast<size_t>(idx)];
    }
    out.push_back({static_cast<float>(o.step) * 0.25f, static_cast<float>(o.length) * 0.25f, pitch, strong});
  }
  return out;
}

void PlaceMotif(const Style& s, Song& song, int track, const std::vector<MotifNote>& motif, int bar,
                bool endOnTonic, float vel) {
  for (size_t i = 0; i < motif.size(); ++i) {
    // Works on a copy, so the same motif can be placed again over other chords.
    MotifNote n = motif[i];
    int b = bar + static_cast<int>(n.beat / 4.0f);
    if (n.strong) {
      // Repeats land on other chords: move strong notes to this chord's tones.
      std::vector<float> chord;
      for (float t : ChordTones(static_cast<float>(s.key + ChordAt(s, b).semis), ChordAt(s, b).quality))
        for (int oct = -1; oct < 6; ++oct) chord.push_back(t + static_cast<float>(oct * 12));
      n.midi = Nearest(chord, n.midi);
    }
    // Comes after the chord fitting and overrides it: the phrase closes on the key note nearest to
    // where it would have ended.
    if (endOnTonic && i + 1 == motif.size()) {
      std::vector<float> tonic;
      for (int oct = 0; oct < 8; ++oct) tonic.push_back(static_cast<float>(s.key + oct * 12));
      n.midi = Nearest(tonic, n.midi);
    }
    song.Note(track, static_cast<float>(bar) * 4.0f + n.beat, n.beats, n.midi, vel * (n.strong ? 1.0f : 0.85f));
  }
}

// Builds a section's melody from two motifs in the order a, a with a changed ending, b, a, two
// bars apiece. Eight bars make one full round, with the key note closing the fourth phrase and the
// section's last.
void LeadSection(const Style& s, Song& song, int track, Rng& rng, int bar, int bars, float vel) {
  float pitch = static_cast<float>(s.key + s.leadOctave + 7);
  std::vector<MotifNote> a = MakeMotif(s, rng, bar, pitch);
  std::vector<MotifNote> b = MakeMotif(s, rng, bar + 4, pitch);
  for (int i = 0; i + 1 < bars + 1; i += 2) {
    int phrase = (i / 2) % 4;
    const std::vector<MotifNote>& m = phrase == 2 ? b : a;
    std::vector<MotifNote> var = m;
    // Shifts the last note by two semitones. If that note is strong, PlaceMotif still fits it to
    // the chord afterwards.
    if (phrase == 1 && !var.empty()) var.back().midi += rng.Chance(0.5f) ? 2.0f : -2.0f;
    bool last = i + 2 >= bars;
    // Happens with an odd bar count: of 5 bars, the phrase at bar 4 has just one bar left and must
    // not run into the next section.
    if (i + 1 >= bars) {
      // A lone last bar: only the motif's first bar.
      std::vector<MotifNote> half;
      for (const auto& n : var)
        if (n.beat < 4.0f) half.push_back(n);
      var = half;
    }
    PlaceMotif(s, song, track, var, bar + i, last || phrase == 3, vel);
  }
}

float BassNote(const Style& s, const ChordStep& c, char letter) {
  int root = s.key - 12 + c.semis + (s.bassKind == Style::kSynth ? 12 : 0);
  // Keeps high roots from climbing: with key 45 and a chord 8 semitones up, the sub bass plays 45
  // - 12 + 8 - 12 = 29, and the synth bass 41.
  if (c.semis > 7) root -= 12;
  bool major = IsMajor(c.quality);
  std::string q = c.quality;
  // Letters choose the chord degree: octave, fifth, seventh, third, or the fifth below the root.
  // Any other letter plays the root.
  switch (letter) {
    case 'o': return static_cast<float>(root + 12);
    case 'f': return static_cast<float>(root + 7);
    case 's': return static_cast<float>(root + (q == "maj7" || q == "maj9" ? 11 : 10));
    case 't': return static_cast<float>(root + (major ? 4 : 3));
    case 'l': return static_cast<float>(root - 5);
    default: return static_cast<float>(root);
  }
}

}  // namespace

int StyleBars(const Style& s) {
  int bars = 0;
  for (const Section& sec : s.sections) bars += sec.bars;
  return bars;
}

// Builds the whole arrangement. Optional tracks keep the index -1 when the style does without them
// and are tested before each use.
Song Compose(const Style& s) {
  int bars = StyleBars(s);
  Song song(s.bpm, bars, s.swing, s.seed);
  Rng rng(s.seed);
  Instrument kickI, snareI, hatI, openI, percI;
  bool clapLayer = false;
  switch (s.kit) {
    case Style::k808:
      kickI = inst::Kick808(46.0f, 0.55f, 1.0f);
      snareI = inst::Snare(200.0f, 0.65f, 0.15f);
      hatI = inst::Hat(0.045f);
      openI = inst::Hat(0.26f);
      percI = inst::Rim();
      clapLayer = true;
      break;
    case Style::kBoomBap:
      kickI = inst::KickTight(58.0f, 0.22f);
      snareI = inst::Snare(185.0f, 0.8f, 0.17f);
      hatI = inst::Hat(0.038f);
      openI = inst::Hat(0.22f);
      percI = inst::Shaker();
      break;
    case Style::kElectro:
      kickI = inst::Kick808(52.0f, 0.36f, 1.3f);
      snareI = inst::Clap(0.16f);
      hatI = inst::Hat(0.03f);
      openI = inst::Hat(0.2f);
      percI = inst::Cowbell();
      break;
  }
  int kick = song.AddTrack(kickI, {1.0f, 0.0f, 0.02f});
  int snare = song.AddTrack(snareI, {0.62f, 0.0f, 0.2f});
  int clap = clapLayer ? song.AddTrack(inst::Clap(0.18f), {0.42f, 0.05f, 0.25f}) : -1;
  int hat = song.AddTrack(hatI, {0.22f, 0.3f, 0.05f});
  int open = song.AddTrack(openI, {0.16f, -0.25f, 0.1f});
  int perc = song.AddTrack(percI, {0.2f, -0.4f, 0.18f});
  int tom = song.AddTrack(inst::Tom(105.0f), {0.45f, 0.2f, 0.2f});
  Instrument bassI = s.bassKind == Style::kSub ? inst::SubBass(1.4f) : inst::SynthBass(700.0f, 2.8f, 1.7f);
  TrackMix bassMix{0.78f, 0.0f, 0.02f};
  bassMix.duck = true;
  bassMix.legato = true;
  int bass = song.AddTrack(bassI, bassMix);
  Instrument keysI;
  float keysGain = 0.34f;
  switch (s.keys) {
    case Style::kEPiano: keysI = inst::EPiano(1.0f); keysGain = 0.3f; break;
    case Style::kPad: keysI = inst::Pad(1500.0f, 10.0f, 0.4f); keysGain = 0.28f; break;
    case Style::kStrings: keysI = inst::Strings(2600.0f); keysGain = 0.26f; break;
    case Style::kBrassStabs: keysI = inst::Brass(2000.0f); keysGain = 0.26f; break;
    case Style::kPluckChords: keysI = inst::Pluck(2200.0f, false, 0.3f); keysGain = 0.28f; break;
  }
  TrackMix keysMix{keysGain, 0.0f, 0.3f, 0.05f, 0.6f, true};
  int keys = song.AddTrack(keysI, keysMix);
  int pad = s.padUnder ? song.AddTrack(inst::Pad(1100.0f, 12.0f, 0.6f), {0.14f, 0.0f, 0.45f, 0.0f, 1.0f, true}) : -1;
  Instrument leadI;
  TrackMix leadMix{0.3f, 0.12f, 0.28f, 0.22f, 0.0f, false, false};
  switch (s.lead) {
    case Style::kWhistle: leadI = inst::Lead(0.3f, 0.2f, 0.09f); leadMix.legato = true; break;
    case Style::kPluckLead: leadI = inst::Pluck(3200.0f, false, 0.22f); break;
    case Style::kBellLead: leadI = inst::Bell(3.5f, 0.9f); leadMix.gain = 0.24f; break;
    case Style::kSquareLead: leadI = inst::Pluck(2600.0f, true, 0.3f); break;
    case Style::kBrassLead: leadI = inst::Brass(2600.0f); leadMix.legato = false; break;
  }
  int lead = song.AddTrack(leadI, leadMix);
  int counter = song.AddTrack(inst::Bell(2.0f, 1.4f), {0.13f, -0.35f, 0.35f, 0.3f});
  int arp = song.AddTrack(inst::Pluck(2800.0f, true, 0.16f), {0.13f, 0.35f, 0.2f, 0.3f});
  int fx = song.AddTrack(inst::Riser(), {0.22f, 0.0f, 0.35f});
  int crash = song.AddTrack(inst::Crash(1.5f), {0.16f, -0.1f, 0.2f});
  int vinyl = s.vinyl ? song.AddTrack(inst::Vinyl(1.0f), {0.55f, 0.0f, 0.0f, 0.0f, 0.5f}) : -1;
  // Needs the kick's track index, so it follows the AddTrack calls.
  song.DuckFrom(kick, 0.32f);

  int bar = 0;
  for (size_t si = 0; si < s.sections.size(); ++si) {
    const Section& sec = s.sections[si];
    unsigned p = sec.parts;
    bool alt = (p & part::kAlt) != 0;
    // Before a section the dancer steps into, the fill and the riser stop
    // short of its first beat, so that beat lands on a clear kick.
    bool clearDownbeat = si + 1 < s.sections.size() && s.sections[si + 1].steps > 0;
    for (int b = 0; b < sec.bars; ++b, ++bar) {
      bool last = b == sec.bars - 1;
      const ChordStep& ch = ChordAt(s, bar);
      bool fill = last && (p & part::kFill);
      if (p & part::kKick) song.Pattern(kick, bar, bar + 1, BarOf(alt && !s.kickAlt.empty() ? s.kickAlt : s.kick, bar));
      if (p & part::kSnare) {
        // With a clear downbeat the last snare falls on step 12 instead of 15, leaving the final
        // three steps empty.
        std::string sn = !fill ? BarOf(s.snare, bar) : clearDownbeat ? "....x...x..xX..." : "....x...x..xx.xX";
        song.Pattern(snare, bar, bar + 1, sn);
        if (clap >= 0 && !fill) song.Pattern(clap, bar, bar + 1, BarOf(s.snare, bar));
      }
      if (fill) {
        // Three falling toms on the last half beats. The last ends at beat 3.75, short of the next
        // bar.
        song.Note(tom, static_cast<float>(bar) * 4.0f + 2.5f, 0.25f, 64.0f, 0.8f);
        song.Note(tom, static_cast<float>(bar) * 4.0f + 3.0f, 0.25f, 60.0f, 0.85f);
        song.Note(tom, static_cast<float>(bar) * 4.0f + 3.5f, 0.25f, 55.0f, 0.9f);
      }
      if (p & part::kHat) song.Pattern(hat, bar, bar + 1, BarOf(alt && !s.hatAlt.empty() ? s.hatAlt : s.hat, bar));
      if ((p & part::kOpenHat) && !s.openHat.empty()) song.Pattern(open, bar, bar + 1, BarOf(s.openHat, bar));
      if ((p & part::kPerc) && !s.perc.empty()) song.Pattern(perc, bar, bar + 1, BarOf(s.perc, bar));
      if (p & part::kBass) {
        // Notes sound for 92 percent of their written length, leaving a small gap, and those on a
        // beat are louder.
        for (const Onset& o : Onsets(BarOf(s.bass, bar)))
          song.Note(bass, static_cast<float>(bar) * 4.0f + static_cast<float>(o.step) * 0.25f,
                    static_cast<float>(o.length) * 0.25f * 0.92f, BassNote(s, ch, o.c), o.step % 4 == 0 ? 1.0f : 0.85f);
      }
      std::vector<float> voicing = Voicing(s, ch);
      // Counted from the start of the song, as in ChordAt, so held chords begin where the harmony
      // changes.
      bool chordStart = bar % std::max(1, s.chordBars) == 0;
      if (p & part::kChords) {
        // Sustained sounds ignore the rhythm and hold for the whole chord, less 0.1 beat: 7.9
        // beats when chordBars is 2.
        if (s.chordRhythm.empty() || s.keys == Style::kPad || s.keys == Style::kStrings) {
          if (chordStart)
            for (float t : voicing)
              song.Note(keys, static_cast<float>(bar) * 4.0f, 4.0f * static_cast<float>(s.chordBars) - 0.1f, t, 0.8f);
        } else {
          for (const Onset& o : Onsets(BarOf(s.chordRhythm, bar)))
            for (float t : voicing)
              song.Note(keys, static_cast<float>(bar) * 4.0f + static_cast<float>(o.step) * 0.25f,
                        static_cast<float>(o.length) * 0.25f, t, o.step % 4 == 0 ? 0.85f : 0.7f);
        }
        if (pad >= 0 && chordStart)
          for (float t : voicing)
            song.Note(pad, static_cast<float>(bar) * 4.0f, 4.0f * static_cast<float>(s.chordBars) - 0.1f, t - 12.0f, 0.7f);
      }
      if ((p & part::kArp) && !s.arp.empty()) {
        std::vector<float> up = voicing;
        for (float t : voicing) up.push_back(t + 12.0f);
        // Restarts with each bar, so the run begins on the lowest tone. Three voiced tones give
        // six to climb before it wraps.
        size_t k = 0;
        for (const Onset& o : Onsets(BarOf(s.arp, bar)))
          song.Note(arp, static_cast<float>(bar) * 4.0f + static_cast<float>(o.step) * 0.25f,
                    static_cast<float>(o.length) * 0.25f, up[k++ % up.size()] + 12.0f, 0.8f);
      }
      if (p & part::kCounter) {
        // Two notes a bar, walking on through the voicing across bars: with three tones, bar 0
        // plays tones 0 and 1, bar 1 plays 2 and 0.
        for (int half = 0; half < 2; ++half)
          song.Note(counter, static_cast<float>(bar) * 4.0f + static_cast<float>(half) * 2.0f, 1.5f,
                    voicing[(static_cast<size_t>(bar) * 2 + static_cast<size_t>(half)) % voicing.size()] + 24.0f,
                    half == 0 ? 0.9f : 0.7f);
      }
    }
    // bar already points past the section here, so its first bar is found by counting back.
    int start = bar - sec.bars;
    if (p & part::kLead) LeadSection(s, song, lead, rng, start, sec.bars, 0.9f);
    if (p & part::kCrash) song.Note(crash, static_cast<float>(start) * 4.0f, 1.0f, 60.0f, 0.9f);
    if (p & part::kRiser) song.Note(fx, static_cast<float>(bar - 1) * 4.0f, clearDownbeat ? 3.5f : 4.0f, 48.0f, 0.9f);
  }
  if (vinyl >= 0) song.Note(vinyl, 0.0f, static_cast<float>(bars) * 4.0f, 60.0f, 1.0f);
  return song;
}

std::vector<DanceStep> DanceSteps(const Style& s, const Song& song) {
  // Routines of four presses: hops front and back, rocking side to side,
  // corner to corner, and the whole car.
  static const char* kMoves[] = {"wXwX", "adad", "qcqc", "ezez", "qeqe", "zczc", "wwXX", "sXsw", "qezc", "dada"};
  // A generator of its own, so the presses do not shift when the composing draws more or fewer
  // numbers.
  Rng rng(s.seed ^ 0xDA9CEull);
  std::vector<DanceStep> steps;
  float halfBeatMs = 30000.0f / s.bpm;
  int bar = 0;
  for (const Section& sec : s.sections) {
    // Both routines are drawn even for a section without steps, so changing one section's steps
    // leaves the later routines alone.
    const char* move = kMoves[rng.Int(0, 9)];
    const char* second = kMoves[rng.Int(0, 9)];
    int k = 0;
    for (int b = 0; b < sec.bars; ++b, ++bar) {
      std::vector<float> beats;
      if (sec.steps == 1) beats = {0.0f, 2.0f};
      else if (sec.steps == 2) beats = {0.0f, 1.0f, 2.0f, 3.0f};
      else if (sec.steps >= 3) {
        // A half beat is 30000 / bpm milliseconds: 333 at 90 bpm allows the extra press, 300 at
        // 100 bpm does not. It is added in every second bar.
        beats = {0.0f, 1.0f, 2.0f, 3.0f};
        // Off-beat presses only where the timing windows stay apart.
        if (halfBeatMs >= 310.0f && b % 2 == 1) beats = {0.0f, 1.0f, 2.0f, 2.5f, 3.0f};
      }
      // Changes routine halfway. k runs on, so the new routine is entered at whichever of its four
      // keys is due; a one-bar section uses the second from the start.
      if (b == sec.bars / 2) move = second;
      for (float beat : beats) {
        float at = static_cast<float>(bar) * 4.0f + beat;
        int ms = static_cast<int>(std::lround(song.BeatSeconds(at) * 1000.0f));
        steps.push_back({ms, move[k++ % 4]});
      }
    }
  }
  return steps;
}

Stereo RenderStyle(const Style& s) {
  Song song = Compose(s);
  Song::MasterSettings m;
  m.reverb.room = s.room;
  m.tailSeconds = 3.5f;
  if (s.finalHit) {
    // A last hit on the final bar, under the game's logo in the intro.
    int hit = song.AddTrack(inst::Impact(), {0.6f, 0.0f, 0.4f});
    // Starts with the last bar, so a 16-bar style gets it at beat 60. The style needs at least one
    // bar.
    song.Note(hit, static_cast<float>(StyleBars(s) - 1) * 4.0f, 4.0f, 40.0f, 1.0f);
  }
  return song.Render(s.loop, m);
}

std::string DanceStepFile(const std::vector<DanceStep>& steps) {
  std::string out;
  // One line per press, such as "500,w", in the order given.
  for (const DanceStep& st : steps) out += std::to_string(st.ms) + "," + st.key + "\n";
  return out;
}

}  // namespace assetgen::audio
