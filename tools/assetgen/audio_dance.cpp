// Dance contest songs and their step files. The songs sit under "sfx/" (the
// contest looks songs up like every other sound); each step file is
// "dance/_" + the song's file name and lists "milliseconds,switch" lines. The
// steps are taken from the same beat grid the song is rendered from, so every
// press falls on a kick or a snare. The tempos give whole milliseconds per
// beat (80 bpm = 750 ms, 96 = 625, 100 = 600). The playlist is
// content/dance/danceplaylist.txt.
#include "audio_compose.h"
#include "audio_io.h"
#include "generator.h"

namespace assetgen::audio {
namespace {

std::vector<Style> DanceSongs() {
  using namespace part;
  std::vector<Style> v;
  // Two bars to get ready, then verses and choruses with denser steps, a
  // breather, a last chorus and two bars to land.
  auto routine = [](unsigned extra) {
    return std::vector<Section>{{2, kChords | kHat | kRiser, 0},
                                {8, kFull | kCrash | kFill, 1},
                                {8, kFull | kLead | kAlt | kFill | extra, 2},
                                {4, kChords | kKick | kHat | kPerc | kLead, 1},
                                {8, kFull | kLead | kCounter | kCrash | kFill | extra, 3},
                                {2, kChords | kKick | kCrash, 0}};
  };
  {
    Style s;
    s.file = "dance_bounce.ogg";
    s.bpm = 96; s.swing = 0.2f; s.key = 43;
    s.progression = {{0, "m7"}, {5, "m7"}, {8, "maj7"}, {7, "7"}};
    s.sections = routine(0);
    s.kit = Style::k808;
    s.kick = "x.....x...x.....x.....x...x..x..";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.xo";
    s.hatAlt = "x.xxx.x.x.xxx.x.";
    s.openHat = "..............x.";
    s.perc = ".......x......x.";
    s.bass = "r-----r---o-r-f-r-----r---s-f-t-";
    s.keys = Style::kEPiano;
    s.chordRhythm = "x-------x-----x-";
    s.padUnder = true;
    s.lead = Style::kWhistle; s.leadDensity = 0.45f;
    s.seed = 1111;
    s.loop = false;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "dance_lowslide.ogg";
    s.bpm = 80; s.swing = 0.3f; s.key = 41;
    s.progression = {{0, "m9"}, {8, "maj7"}, {3, "maj7"}, {10, "9"}};
    s.sections = routine(0);
    s.kit = Style::kBoomBap;
    s.kick = "x.........x.....x.....x..x......";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.perc = "..x...x...x...x.";
    s.bass = "r-------r-o-f---r-------s---r---";
    s.keys = Style::kEPiano;
    s.chordRhythm = "x-----x---x-----";
    s.lead = Style::kWhistle; s.leadDensity = 0.35f;
    s.vinyl = true;
    s.seed = 2222;
    s.loop = false;
    v.push_back(s);
  }
  {
    Style s;
    s.file = "dance_switchup.ogg";
    s.bpm = 100; s.swing = 0.0f; s.key = 45;
    s.progression = {{0, "m"}, {8, "maj"}, {3, "maj"}, {10, "maj"}};
    s.sections = routine(kArp);
    s.kit = Style::kElectro;
    s.kick = "x.....x...x.....x.....x...x.x...";
    s.snare = "....x.......x...";
    s.hat = "xoxoxoxoxoxoxoxo";
    s.openHat = "..x...x...x...x.";
    s.perc = "..x...x...x..x..";
    s.bass = "r.r.o.r.r.f.s.r.";
    s.bassKind = Style::kSynth;
    s.keys = Style::kPad;
    s.lead = Style::kSquareLead; s.leadDensity = 0.7f;
    s.arp = "x.xxx.xxx.xxx.xx";
    s.room = 0.7f;
    s.seed = 3333;
    s.loop = false;
    v.push_back(s);
  }
  for (Style& s : v) {
    // Every beat that carries a step needs a drum under it: the kick on the
    // bar's first beat and the snare on two and four are in every pattern;
    // make sure beats one and three of each bar have a kick too.
    std::string k = s.kick;
    for (size_t bar = 0; bar * 16 < k.size(); ++bar) {
      if (k[bar * 16] == '.') k[bar * 16] = 'x';
      if (k[bar * 16 + 8] == '.') k[bar * 16 + 8] = 'x';
    }
    s.kick = k;
  }
  return v;
}

bool GenerateDance(const std::string& out) {
  std::vector<Job> jobs;
  for (const Style& s : DanceSongs()) {
    jobs.push_back({s.file, [s, out] {
                      Song song = Compose(s);
                      std::string steps = DanceStepFile(DanceSteps(s, song));
                      return WriteText(out + "/dance/_" + s.file, steps) &&
                             WriteSound(out + "/sfx/" + s.file, RenderStyle(s), 44100, kQualityMusic);
                    }});
  }
  return RunJobs(std::move(jobs));
}

const assetgen::Register reg{{"dance", 2, GenerateDance}};

}  // namespace
}  // namespace assetgen::audio
