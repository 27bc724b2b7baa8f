/*
 * Converts between Image's RGBA bytes and an uncompressed 32-bit DDS byte array, in memory or
 * through a file. Encoding fills a fixed 128-byte header at absolute offsets and then copies the
 * pixels with red and blue swapped; decoding checks the header at the same offsets before it swaps
 * them back. Bad input makes the write side throw, while DecodeDds answers false and leaves its
 * output untouched.
 */
#include "dds_writer.h"

#include <cstring>
#include <stdexcept>

namespace assetgen {

namespace {
// Header fields as DirectDraw surfaces lay them out (all little-endian).
constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8,
                        kPixelFormat = 0x1000;
constexpr std::uint32_t kAlphaPixels = 0x1, kRgb = 0x40;
constexpr std::uint32_t kTexture = 0x1000;

// Writes the low byte first by shifting, so the host's byte order does not matter: 124 becomes 7c
// 00 00 00. Offsets count from the start of the file, magic included, and are not bounds-checked.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return v;
}
}  // namespace

std::vector<std::uint8_t> EncodeDds(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    throw std::runtime_error("EncodeDds: image has no pixels or a wrong buffer size");
  // Fields that are not set below, such as the mipmap count, stay zero from this fill.
  std::vector<std::uint8_t> b(kDdsHeaderSize + image.rgba.size(), 0);
  std::memcpy(b.data(), "DDS ", 4);
  Put32(b, 4, 124);
  Put32(b, 8, kCaps | kHeight | kWidth | kPitch | kPixelFormat);
  Put32(b, 12, static_cast<std::uint32_t>(image.height));
  Put32(b, 16, static_cast<std::uint32_t>(image.width));
  Put32(b, 20, static_cast<std::uint32_t>(image.width) * 4);  // pitch
  // pixel format block at 76
  Put32(b, 76, 32);
  Put32(b, 80, kRgb | kAlphaPixels);
  Put32(b, 88, 32);           // bits per pixel
  Put32(b, 92, 0x00ff0000);   // red mask
  Put32(b, 96, 0x0000ff00);   // green
  Put32(b, 100, 0x000000ff);  // blue
  Put32(b, 104, 0xff000000);  // alpha
  Put32(b, 108, kTexture);
  std::uint8_t* p = b.data() + kDdsHeaderSize;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    p[i + 0] = image.rgba[i + 2];
    p[i + 1] = image.rgba[i + 1];
    p[i + 2] = image.rgba[i + 0];
    p[i + 3] = image.rgba[i + 3];
  }
  return b;
}

void WriteDds(const Image& image, const std::string& path) {
  try {
    WriteFileBytes(path, EncodeDds(image));
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

bool DecodeDds(const std::vector<std::uint8_t>& b, Image& out) {
  if (b.size() < kDdsHeaderSize || std::memcmp(b.data(), "DDS ", 4) != 0 || Get32(b, 4) != 124)
    return false;
  std::uint32_t h = Get32(b, 12), w = Get32(b, 16);
  // Both limits keep the size computed below at 2^30 bytes or less and the casts to int in range.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
  if (Get32(b, 88) != 32 || !(Get32(b, 80) & kRgb) || Get32(b, 92) != 0x00ff0000 ||
      Get32(b, 96) != 0x0000ff00 || Get32(b, 100) != 0x000000ff)
    return false;
  std::size_t need = static_cast<std::size_t>(w) * h * 4;
  // Extra bytes after the pixels are accepted; too few are not.
  if (b.size() < kDdsHeaderSize + need) return false;
  bool alpha = (Get32(b, 80) & kAlphaPixels) != 0;
  out = Image(static_cast<int>(w), static_cast<int>(h));
  const std::uint8_t* p = b.data() + kDdsHeaderSize;
  for (std::size_t i = 0; i < need; i += 4) {
    out.rgba[i + 0] = p[i + 2];
    out.rgba[i + 1] = p[i + 1];
    out.rgba[i + 2] = p[i + 0];
    // Files without the alpha flag come out opaque, whatever their fourth byte holds.
    out.rgba[i + 3] = alpha ? p[i + 3] : 255;
  }
  return true;
}

bool ReadDds(const std::string& path, Image& out) { return DecodeDds(ReadFileBytes(path), out); }

}  // namespace assetgen
