// The dance contest's songs and step files, read the way the contest reads
// them: a playlist of song names under sfx/, and for each "dance/_" + name,
// lines of milliseconds and a switch letter split by ParseIntAndText. Steps
// must be playable (timing windows of +-150 ms apart, visible before they
// arrive, inside the song) and fall on the music's beats.
#include <gtest/gtest.h>

#include <fstream>

#include "common/parsers.h"
#include "decoded_sound.h"

using namespace audiotest;

namespace {
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// Transient strength around a moment: energy of the first difference (which
// favours the click of a kick and the noise of a snare) just after it,
// against just before it.
double OnsetRatio(const Decoded& d, int ms) {
  auto energy = [&](long from, long to) {
    double s = 0;
    for (long i = std::max(1L, from); i < std::min<long>(to, d.frames); ++i) {
      double v = d.mono[static_cast<size_t>(i)] - d.mono[static_cast<size_t>(i - 1)];
      s += v * v;
    }
    return s / static_cast<double>(std::max(1L, to - from));
  };
  long at = static_cast<long>(ms) * d.rate / 1000;
  long ms1 = d.rate / 1000;
  return energy(at - 2 * ms1, at + 40 * ms1) / std::max(1e-12, energy(at - 70 * ms1, at - 15 * ms1));
}
}  // namespace

TEST(DanceSongs, EverySongHasPlayableStepsOnItsBeats) {
  REQUIRE_AUDIO_ASSETS();
  std::vector<std::string> playlist = Lines(kGame + "/dance/danceplaylist.txt");
  ASSERT_GE(playlist.size(), 3u);
  for (const std::string& song : playlist) {
    SCOPED_TRACE(song);
    ASSERT_FALSE(song.empty()) << "an empty playlist line would be drawn as a song";
    Decoded d = Decode(kGame + "/sfx/" + song);
    ASSERT_TRUE(d.ok) << "the contest looks its song up under sfx/";
    EXPECT_GE(d.Seconds(), 45.0);
    std::vector<std::string> lines = Lines(kGame + "/dance/_" + song);
    ASSERT_FALSE(lines.empty()) << "no step file dance/_" << song;
    ASSERT_LE(lines.size(), 1000u) << "the contest holds 1000 steps";
    int previous = -1000;
    for (const std::string& line : lines) {
      SCOPED_TRACE(line);
      IntAndText step = ParseIntAndText(line);
      std::string key = step.Text;
      for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // An empty key is a skipped line: a lower-case x would do that.
      ASSERT_EQ(key.size(), 1u);
      EXPECT_NE(std::string("qweasdzxc").find(key[0]), std::string::npos);
      EXPECT_GE(step.Number - previous, 300) << "timing windows of two steps overlap";
      previous = step.Number;
      EXPECT_GT(OnsetRatio(d, step.Number), 2.0) << "a step between the beats";
    }
    int first = ParseIntAndText(lines.front()).Number;
    EXPECT_GE(first, 2000) << "the first step must scroll in before it is due";
    EXPECT_LE(previous, static_cast<int>(d.Seconds() * 1000) - 1000) << "steps after the song has ended";
  }
}

// A routine a player can learn: somewhere eight steps half a bar or more
// apart, and somewhere eight in a row a beat or less apart.
TEST(DanceSongs, EverySongHasAnEasyAndABusyPassage) {
  REQUIRE_AUDIO_ASSETS();
  for (const std::string& song : Lines(kGame + "/dance/danceplaylist.txt")) {
    SCOPED_TRACE(song);
    std::vector<int> times;
    for (const std::string& line : Lines(kGame + "/dance/_" + song)) times.push_back(ParseIntAndText(line).Number);
    auto longestRun = [&](auto fits) {
      int best = 0, run = 0;
      for (std::size_t i = 1; i < times.size(); ++i) {
        run = fits(times[i] - times[i - 1]) ? run + 1 : 0;
        best = std::max(best, run);
      }
      return best + 1;  // steps, not gaps
    };
    EXPECT_GE(longestRun([](int gap) { return gap >= 1200; }), 8) << "no easy passage";
    EXPECT_GE(longestRun([](int gap) { return gap <= 750; }), 8) << "no busy passage";
  }
}
