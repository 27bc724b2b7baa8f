#pragma once
// Measurements of generated sounds, made on what the game decodes: the
// generator levels and checks its files with them and the sound tests
// measure the shipped files with the same code.
//
// Loudness is integrated loudness after ITU-R BS.1770 (K-weighting, 400 ms
// blocks every 100 ms, an absolute gate at -70 LUFS and a relative gate
// 10 LU under the ungated level), with the channel powers summed as stored
// (a mono file is one channel, as OpenAL plays a flat mono source at equal
// power on both speakers). A sound shorter than one block is measured as a
// single block over its whole length.
#include <vector>

namespace assetgen::audio {

// Every one-shot effect and jingle comes out at this loudness (the sound
// lists' "vol" sets the mix), unless its peak would pass the ceiling first.
constexpr double kOneShotLufs = -16.0;
// No generated file peaks above this, after encoding (dB of full scale).
constexpr double kPeakCeilingDbfs = -1.0;

// The peak loops and music are given to the encoder (-1.5 dBFS): half a
// decibel under the ceiling for the encoder's overshoot.
constexpr float kEncoderPeak = 0.841f;

// Integrated loudness in LUFS of interleaved samples; -inf for silence.
double IntegratedLoudness(const std::vector<float>& interleaved, int channels, int rate);
// The largest absolute sample in dB of full scale; -inf for silence.
double PeakDbfs(const std::vector<float>& interleaved);

// How much sharper the join of a decoded loop bends than the sound just
// before and after it: the change of slope across the join over the 99th
// percentile of the same within 20 ms either side, the worse channel.
// A join under kCleanJoinBend cannot be told from the sound round it; a
// join where the value or the slope jumps reads 5 to 60 over a smooth bed.
double LoopJoinBend(const std::vector<float>& interleaved, int channels, int rate);
constexpr double kCleanJoinBend = 2.0;

}  // namespace assetgen::audio
