/*
 * Turns text into textured quads and measures it. Create asks fontconfig for a font file, opens it
 * with FreeType and stores a Font under its name. Font::Get then rasterises glyphs on first use,
 * and Place packs them into 512-pixel pages held in memory. PageHandle uploads a page only when
 * Draw needs it as a texture, so Measure can run without touching the backend. Measure and Draw
 * walk the text by the same rules for line breaks, kerning and advance, so a change to one must be
 * made in the other.
 */
#include "platform/gfx/font_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/gfx/renderer2d.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"

namespace gfx::detail {
namespace {

constexpr int kPageSize = 512;

// Decodes one UTF-8 sequence; malformed bytes become U+FFFD and advance by one.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    // Moving on by one byte, not len, means the byte that broke the sequence is decoded afresh, so
    // a newline after a stray lead byte still counts.
    if ((c >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  return cp;
}

}  // namespace

struct FontCache::Font {
  struct Glyph {
    // Stays -1 when there is nothing to draw, as for a space, a failed load or an oversized glyph;
    // Advance still moves the pen.
    int Page = -1;
    int X = 0, Y = 0, W = 0, H = 0;  // in the page
    int BearingX = 0, BearingY = 0;
    float Advance = 0;
    // The face's own glyph number, which kerning needs in place of the code point.
    unsigned Index = 0;
  };
  // Rgba remains in memory after the upload because later glyphs are added to it and the whole
  // page is sent again. Handle is 0 until the page is first drawn.
  struct Page {
    std::uint32_t Handle = 0;
    std::vector<std::uint8_t> Rgba;
    int ShelfX = 0, ShelfY = 0, ShelfH = 0;
    bool Dirty = false;
  };

  int Index = 0;
  std::string File;
  int PixelSize = 0;
  FontStyle Style;
  FT_Face Face = nullptr;
  bool SynthBold = false, SynthItalic = false;
  float Ascender = 0, Descender = 0, LineHeight = 0;
  float UnderlinePos = 0, UnderlineThickness = 1;
  std::unordered_map<char32_t, Glyph> Glyphs;
  std::vector<Page> Pages;

  // Frees the face only. Page textures need the backend, so whoever drops a Font must delete them
  // first.
  ~Font() {
    if (Face) FT_Done_Face(Face);
  }

  // Results are cached even when loading fails, so a bad glyph is not retried. The returned
  // reference survives later insertions, since unordered_map does not move its elements.
  const Glyph& Get(char32_t cp, Backend* backend) {
    auto it = Glyphs.find(cp);
    if (it != Glyphs.end()) return it->second;
    Glyph g;
    g.Index = FT_Get_Char_Index(Face, cp);
    FT_Int32 flags = FT_LOAD_DEFAULT | (Style.ClearType ? FT_LOAD_TARGET_LIGHT : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(Face, g.Index, flags) == 0) {
      FT_GlyphSlot slot = Face->glyph;
      // The synthetic styles reshape the loaded outline, so they must come before rendering, and
      // before the advance is read because emboldening can widen it.
      if (SynthBold) FT_GlyphSlot_Embolden(slot);
      if (SynthItalic) FT_GlyphSlot_Oblique(slot);
      // FreeType gives advances in 1/64 pixel: 640 becomes 10.0.
      g.Advance = slot->advance.x / 64.0f;
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 &&
          slot->bitmap.rows > 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g.W = static_cast<int>(bm.width);
        g.H = static_cast<int>(bm.rows);
        g.BearingX = slot->bitmap_left;
        g.BearingY = slot->bitmap_top;
        Place(g, bm, backend);
      }
    }
    return Glyphs.emplace(cp, g).first->second;
  }

  // Shelf packing with a one-pixel gap so linear filtering does not bleed.
  void Place(Glyph& g, const FT_Bitmap& bm, Backend* backend) {
    // One free pixel is needed on both sides, so 510 is the largest width or height that fits. A
    // larger glyph keeps Page at -1 and is skipped when drawing.
    if (g.W + 2 > kPageSize || g.H + 2 > kPageSize) {
      g.W = g.H = 0;
      return;
    }
    // The current shelf is full, so the next starts one pixel below its tallest glyph: a shelf at
    // 1 with height 20 is followed by one at 22. Only the last page is ever filled.
    if (Pages.empty() || Pages.back().ShelfX + g.W + 1 > kPageSize) {
      if (!Pages.empty()) {
        Page& p = Pages.back();
        p.ShelfY += p.ShelfH + 1;
        p.ShelfX = 1;
        p.ShelfH = 0;
      }
    }
    if (Pages.empty() || Pages.back().ShelfY + g.H + 1 > kPageSize) {
      Page p;
      p.Rgba.assign(std::size_t(kPageSize) * kPageSize * 4, 0);
      // White with zero alpha: the text colour comes from the vertices, and filtering at a glyph's
      // edge fades alpha without mixing in black.
      for (std::size_t i = 0; i < p.Rgba.size(); i += 4) p.Rgba[i] = p.Rgba[i + 1] = p.Rgba[i + 2] = 255;
      p.ShelfX = p.ShelfY = 1;
      Pages.push_back(std::move(p));
    }
    Page& p = Pages.back();
    g.Page = static_cast<int>(Pages.size()) - 1;
    g.X = p.ShelfX;
    g.Y = p.ShelfY;
    p.ShelfX += g.W + 1;
    p.ShelfH = std::max(p.ShelfH, g.H);
    for (int y = 0; y < g.H; ++y) {
      for (int x = 0; x < g.W; ++x) {
        // Mono bitmaps pack eight pixels to a byte, highest bit first: x = 10 reads bit 5 of byte
        // 1, scaled to 0 or 255.
        std::uint8_t cov = bm.pixel_mode == FT_PIXEL_MODE_MONO
                               ? ((bm.buffer[y * bm.pitch + x / 8] >> (7 - x % 8)) & 1) * 255
                               : bm.buffer[y * bm.pitch + x];
        p.Rgba[((std::size_t(g.Y) + y) * kPageSize + g.X + x) * 4 + 3] = cov;
      }
    }
    p.Dirty = true;
    (void)backend;
  }

  // Glyphs already placed never move, so sending the page again leaves earlier texture coordinates
  // valid. If creation returns 0, the next call tries again.
  std::uint32_t PageHandle(int page, Backend& backend) {
    Page& p = Pages[page];
    if (!p.Handle) {
      p.Handle = backend.CreateTexture(kPageSize, kPageSize, p.Rgba.data());
    } else if (p.Dirty) {
      backend.UpdateTexture(p.Handle, 0, 0, kPageSize, kPageSize, p.Rgba.data());
    }
    p.Dirty = false;
    return p.Handle;
  }

  float Kerning(unsigned left, unsigned right) const {
    // Zero on the left means the start of a line or a character the face lacks; neither is kerned.
    if (!left || !FT_HAS_KERNING(Face)) return 0;
    FT_Vector k;
    if (FT_Get_Kerning(Face, left, right, FT_KERNING_DEFAULT, &k) != 0) return 0;
    return k.x / 64.0f;
  }
};

FontCache::FontCache(Backend& backend) : backend_(backend) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw GameError("FreeType cannot be started");
  library_ = lib;
}

// Order matters: textures go first, while the pages still hold their handles, then the faces, then
// the library that the faces belong to. The backend must outlive this object.
FontCache::~FontCache() {
  for (auto& [name, font] : fonts_)
    for (auto& page : font->Pages)
      if (page.Handle) backend_.DeleteTexture(page.Handle);
  fonts_.clear();
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Fontconfig returns the nearest match, not necessarily the style asked for, so gotBold and
// gotItalic report what the file really offers. Create synthesises the rest.
std::string FontCache::ResolveFace(const std::string& face, bool bold, bool italic, bool& gotBold,
                                   bool& gotItalic) {
  gotBold = gotItalic = false;
  if (!FcInit()) return "";
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(face.empty() ? "sans-serif" : face.c_str()));
  // Fallback when the family is not installed: fontconfig's default sans.
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // Both substitutions must precede the match: they apply the configured aliases and fill in
  // properties left unset.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  if (match) {
    // The path belongs to the match, so it is copied into file before the pattern is destroyed.
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    int weight = 0, slant = 0;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
      gotBold = weight >= FC_WEIGHT_DEMIBOLD;
    if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch)
      gotItalic = slant != FC_SLANT_ROMAN;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

int FontCache::Create(const std::string& name, const std::string& face, int sizePixels,
                      FontStyle style) {
  // The new font is built completely before fonts_ is touched, so a throw leaves an existing font
  // of this name working.
  auto font = std::make_unique<Font>();
  font->Style = style;
  font->PixelSize = std::max(1, sizePixels);
  bool gotBold = false, gotItalic = false;
  font->File = ResolveFace(face, style.Bold, style.Italic, gotBold, gotItalic);
  FT_Library lib = static_cast<FT_Library>(library_);
  if (font->File.empty() || FT_New_Face(lib, font->File.c_str(), 0, &font->Face) != 0) {
    throw GameError("font \"" + name + "\": no usable font file for face \"" + face +
                    "\" (is fontconfig set up with any fonts?)");
  }
  font->SynthBold = style.Bold && !gotBold;
  font->SynthItalic = style.Italic && !gotItalic;
  FT_Set_Pixel_Sizes(font->Face, 0, static_cast<FT_UInt>(font->PixelSize));
  const FT_Size_Metrics& m = font->Face->size->metrics;
  font->Ascender = m.ascender / 64.0f;
  // FreeType's descender is negative below the baseline; here it is stored as a positive distance.
  font->Descender = -m.descender / 64.0f;
  font->LineHeight = std::max(m.height / 64.0f, font->Ascender + font->Descender);
  if (FT_IS_SCALABLE(font->Face)) {
    // y_scale is 16.16 fixed point and turns font units into 1/64 pixels. With 2048 units per em
    // at 16 pixels it is 32768, so scale is 0.0078125 and an underline position of -200 becomes
    // 1.5625 pixels below the baseline.
    float scale = m.y_scale / 65536.0f / 64.0f;
    font->UnderlinePos = -font->Face->underline_position * scale;
    font->UnderlineThickness = std::max(1.0f, font->Face->underline_thickness * scale);
  }
  auto it = fonts_.find(name);
  if (it != fonts_.end()) {
    // A replacement keeps the old index, so indices already given out still refer to this name.
    font->Index = it->second->Index;
    for (auto& page : it->second->Pages)
      if (page.Handle) backend_.DeleteTexture(page.Handle);
    it->second = std::move(font);
    return it->second->Index;
  }
  font->Index = nextIndex_++;
  int index = font->Index;
  fonts_.emplace(name, std::move(font));
  return index;
}

bool FontCache::Has(std::string_view name) const { return fonts_.find(name) != fonts_.end(); }

std::string FontCache::File(std::string_view name) const {
  auto it = fonts_.find(name);
  return it == fonts_.end() ? "" : it->second->File;
}

int FontCache::PixelSize(std::string_view name) const {
  auto it = fonts_.find(name);
  return it == fonts_.end() ? 0 : it->second->PixelSize;
}

FontCache::Font& FontCache::Get(std::string_view name) {
  auto it = fonts_.find(name);
  if (it == fonts_.end()) throw GameError("text drawn with font \"" + std::string(name) + "\", which was never created");
  return *it->second;
}

// Empty text measures zero wide and one line high, and a trailing newline adds a line. With
// ascender 12, descender 3 and line height 18, two lines give 12 + 3 + 18 = 33.
void FontCache::Measure(std::string_view text, std::string_view fontName, float& width, float& height) {
  Font& font = Get(fontName);
  float lineWidth = 0, widest = 0;
  int lines = 1;
  unsigned prev = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      widest = std::max(widest, lineWidth);
      lineWidth = 0;
      prev = 0;
      ++lines;
      continue;
    }
    if (cp == '\r') continue;
    const Font::Glyph& g = font.Get(cp, &backend_);
    lineWidth += font.Kerning(prev, g.Index) + g.Advance;
    prev = g.Index;
  }
  // The last line has no newline to record it, so it is compared here.
  width = std::ceil(std::max(widest, lineWidth));
  height = std::ceil(font.Ascender + font.Descender + (lines - 1) * font.LineHeight);
}

void FontCache::Draw(Renderer2D& renderer, std::string_view text, float x, float y,
                     const Color& color, std::string_view fontName) {
  Font& font = Get(fontName);
  // Rasterise every new glyph first so each atlas page is uploaded once.
  for (std::size_t i = 0; i < text.size();) font.Get(NextCodepoint(text, i), &backend_);
  // y is the top of the text. Rounding the first baseline puts its glyphs on whole pixels.
  float penX = x, baseline = std::round(y + font.Ascender);
  float lineStart = x;
  unsigned prev = 0;
  // Draws one bar per line of text, from line start to pen, and nothing for an empty line.
  auto underline = [&](float x0, float x1) {
    if (!font.Style.Underline || x1 <= x0) return;
    float top = baseline + std::round(font.UnderlinePos);
    std::uint32_t white = backend_.WhiteTexture();
    const Vertex2D q[4] = {{x0, top, 0, 0, color.r, color.g, color.b, color.a},
                           {x1, top, 1, 0, color.r, color.g, color.b, color.a},
                           {x0, top + font.UnderlineThickness, 0, 1, color.r, color.g, color.b, color.a},
                           {x1, top + font.UnderlineThickness, 1, 1, color.r, color.g, color.b, color.a}};
    renderer.AddQuad(white, q);
  };
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      underline(lineStart, penX);
      penX = lineStart = x;
      baseline += font.LineHeight;
      prev = 0;
      continue;
    }
    if (cp == '\r') continue;
    const Font::Glyph& g = font.Get(cp, &backend_);
    penX += font.Kerning(prev, g.Index);
    prev = g.Index;
    if (g.Page >= 0) {
      std::uint32_t handle = font.PageHandle(g.Page, backend_);
      // Only the quad is rounded, while penX keeps its fraction, so errors do not build up along a
      // line. BearingY points up and screen y points down, hence the subtraction.
      float gx = std::round(penX) + g.BearingX, gy = baseline - g.BearingY;
      float u0 = float(g.X) / kPageSize, v0 = float(g.Y) / kPageSize;
      float u1 = float(g.X + g.W) / kPageSize, v1 = float(g.Y + g.H) / kPageSize;
      const Vertex2D q[4] = {{gx, gy, u0, v0, color.r, color.g, color.b, color.a},
                             {gx + g.W, gy, u1, v0, color.r, color.g, color.b, color.a},
                             {gx, gy + g.H, u0, v1, color.r, color.g, color.b, color.a},
                             {gx + g.W, gy + g.H, u1, v1, color.r, color.g, color.b, color.a}};
      renderer.AddQuad(handle, q);
    }
    penX += g.Advance;
  }
  underline(lineStart, penX);
}

}  // namespace gfx::detail
