/*
 * Decodes a whole sound file into memory and measures level and periodicity on the samples. Decode
 * fills both an interleaved copy and a mono average, and the measurements take either as a plain
 * vector. Callers check ok before using the samples, since a failed decode comes back as an empty
 * result and not as an exception.
 */
#pragma once
// Generated sounds decoded the way the game decodes them (libsndfile), with
// the few measurements the tests make on them.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

inline const std::string kGame = HALVEX_GAME_DIR;

struct Decoded {
  bool ok = false;
  int channels = 0, rate = 0, format = 0;
  long frames = 0;
  std::vector<float> interleaved;  // as decoded, channel by channel
  std::vector<float> mono;         // channels averaged
  double Seconds() const { return rate ? static_cast<double>(frames) / rate : 0.0; }
};

inline Decoded Decode(const std::string& path) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return d;
  d.channels = info.channels;
  d.rate = info.samplerate;
  d.format = info.format;
  std::vector<float> block(4096 * static_cast<size_t>(info.channels));
  for (;;) {
    sf_count_t n = sf_readf_float(f, block.data(), 4096);
    if (n <= 0) break;
    // The last block is usually short, so just the n frames read are copied.
    d.interleaved.insert(d.interleaved.end(), block.begin(), block.begin() + n * info.channels);
    for (sf_count_t i = 0; i < n; ++i) {
      float s = 0;
      for (int c = 0; c < info.channels; ++c) s += block[static_cast<size_t>(i * info.channels + c)];
      d.mono.push_back(s / static_cast<float>(info.channels));
    }
  }
  sf_close(f);
  d.frames = static_cast<long>(d.mono.size());
  d.ok = d.frames > 0;
  return d;
}

// The window is cut at the end of x and averaged over what remains; a start past the end gives 0.
inline double Rms(const std::vector<float>& x, size_t from, size_t count) {
  if (from >= x.size()) return 0;
  size_t end = std::min(x.size(), from + count);
  double s = 0;
  for (size_t i = from; i < end; ++i) s += static_cast<double>(x[i]) * x[i];
  return end > from ? std::sqrt(s / static_cast<double>(end - from)) : 0.0;
}

inline double Peak(const std::vector<float>& x) {
  double p = 0;
  for (float v : x) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

// Normalised autocorrelation at `lag`, treating the buffer as a loop.
inline double LoopCorrelation(const std::vector<float>& x, size_t lag) {
  // Wrapping keeps the total energy the same at any lag, so one sum normalises both sides: lag 0
  // gives 1, and silence gives 0.
  double num = 0, den = 0;
  size_t n = x.size();
  for (size_t i = 0; i < n; ++i) {
    num += static_cast<double>(x[i]) * x[(i + lag) % n];
    den += static_cast<double>(x[i]) * x[i];
  }
  return den > 0 ? num / den : 0.0;
}

// GTEST_SKIP returns from the enclosing function, so this belongs directly in a test body.
#define REQUIRE_AUDIO_ASSETS()                                                        \
  if (!std::filesystem::exists(audiotest::kGame + "/sfx/menu_click.ogg"))             \
  GTEST_SKIP() << "sounds not generated in " << audiotest::kGame << " (build game_assets)"

}  // namespace audiotest
