#pragma once
// What a frame drew, kept by both backends (the headless one has nothing
// else to show). Tests ask it "was text X drawn, where, in which colour"
// and "did the post passes run". Recording is cheap: a few small structs per
// 2D call and counters for everything 3D.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/color.h"

namespace gfx {

enum class DrawKind { Box, Gradient, Line, Circle, FilledCircle, Texture, RotatedTexture, Text };

const char* DrawKindName(DrawKind kind);

struct DrawItem {
  DrawKind Kind = DrawKind::Box;
  // Box, gradient, texture: the rectangle (x1, y1) to (x2, y2) in render pixels.
  // Line: the end points. Circle: the bounding box of the circle.
  // Rotated texture: the unrotated rectangle around its centre.
  // Text: the measured box, top-left (x1, y1).
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  // Corner colours: top-left, top-right, bottom-left, bottom-right (the order
  // the gradient and texture calls take them). Single-colour items fill all four.
  Color Colors[4] = {kWhite, kWhite, kWhite, kWhite};
  int TextureId = -1;
  std::string TextureName;
  float U1 = 0, V1 = 0, U2 = 1, V2 = 1;
  float AngleDeg = 0;
  std::string Text;
  std::string FontName;
  // Render surface the item went to; empty for the screen.
  std::string Target;

  float CenterX() const { return (X1 + X2) * 0.5f; }
  float CenterY() const { return (Y1 + Y2) * 0.5f; }
  const Color& Colour() const { return Colors[0]; }
};

struct DrawRecord {
  std::vector<DrawItem> Items;
  int Batches = 0;         // Screen2D BeginBatch/EndBatch pairs
  int Clears = 0;          // frame begins (screen clears)
  int SceneRenders = 0;    // Scene::RenderAll and friends
  int MeshDraws = 0;       // single mesh draw calls of the game
  int PostPasses = 0;      // full-screen effect passes
  int SurfaceRenders = 0;  // StartRender/EndRender pairs of render surfaces
  int CulledObjects = 0;   // objects the last scene render left out
  // Anything else by name ("shader:bloom:pass0", "copy:SceneSurface"...).
  std::map<std::string, int, std::less<>> Events;

  void Clear() { *this = DrawRecord{}; }
  void Count(std::string_view event, int n = 1);
  int EventCount(std::string_view event) const;

  // The first (or every) text item whose text equals `text`.
  const DrawItem* FindText(std::string_view text) const;
  std::vector<const DrawItem*> FindTexts(std::string_view text) const;
  // Every text item whose text contains `part`.
  std::vector<const DrawItem*> TextsContaining(std::string_view part) const;
  // The first item of this kind that uses the named texture.
  const DrawItem* FindTexture(std::string_view textureName) const;
  int CountKind(DrawKind kind) const;
  // Human-readable dump for test failure messages.
  std::string Describe() const;
};

}  // namespace gfx
