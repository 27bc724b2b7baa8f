#pragma once
// Uncompressed 32-bit DDS (A8R8G8B8: bytes B, G, R, A per pixel, no mipmaps),
// the one DDS layout assetgen writes; the game's loader also reads DXT.
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

constexpr int kDdsHeaderSize = 128;  // "DDS " magic + 124-byte header

std::vector<std::uint8_t> EncodeDds(const Image& image);
void WriteDds(const Image& image, const std::string& path);
// Reads back exactly the layout above (32-bit uncompressed with the usual
// masks); false for anything else.
bool DecodeDds(const std::vector<std::uint8_t>& bytes, Image& out);
bool ReadDds(const std::string& path, Image& out);

}  // namespace assetgen
