#pragma once
// Decoding of sound files (OGG Vorbis, WAV, MP3 and whatever else libsndfile
// reads; the format is recognised by content, not by extension) into 16-bit
// interleaved PCM, either whole or piece by piece for streaming.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// Output layout: the file's own (mono stays mono, two or more channels give
// stereo from the first two), or mono (all channels averaged), which is what
// a positional sound needs to be placed in space.
enum class Layout { AsFile, Mono };

// How the samples of float data (Vorbis, MP3, float WAV) come out. Heard:
// scaled by the file's peak, which the sound library finds by decoding the
// whole file once when it is opened. Unheard: unscaled, and opening reads
// only the header; for checks and for a silent output, where nobody
// listens to the samples.
enum class Levels { Heard, Unheard };

struct Pcm {
  int Rate = 0;
  int Channels = 0;  // 1 or 2
  std::vector<std::int16_t> Samples;  // interleaved
  std::size_t Frames() const { return Channels ? Samples.size() / Channels : 0; }
};

// Reads the whole file. Returns kOk, kErrFileNotFound or kErrBadFile (not
// audio, or no frames at all).
int DecodeFile(const std::string& path, Layout layout, Pcm& out);

// Sound-file header only: rate and channel count. Same results as DecodeFile.
int ProbeFile(const std::string& path, int& rate, int& channels);
// Sound-file header only: how long the sound plays at its own rate, in
// seconds. Same results as DecodeFile.
int ProbeSeconds(const std::string& path, double& seconds);

// What a file holds, without its samples: the rate, the channels in
// `layout` and the frame count of its header, after checking that the
// header can be read and the first frames decode (a header that does not
// know its length is decoded to find it). Same results as DecodeFile. For a
// silent output, where only how long a sound plays matters.
struct SoundLength {
  int Rate = 0;
  int Channels = 0;
  std::size_t Frames = 0;
};
int ProbeLength(const std::string& path, Layout layout, SoundLength& out);

class StreamReader {
 public:
  // Opens the file for reading from the start; same results as DecodeFile.
  static int Open(const std::string& path, Layout layout, std::unique_ptr<StreamReader>& out,
                  Levels levels = Levels::Heard);
  ~StreamReader();
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  int Rate() const { return rate_; }
  int Channels() const { return outChannels_; }
  // The frame count the file's header gives (0 when it does not know).
  std::int64_t HeaderFrames() const { return headerFrames_; }
  // Decodes up to `frames` frames into dst (Channels() samples per frame).
  // Returns the number decoded; 0 at the end of the file.
  std::size_t Read(std::int16_t* dst, std::size_t frames);
  // Moves on by up to `frames` frames without decoding them, for a silent
  // output (the next Read goes on from there); the number passed, 0 at the
  // end. A file whose header does not know its length is decoded instead.
  std::size_t Skip(std::size_t frames);
  // Back to the first frame (for looping). False when the file cannot seek.
  bool Rewind();

 private:
  StreamReader() = default;
  void* file_ = nullptr;  // SNDFILE*
  int rate_ = 0;
  int fileChannels_ = 0;
  int outChannels_ = 0;
  std::int64_t headerFrames_ = 0;
  std::int64_t position_ = 0;  // frames read or skipped
  bool seekPending_ = false;   // the file stands where the last Read left it
  std::vector<std::int16_t> scratch_;  // file-layout frames before remixing
};

}  // namespace audio
