#pragma once
// A plain RGBA8 picture (straight, not premultiplied alpha; rows top to
// bottom): what every texture writer takes and every reader returns.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// Writes bytes to path, creating its folders. A file that already holds the
// same bytes is left alone, so its time stamp does not change. Throws
// std::runtime_error naming the file on failure.
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);  // empty when unreadable

// Picks the writer by the file's extension: .png, .dds (anything else throws).
void SaveImage(const Image& image, const std::string& path);

}  // namespace assetgen
