/*
 * Converts between Image and PNG in memory, while WriteFileBytes and ReadFileBytes do the disk
 * access. Encoding problems are thrown as exceptions; ReadPng returns false when the bytes are
 * empty or cannot be decoded.
 */
#include "png_writer.h"

#include <cstring>
#include <stdexcept>

// Private copies of stb (static functions), so that no other library's stb
// symbols can clash with these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace assetgen {

namespace {
// stb may deliver the file in several pieces, so each is added at the end of the vector that
// EncodePng passes as context.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
  // stb reads rows without knowing the buffer's size, so the size must match exactly. The cast
  // comes first so that the product is not computed in int.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
    throw std::runtime_error("EncodePng: image has no pixels or a wrong buffer size");
  std::vector<std::uint8_t> out;
  if (!stbi_write_png_to_func(Append, &out, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4))
    throw std::runtime_error("EncodePng: stb_image_write failed");
  return out;
}

void WritePng(const Image& image, const std::string& path) {
  try {
    WriteFileBytes(path, EncodePng(image));
  } catch (const std::exception& e) {
    // Puts the path in front, since EncodePng's own messages do not say which file failed.
    throw std::runtime_error(path + ": " + e.what());
  }
}

bool ReadPng(const std::string& path, Image& out) {
  auto bytes = ReadFileBytes(path);
  if (bytes.empty()) return false;
  int w = 0, h = 0, n = 0;
  // The final 4 requests RGBA whatever the file holds, so a grey PNG also yields four bytes per
  // pixel.
  unsigned char* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!pixels) return false;
  out = Image(w, h);
  std::memcpy(out.rgba.data(), pixels, out.rgba.size());
  // The decoded buffer belongs to stb and is released once its pixels have been copied.
  stbi_image_free(pixels);
  return true;
}

}  // namespace assetgen
