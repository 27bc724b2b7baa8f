#pragma once
// Private to platform/gfx: FreeType faces found by fontconfig, with glyphs
// rasterised on first use into atlas pages that the backend holds as textures.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/backend.h"
#include "platform/gfx/color.h"

namespace gfx::detail {

class Renderer2D;

struct FontStyle {
  bool Bold = false, Underline = false, Italic = false, International = true, ClearType = true;
};

class FontCache {
 public:
  explicit FontCache(Backend& backend);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Returns the font's index; replaces a font of the same name.
  int Create(const std::string& name, const std::string& face, int sizePixels, FontStyle style);
  bool Has(std::string_view name) const;
  std::string File(std::string_view name) const;
  int PixelSize(std::string_view name) const;

  // Throws GameError for an unknown font.
  void Measure(std::string_view text, std::string_view font, float& width, float& height);
  void Draw(Renderer2D& renderer, std::string_view text, float x, float y, const Color& color,
            std::string_view font);

  // fontconfig's file for a face pattern ("DejaVu Sans:bold"); empty if none.
  static std::string ResolveFace(const std::string& face, bool bold, bool italic, bool& gotBold,
                                 bool& gotItalic);

 private:
  struct Font;
  Font& Get(std::string_view name);

  Backend& backend_;
  void* library_ = nullptr;  // FT_Library
  std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
  int nextIndex_ = 0;
};

}  // namespace gfx::detail
