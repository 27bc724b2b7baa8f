#pragma once
// Small sound files made on the spot with libsndfile, so the audio tests
// depend on no game data: a tone of a given length in WAV, OGG Vorbis or MP3.
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace soundtest {

enum class FileKind { Wav, Ogg, Mp3 };

inline int SfFormat(FileKind kind) {
  switch (kind) {
    case FileKind::Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case FileKind::Ogg: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case FileKind::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  }
  return 0;
}

// A 440 Hz tone; true when the file was written.
inline bool WriteTone(const std::string& path, FileKind kind, double seconds, int rate = 22050,
                      int channels = 1) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SfFormat(kind);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> pcm(frames * channels);
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      pcm[f * channels + c] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * f / rate));
  sf_count_t written = sf_writef_float(file, pcm.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return written == static_cast<sf_count_t>(frames);
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "halvex_audio_XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // Without a trailing slash.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Polls `done` (calling `tick` between polls) until it holds or `limit`
// passes. Sounds play in real time on the mixer's own clock, so a test waits
// for an outcome with a generous limit instead of asserting on a duration.
inline bool WaitFor(const std::function<bool()>& done, const std::function<void()>& tick,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (tick) tick();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

}  // namespace soundtest
