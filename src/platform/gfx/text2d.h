#pragma once
// 2D text with named fonts. A font is a face (resolved by fontconfig; a
// missing face falls back to the default sans face), a size in points (at
// 96 dpi, so 12 pt is 16 pixels) and five style flags. Text is UTF-8.
#include <string>
#include <string_view>

#include "platform/gfx/color.h"

namespace gfx {

class Engine;

struct TextSize {
  float Width = 0;
  float Height = 0;
};

class Text2D {
 public:
  explicit Text2D(Engine& engine);

  // Creates (or replaces) the font `name`. Returns the font's index.
  // international: the full Unicode range is drawn (always true here; kept).
  // clearType: smooth, lightly hinted glyphs; off uses the face's own hinting.
  int CreateFont(const std::string& name, const std::string& faceName, int sizePoints,
                 bool bold = false, bool underline = false, bool italic = false,
                 bool international = true, bool clearType = true);
  bool HasFont(std::string_view name) const;
  // The file fontconfig resolved the font's face to (for the log and tests).
  std::string FontFile(std::string_view name) const;
  int FontPixelSize(std::string_view name) const;

  // Draws `text` with its top-left corner at (x, y). Line breaks ("\n") start
  // a new line. An unknown font name throws GameError.
  void DrawText(std::string_view text, float x, float y, const Color& color,
                std::string_view fontName);
  // Width of the widest line and height of all lines, in pixels.
  TextSize MeasureText(std::string_view text, std::string_view fontName) const;
  void MeasureText(std::string_view text, std::string_view fontName, float& width,
                   float& height) const {
    TextSize s = MeasureText(text, fontName);
    width = s.Width;
    height = s.Height;
  }

 private:
  Engine& engine_;
};

}  // namespace gfx
