// Every generated sound and music file in the runtime folder: it decodes
// with the library the game uses, has the layout the game relies on (mono for
// positional sounds, the rate the car code's frequencies assume), is audible
// without clipping, and joins cleanly: one-shots start and end in silence,
// loops run from their last sample into their first without a click.
#include <gtest/gtest.h>

#include <fstream>

#include "audio_measure.h"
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
    // So must the bend there, in each channel: a join that meets at the
    // right value but at another slope, or jumps by less than the sound's
    // own steps elsewhere, still ticks once a round over a smooth bed.
    EXPECT_LT(assetgen::audio::LoopJoinBend(d.interleaved, d.channels, d.rate), assetgen::audio::kCleanJoinBend)
        << "the slope breaks at the loop point";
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

// The meter itself: the reference tone of the loudness standard, a 997 Hz
// sine at full scale in one channel, reads -3.01 LUFS at any rate; silence
// around a sound does not lower its reading (the gates drop it); a second
// channel of the same signal adds 3 LU.
TEST(GeneratedSounds, LoudnessMeterReadsTheReferenceTone) {
  for (int rate : {22050, 44100, 48000}) {
    SCOPED_TRACE(rate);
    std::vector<float> tone(static_cast<size_t>(rate) * 5);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(std::sin(2 * 3.14159265358979 * 997.0 * i / rate));
    EXPECT_NEAR(assetgen::audio::IntegratedLoudness(tone, 1, rate), -3.01, 0.05);
    std::vector<float> padded(tone.size() * 3, 0.0f);
    std::copy(tone.begin(), tone.end(), padded.begin() + static_cast<long>(tone.size()));
    // Only the blocks straddling the edges read lower.
    EXPECT_NEAR(assetgen::audio::IntegratedLoudness(padded, 1, rate), -3.01, 0.3);
    std::vector<float> dual(tone.size() * 2);
    for (size_t i = 0; i < tone.size(); ++i) dual[2 * i] = dual[2 * i + 1] = tone[i];
    EXPECT_NEAR(assetgen::audio::IntegratedLoudness(dual, 2, rate), -0.0, 0.05);
  }
}

// The join meter: a loop of whole cycles of a low hum joins cleanly; the
// same hum with half a cycle over (a slope break) or nudged at its first
// sample (a step smaller than the hum's own steps) does not.
TEST(GeneratedSounds, JoinMeterSeesSlopeBreaksAndSmallSteps) {
  const int rate = 44100;
  auto hum = [&](double cycles, size_t n) {
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i) x[i] = static_cast<float>(0.1 * std::sin(2 * 3.14159265358979 * cycles * i / n));
    return x;
  };
  const size_t n = static_cast<size_t>(rate) * 2;
  EXPECT_LT(assetgen::audio::LoopJoinBend(hum(100, n), 1, rate), assetgen::audio::kCleanJoinBend);
  // Half a cycle over: the values meet at zero, the slope turns round.
  EXPECT_GT(assetgen::audio::LoopJoinBend(hum(100.5, n), 1, rate), 5.0);
  std::vector<float> nudged = hum(100, n);
  nudged[0] += 0.002f;
  EXPECT_GT(assetgen::audio::LoopJoinBend(nudged, 1, rate), 5.0);
}

// One-shots share one loudness, so no effect drowns its neighbours or gets
// lost under them, and nothing the game plays passes the peak ceiling once
// decoded (a lossy encoder overshoots the peak it was given).
TEST(GeneratedSounds, OneShotsShareOneLoudnessUnderThePeakCeiling) {
  REQUIRE_AUDIO_ASSETS();
  using assetgen::audio::kOneShotLufs;
  using assetgen::audio::kPeakCeilingDbfs;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(kGame + "/sfx/" + c.name);
    ASSERT_TRUE(d.ok);
    const double peak = assetgen::audio::PeakDbfs(d.interleaved);
    const double lufs = assetgen::audio::IntegratedLoudness(d.interleaved, d.channels, d.rate);
    SCOPED_TRACE(std::to_string(lufs) + " LUFS, peak " + std::to_string(peak) + " dBFS");
    EXPECT_LE(peak, kPeakCeilingDbfs + 0.01) << "peaks over the ceiling";
    if (c.kind != Kind::kOneShot) continue;
    EXPECT_LE(lufs, kOneShotLufs + 0.7) << "louder than the other one-shots";
    // Quieter only when held back by its own peaks (a click or a knock).
    if (lufs < kOneShotLufs - 0.7) {
      EXPECT_GT(peak, kPeakCeilingDbfs - 1.0) << "quieter than the other one-shots (" << lufs << " LUFS)";
      EXPECT_GT(lufs, kOneShotLufs - 8.0) << "lost under the other one-shots";
    }
  }
}
