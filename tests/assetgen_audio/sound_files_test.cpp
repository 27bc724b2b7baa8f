// Every generated sound and music file in the runtime folder: it decodes
// with the library the game uses, has the layout the game relies on (mono for
// positional sounds, the rate the car code's frequencies assume), is audible
// without clipping, and joins cleanly: one-shots start and end in silence,
// loops run from their last sample into their first without a click.
#include <gtest/gtest.h>

#include <fstream>

#include "decoded_sound.h"

using namespace audiotest;

namespace {

enum class Kind { kOneShot, kLoop, kMusicLoop, kSong };

struct Case {
  std::string name;
  int channels, rate;
  double minSeconds, maxSeconds;
  Kind kind;
};

std::vector<Case> Cases() {
  std::vector<Case> c;
  // Car sounds the car code pitches itself: mono (they are positional) and
  // 22050 Hz, the rate its frequency formulas are built around.
  for (const char* e : {"r4", "r6", "v6", "v8"})
    for (const char* layer : {"_0", "_1"}) c.push_back({std::string(e) + layer + ".ogg", 1, 22050, 0.5, 4, Kind::kLoop});
  for (const char* x : {"ex1", "ex2", "ex3"}) {
    c.push_back({std::string(x) + ".ogg", 1, 22050, 1, 4, Kind::kLoop});
    c.push_back({std::string(x) + "_i.ogg", 1, 22050, 1, 4, Kind::kLoop});
  }
  c.push_back({"skid.ogg", 1, 22050, 1, 4, Kind::kLoop});
  for (const char* n : {"traction.ogg", "road.ogg", "turbo_sss.ogg"}) c.push_back({n, 1, 44100, 1, 4, Kind::kLoop});
  for (const char* n : {"turbo_off.ogg", "gear.ogg", "hit1.ogg", "hit2.ogg", "hit3.ogg"})
    c.push_back({n, 1, 44100, 0.1, 3, Kind::kOneShot});
  // Interface, shop and hydraulics sounds.
  for (const char* n : {"menu_ontop.ogg", "menu_click.ogg", "key.ogg", "ok.ogg", "no.ogg", "error.ogg", "buy.ogg",
                        "sms.ogg", "lights.ogg", "start0.ogg", "start1.ogg", "horn.ogg", "hydro1.ogg", "hydro2.ogg",
                        "hydro3.ogg", "hydro4.ogg", "hydro_down1.ogg", "hydro_down2.ogg", "wheelmod.ogg",
                        "garagemod1.ogg", "garagemod2.ogg", "spray.ogg"})
    c.push_back({n, 1, 44100, 0.05, 2, Kind::kOneShot});
  for (const char* n : {"win.ogg", "intro.ogg", "aplaus.ogg", "aplaus2.ogg", "aplaus3.ogg", "aplaus4.ogg", "aplaus5.ogg"})
    c.push_back({n, 2, 44100, 1.5, 8, Kind::kOneShot});
  // Ambient beds of the locations and of the main menu.
  for (const char* n : {"amb_city.ogg", "amb_street.ogg", "amb_night.ogg", "amb_garage.ogg", "amb_crowd.ogg", "menu_music.ogg"})
    c.push_back({n, 2, 44100, 10, 40, Kind::kLoop});
  // Music each mode loads by name; the intro's jingle outlasts its 24 s.
  for (const char* n : {"Menu.mp3", "Shop.mp3", "Garage.mp3", "Zembrak__elektro_world.mp3", "lowbeat_h1.ogg",
                        "lowbeat_h10.ogg"})
    c.push_back({n, 2, 44100, 60, 150, Kind::kMusicLoop});
  c.push_back({"Intro.mp3", 2, 44100, 24, 35, Kind::kSong});
  return c;
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  size_t k = static_cast<size_t>(q * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

bool EndsWith(const std::string& s, const std::string& e) {
  return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

}  // namespace

TEST(GeneratedSounds, EveryFileDecodesWithItsLayoutAndLevel) {
  REQUIRE_AUDIO_ASSETS();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(kGame + "/sfx/" + c.name);
    ASSERT_TRUE(d.ok) << "does not decode";
    EXPECT_EQ(d.channels, c.channels);
    EXPECT_EQ(d.rate, c.rate);
    int container = d.format & SF_FORMAT_TYPEMASK;
    EXPECT_EQ(container, EndsWith(c.name, ".mp3") ? SF_FORMAT_MPEG : SF_FORMAT_OGG) << "container does not match the name";
    EXPECT_GE(d.Seconds(), c.minSeconds);
    EXPECT_LE(d.Seconds(), c.maxSeconds);
    double peak = Peak(d.mono);
    EXPECT_GT(peak, 0.2) << "too quiet";
    EXPECT_GT(Rms(d.mono, 0, d.mono.size()), 0.005) << "nearly silent";
    size_t clipped = 0;
    for (float v : d.mono) clipped += std::fabs(v) >= 0.999f;
    EXPECT_LE(clipped, d.mono.size() / 1000) << "clips";
  }
}

TEST(GeneratedSounds, OneShotsStartAndEndInSilence) {
  REQUIRE_AUDIO_ASSETS();
  for (const Case& c : Cases()) {
    if (c.kind != Kind::kOneShot && c.kind != Kind::kSong) continue;
    SCOPED_TRACE(c.name);
    Decoded d = Decode(kGame + "/sfx/" + c.name);
    ASSERT_TRUE(d.ok);
    double peak = Peak(d.mono);
    EXPECT_LT(std::fabs(d.mono.front()), 0.05 * peak) << "starts with a click";
    size_t tail = static_cast<size_t>(d.rate / 100);
    EXPECT_LT(Rms(d.mono, d.mono.size() - tail, tail), 0.03 * peak) << "cut off at the end";
  }
}

TEST(GeneratedSounds, LoopsJoinWithoutAClick) {
  REQUIRE_AUDIO_ASSETS();
  for (const Case& c : Cases()) {
    if (c.kind != Kind::kLoop && c.kind != Kind::kMusicLoop) continue;
    SCOPED_TRACE(c.name);
    Decoded d = Decode(kGame + "/sfx/" + c.name);
    ASSERT_TRUE(d.ok);
    const auto& x = d.mono;
    std::vector<double> steps;
    steps.reserve(x.size());
    for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
    double seam = std::fabs(x.front() - x.back());
    // The step from the last sample to the first must look like any other
    // step of the sound, not like the jumps a cut leaves.
    EXPECT_LE(seam, std::max(Quantile(steps, 0.999), 1e-3)) << "the loop point jumps";
    if (c.kind == Kind::kLoop) {
      // A loop that fades in or out would pump each time it comes round.
      size_t w = static_cast<size_t>(d.rate / 10);
      double head = Rms(x, 0, w), tail = Rms(x, x.size() - w, w);
      EXPECT_GT(head, 0.5 * tail);
      EXPECT_LT(head, 2.0 * tail);
    }
  }
}

TEST(GeneratedSounds, RacePlaylistNamesLoopedStereoTracks) {
  REQUIRE_AUDIO_ASSETS();
  std::ifstream list(kGame + "/music/raceplaylist.txt");
  ASSERT_TRUE(list) << "music/raceplaylist.txt missing";
  std::string line;
  int tracks = 0;
  while (std::getline(list, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ASSERT_FALSE(line.empty()) << "an empty playlist line would be drawn as a race's music";
    SCOPED_TRACE(line);
    Decoded d = Decode(kGame + "/sfx/" + line);
    ASSERT_TRUE(d.ok) << "the race looks its music up under sfx/";
    EXPECT_EQ(d.channels, 2);
    EXPECT_GE(d.Seconds(), 60.0);
    std::vector<double> steps;
    for (size_t i = 1; i < d.mono.size(); ++i) steps.push_back(std::fabs(d.mono[i] - d.mono[i - 1]));
    EXPECT_LE(std::fabs(d.mono.front() - d.mono.back()), std::max(Quantile(steps, 0.999), 1e-3));
    ++tracks;
  }
  EXPECT_GE(tracks, 3);
}
