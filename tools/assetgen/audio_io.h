#pragma once
// Writing generated sounds through libsndfile, and running many sound jobs on
// all cores. The container follows the file name's extension: ".ogg" Vorbis,
// ".wav" 16-bit PCM, ".mp3" MPEG layer III.
#include <functional>
#include <string>
#include <vector>

#include "audio_dsp.h"

namespace assetgen::audio {

// Vorbis/MP3 quality 0..1 (1 best). Music uses less than short effects.
constexpr double kQualitySfx = 0.5;
constexpr double kQualityMusic = 0.4;

// Writes `interleaved` samples (clamped to -1..1) as `path`, creating its
// folder. Returns false after printing the reason to stderr.
bool WriteSound(const std::string& path, const std::vector<float>& interleaved, int channels,
                int rate, double quality = kQualitySfx);
bool WriteSound(const std::string& path, const Mono& m, int rate, double quality = kQualitySfx);
bool WriteSound(const std::string& path, const Stereo& s, int rate, double quality = kQualityMusic);

// Writes a one-shot effect or jingle at the common loudness (kOneShotLufs of
// audio_measure.h) with its decoded peaks under the ceiling: levels it,
// limits the few peaks that would pass the ceiling, encodes, decodes and
// measures, and encodes again a little quieter when the codec's overshoot
// passed the ceiling. A click or knock whose peaks would need more than 6 dB
// of limiting to get there stays quieter, its peaks at the ceiling. False,
// with the reason on stderr, for a silent sound or a failed write.
bool WriteOneShot(const std::string& path, const Mono& m, int rate, double quality = kQualitySfx);
bool WriteOneShot(const std::string& path, const Stereo& s, int rate, double quality = kQualitySfx);

// Writes a loop so that it still joins cleanly once decoded: the encoder
// leaves an error at a file's first and last moments (it codes them against
// silence), heard over a smooth bed as a tick each time round. The writer
// decodes what it wrote, takes that error off the sound near both ends and
// encodes again, until the join bends no more than the sound does nearby (LoopJoinBend of
// audio_measure.h under kCleanJoinBend).
bool WriteLoop(const std::string& path, const Stereo& s, int rate, double quality = kQualityMusic);

// libsndfile gives every Ogg stream a random serial number; replacing it with
// a value derived from the file name (and fixing each page's checksum) makes
// the generated .ogg files byte-for-byte reproducible.
bool MakeOggSerialStable(const std::string& path, uint32_t serial);
uint32_t OggPageChecksum(const unsigned char* page, size_t size);

// Writes a text file (LF line ends), creating its folder.
bool WriteText(const std::string& path, const std::string& text);

// One unit of work: writes one or more files; false on failure.
struct Job {
  std::string name;
  std::function<bool()> run;
};
// Runs the jobs on up to hardware_concurrency() threads (longest first, in the
// order given). Returns true when every job succeeded.
bool RunJobs(std::vector<Job> jobs);

}  // namespace assetgen::audio
