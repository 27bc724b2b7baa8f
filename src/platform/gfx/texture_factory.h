#pragma once
// Textures by name and id. Ids are handed out in load order (1, 2, 3...) and
// never reused after a release, so a stale id finds nothing instead of
// another texture. Files are recognised by their first bytes: PNG, JPEG and
// DDS (uncompressed 32/24-bit and DXT1/3/5). A CPU copy of every texture is
// kept for GetPixel (headless, a DDS file is decoded when first asked for).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/color.h"

namespace gfx {

class Engine;

class TextureFactory {
 public:
  explicit TextureFactory(Engine& engine);

  // Loads `path` (through os::GamePath) under `name` (the path when empty).
  // A name loaded before returns its existing id. width/height > 0 resize
  // the image on load. colorKey is the engine's colour-key argument: 0 means
  // none; other values are kept as given. Throws GameError naming the file
  // when it cannot be read or decoded.
  int LoadTexture(const std::string& path, const std::string& name = "", int width = -1,
                  int height = -1, int colorKey = 0);
  // A width x height texture of one colour (1 x 1 by default).
  int CreateColorTexture(const std::string& name, const Color& color, int width = 1,
                         int height = 1);
  // From RGBA8 pixels, rows top to bottom.
  int CreateFromPixels(const std::string& name, int width, int height,
                       const std::vector<std::uint8_t>& rgba);
  // Changes one pixel (and uploads it).
  void SetPixel(int id, int x, int y, const Color& color);

  int GetTexture(std::string_view name) const;  // -1 when missing
  bool Exists(int id) const;
  std::string Name(int id) const;  // empty when missing
  int Width(int id) const;         // 0 when missing
  int Height(int id) const;
  // Out of range or missing: transparent black.
  Color GetPixel(int id, int x, int y) const;

  // id -1 releases every texture (as ReleaseAll).
  void Release(int id);
  void ReleaseAll();
  int Count() const;


 private:
  Engine& engine_;
};

}  // namespace gfx
