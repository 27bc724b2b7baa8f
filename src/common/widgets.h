#pragma once
// Immediate-mode 2D widgets: each frame a screen calls these to draw a text or
// an image and, for the interactive ones, learn whether the mouse is over it
// (inclusive bounds). Positions and sizes are render pixels, origin top-left;
// fonts are the screen fonts 1..8. Image and box calls must come inside a 2D
// batch the caller opens (TV.Screen2D); texts may come anywhere.
#include <string>
#include <string_view>

#include "platform/gfx/color.h"

// Drop shadow of texts: black at 70 %, ScreenWidth × 0.002 right and down.
inline constexpr gfx::Color ShadowColour{0, 0, 0, 0.7f};

float MeasureTextWidth(std::string_view text, int font);

// Centred on (x, y); a text whose box lies wholly off screen is not drawn.
void DrawTextCentered(std::string_view text, const gfx::Color& colour, int font, float x, float y,
                      bool shadow);
// Starts at x, vertically centred on y.
void DrawTextLeft(std::string_view text, const gfx::Color& colour, int font, float x, float y,
                  bool shadow);
// Top-left corner at (x, y).
void DrawTextAt(std::string_view text, const gfx::Color& colour, int font, float x, float y,
                bool shadow);
// Ends at x, vertically centred on y.
void DrawTextRight(std::string_view text, const gfx::Color& colour, int font, float x, float y,
                   bool shadow);

// Text buttons: drawn in hoverColour while the mouse is over the text's box.
bool TextButtonLeft(std::string_view text, const gfx::Color& colour, const gfx::Color& hoverColour,
                    float x, float y, int font, bool shadow);
bool TextButtonCentered(std::string_view text, const gfx::Color& colour,
                        const gfx::Color& hoverColour, float x, float y, int font, bool shadow);
bool TextButtonRight(std::string_view text, const gfx::Color& colour,
                     const gfx::Color& hoverColour, float x, float y, int font, bool shadow);

// Option items (tabs, list rows): hover colour only while not selected; a
// selected item is then drawn once more on top in selectedColour.
bool OptionItemLeft(std::string_view text, const gfx::Color& colour, const gfx::Color& hoverColour,
                    float x, float y, const gfx::Color& selectedColour, int font, bool shadow,
                    bool selected);
bool OptionItemCentered(std::string_view text, const gfx::Color& colour,
                        const gfx::Color& hoverColour, float x, float y,
                        const gfx::Color& selectedColour, int font, bool shadow, bool selected);
bool OptionItemRight(std::string_view text, const gfx::Color& colour,
                     const gfx::Color& hoverColour, float x, float y,
                     const gfx::Color& selectedColour, int font, bool shadow, bool selected);

// A texture (by the name it was loaded under) tinted at all four corners.
// centred: (x, y) is the middle; otherwise the top-left corner.
void DrawImage(std::string_view texture, const gfx::Color& colour, bool centred, float x, float y,
               float width, float height);
// Square of side `size` centred on (x, y): texture base + "1" when hovered,
// base + "0" otherwise.
bool ImageButton(std::string_view baseName, float x, float y, float size);
bool ImageButtonTinted(std::string_view texture, const gfx::Color& colour,
                       const gfx::Color& hoverColour, float x, float y, float width, float height,
                       bool centred);

struct PickerUV {
  float u = -1;
  float v = -1;
};
// Where the mouse is inside the image, 0..1 from its top-left corner; (-1, -1)
// when outside.
PickerUV ImagePicker(std::string_view texture, const gfx::Color& colour, bool centred, float x,
                     float y, float width, float height);
// Turned clockwise by angleDeg about its centre (needles, spinners).
void DrawImageRotated(std::string_view texture, const gfx::Color& colour, float cx, float cy,
                      float angleDeg, float width, float height);

// The mouse cursor image (MouseState.CursorName unless named), last in a 2D pass.
void DrawCursor();
void DrawCursor(std::string_view name);
