/*
 * Draws rows of labelled car figures, giving each value the width its own label leaves free and
 * shortening it when it is wider.
 */
#include "modes/garage_rows.h"

#include "common/game_globals.h"
#include "common/widgets.h"

std::string FitText(const std::string& text, int font, float maxWidth) {
  if (MeasureTextWidth(text, font) <= maxWidth) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // Back over one whole UTF-8 character.
    do {
      cut.pop_back();
    } while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    const std::string shown = cut + "...";
    if (MeasureTextWidth(shown, font) <= maxWidth) return shown;
  }
  // Reached when even the bare dots are too wide, for instance with a negative maxWidth, so the
  // result can exceed the limit.
  return "...";
}

void DrawFigureRows(const std::vector<FigureRow>& rows, const gfx::Color& labelColour, float labelX,
                    float valueRightX, float y, float step, int font) {
  const float gap = 0.006f * static_cast<float>(Globals.ScreenWidth);
  for (const FigureRow& row : rows) {
    DrawTextLeft(row.Label, labelColour, font, labelX, y, false);
    // With a label at 100 that is 80 wide, a right edge at 300 and a gap of 6, the value gets 114
    // pixels.
    const float room = valueRightX - (labelX + MeasureTextWidth(row.Label, font) + gap);
    DrawTextRight(FitText(row.Value, font, room), row.ValueColour, font, valueRightX, y, false);
    y += step;
  }
}
