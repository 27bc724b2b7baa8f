#pragma once
// PNG through stb_image_write: 8-bit RGBA, deterministic bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace assetgen {

std::vector<std::uint8_t> EncodePng(const Image& image);
void WritePng(const Image& image, const std::string& path);
// Reads any PNG back as RGBA (for tests and the contact sheet); false on failure.
bool ReadPng(const std::string& path, Image& out);

}  // namespace assetgen
