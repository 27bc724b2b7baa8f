#pragma once
// The rows of car figures the car sheet and the dealer's car card
// share: a label on the left, its value ending at the right edge of the
// column. A value too long for what its label leaves of the row is cut and
// ends in "...", so the two never run into each other.
#include <string>
#include <vector>

#include "platform/gfx/color.h"

struct FigureRow {
  std::string Label, Value;
  gfx::Color ValueColour;
};

// Pixels; one row every `step` from y down.
void DrawFigureRows(const std::vector<FigureRow>& rows, const gfx::Color& labelColour, float labelX,
                    float valueRightX, float y, float step, int font);

// The text as it fits into maxWidth pixels in the font: whole, or cut at a
// character boundary with "..." appended.
std::string FitText(const std::string& text, int font, float maxWidth);
