/*
 * Converts between image files and tightly packed RGBA pixels, four bytes each with the top row
 * first. Decoding picks the format from the leading bytes, checks the claimed size before
 * allocating the pixels, and then runs the decoder for DDS, PNG or JPEG. Writing goes the other
 * way, but picks the encoder from the path's extension and builds the whole file in memory before
 * opening it. Failures are thrown as GameError, with the caller's name for the image or the path
 * in front.
 */
#include "platform/gfx/image.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/os/file_read.h"
#include "platform/os/game_error.h"

// PNG and JPEG go through libpng and libjpeg-turbo, hardened by years of
// fuzzing; stb only writes BMP, which neither library does.
#include <png.h>
#include <turbojpeg.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace gfx::detail {
namespace {

// Builds the little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

// Expands a 5:6:5 colour to 8-bit channels.
void Unpack565(std::uint16_t c, std::uint8_t out[3]) {
  // Scales so that the full range is reached: 31 becomes 255, and 16 becomes 16 * 255 / 31 = 131.
  out[0] = static_cast<std::uint8_t>(((c >> 11) & 31) * 255 / 31);
  out[1] = static_cast<std::uint8_t>(((c >> 5) & 63) * 255 / 63);
  out[2] = static_cast<std::uint8_t>((c & 31) * 255 / 31);
}

// One 4x4 colour block of DXT1/3/5. DXT1 blocks with c0 <= c1 have three
// colours and transparent black (only honoured when dxt1Alpha).
void DecodeColorBlock(const std::uint8_t* block, std::uint8_t out[16][4], bool dxt1Alpha) {
  std::uint16_t c0 = static_cast<std::uint16_t>(block[0] | (block[1] << 8));
  std::uint16_t c1 = static_cast<std::uint16_t>(block[2] | (block[3] << 8));
  std::uint8_t pal[4][4];
  Unpack565(c0, pal[0]);
  Unpack565(c1, pal[1]);
  pal[0][3] = pal[1][3] = 255;
  // DXT3/5 colour blocks use four opaque colours whatever the order of c0 and c1, so only DXT1 may
  // take the other branch.
  if (c0 > c1 || !dxt1Alpha) {
    for (int i = 0; i < 3; ++i) {
      pal[2][i] = static_cast<std::uint8_t>((2 * pal[0][i] + pal[1][i]) / 3);
      pal[3][i] = static_cast<std::uint8_t>((pal[0][i] + 2 * pal[1][i]) / 3);
    }
    pal[2][3] = pal[3][3] = 255;
  } else {
    for (int i = 0; i < 3; ++i) pal[2][i] = static_cast<std::uint8_t>((pal[0][i] + pal[1][i]) / 2);
    pal[2][3] = 255;
    pal[3][0] = pal[3][1] = pal[3][2] = pal[3][3] = 0;
  }
  // Two bits per pixel, row by row from the lowest bits: pixel 5 (x 1, y 1) takes bits 10 and 11.
  std::uint32_t bits = ReadU32(block + 4);
  for (int i = 0; i < 16; ++i) std::memcpy(out[i], pal[(bits >> (2 * i)) & 3], 4);
}

// Writes only the fourth byte of each pixel, so it has to run after DecodeColorBlock, which sets
// that byte to 255.
void DecodeAlphaDxt5(const std::uint8_t* block, std::uint8_t out[16][4]) {
  std::uint8_t a[8];
  a[0] = block[0];
  a[1] = block[1];
  // The order of the two end values selects the table. 70 and 0 give six steps between them: 60,
  // 50, 40, 30, 20, 10. With 0 and 50 there are four, 10, 20, 30 and 40, followed by fixed 0 and
  // 255.
  if (a[0] > a[1]) {
    for (int i = 1; i < 7; ++i) a[i + 1] = static_cast<std::uint8_t>(((7 - i) * a[0] + i * a[1]) / 7);
  } else {
    for (int i = 1; i < 5; ++i) a[i + 1] = static_cast<std::uint8_t>(((5 - i) * a[0] + i * a[1]) / 5);
    a[6] = 0;
    a[7] = 255;
  }
  // Sixteen 3-bit indices fill the block's last six bytes; they cross byte borders, so they are
  // gathered into one number first.
  std::uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= std::uint64_t(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) out[i][3] = a[(bits >> (3 * i)) & 7];
}

// One channel of an uncompressed DDS pixel: its bits scaled to 0..255 (a
// missing channel is 255). Shift and range are found once per image.
class MaskChannel {
 public:
  explicit MaskChannel(std::uint32_t mask) : mask_(mask) {
    // Without this return the search for the lowest set bit below would never end on a zero mask.
    if (!mask) return;
    while (!((mask >> shift_) & 1)) ++shift_;
    // The largest value the channel can hold: mask 0x00FF0000 gives shift 16 and maximum 255.
    max_ = mask >> shift_;
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (!mask_) return 255;
    const std::uint32_t v = (pixel & mask_) >> shift_;
    // Channels of another width are scaled: in a 10-bit one, 1023 becomes 255 and 512 becomes 127.
    return static_cast<std::uint8_t>(max_ == 255 ? v : v * 255 / max_);
  }

 private:
  std::uint32_t mask_;
  int shift_ = 0;
  std::uint32_t max_ = 1;
};

// What a DDS header says about the top mip level, once checked against the
// file: a layout that is returned can be decoded without further errors.
struct DdsLayout {
  int Width = 0, Height = 0;
  int Kind = 0;  // 1, 3 or 5 for DXT1/3/5; 0 uncompressed
  // Uncompressed: bytes per pixel and per row, the channel masks.
  int Bpp = 0;
  std::size_t RowBytes = 0;
  std::uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0, AlphaMask = 0;
};

// Reads only the first 128 bytes; `size` is used just to check that the pixel data is long enough.
// CheckedDdsSize relies on this, passing a header together with the length of the whole file.
DdsLayout ReadDdsLayout(const std::uint8_t* data, std::size_t size, const std::string& what) {
  // 128 bytes are the 4-byte magic and the 124-byte header, whose first field holds its own size.
  if (size < 128 || ReadU32(data + 4) != 124)
    throw GameError(what + ": DDS header is damaged");
  const std::uint8_t* h = data + 4;
  DdsLayout l;
  l.Height = static_cast<int>(ReadU32(h + 8));
  l.Width = static_cast<int>(ReadU32(h + 12));
  const std::uint8_t* pf = h + 72;  // DDS_PIXELFORMAT
  std::uint32_t pfFlags = ReadU32(pf + 4);
  std::uint32_t fourCC = ReadU32(pf + 8);
  // A field above INT_MAX turns negative in the cast and is caught here too. The upper limit also
  // bounds the size calculations that follow.
  if (l.Width <= 0 || l.Height <= 0 || l.Width > 16384 || l.Height > 16384)
    throw GameError(what + ": DDS size " + std::to_string(l.Width) + "x" + std::to_string(l.Height) +
                    " is not valid");
  const std::size_t avail = size - 128;
  if (pfFlags & 0x4) {  // DDPF_FOURCC
    // The letters are read the same way as the header field, so the two numbers compare directly.
    if (fourCC == ReadU32(reinterpret_cast<const std::uint8_t*>("DXT1"))) l.Kind = 1;
    if (fourCC == ReadU32(reinterpret_cast<const std::uint8_t*>("DXT3"))) l.Kind = 3;
    if (fourCC == ReadU32(reinterpret_cast<const std::uint8_t*>("DXT5"))) l.Kind = 5;
    if (!l.Kind) {
      char cc[5] = {char(fourCC), char(fourCC >> 8), char(fourCC >> 16), char(fourCC >> 24), 0};
      throw GameError(what + ": DDS compression '" + cc + "' is not supported (use DXT1/3/5)");
    }
    // Blocks cover 4x4 pixels and partial ones are stored whole: a width of 5 takes (5 + 3) / 4 =
    // 2 blocks.
    int bw = (l.Width + 3) / 4, bh = (l.Height + 3) / 4;
    std::size_t blockSize = l.Kind == 1 ? 8 : 16;
    // Only the top level has to be there; data after it, such as smaller mip levels, is ignored.
    if (avail < std::size_t(bw) * bh * blockSize) throw GameError(what + ": DDS data is cut short");
    return l;
  }
  if (pfFlags & 0x40) {  // DDPF_RGB
    int bits = static_cast<int>(ReadU32(pf + 12));
    l.RedMask = ReadU32(pf + 16);
    l.GreenMask = ReadU32(pf + 20);
    l.BlueMask = ReadU32(pf + 24);
    // The alpha mask counts only when the flag says so. Zero makes MaskChannel return 255, an
    // opaque image.
    l.AlphaMask = (pfFlags & 0x1) ? ReadU32(pf + 28) : 0;
    if (bits != 32 && bits != 24)
      throw GameError(what + ": DDS with " + std::to_string(bits) +
                      " bits per pixel is not supported (use 32 or 24)");
    l.Bpp = bits / 8;
    std::uint32_t pitch = ReadU32(h + 16);
    // The header's pitch is used only if its flag is set and it isn't zero; otherwise rows are
    // taken as packed.
    l.RowBytes = (ReadU32(h + 4) & 0x8) && pitch ? pitch : std::size_t(l.Width) * l.Bpp;
    // The last row may lack its padding: 3x2 pixels of 3 bytes with a pitch of 12 need 12 + 9 = 21
    // bytes. A pitch shorter than a row is refused, since rows would overlap.
    if (l.RowBytes < std::size_t(l.Width) * l.Bpp ||
        avail < l.RowBytes * (l.Height - 1) + std::size_t(l.Width) * l.Bpp)
      throw GameError(what + ": DDS data is cut short");
    return l;
  }
  throw GameError(what + ": DDS pixel format is not supported (use 32-bit RGB or DXT1/3/5)");
}

Image DecodeDds(const std::uint8_t* data, std::size_t size, const std::string& what) {
  // The pixels are allocated only once the file is known to hold their data:
  // a header may claim 16384 x 16384 in a file of a few bytes.
  const DdsLayout l = ReadDdsLayout(data, size, what);
  const int width = l.Width, height = l.Height;
  Image img{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  const std::uint8_t* src = data + 128;
  if (l.Kind) {
    int bw = (width + 3) / 4, bh = (height + 3) / 4;
    std::size_t blockSize = l.Kind == 1 ? 8 : 16;
    for (int by = 0; by < bh; ++by) {
      for (int bx = 0; bx < bw; ++bx) {
        const std::uint8_t* block = src + (std::size_t(by) * bw + bx) * blockSize;
        std::uint8_t px[16][4];
        if (l.Kind == 1) {
          DecodeColorBlock(block, px, true);
        } else {
          // DXT3/5 blocks hold 8 bytes of alpha, then 8 of colour. The colour goes first because
          // it also writes alpha, which the steps below replace.
          DecodeColorBlock(block + 8, px, false);
          if (l.Kind == 3) {
            for (int i = 0; i < 16; ++i) {
              // Two pixels share a byte, the even one in the low half. Times 17 maps 0..15 exactly
              // onto 0..255.
              int nib = (block[i / 2] >> (4 * (i & 1))) & 15;
              px[i][3] = static_cast<std::uint8_t>(nib * 17);
            }
          } else {
            DecodeAlphaDxt5(block, px);
          }
        }
        for (int i = 0; i < 16; ++i) {
          int x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
          // Blocks at the right and bottom edges may reach past the image; their extra pixels are
          // dropped.
          if (x < width && y < height)
            std::memcpy(&img.Rgba[(std::size_t(y) * width + x) * 4], px[i], 4);
        }
      }
    }
    return img;
  }
  const MaskChannel red(l.RedMask), green(l.GreenMask), blue(l.BlueMask), alpha(l.AlphaMask);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = src + y * l.RowBytes + std::size_t(x) * l.Bpp;
      // 24-bit pixels are put together from three bytes, as a four-byte read at the last pixel
      // could run past the end of the data.
      std::uint32_t v = l.Bpp == 4 ? ReadU32(p) : (std::uint32_t(p[0]) | (p[1] << 8) | (p[2] << 16));
      std::uint8_t* o = &img.Rgba[(std::size_t(y) * width + x) * 4];
      o[0] = red(v);
      o[1] = green(v);
      o[2] = blue(v);
      o[3] = alpha(v);
    }
  }
  return img;
}

// The largest PNG or JPEG side accepted (four times the largest texture the
// game ships). Their headers may claim anything, and a tiny compressed
// stream can stand for a huge picture, so the claim alone decides how much
// is allocated: 256 MiB at most.
constexpr int kMaxImageSide = 8192;

// The decoders call this after reading the header and before allocating the pixels.
void CheckImageSize(int width, int height, const std::string& what, const char* format) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
    throw GameError(what + ": " + format + " size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is not valid");
}

Image DecodePng(const std::uint8_t* data, std::size_t size, const std::string& what) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size))
    throw GameError(what + ": PNG cannot be decoded (" + png.message + ")");
  // Freed on every way out, the error included.
  struct Release {
    png_image* Png;
    ~Release() { png_image_free(Png); }
  } release{&png};
  // Limits the unsigned sizes to what an int can hold, so a huge one can't turn negative on the
  // way to the check.
  CheckImageSize(int(std::min<png_uint_32>(png.width, INT32_MAX)), int(std::min<png_uint_32>(png.height, INT32_MAX)),
                 what, "PNG");
  // Has to be set before PNG_IMAGE_SIZE, which works out the buffer's size from the format. libpng
  // then converts grey, palette and other layouts to RGBA itself.
  png.format = PNG_FORMAT_RGBA;
  Image img{int(png.width), int(png.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(png))};
  if (!png_image_finish_read(&png, nullptr, img.Rgba.data(), 0, nullptr))
    throw GameError(what + ": PNG cannot be decoded (" + png.message + ")");
  return img;
}

// A TurboJPEG handle that is given back on every way out.
struct JpegHandle {
  tjhandle Handle;
  explicit JpegHandle(tjhandle h) : Handle(h) {}
  ~JpegHandle() {
    if (Handle) tjDestroy(Handle);
  }
  // A copy would destroy the same handle a second time.
  JpegHandle(const JpegHandle&) = delete;
  JpegHandle& operator=(const JpegHandle&) = delete;
  std::string Error() const { return tjGetErrorStr2(Handle); }
};

Image DecodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& what) {
  JpegHandle jpeg(tjInitDecompress());
  if (!jpeg.Handle) throw GameError(what + ": JPEG decoder cannot start");
  // TurboJPEG takes the length as unsigned long, which has only 32 bits on some 64-bit platforms,
  // Windows among them.
  if (size > std::size_t(ULONG_MAX)) throw GameError(what + ": JPEG is too large");
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(jpeg.Handle, data, static_cast<unsigned long>(size), &width, &height, &subsampling,
                          &colourspace) != 0)
    throw GameError(what + ": JPEG cannot be decoded (" + jpeg.Error() + ")");
  CheckImageSize(width, height, what, "JPEG");
  Image img{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  // Warnings (a slightly damaged stream) still give a picture; errors do not.
  if (tjDecompress2(jpeg.Handle, data, static_cast<unsigned long>(size), img.Rgba.data(), width, 0, height,
                    TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0 &&
      tjGetErrorCode(jpeg.Handle) == TJERR_FATAL)
    throw GameError(what + ": JPEG cannot be decoded (" + jpeg.Error() + ")");
  return img;
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba,
                                    const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = png_uint_32(width);
  png.height = png_uint_32(height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t bytes = 0;
  // The first call only finds the encoded size, the second writes into a buffer of that size.
  if (!png_image_write_get_memory_size(png, bytes, 0, rgba.data(), 0, nullptr))
    throw GameError(path + ": image cannot be encoded (" + png.message + ")");
  std::vector<std::uint8_t> encoded(bytes);
  if (!png_image_write_to_memory(&png, encoded.data(), &bytes, 0, rgba.data(), 0, nullptr))
    throw GameError(path + ": image cannot be encoded (" + png.message + ")");
  encoded.resize(bytes);
  return encoded;
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba,
                                     const std::string& path) {
  JpegHandle jpeg(tjInitCompress());
  if (!jpeg.Handle) throw GameError(path + ": JPEG encoder cannot start");
  // Starting from null lets TurboJPEG allocate the output itself, so it has to go back through
  // tjFree, on failure as well. The bytes are copied out before that.
  unsigned char* out = nullptr;
  unsigned long bytes = 0;
  // JPEG has no alpha: the fourth channel is dropped.
  const int rc = tjCompress2(jpeg.Handle, rgba.data(), width, 0, height, TJPF_RGBA, &out, &bytes, TJSAMP_444, 92,
                             TJFLAG_ACCURATEDCT);
  std::vector<std::uint8_t> encoded;
  if (rc == 0) encoded.assign(out, out + bytes);
  tjFree(out);
  if (rc != 0) throw GameError(path + ": image cannot be encoded (" + jpeg.Error() + ")");
  return encoded;
}

std::string LowerExtension(const std::string& path) {
  auto dot = path.find_last_of('.');
  auto slash = path.find_last_of("/\\");
  // A dot in a folder's name is no extension: "shots.d/frame" gives an empty string.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  // The unsigned char parameter matters because tolower is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// stb hands over the file in pieces, in order, so each one is added at the end.
void AppendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Each signature is compared only when enough bytes are there, so short or empty data comes out as
// Unknown.
ImageFormat SniffImageFormat(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= 8 && std::memcmp(data, png, 8) == 0) return ImageFormat::Png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
  if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return ImageFormat::Dds;
  return ImageFormat::Unknown;
}

// The content decides, not the name: a PNG stored under a .jpg name still decodes. `what` serves
// only for error messages.
Image DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& what) {
  switch (SniffImageFormat(data, size)) {
    case ImageFormat::Dds:
      return DecodeDds(data, size, what);
    case ImageFormat::Png:
      return DecodePng(data, size, what);
    case ImageFormat::Jpeg:
      return DecodeJpeg(data, size, what);
    case ImageFormat::Unknown:
      break;
  }
  throw GameError(what + ": not a PNG, JPEG or DDS image");
}

// Gets a DDS image's size without its pixel data. Returns false for another format and leaves
// width and height alone; a DDS that cannot be decoded throws, as it would in DecodeDds.
bool CheckedDdsSize(const std::uint8_t* header, std::size_t headerSize, std::uint64_t fileSize,
                    const std::string& what, int& width, int& height) {
  if (SniffImageFormat(header, headerSize) != ImageFormat::Dds) return false;
  if (headerSize < kDdsHeaderBytes) throw GameError(what + ": DDS header is damaged");
  // The layout reads the header alone; the file's length stands for its data.
  const DdsLayout l = ReadDdsLayout(header, static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, SIZE_MAX)), what);
  width = l.Width;
  height = l.Height;
  return true;
}

Image LoadImageFile(const std::string& path) {
  const std::string bytes = os::ReadExistingFile(path, "texture file");
  return DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), path);
}

// Blends the four source pixels around each target pixel's centre. An unchanged or non-positive
// size returns a plain copy.
Image ResizeImage(const Image& image, int width, int height) {
  if (width <= 0 || height <= 0 || (width == image.Width && height == image.Height)) return image;
  Image out{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    // Maps pixel centres, not corners: from 4 rows to 2, row 0 lands at 0.5 * 4 / 2 - 0.5 = 0.5,
    // halfway between source rows 0 and 1. When enlarging, the first rows would fall below 0,
    // hence the max.
    float sy = std::max(0.0f, (y + 0.5f) * image.Height / height - 0.5f);
    // At the last row y1 equals y0, so the edge is repeated instead of read past.
    int y0 = std::min(int(sy), image.Height - 1), y1 = std::min(y0 + 1, image.Height - 1);
    float fy = sy - y0;
    for (int x = 0; x < width; ++x) {
      float sx = std::max(0.0f, (x + 0.5f) * image.Width / width - 0.5f);
      int x0 = std::min(int(sx), image.Width - 1), x1 = std::min(x0 + 1, image.Width - 1);
      float fx = sx - x0;
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) { return float(image.Rgba[(std::size_t(py) * image.Width + px) * 4 + c]); };
        float v = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                  (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
        // Adding a half rounds to nearest. The blend stays within 0..255, so the result fits a
        // byte.
        out.Rgba[(std::size_t(y) * width + x) * 4 + c] = static_cast<std::uint8_t>(v + 0.5f);
      }
    }
  }
  return out;
}

void WriteImageFile(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba) {
  // Checked first because the encoders read width * height * 4 bytes from the buffer without
  // knowing its length.
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4)
    throw GameError(path + ": no image to write");
  std::string ext = LowerExtension(path);
  std::vector<std::uint8_t> encoded;
  if (ext == "jpg" || ext == "jpeg") {
    encoded = EncodeJpeg(width, height, rgba, path);
  } else if (ext == "bmp") {
    if (!stbi_write_bmp_to_func(AppendToVector, &encoded, width, height, 4, rgba.data()))
      throw GameError(path + ": image cannot be encoded");
  } else {
    // Any other extension, or none, is written as PNG.
    encoded = EncodePng(width, height, rgba, path);
  }
  // Opening empties an existing file, so this waits until encoding has succeeded; a failed encode
  // leaves the old file as it was.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw GameError(path + ": cannot be written");
  out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
  if (!out) throw GameError(path + ": cannot be written");
}

}  // namespace gfx::detail
