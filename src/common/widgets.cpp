/*
 * Draws texts and images immediately and reports hover from the same box it draws, so no widget
 * keeps state between frames and clicks are left to the caller. Text calls measure the string,
 * turn the anchor point into a box and draw from its top-left corner. Image calls build their box
 * from a centre or a corner and look the texture up by name. Mouse position, screen size and the
 * drawing objects come from shared globals, and a drawing object that is absent just means nothing
 * is drawn.
 */
#include "common/widgets.h"

#include <set>
#include <string>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/helpers.h"
#include "common/mouse.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/log.h"

namespace {

// The text renderer looks fonts up by name, and the screen fonts are named by their number, so 5
// becomes "5".
std::string FontName(int font) { return std::to_string(font); }

// Gives a default size when there is no text renderer, so layout and hover code can still run.
gfx::TextSize Measure(std::string_view text, int font) {
  if (!TV.Text2D) return {};
  return TV.Text2D->MeasureText(text, FontName(font));
}

void Put(std::string_view text, const gfx::Color& colour, int font, float x, float y,
         bool shadow) {
  if (!TV.Text2D) return;
  std::string name = FontName(font);
  if (shadow) {
    // The offset grows with the resolution: 2.56 pixels at a width of 1280. The shadow goes first
    // so that the text covers it.
    float d = static_cast<float>(Globals.ScreenWidth) * 0.002f;
    TV.Text2D->DrawText(text, x + d, y + d, ShadowColour, name);
  }
  TV.Text2D->DrawText(text, x, y, colour, name);
}

struct Box {
  float left, top, right, bottom;
};

// Both edges count as inside, so two boxes that share an edge are both hovered on it.
bool MouseIn(const Box& b) {
  float mx = static_cast<float>(MouseState.MouseX);
  float my = static_cast<float>(MouseState.MouseY);
  return InRange(mx, b.left, b.right) && InRange(my, b.top, b.bottom);
}

enum class Align { Left, Centre, Right };

// Only the horizontal anchor varies; y is the vertical middle for each alignment. A text 100 wide
// and 20 high at (400, 300) gets top 290 and left 400, 350 or 300 for Left, Centre and Right.
Box TextBox(std::string_view text, int font, float x, float y, Align align) {
  gfx::TextSize s = Measure(text, font);
  float left = align == Align::Left ? x : (align == Align::Centre ? x - s.Width / 2 : x - s.Width);
  float top = y - s.Height / 2;
  return {left, top, left + s.Width, top + s.Height};
}

bool TextButton(std::string_view text, const gfx::Color& colour, const gfx::Color& hoverColour,
                float x, float y, int font, bool shadow, Align align) {
  // A slot whose text a language leaves empty is no button: an invisible
  // hover box would still play its sound and act on a click.
  if (text.empty()) return false;
  Box b = TextBox(text, font, x, y, align);
  // Tested before drawing, so the colour shown and the value returned agree within the frame.
  bool hovered = MouseIn(b);
  Put(text, hovered ? hoverColour : colour, font, b.left, b.top, shadow);
  return hovered;
}

bool OptionItem(std::string_view text, const gfx::Color& colour, const gfx::Color& hoverColour,
                float x, float y, const gfx::Color& selectedColour, int font, bool shadow,
                bool selected, Align align) {
  if (text.empty()) return false;
  Box b = TextBox(text, font, x, y, align);
  bool hovered = MouseIn(b);
  // A selected item is first drawn in its normal colour, which stays visible through a translucent
  // selectedColour. Hover is still returned for it, so the caller decides whether a click on the
  // current selection matters.
  Put(text, hovered && !selected ? hoverColour : colour, font, b.left, b.top, shadow);
  // The shadow is already under it; a second one would darken the selection.
  if (selected) Put(text, selectedColour, font, b.left, b.top, false);
  return hovered;
}

// A missing texture draws nothing (a white box would look like a placeholder)
// and is logged once, so a missing file in a mod shows up in the log.
int TextureId(std::string_view name) {
  // Callers take a negative id as "draw nothing". Without a factory this is not logged, since it
  // says nothing about the file.
  if (!TV.TextureFactory) return -1;
  int id = TV.TextureFactory->GetTexture(name);
  if (id < 0) {
    // The set only silences repeated log lines; the factory is still asked on each call. The
    // transparent comparator lets a string_view be looked up without building a string every
    // frame.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(name) == reported.end()) {
      reported.emplace(name);
      os::LogLine("texture not loaded : " + std::string(name));
    }
  }
  return id;
}

// Centred, a 100 by 40 image at (200, 100) spans 150 to 250 across and 80 to 120 down.
Box ImageBox(bool centred, float x, float y, float width, float height) {
  if (centred) return {x - width / 2, y - height / 2, x + width / 2, y + height / 2};
  return {x, y, x + width, y + height};
}

void Quad(std::string_view texture, const gfx::Color& colour, const Box& b) {
  int id = TextureId(texture);
  if (id < 0 || !TV.Screen2D) return;
  TV.Screen2D->DrawTexture(id, b.left, b.top, b.right, b.bottom, colour, colour, colour, colour);
}

}  // namespace

float MeasureTextWidth(std::string_view text, int font) { return Measure(text, font).Width; }

void DrawTextCentered(std::string_view text, const gfx::Color& colour, int font, float x, float y,
                      bool shadow) {
  Box b = TextBox(text, font, x, y, Align::Centre);
  // The comparisons are strict, so a box that just touches a screen edge is still drawn.
  if (b.left > static_cast<float>(Globals.ScreenWidth) ||
      b.top > static_cast<float>(Globals.ScreenHeight) || b.right < 0 || b.bottom < 0)
    return;
  Put(text, colour, font, b.left, b.top, shadow);
}

void DrawTextLeft(std::string_view text, const gfx::Color& colour, int font, float x, float y,
                  bool shadow) {
  Box b = TextBox(text, font, x, y, Align::Left);
  Put(text, colour, font, b.left, b.top, shadow);
}

void DrawTextAt(std::string_view text, const gfx::Color& colour, int font, float x, float y,
                bool shadow) {
  // The point is already the corner that Put expects, so nothing has to be measured.
  Put(text, colour, font, x, y, shadow);
}

void DrawTextRight(std::string_view text, const gfx::Color& colour, int font, float x, float y,
                   bool shadow) {
  Box b = TextBox(text, font, x, y, Align::Right);
  Put(text, colour, font, b.left, b.top, shadow);
}

bool TextButtonLeft(std::string_view text, const gfx::Color& colour, const gfx::Color& hoverColour,
                    float x, float y, int font, bool shadow) {
  return TextButton(text, colour, hoverColour, x, y, font, shadow, Align::Left);
}

bool TextButtonCentered(std::string_view text, const gfx::Color& colour,
                        const gfx::Color& hoverColour, float x, float y, int font, bool shadow) {
  return TextButton(text, colour, hoverColour, x, y, font, shadow, Align::Centre);
}

bool TextButtonRight(std::string_view text, const gfx::Color& colour,
                     const gfx::Color& hoverColour, float x, float y, int font, bool shadow) {
  return TextButton(text, colour, hoverColour, x, y, font, shadow, Align::Right);
}

bool OptionItemLeft(std::string_view text, const gfx::Color& colour, const gfx::Color& hoverColour,
                    float x, float y, const gfx::Color& selectedColour, int font, bool shadow,
                    bool selected) {
  return OptionItem(text, colour, hoverColour, x, y, selectedColour, font, shadow, selected,
                    Align::Left);
}

bool OptionItemCentered(std::string_view text, const gfx::Color& colour,
                        const gfx::Color& hoverColour, float x, float y,
                        const gfx::Color& selectedColour, int font, bool shadow, bool selected) {
  return OptionItem(text, colour, hoverColour, x, y, selectedColour, font, shadow, selected,
                    Align::Centre);
}

bool OptionItemRight(std::string_view text, const gfx::Color& colour,
                     const gfx::Color& hoverColour, float x, float y,
                     const gfx::Color& selectedColour, int font, bool shadow, bool selected) {
  return OptionItem(text, colour, hoverColour, x, y, selectedColour, font, shadow, selected,
                    Align::Right);
}

void DrawImage(std::string_view texture, const gfx::Color& colour, bool centred, float x, float y,
               float width, float height) {
  Quad(texture, colour, ImageBox(centred, x, y, width, height));
}

// Hover depends on the box alone, so a button whose texture is missing still responds. Both
// variants must exist under the base name: "arrow" needs "arrow0" and "arrow1".
bool ImageButton(std::string_view baseName, float x, float y, float size) {
  Box b = ImageBox(true, x, y, size, size);
  bool hovered = MouseIn(b);
  Quad(std::string(baseName) + (hovered ? "1" : "0"), gfx::kWhite, b);
  return hovered;
}

bool ImageButtonTinted(std::string_view texture, const gfx::Color& colour,
                       const gfx::Color& hoverColour, float x, float y, float width, float height,
                       bool centred) {
  Box b = ImageBox(centred, x, y, width, height);
  bool hovered = MouseIn(b);
  Quad(texture, hovered ? hoverColour : colour, b);
  return hovered;
}

PickerUV ImagePicker(std::string_view texture, const gfx::Color& colour, bool centred, float x,
                     float y, float width, float height) {
  Box b = ImageBox(centred, x, y, width, height);
  Quad(texture, colour, b);
  PickerUV uv;
  // The size check prevents a division by zero, because the inclusive bounds let the mouse hit
  // even an empty box. With left 100 and width 200, a mouse at 150 gives u 0.25; the far edge
  // gives exactly 1.
  if (MouseIn(b) && width > 0 && height > 0) {
    uv.u = (static_cast<float>(MouseState.MouseX) - b.left) / width;
    uv.v = (static_cast<float>(MouseState.MouseY) - b.top) / height;
  }
  return uv;
}

void DrawImageRotated(std::string_view texture, const gfx::Color& colour, float cx, float cy,
                      float angleDeg, float width, float height) {
  // The centre is passed on unchanged, so unlike the other image calls this one needs no box.
  int id = TextureId(texture);
  if (id < 0 || !TV.Screen2D) return;
  TV.Screen2D->DrawTextureRotated(id, cx, cy, width, height, angleDeg, colour);
}

void DrawCursor() { DrawCursor(MouseState.CursorName); }

void DrawCursor(std::string_view name) {
  // A fortieth of the screen width, 32 pixels at 1280. The image's top-left corner sits on the
  // mouse position, the same point the hover tests use, so cursor artwork needs its tip there.
  float size = static_cast<float>(Globals.ScreenWidth) * 0.025f;
  DrawImage(name, gfx::kWhite, false, static_cast<float>(MouseState.MouseX),
            static_cast<float>(MouseState.MouseY), size, size);
}
