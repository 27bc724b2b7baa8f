/*
 * Turns sound files into 16-bit samples through libsndfile, with every open going through
 * OpenFile, which settles the result code. StreamReader does the reading: it folds the file's
 * channels to the wanted layout and tracks its position in frames. DecodeFile drains such a reader
 * into memory, while the probes read little more than the header where that is enough. Skip only
 * notes a move, and the next Read carries out the seek, so a silent output can pass through a file
 * without decoding it.
 */
#include "platform/audio/decoder.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/audio/audio_types.h"

namespace audio {
namespace {

// Tested before sf_open so that a missing file and an unreadable one give different codes. A
// directory counts as not found.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A six-channel file gives 2 for AsFile and 1 for Mono; a mono file gives 1 either way.
int OutputChannels(int fileChannels, Layout layout) {
  if (layout == Layout::Mono) return 1;
  return fileChannels >= 2 ? 2 : 1;
}

// Converts `frames` frames of `inChannels` interleaved samples to the output
// layout. Averaging is done in 32 bits so a full-scale stereo file does not
// wrap when folded to mono.
void Remix(const std::int16_t* in, int inChannels, std::int16_t* out, int outChannels,
           std::size_t frames) {
  if (inChannels == outChannels) {
    std::copy(in, in + frames * inChannels, out);
    return;
  }
  for (std::size_t f = 0; f < frames; ++f) {
    const std::int16_t* frame = in + f * inChannels;
    if (outChannels == 1) {
      int sum = 0;
      for (int c = 0; c < inChannels; ++c) sum += frame[c];
      // Samples 30000 and 20000 sum to 50000, beyond 16 bits, and average to 25000, which fits
      // again.
      out[f] = static_cast<std::int16_t>(sum / inChannels);
    } else {  // stereo from the first two channels of a wider file
      out[f * 2] = frame[0];
      out[f * 2 + 1] = frame[1];
    }
  }
}

// Returns an open file that the caller must close, or null with the reason in `result`.
SNDFILE* OpenFile(const std::string& path, SF_INFO& info, int& result, Levels levels) {
  if (!IsRegularFile(path)) {
    result = kErrFileNotFound;
    return nullptr;
  }
  // libsndfile expects a zeroed format field when it opens a file for reading.
  info = SF_INFO{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file || info.channels < 1 || info.samplerate < 1) {
    if (file) sf_close(file);
    result = kErrBadFile;
    return nullptr;
  }
  // Float data (Vorbis, MP3, float WAV) is scaled to the full 16-bit range
  // with clipping, instead of wrapping on overshoot.
  if (levels == Levels::Heard) sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
  result = kOk;
  return file;
}

}  // namespace

int ProbeFile(const std::string& path, int& rate, int& channels) {
  SF_INFO info;
  int result = kOk;
  SNDFILE* file = OpenFile(path, info, result, Levels::Unheard);
  if (!file) return result;
  rate = info.samplerate;
  channels = info.channels;
  sf_close(file);
  return kOk;
}

int ProbeSeconds(const std::string& path, double& seconds) {
  SF_INFO info;
  int result = kOk;
  SNDFILE* file = OpenFile(path, info, result, Levels::Unheard);
  if (!file) return result;
  // 441000 frames at 44100 Hz give 10 seconds.
  seconds = info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0.0;
  sf_close(file);
  return kOk;
}

int DecodeFile(const std::string& path, Layout layout, Pcm& out) {
  std::unique_ptr<StreamReader> reader;
  int result = StreamReader::Open(path, layout, reader);
  if (result != kOk) return result;
  out = Pcm{};
  out.Rate = reader->Rate();
  out.Channels = reader->Channels();
  constexpr std::size_t kChunk = 16384;
  for (;;) {
    std::size_t at = out.Samples.size();
    // The vector grows by a full chunk and is then cut to what arrived. A stereo file of 20000
    // frames reads 16384, then 3616, then 0, and ends with 40000 samples.
    out.Samples.resize(at + kChunk * out.Channels);
    std::size_t got = reader->Read(out.Samples.data() + at, kChunk);
    out.Samples.resize(at + got * out.Channels);
    if (got == 0) break;
  }
  if (out.Samples.empty()) return kErrBadFile;
  return kOk;
}

int ProbeLength(const std::string& path, Layout layout, SoundLength& out) {
  std::unique_ptr<StreamReader> reader;
  int result = StreamReader::Open(path, layout, reader, Levels::Unheard);
  if (result != kOk) return result;
  // A header that does not know its length (or claims more than memory
  // holds) leaves only decoding to find out.
  constexpr std::int64_t kMostFrames = std::int64_t(1) << 28;
  // The limit is 268435456 frames, about 101 minutes at 44100 Hz.
  if (reader->HeaderFrames() <= 0 || reader->HeaderFrames() > kMostFrames) {
    Pcm pcm;
    result = DecodeFile(path, layout, pcm);
    if (result != kOk) return result;
    out = {pcm.Rate, pcm.Channels, pcm.Frames()};
    return kOk;
  }
  // The reader puts out at most two channels, so 64 frames always fit.
  std::int16_t first[2 * 64];
  if (reader->Read(first, 64) == 0) return kErrBadFile;
  out = {reader->Rate(), reader->Channels(), static_cast<std::size_t>(reader->HeaderFrames())};
  return kOk;
}

int StreamReader::Open(const std::string& path, Layout layout, std::unique_ptr<StreamReader>& out,
                       Levels levels) {
  SF_INFO info;
  int result = kOk;
  SNDFILE* file = OpenFile(path, info, result, levels);
  if (!file) return result;
  std::unique_ptr<StreamReader> reader(new StreamReader());
  // From here the reader owns the file, and its destructor closes it.
  reader->file_ = file;
  reader->rate_ = info.samplerate;
  reader->fileChannels_ = info.channels;
  reader->outChannels_ = OutputChannels(info.channels, layout);
  reader->headerFrames_ = info.frames;
  out = std::move(reader);
  return kOk;
}

StreamReader::~StreamReader() {
  if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

std::size_t StreamReader::Read(std::int16_t* dst, std::size_t frames) {
  auto* file = static_cast<SNDFILE*>(file_);
  // Carries out the moves that Skip only noted. When the seek fails the flag stays set, so the
  // next Read tries again.
  if (seekPending_) {
    if (sf_seek(file, position_, SEEK_SET) < 0) return 0;
    seekPending_ = false;
  }
  sf_count_t got = 0;
  if (fileChannels_ == outChannels_) {
    got = sf_readf_short(file, dst, static_cast<sf_count_t>(frames));
  } else {
    // The file's frames can be wider than the caller's, so they are decoded here first and then
    // folded into dst.
    scratch_.resize(frames * fileChannels_);
    got = sf_readf_short(file, scratch_.data(), static_cast<sf_count_t>(frames));
    if (got > 0) Remix(scratch_.data(), fileChannels_, dst, outChannels_, static_cast<std::size_t>(got));
  }
  if (got <= 0) return 0;
  position_ += got;
  return static_cast<std::size_t>(got);
}

std::size_t StreamReader::Skip(std::size_t frames) {
  if (headerFrames_ <= 0) {
    std::vector<std::int16_t> unheard(frames * outChannels_);
    return Read(unheard.data(), frames);
  }
  // With 1000 frames in the header and position 900, asking for 256 passes 100, and the next call
  // returns 0.
  const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(headerFrames_ - position_, 0, std::int64_t(frames)));
  position_ += static_cast<std::int64_t>(n);
  // A skip of 0 at the end must not clear a move noted earlier, hence the "or".
  seekPending_ = seekPending_ || n > 0;
  return n;
}

bool StreamReader::Rewind() {
  if (sf_seek(static_cast<SNDFILE*>(file_), 0, SEEK_SET) != 0) return false;
  position_ = 0;
  // The file already stands at frame 0, so a noted skip is void.
  seekPending_ = false;
  return true;
}

}  // namespace audio
