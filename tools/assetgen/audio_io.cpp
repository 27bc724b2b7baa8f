/*
 * Writes generated audio and text to disk and runs the generator's jobs in parallel. Both loops
 * and one-shots pass through WriteSound, which picks the format from the file extension, then are
 * decoded again and judged by what a listener will hear. If the codec moved the join, the loudness
 * or the peak too far, the input is corrected and encoded again, for a limited number of attempts.
 * Functions report failure by returning false and print the reason in most cases, and after a
 * failure the target may hold a rejected or incomplete result.
 */
#include "audio_io.h"

#include "audio_measure.h"

#include <sched.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace assetgen::audio {

namespace {
// Ignores case in s but not in suffix, which must be lower case: "A.OGG" matches ".ogg".
bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

// A path without a folder part needs nothing created and succeeds.
bool MakeParent(const std::string& path) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create folder %s: %s\n", parent.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

// Ogg's CRC-32 works from the highest bit down, starts at 0 and has no final inversion, so the
// common reflected CRC-32 of zip files gives different values.
std::vector<uint32_t> MakeCrcTable() {
  std::vector<uint32_t> t(256);
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t r = i << 24;
    for (int j = 0; j < 8; ++j) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
    t[i] = r;
  }
  return t;
}
}  // namespace

uint32_t OggPageChecksum(const unsigned char* page, size_t size) {
  static const std::vector<uint32_t> table = MakeCrcTable();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    // The checksum field itself (bytes 22..25) counts as zero.
    unsigned char b = (i >= 22 && i < 26) ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ b];
  }
  return crc;
}

// Gives each page of the file the same serial and a matching checksum, which suits a file with one
// logical stream. The pages are changed in memory first, so a malformed page leaves the file as it
// was.
bool MakeOggSerialStable(const std::string& path, uint32_t serial) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  size_t pos = 0;
  while (pos + 27 <= data.size()) {
    unsigned char* p = data.data() + pos;
    if (p[0] != 'O' || p[1] != 'g' || p[2] != 'g' || p[3] != 'S') {
      std::fprintf(stderr, "assetgen: %s: no Ogg page at byte %zu\n", path.c_str(), pos);
      return false;
    }
    // Byte 26 counts the segment table's entries, and those entries add up to the body length. Two
    // entries of 255 and 10 make a page of 27 + 2 + 265 = 294 bytes.
    size_t segments = p[26];
    if (pos + 27 + segments > data.size()) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[27 + i];
    size_t size = 27 + segments + body;
    if (pos + size > data.size()) return false;
    for (int i = 0; i < 4; ++i) p[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
    // The checksum covers the serial, so it must be computed after the serial is in place. Both
    // are stored with the lowest byte first.
    uint32_t crc = OggPageChecksum(p, size);
    for (int i = 0; i < 4; ++i) p[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    pos += size;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(out);
}

bool WriteSound(const std::string& path, const std::vector<float>& interleaved, int channels,
                int rate, double quality) {
  if (!MakeParent(path)) return false;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  bool ogg = false, mp3 = false;
  if (EndsWith(path, ".ogg")) {
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    ogg = true;
  } else if (EndsWith(path, ".mp3")) {
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    mp3 = true;
  } else if (EndsWith(path, ".wav")) {
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  } else {
    std::fprintf(stderr, "assetgen: %s: unknown sound file type\n", path.c_str());
    return false;
  }
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  if (ogg) {
    double q = quality;
    // Encoder settings have to be made before the first samples are written. Vorbis takes quality
    // as it stands, higher being better.
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof q);
  } else if (mp3) {
    // MP3 takes a compression level instead, which runs the other way: quality 1 becomes level 0
    // and quality 0 becomes 0.75.
    int mode = SF_BITRATE_MODE_CONSTANT;
    sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    // Compression level 0 is 320 kbit/s, 1 is 32 kbit/s; music (0.4) comes out
    // at about 190 kbit/s.
    double level = std::clamp(1.0 - quality, 0.0, 1.0) * 0.75;
    sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  std::vector<float> clamped(interleaved.size());
  for (size_t i = 0; i < interleaved.size(); ++i) {
    // A non-finite sample is a synthesis fault; encoders crash on them.
    if (!std::isfinite(interleaved[i])) {
      sf_close(f);
      std::fprintf(stderr, "assetgen: %s: sample %zu is not a number\n", path.c_str(), i);
      return false;
    }
    clamped[i] = std::clamp(interleaved[i], -1.0f, 1.0f);
  }
  // Counts whole frames; samples left over from an incomplete last frame are not written.
  sf_count_t frames = static_cast<sf_count_t>(clamped.size() / static_cast<size_t>(channels));
  // Small blocks: the Vorbis encoder behind libsndfile crashes on writes of
  // millions of frames at once.
  sf_count_t written = 0;
  const sf_count_t block = 4096;
  while (written < frames) {
    sf_count_t count = std::min(block, frames - written);
    sf_count_t done = sf_writef_float(f, clamped.data() + written * channels, count);
    // A short write just leaves the loop; the comparison with frames below reports it.
    if (done != count) break;
    written += done;
  }
  // Closing flushes the encoder's last data and can fail itself. It must also come before the
  // serial is rewritten, which opens the same file again.
  int err = sf_close(f);
  if (written != frames || err != 0) {
    std::fprintf(stderr, "assetgen: writing %s failed (%lld of %lld frames)\n", path.c_str(),
                 static_cast<long long>(written), static_cast<long long>(frames));
    return false;
  }
  if (ogg) {
    // The name without its folder seeds the serial, so it stays the same between runs and output
    // folders.
    std::string base = std::filesystem::path(path).filename().string();
    if (!MakeOggSerialStable(path, static_cast<uint32_t>(HashText(base.c_str())))) {
      std::fprintf(stderr, "assetgen: %s: cannot fix the Ogg stream serial\n", path.c_str());
      return false;
    }
  }
  return true;
}

bool WriteSound(const std::string& path, const Mono& m, int rate, double quality) {
  return WriteSound(path, m, 1, rate, quality);
}

bool WriteSound(const std::string& path, const Stereo& s, int rate, double quality) {
  return WriteSound(path, Interleave(s), 2, rate, quality);
}

namespace {
bool ReadBack(const std::string& path, std::vector<float>& interleaved) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  interleaved.assign(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels), 0.0f);
  const sf_count_t got = sf_readf_float(f, interleaved.data(), info.frames);
  sf_close(f);
  // The frame count in the header may differ from what is decoded, so the buffer is cut to the
  // frames actually read.
  interleaved.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * static_cast<size_t>(info.channels));
  return got > 0;
}

double FromDb(double db) { return std::pow(10.0, db / 20); }

// The levelling of WriteOneShot on channel buffers of equal length.
bool LevelAndWrite(const std::string& path, std::vector<Mono> channels, int rate, double quality) {
  auto interleave = [&](const std::vector<Mono>& ch) {
    std::vector<float> out(ch[0].size() * ch.size());
    for (size_t i = 0; i < ch[0].size(); ++i)
      for (size_t c = 0; c < ch.size(); ++c) out[i * ch.size() + c] = ch[c][i];
    return out;
  };
  const int count = static_cast<int>(channels.size());
  // Give the encoder half a decibel of room for its overshoot.
  double ceilingDb = kPeakCeilingDbfs - 0.5;
  // More limiting than this and clicks and knocks lose their edge: a sound
  // that would need more stays under the common loudness, its peaks at the
  // ceiling.
  const double maxReductionDb = 6.0;
  const double sourceLufs = IntegratedLoudness(interleave(channels), count, rate);
  // Silence has a loudness of minus infinity, and no gain can bring that to the target.
  if (!std::isfinite(sourceLufs)) {
    std::fprintf(stderr, "assetgen: %s: silent, cannot be levelled\n", path.c_str());
    return false;
  }
  double sourcePeakDb = -1e9;
  // The starting value also covers a silent channel, whose peak in dB is minus infinity.
  for (const Mono& c : channels) sourcePeakDb = std::max(sourcePeakDb, static_cast<double>(20 * std::log10(Peak(c))));
  // The encoder changes the loudness a little too (it drops the highest
  // frequencies): aim off by what it took the last time.
  double aimLufs = kOneShotLufs;
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The largest gain that keeps limiting within maxReductionDb. With a ceiling of -1.5 dB and a
    // source peak of -3 dB it is 1.5 + 6 = 7.5 dB.
    const double capDb = ceilingDb - sourcePeakDb + maxReductionDb;
    double gainDb = aimLufs - sourceLufs;
    bool capped = false;
    std::vector<Mono> levelled;
    // Limiting lowers the loudness a little: measure again and make up.
    for (int pass = 0; pass < 5; ++pass) {
      const double g = std::min(gainDb, capDb);
      capped = g >= capDb;
      // Each pass starts again from the unprocessed channels, so limiting does not build up from
      // pass to pass.
      levelled = channels;
      for (Mono& c : levelled) Scale(c, static_cast<float>(FromDb(g)));
      std::vector<Mono*> pointers;
      for (Mono& c : levelled) pointers.push_back(&c);
      // All channels share one limiter gain, which keeps the stereo image still when one side
      // peaks.
      LimitPeaks(pointers, static_cast<float>(FromDb(ceilingDb)), rate);
      const double after = IntegratedLoudness(interleave(levelled), count, rate);
      if (std::fabs(after - aimLufs) < 0.1 || capped) break;
      // Adds the loudness still missing: a result 0.4 dB under the aim raises the next pass by 0.4
      // dB.
      gainDb += aimLufs - after;
    }
    if (!WriteSound(path, interleave(levelled), count, rate, quality)) return false;
    std::vector<float> decoded;
    if (!ReadBack(path, decoded)) {
      std::fprintf(stderr, "assetgen: %s: cannot read back what was written\n", path.c_str());
      return false;
    }
    const double peak = PeakDbfs(decoded), lufs = IntegratedLoudness(decoded, count, rate);
    const bool peakOk = peak <= kPeakCeilingDbfs - 0.02;
    // A capped sound is accepted on its peak alone, since it cannot reach the common loudness.
    if (peakOk && (capped || std::fabs(lufs - kOneShotLufs) < 0.25)) return true;
    // Lowers the ceiling by the overshoot plus 0.1 dB: a peak 0.3 dB too high takes off 0.4 dB. A
    // peak that misses only the 0.02 dB margin still lowers it by at least 0.08 dB.
    if (!peakOk) ceilingDb -= peak - kPeakCeilingDbfs + 0.1;
    if (!capped) aimLufs += kOneShotLufs - lufs;
  }
  std::fprintf(stderr, "assetgen: %s: the encoded sound keeps missing %.0f LUFS or passing the %.1f dBFS ceiling\n",
               path.c_str(), kOneShotLufs, kPeakCeilingDbfs);
  return false;
}
}  // namespace

bool WriteLoop(const std::string& path, const Stereo& s, int rate, double quality) {
  // At most a quarter of the loop at each end, so the two corrected stretches cannot overlap.
  const size_t n = s.Size(), edge = std::min<size_t>(2048, n / 4);
  // source stays the reference, while coded collects the corrections of all attempts.
  std::vector<float> source = Interleave(s), coded = source;
  for (int attempt = 0; attempt < 6; ++attempt) {
    if (!WriteSound(path, coded, 2, rate, quality)) return false;
    std::vector<float> decoded;
    // The lengths must match exactly, because the correction below compares sample with sample.
    if (!ReadBack(path, decoded) || decoded.size() != source.size()) {
      std::fprintf(stderr, "assetgen: %s: cannot read back what was written\n", path.c_str());
      return false;
    }
    if (LoopJoinBend(decoded, 2, rate) < kCleanJoinBend) return true;
    // Take the error off near both ends, fading the correction out inwards.
    for (size_t i = 0; i < edge; ++i) {
      // Half a cosine: 1 at the very edge, 0.5 halfway and close to 0 at the inner end, so the
      // correction adds no step of its own.
      const float fade = 0.5f * (1.0f + std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(edge)));
      for (size_t k : {i, n - 1 - i})
        for (size_t c = 0; c < 2; ++c) coded[2 * k + c] -= (decoded[2 * k + c] - source[2 * k + c]) * fade;
    }
  }
  std::fprintf(stderr, "assetgen: %s: the encoded loop still ticks at its join\n", path.c_str());
  return false;
}

bool WriteOneShot(const std::string& path, const Mono& m, int rate, double quality) {
  return LevelAndWrite(path, {m}, rate, quality);
}

// Both channels must have the same length; the interleaving takes its frame count from the left
// one.
bool WriteOneShot(const std::string& path, const Stereo& s, int rate, double quality) {
  return LevelAndWrite(path, {s.l, s.r}, rate, quality);
}

bool WriteText(const std::string& path, const std::string& text) {
  if (!MakeParent(path)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// Runs the jobs on several threads, each taking the next index from a shared counter, so a job
// runs once and long ones do not hold up the rest. A failed job does not stop the others, but
// makes the result false. Jobs can run at the same time and in any order, so they must not depend
// on each other.
bool RunJobs(std::vector<Job> jobs) {
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::mutex logMutex;
  auto worker = [&] {
    for (;;) {
      size_t i = next.fetch_add(1);
      if (i >= jobs.size()) return;
      bool done = false;
      try {
        done = jobs[i].run();
      } catch (const std::exception& e) {
        // This lock ends with the catch block, before the failure message takes the same mutex;
        // holding it longer would deadlock.
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "assetgen: %s: %s\n", jobs[i].name.c_str(), e.what());
      }
      if (!done) {
        std::lock_guard<std::mutex> lock(logMutex);
        std::fprintf(stderr, "assetgen: %s failed\n", jobs[i].name.c_str());
        ok = false;
      }
    }
  };
  // The CPUs this process may run on (taskset, container limits), not all of
  // the machine's: more workers than cores only add memory.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) threads = std::max(1, CPU_COUNT(&set));
  // ASSETGEN_THREADS limits the workers, to measure the generator on fewer cores.
  if (const char* env = std::getenv("ASSETGEN_THREADS")) threads = std::max(1, std::atoi(env));
  // With no jobs this is 0: no thread starts, the direct call returns at once and the result is
  // true.
  threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works as well.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // The workers use this function's locals by reference, so all must finish before it returns, and
  // before ok is final.
  for (auto& t : pool) t.join();
  return ok;
}

}  // namespace assetgen::audio
