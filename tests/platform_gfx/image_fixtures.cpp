/*
 * Builds small image files in memory, moves them to and from disk, and decodes them so that tests
 * can compare pixels. The encoders take pixels or a colour and return the bytes of a whole file,
 * which WriteFile stores in a folder from TempDir. The DDS encoders share DdsHeader and append
 * their pixel data after it. Both stb libraries are compiled here as static code, so their symbols
 * stay private to this source file.
 */
#include "image_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace gfxtest {
namespace {

// The stb writers may deliver one image in several pieces, so each piece is added at the end of
// the vector passed as ctx.
void Append(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// Writes the low byte first whatever the host's byte order, so 124 becomes 7C 00 00 00. The four
// bytes must already exist, because v is not grown.
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + i] = static_cast<std::uint8_t>(x >> (8 * i));
}

// The first letter goes into the lowest byte, so Put32 writes the letters back in reading order:
// "DXT1" is 0x31545844.
constexpr std::uint32_t FourCC(const char* s) {
  return std::uint32_t(std::uint8_t(s[0])) | (std::uint32_t(std::uint8_t(s[1])) << 8) |
         (std::uint32_t(std::uint8_t(s[2])) << 16) | (std::uint32_t(std::uint8_t(s[3])) << 24);
}

}  // namespace

Pixels Quadrants(int width, int height) {
  Pixels p{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // With an odd size the extra column or row goes to the right or bottom half: a width of 5
      // splits into 2 and 3.
      bool right = x >= width / 2, bottom = y >= height / 2;
      std::uint8_t* o = p.At(x, y);
      o[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
      o[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
      o[2] = bottom ? 255 : 0;
      o[3] = 255;
    }
  }
  return p;
}

std::vector<std::uint8_t> EncodePng(const Pixels& p) {
  std::vector<std::uint8_t> out;
  stbi_write_png_to_func(Append, &out, p.Width, p.Height, 4, p.Rgba.data(), p.Width * 4);
  return out;
}

// JPEG is lossy and has no alpha, so decoded pixels need a tolerance when compared.
std::vector<std::uint8_t> EncodeJpeg(const Pixels& p) {
  std::vector<std::uint8_t> out;
  stbi_write_jpg_to_func(Append, &out, p.Width, p.Height, 4, p.Rgba.data(), 95);
  return out;
}

std::vector<std::uint8_t> DdsHeader(int width, int height, std::uint32_t pfFlags,
                                    std::uint32_t fourCC, std::uint32_t bits) {
  std::vector<std::uint8_t> v(128, 0);
  v[0] = 'D';
  v[1] = 'D';
  v[2] = 'S';
  v[3] = ' ';
  Put32(v, 4, 124);
  Put32(v, 8, 0x1 | 0x2 | 0x4 | 0x1000);
  // The format stores height before width, the reverse of the parameter order.
  Put32(v, 12, std::uint32_t(height));
  Put32(v, 16, std::uint32_t(width));
  Put32(v, 76, 32);  // pixel format size
  Put32(v, 80, pfFlags);
  Put32(v, 84, fourCC);
  Put32(v, 88, bits);
  return v;
}

std::vector<std::uint8_t> EncodeDds32(const Pixels& p) {
  std::vector<std::uint8_t> v = DdsHeader(p.Width, p.Height, 0x40 | 0x1, 0, 32);
  // The masks must match the byte order pushed below: 0x00FF0000 selects the third byte, which is
  // where red goes.
  Put32(v, 92, 0x00FF0000);
  Put32(v, 96, 0x0000FF00);
  Put32(v, 100, 0x000000FF);
  Put32(v, 104, 0xFF000000);
  for (std::size_t i = 0; i < p.Rgba.size(); i += 4) {
    // Stored as B, G, R, A bytes (little-endian A8R8G8B8).
    v.push_back(p.Rgba[i + 2]);
    v.push_back(p.Rgba[i + 1]);
    v.push_back(p.Rgba[i]);
    v.push_back(p.Rgba[i + 3]);
  }
  return v;
}

std::vector<std::uint8_t> EncodeDxtSolid(int kind, int width, int height, std::uint16_t c565,
                                         std::uint8_t alpha) {
  const char* cc = kind == 1 ? "DXT1" : kind == 3 ? "DXT3" : "DXT5";
  std::vector<std::uint8_t> v = DdsHeader(width, height, 0x4, FourCC(cc), 0);
  // Partial blocks count as whole ones: 5 x 4 pixels take two blocks, and 1 x 1 still takes one.
  int blocks = ((width + 3) / 4) * ((height + 3) / 4);
  for (int b = 0; b < blocks; ++b) {
    if (kind == 3) {
      // DXT3 keeps four bits of alpha per texel, so 0x80 is stored as bytes of 0x88 and the low
      // half of the input is lost.
      std::uint8_t nib = static_cast<std::uint8_t>(alpha >> 4);
      for (int i = 0; i < 8; ++i) v.push_back(static_cast<std::uint8_t>(nib | (nib << 4)));
    } else if (kind == 5) {
      // Both end points the alpha, all indices 0.
      v.insert(v.end(), {alpha, alpha, 0, 0, 0, 0, 0, 0});
    }
    // c0 > c1 keeps DXT1 in four-colour mode; all indices 0 pick c0.
    std::uint16_t c1 = c565 > 0 ? std::uint16_t(c565 - 1) : 0;
    v.insert(v.end(), {std::uint8_t(c565 & 255), std::uint8_t(c565 >> 8), std::uint8_t(c1 & 255),
                       std::uint8_t(c1 >> 8), 0, 0, 0, 0});
  }
  return v;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Pixels DecodeFile(const std::string& path) {
  std::vector<std::uint8_t> bytes = ReadFile(path);
  int w = 0, h = 0, n = 0;
  // Asking for four channels gives RGBA whatever the file holds; n only reports the file's own
  // count.
  stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  // A failed decode gives a 0 x 0 picture, so check the size before calling At.
  if (!px) return {};
  Pixels p{w, h, std::vector<std::uint8_t>(px, px + std::size_t(w) * h * 4)};
  stbi_image_free(px);
  return p;
}

std::string TempDir(const std::string& name) {
  // Removed when the test program ends.
  static std::vector<std::filesystem::path> made;
  // The handler is registered once, after `made` is constructed, so at exit it runs before the
  // vector is destroyed.
  if (made.empty())
    std::atexit([] {
      std::error_code ec;
      for (const auto& d : made) std::filesystem::remove_all(d, ec);
    });
  auto dir = std::filesystem::temp_directory_path() /
             ("halvex_gfx_" + name + "_" + std::to_string(::getpid()));
  // Asking for the same name twice in one process gives the same folder, emptied again.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  made.push_back(dir);
  return dir.string() + "/";
}

}  // namespace gfxtest
