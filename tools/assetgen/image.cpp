/*
 * Reads and writes whole files as byte vectors and routes a finished picture to the PNG or DDS
 * writer. Writing compares with what is on disk first, then goes through a temporary file beside
 * the target. Reading reports failure as an empty vector, while writing and saving throw.
 */
#include "image.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "dds_writer.h"
#include "png_writer.h"

namespace assetgen {

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // The size is compared first, so the old file is read back only when its length already matches.
  if (std::filesystem::exists(p, ec) && std::filesystem::file_size(p, ec) == bytes.size() &&
      ReadFileBytes(path) == bytes)
    return;
  // Write beside the target and rename, so a reader never sees half a file.
  std::string tmp = path + ".tmp";
  {
    // The inner block closes the stream before the rename, so its buffer has been handed over by
    // then.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + tmp);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("write failed: " + tmp);
  }
  std::filesystem::rename(tmp, p, ec);
  if (ec) throw std::runtime_error("cannot replace " + path + ": " + ec.message());
}

void SaveImage(const Image& image, const std::string& path) {
  auto dot = path.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "png") WritePng(image, path);
  else if (ext == "dds") WriteDds(image, path);
  else throw std::runtime_error("no writer for " + path);
}

}  // namespace assetgen
