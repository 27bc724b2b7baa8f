/*
 * Measures finished sound from interleaved floats: how loud it is, how high it peaks and how
 * sharply a loop's end meets its start. Loudness runs each channel through two filters in series,
 * sums the power per frame, averages it over overlapping blocks and drops the quiet blocks in two
 * passes. The join measure needs no filter, as it compares curvature at the join with curvature
 * close by. Nothing is kept between calls.
 */
#include "audio_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen::audio {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Coefficients are already divided by a0. The state in z1 and z2 belongs to one channel's stream,
// so each channel needs a fresh pair of filters.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    const double y = b0 * x + z1;
    // z1 must take the old z2 before the next line replaces it.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two K-weighting stages at any rate: the head's high shelf (+4 dB
// above about 1.7 kHz) and the low cut at 38 Hz, by the bilinear transform
// of their analogue prototypes (they match the standard's 48 kHz taps).
Biquad Shelf(int rate) {
  const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(kPi * f0 / rate), vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
          (1 - k / q + k * k) / a0};
}

Biquad LowCut(int rate) {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(kPi * f0 / rate), a0 = 1 + k / q + k * k;
  return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

// The offset cancels the weighting's gain near 1 kHz, so a full-scale sine there in one channel
// (mean square 0.5) reads about -3 LUFS.
double Lufs(double meanSquare) {
  return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -std::numeric_limits<double>::infinity();
}
}  // namespace

double IntegratedLoudness(const std::vector<float>& interleaved, int channels, int rate) {
  if (channels <= 0 || rate <= 0) return -std::numeric_limits<double>::infinity();
  const size_t frames = interleaved.size() / static_cast<size_t>(channels);
  // K-weighted power per frame, the channels summed.
  std::vector<double> power(frames, 0.0);
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = Shelf(rate), cut = LowCut(rate);
    for (size_t i = 0; i < frames; ++i) {
      const double y = cut.Run(shelf.Run(interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)]));
      power[i] += y * y;
    }
  }
  // At 48000 Hz a block is 19200 frames and a step 4800, so one second gives seven blocks. A
  // remainder too short for a full block is not measured.
  const size_t block = static_cast<size_t>(0.4 * rate), step = static_cast<size_t>(0.1 * rate);
  std::vector<double> blocks;
  if (frames <= block) {
    double sum = 0;
    for (double p : power) sum += p;
    if (frames > 0) blocks.push_back(sum / static_cast<double>(frames));
  } else {
    std::vector<double> prefix(frames + 1, 0.0);
    for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + power[i];
    for (size_t start = 0; start + block <= frames; start += step)
      blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
  }
  // Averages powers, not decibels. When no block passes, the 0 it returns becomes -inf in Lufs.
  auto gatedMean = [&](double gateLufs) {
    double sum = 0;
    size_t n = 0;
    for (double b : blocks)
      if (Lufs(b) > gateLufs) sum += b, ++n;
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  // With half the blocks at -20 LUFS and half at -40, this pass gives about -23; the second gate
  // is then -33, the quiet half drops out and the result is -20.
  const double ungated = gatedMean(-70.0);
  if (ungated <= 0) return -std::numeric_limits<double>::infinity();
  return Lufs(gatedMean(Lufs(ungated) - 10.0));
}

double PeakDbfs(const std::vector<float>& interleaved) {
  float peak = 0;
  for (float v : interleaved) peak = std::max(peak, std::fabs(v));
  return peak > 0 ? 20 * std::log10(static_cast<double>(peak)) : -std::numeric_limits<double>::infinity();
}

double LoopJoinBend(const std::vector<float>& interleaved, int channels, int rate) {
  const size_t n = interleaved.size() / static_cast<size_t>(channels), w = static_cast<size_t>(rate / 50);
  if (n < 4 * w) return 0.0;
  double worst = 0;
  for (int c = 0; c < channels; ++c) {
    auto x = [&](size_t i) { return static_cast<double>(interleaved[(i % n) * static_cast<size_t>(channels) + static_cast<size_t>(c)]); };
    // Second difference, zero on a straight line. Adding n keeps i - 1 from wrapping below zero at
    // i = 0.
    auto bend = [&](size_t i) { return std::fabs(x(i + n + 1) - 2 * x(i + n) + x(i + n - 1)); };
    std::vector<double> near;
    // Starting at 2 keeps bend(0) and bend(n - 1), the two that span the join, out of their own
    // reference.
    for (size_t j = 2; j < w; ++j) near.push_back(bend(j)), near.push_back(bend(n - j));
    std::sort(near.begin(), near.end());
    // The floor avoids dividing by zero when the surroundings are silent.
    const double typical = std::max(near[near.size() * 99 / 100], 1e-6);
    worst = std::max(worst, std::max(bend(0), bend(n - 1)) / typical);
  }
  return worst;
}

}  // namespace assetgen::audio
