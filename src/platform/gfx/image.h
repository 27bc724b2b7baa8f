#pragma once
// Private to platform/gfx: decoding texture files and writing screenshots.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx::detail {

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgba;  // rows top to bottom
};

enum class ImageFormat { Unknown, Png, Jpeg, Dds };

// Recognises a file by its first bytes.
ImageFormat SniffImageFormat(const std::uint8_t* data, std::size_t size);
// Decodes PNG, JPEG or DDS (uncompressed 32/24-bit with masks, DXT1/3/5; the
// top mip level). Throws GameError naming `what` on anything else.
Image DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& what);
Image LoadImageFile(const std::string& path);
// The size of the picture in a DDS file, after every check DecodeImage makes
// on it, from the file's first kDdsHeaderBytes bytes and its length: when
// it passes, decoding the whole file cannot fail. False when the header is
// not DDS (PNG and JPEG streams can be damaged past their headers, so only
// decoding tells); throws GameError naming `what` as DecodeImage would.
inline constexpr std::size_t kDdsHeaderBytes = 128;
bool CheckedDdsSize(const std::uint8_t* header, std::size_t headerSize, std::uint64_t fileSize,
                    const std::string& what, int& width, int& height);
// Bilinear resize (for the load-time size arguments).
Image ResizeImage(const Image& image, int width, int height);
// PNG, or JPEG for .jpg/.jpeg, BMP for .bmp (by extension, case-insensitive).
// Throws GameError when the file cannot be written.
void WriteImageFile(const std::string& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba);

}  // namespace gfx::detail
