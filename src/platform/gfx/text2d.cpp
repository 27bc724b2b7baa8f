/*
 * Passes named-font calls on to the engine's font cache and holds nothing but the engine
 * reference, so the engine must outlive it. Text being drawn goes to the 2D renderer at once;
 * while the engine is recording, a measured copy is put in the record as well.
 */
#include "platform/gfx/text2d.h"

#include "platform/gfx/engine.h"
#include "platform/gfx/font_cache.h"
#include "platform/gfx/renderer2d.h"

namespace gfx {

Text2D::Text2D(Engine& engine) : engine_(engine) {}

// Adding 36, half of 72, rounds a positive size to the nearest pixel: 11 points give (1056 + 36) /
// 72 = 15, where plain division would give 14.
int Text2D::CreateFont(const std::string& name, const std::string& faceName, int sizePoints,
                       bool bold, bool underline, bool italic, bool international, bool clearType) {
  // Points at 96 dots per inch, as the desktop the sizes were chosen on.
  int pixels = (sizePoints * 96 + 36) / 72;
  return engine_.Fonts().Create(name, faceName, pixels,
                                {bold, underline, italic, international, clearType});
}

bool Text2D::HasFont(std::string_view name) const { return engine_.Fonts().Has(name); }

std::string Text2D::FontFile(std::string_view name) const { return engine_.Fonts().File(name); }

int Text2D::FontPixelSize(std::string_view name) const { return engine_.Fonts().PixelSize(name); }

void Text2D::DrawText(std::string_view text, float x, float y, const Color& color,
                      std::string_view fontName) {
  if (engine_.Recording()) {
    TextSize size = MeasureText(text, fontName);
    DrawItem item;
    item.Kind = DrawKind::Text;
    item.X1 = x;
    item.Y1 = y;
    item.X2 = x + size.Width;
    item.Y2 = y + size.Height;
    for (Color& c : item.Colors) c = color;
    // The item stays in the record after this call, so it takes its own copies of the text and
    // font name, not the caller's views.
    item.Text = std::string(text);
    item.FontName = std::string(fontName);
    item.Target = engine_.CurrentTarget();
    engine_.Record().Items.push_back(std::move(item));
  }
  engine_.Fonts().Draw(engine_.Renderer2D(), text, x, y, color, fontName);
}

TextSize Text2D::MeasureText(std::string_view text, std::string_view fontName) const {
  TextSize size;
  engine_.Fonts().Measure(text, fontName, size.Width, size.Height);
  return size;
}

}  // namespace gfx
