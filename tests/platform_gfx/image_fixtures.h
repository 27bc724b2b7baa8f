#pragma once
// Texture files made in the test, so every format case is a few bytes
// whose expected pixels are known.
#include <cstdint>
#include <string>
#include <vector>

namespace gfxtest {

// RGBA8 pixels, rows top to bottom.
struct Pixels {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgba;
  std::uint8_t* At(int x, int y) { return &Rgba[(std::size_t(y) * Width + x) * 4]; }
};

// A width x height picture of four quadrants: red, green / blue, white (opaque).
Pixels Quadrants(int width, int height);

std::vector<std::uint8_t> EncodePng(const Pixels& p);
std::vector<std::uint8_t> EncodeJpeg(const Pixels& p);
// Uncompressed DDS, 32 bits per pixel with A8R8G8B8 masks (the usual layout).
std::vector<std::uint8_t> EncodeDds32(const Pixels& p);
// Block-compressed DDS of one solid colour block repeated: c0 is the 5:6:5
// colour every texel uses. kind 1, 3 or 5; alpha for DXT3/5.
std::vector<std::uint8_t> EncodeDxtSolid(int kind, int width, int height, std::uint16_t c565,
                                         std::uint8_t alpha);
// DDS header alone (fourCC or RGB bit count as given), for rejection cases.
std::vector<std::uint8_t> DdsHeader(int width, int height, std::uint32_t pfFlags,
                                    std::uint32_t fourCC, std::uint32_t bits);

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const std::string& path);
// Decodes PNG/JPEG with stb (to check screenshots).
Pixels DecodeFile(const std::string& path);
// A fresh folder under the temp dir for one test.
std::string TempDir(const std::string& name);

}  // namespace gfxtest
