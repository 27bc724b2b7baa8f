// Music: the looped tracks of the menu, the dealer, the garage, the lobby, the
// hop and freestyle arenas and the race playlist, and the intro's jingle.
// Slow West-coast hip-hop and electro: long 808 kicks, claps, swung hats,
// sub and synth basses, electric piano, pads and a gliding whistle lead.
// The race playlist (content/music/raceplaylist.txt) names the race tracks.
#include "audio_compose.h"
#include "audio_io.h"
#include "generator.h"

namespace assetgen::audio {
namespace {

// Returns the looped tracks as plain data; nothing is rendered here. Each block fills a fresh
// Style, so a field it doesn't mention keeps that type's default and nothing carries over from the
// track before. The extension in `file` also picks the container, which is why .mp3 and .ogg names
// can stand side by side.
std::vector<Style> LoopedTracks() {
  using namespace part;
  std::vector<Style> v;
  // A 4-bar intro, two 8-bar verses, a 4-bar break and a last verse: 32 bars
  // that return to their quiet opening when the loop comes round.
  auto standard = [](unsigned extra) {
    // Each section is a bar count and a set of part flags joined with |. The first verse has no
    // lead, so the melody first enters in the second. `extra` goes into the second and last verses
    // only, which leaves the opening and the break sparse; 0 adds nothing.
    return std::vector<Section>{{4, kChords | kHat | kPerc | kRiser},
                                {8, kFull | kCrash | kFill},
                                {8, kFull | kLead | kAlt | kFill | extra},
                                {4, kChords | kLead | kHat | kPerc},
                                {8, kFull | kLead | kCounter | kCrash | kFill | extra}};
  };
  {
    Style s;
    s.file = "Menu.mp3";
    // At four beats a bar the 32 bars are 128 beats, so this tempo gives 128 * 60 / 86, about 89
    // seconds a round. The same sum gives about 65 seconds for the 118 bpm race track.
    s.bpm = 86; s.swing = 0.28f; s.key = 45;
    s.progression = {{0, "m9"}, {5, "m9"}, {8, "maj7"}, {7, "7"}};
    s.sections = standard(0);
    s.kit = Style::k808;
    // Every pattern string in these tracks is 16 or 32 characters long. This kick has 32 against
    // the snare's 16, so its second half can differ while the snare repeats. Count the characters
    // after an edit, as one dropped dot moves every later hit.
    s.kick = "x......x..x.....x.....x...x..x..";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.xo";
    s.hatAlt = "x.xox.x.x.xox.x.";
    s.openHat = "..............x.";
    s.perc = ".......x......x.";
    s.bass = "r-----r---o-r-f-r-----r---s-f-t-";
    s.keys = Style::kEPiano;
    s.chordRhythm = "x-------x-----x-";
    s.padUnder = true;
    s.lead = Style::kWhistle; s.leadDensity = 0.3f;
    s.vinyl = true;
    // No two tracks share a seed. It is a fixed number, so a track's settings are the same on
    // every run of the generator.
    s.seed = 101;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "Shop.mp3";
    s.bpm = 98; s.swing = 0.18f; s.key = 40;
    s.progression = {{0, "m7"}, {5, "9"}, {0, "m7"}, {7, "7"}};
    // kArp goes together with the `arp` pattern below: the tracks that pass it here set one, and
    // those that pass 0 leave it out. Change both when adding or removing the part.
    s.sections = standard(kArp);
    s.kit = Style::kBoomBap;
    s.kick = "x.....x...x..x..x.x...x...x.....";
    s.snare = "....x.......x..o";
    s.hat = "x.xxx.x.x.xxx.x.";
    s.openHat = "......x.......x.";
    s.perc = "x.x.x.x.x.x.x.x.";
    s.bass = "r..r..o.r.s.f...r..r..o.r...t.f.";
    s.bassKind = Style::kSynth;
    s.keys = Style::kBrassStabs;
    // Tracks with electric piano or brass stabs give a chord rhythm; those whose keys are a pad or
    // strings leave it at the default.
    s.chordRhythm = "..x-..x-......x-";
    s.lead = Style::kPluckLead; s.leadDensity = 0.6f;
    s.arp = "x.x.x.x.x.x.x.x.";
    s.room = 0.75f;
    s.seed = 202;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "Garage.mp3";
    s.bpm = 84; s.swing = 0.3f; s.key = 36;
    s.progression = {{0, "m7"}, {3, "maj7"}, {10, "9"}, {5, "m7"}};
    s.sections = standard(0);
    s.kit = Style::kBoomBap;
    s.kick = "x.........x.....x......xx.x.....";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    // The alternate patterns are optional. Every looped track has kAlt in its second verse, yet
    // several, such as Shop.mp3, set neither hatAlt nor kickAlt.
    s.hatAlt = "x.xxx.x.x.x.x.xx";
    s.perc = "..x...x...x...x.";
    s.bass = "r-------r-o-f---r-------s---r---";
    s.keys = Style::kEPiano;
    s.chordRhythm = "x-----x---x-----";
    s.lead = Style::kWhistle; s.leadDensity = 0.5f;
    s.vinyl = true;
    s.seed = 303;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "Zembrak__elektro_world.mp3";
    // Zero swing leaves the steps evenly spaced. The two kElectro tracks use it, while the other
    // kits all have some swing.
    s.bpm = 112; s.swing = 0.0f; s.key = 40;
    s.progression = {{0, "m"}, {8, "maj"}, {10, "maj"}, {7, "m"}};
    s.sections = standard(kArp);
    s.kit = Style::kElectro;
    s.kick = "x.....x...x.....x.....x...x..x..";
    // Keeps the main kick's length and moves only a few hits: the first half gains one at step 14,
    // counting from 0, and the second half shifts its last one from step 29 to 28.
    s.kickAlt = "x.....x...x...x.x.....x...x.x...";
    s.snare = "....x.......x...";
    s.hat = "xoxoxoxoxoxoxoxo";
    s.openHat = "..x...x...x...x.";
    s.perc = "..x...x...x..x..";
    s.bass = "r.r.o.r.r.f.s.r.";
    s.bassKind = Style::kSynth;
    s.keys = Style::kPad;
    s.lead = Style::kSquareLead; s.leadDensity = 0.75f;
    s.arp = "xxxxxxxxxxxxxxxx";
    s.room = 0.7f;
    s.seed = 404;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "lowbeat_h1.ogg";
    s.bpm = 92; s.swing = 0.22f; s.key = 43;
    // The first chord is listed twice, which holds the harmony still for half of the four entries
    // before it moves.
    s.progression = {{0, "m7"}, {0, "m7"}, {8, "maj7"}, {10, "7"}};
    s.sections = standard(0);
    s.kit = Style::k808;
    s.kick = "x..x......x..x..x..x....x.x.....";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.xxx.x.x.x.";
    s.openHat = "......x.......x.";
    s.perc = "...x......x.....";
    s.bass = "r--r------r--o--r--r----f-s-----";
    s.keys = Style::kStrings;
    s.lead = Style::kBellLead; s.leadDensity = 0.35f;
    s.seed = 505;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "lowbeat_h10.ogg";
    s.bpm = 100; s.swing = 0.2f; s.key = 46;
    s.progression = {{0, "m9"}, {8, "maj9"}, {3, "maj7"}, {10, "13"}};
    s.sections = standard(kArp);
    s.kit = Style::k808;
    s.kick = "x.....x...x..x..x.....x.x.....x.";
    s.snare = "....x.......x...";
    s.hat = "x.xxx.x.x.xxx.xx";
    s.openHat = "..x.......x.....";
    s.perc = "......x.......x.";
    s.bass = "r-----r-o-r-f---r-----r-s---t---";
    s.keys = Style::kEPiano;
    s.chordRhythm = "x---x-----x-x---";
    s.padUnder = true;
    s.lead = Style::kWhistle; s.leadDensity = 0.55f;
    s.arp = "x..x..x.x..x..x.";
    s.seed = 606;
    v.push_back(s);
  }
  // The race playlist: faster, harder tracks that sit under the engines.
  {
    Style s;
    s.file = "race_nightrun.ogg";
    s.bpm = 118; s.swing = 0.0f; s.key = 38;
    s.progression = {{0, "m"}, {0, "m"}, {10, "maj"}, {8, "maj"}};
    s.sections = standard(kArp);
    s.kit = Style::kElectro;
    // Hits on steps 0, 4, 8 and 12 make a kick on each quarter of the pattern. The snare doubles
    // the second and fourth, and the hat sits halfway between kicks on 2, 6, 10 and 14.
    s.kick = "x...x...x...x...";
    s.kickAlt = "x...x...x...x.x.";
    s.snare = "....x.......x...";
    s.hat = "..x...x...x...x.";
    s.hatAlt = "xxxxxxxxxxxxxxxx";
    s.openHat = "..x...x...x...x.";
    s.perc = "x..x..x...x..x..";
    // There is no rest in this bass line: all 16 steps hold a note, which drives the track harder
    // than the sparser lines above.
    s.bass = "rrorrrforrorrrso";
    s.bassKind = Style::kSynth;
    s.keys = Style::kPad;
    s.lead = Style::kSquareLead; s.leadDensity = 0.8f;
    s.arp = "x.xxx.xxx.xxx.xx";
    s.room = 0.65f;
    s.seed = 707;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "race_boulevard.ogg";
    s.bpm = 104; s.swing = 0.15f; s.key = 41;
    s.progression = {{0, "m7"}, {3, "maj7"}, {5, "m7"}, {7, "7"}};
    s.sections = standard(0);
    s.kit = Style::k808;
    s.kick = "x.....x...x.x...x.....x...x..x..";
    s.snare = "....x.......x...";
    s.hat = "x.xxx.xxx.xxx.xx";
    s.openHat = "......x.......x.";
    s.perc = "..x.......x.....";
    s.bass = "r.....r.o.r.f...r.....r.s.r.t...";
    s.bassKind = Style::kSynth;
    s.keys = Style::kEPiano;
    s.chordRhythm = "x-x---x---x-x---";
    s.padUnder = true;
    s.lead = Style::kWhistle; s.leadDensity = 0.65f;
    s.seed = 808;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "race_eastside.ogg";
    s.bpm = 110; s.swing = 0.12f; s.key = 43;
    s.progression = {{0, "m"}, {5, "m"}, {3, "maj"}, {7, "7"}};
    s.sections = standard(kArp);
    s.kit = Style::kBoomBap;
    s.kick = "x.x.....x.x..x..x.x.....x...x...";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.hatAlt = "xxx.xxx.xxx.xxx.";
    s.openHat = "..............x.";
    s.perc = "x...x...x...x...";
    s.bass = "r.rr..o.r.rf..s.";
    s.bassKind = Style::kSynth;
    s.keys = Style::kBrassStabs;
    s.chordRhythm = "x-..x-....x-..x-";
    s.lead = Style::kBrassLead; s.leadDensity = 0.5f;
    s.arp = "x.x.x.x.x.x.x.x.";
    s.room = 0.7f;
    s.seed = 909;
    v.push_back(s);
  }
  return v;
}

// The one track that isn't a loop. Its sections add up to 2 + 2 + 4 + 1 = 9 bars, about 23 seconds
// at four beats a bar, so changing a length or the tempo moves the moments the logos are timed to.
Style IntroJingle() {
  using namespace part;
  Style s;
  s.file = "Intro.mp3";
  s.bpm = 92; s.swing = 0.2f; s.key = 45;
  s.progression = {{0, "m9"}, {8, "maj7"}, {5, "m9"}, {7, "7"}};
  // Logos glide in over a swelling pad, the beat drops with the third one and
  // the game's logo lands on the last chord.
  s.sections = {{2, kChords | kRiser},
                {2, kChords | kHat | kCounter | kRiser},
                {4, kFull | kLead | kCrash | kFill},
                {1, kChords | kCrash}};
  s.kit = Style::k808;
  s.kick = "x......x..x.....x.....x...x..x..";
  s.snare = "....x.......x...";
  s.hat = "x.x.x.x.x.x.x.xo";
  s.openHat = "..............x.";
  s.perc = ".......x......x.";
  s.bass = "r-----r---o-r-f-";
  s.keys = Style::kPad;
  // The keys are already a pad here, so no second one is laid under them.
  s.padUnder = false;
  s.lead = Style::kWhistle; s.leadDensity = 0.3f;
  s.seed = 1234;
  // These two flags set the jingle apart from the looped tracks, which leave both at their
  // defaults.
  s.loop = false;
  s.finalHit = true;
  return s;
}

// Renders and writes one file per style under `out`/sfx. File names must stay distinct, because
// the jobs run in parallel and two with the same name would write to one path.
bool GenerateMusic(const std::string& out) {
  std::vector<Job> jobs;
  std::vector<Style> styles = LoopedTracks();
  styles.push_back(IntroJingle());
  // Each job holds its own copies of the style and the folder, so threads share no settings. The
  // jingle was appended last, which suits the longest-first order RunJobs asks for.
  for (const Style& s : styles)
    jobs.push_back({s.file, [s, out] { return WriteSound(out + "/sfx/" + s.file, RenderStyle(s), 44100, kQualityMusic); }});
  return RunJobs(std::move(jobs));
}

// GenerateMusic has internal linkage, so this object is what makes it reachable from outside. It
// is built during static initialisation, with no call needed here.
const assetgen::Register reg{{"music", 2, GenerateMusic}};
}  // namespace

}  // namespace assetgen::audio
