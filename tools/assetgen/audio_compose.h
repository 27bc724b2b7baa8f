#pragma once
// Arranges a song from a style: a chord progression, drum, bass and chord
// rhythms, an instrument palette and a list of sections saying which parts
// play. Melodies come from a seeded motif generator (chord tones on the
// strong steps, scale steps between, phrases repeated with variation).
#include <string>
#include <vector>

#include "audio_song.h"

namespace assetgen::audio {

namespace part {
constexpr unsigned kKick = 1u << 0, kSnare = 1u << 1, kHat = 1u << 2, kOpenHat = 1u << 3,
                   kBass = 1u << 4, kChords = 1u << 5, kLead = 1u << 6, kArp = 1u << 7,
                   kPerc = 1u << 8, kFill = 1u << 9, kRiser = 1u << 10, kCrash = 1u << 11,
                   kAlt = 1u << 12, kCounter = 1u << 13;
constexpr unsigned kBeat = kKick | kSnare | kHat;
constexpr unsigned kFull = kBeat | kOpenHat | kBass | kChords | kPerc;
}  // namespace part

struct ChordStep {
  int semis;            // above the key's tonic
  const char* quality;  // see ChordTones
};

struct Section {
  int bars;
  unsigned parts;
  int steps = 0;  // dance steps: 0 none, 1 every half bar, 2 every beat, 3 beats and off-beats
};

struct Style {
  std::string file;
  float bpm = 90.0f, swing = 0.0f;
  int key = 45;  // tonic, MIDI (45 = A2)
  std::vector<ChordStep> progression;
  int chordBars = 1;
  std::vector<Section> sections;
  enum Kit { k808, kBoomBap, kElectro } kit = k808;
  std::string kick, kickAlt, snare, hat, hatAlt, openHat, perc;
  std::string bass;  // 'r' root 'o' octave 'f' fifth 's' seventh 't' third 'l' low fifth '-' hold
  enum BassKind { kSub, kSynth } bassKind = kSub;
  enum Keys { kEPiano, kPad, kStrings, kBrassStabs, kPluckChords } keys = kEPiano;
  std::string chordRhythm;  // 'x' onset, '-' hold; empty: a held bar per chord
  bool padUnder = false;    // a quiet pad under the main chords
  enum LeadKind { kWhistle, kPluckLead, kBellLead, kSquareLead, kBrassLead } lead = kWhistle;
  float leadDensity = 0.5f;
  int leadOctave = 24;
  std::string arp;  // 'x' onsets of an arpeggio through the chord
  bool vinyl = false;
  float room = 0.82f;
  uint64_t seed = 1;
  bool loop = true;
  bool finalHit = false;  // a deep hit on the last bar (one-shot songs)
};

int StyleBars(const Style& s);
Song Compose(const Style& s);
// Composes and mixes: a seamless loop, or a one-shot song with its tail.
Stereo RenderStyle(const Style& s);

struct DanceStep {
  int ms;
  char key;  // switch letter; the rear switch is written 'X'
};
// Steps on the song's beats: the first beat of every section with steps, then
// moves (hops front and back, side to side, corners) at the section's density.
std::vector<DanceStep> DanceSteps(const Style& s, const Song& song);
std::string DanceStepFile(const std::vector<DanceStep>& steps);

}  // namespace assetgen::audio
