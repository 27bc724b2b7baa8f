#pragma once
// Immediate 2D drawing in render pixels, origin top-left. Calls go between
// BeginBatch and EndBatch; what is drawn appears over everything drawn
// before it in the frame (painter's order is kept, consecutive quads with the
// same texture share one draw call). Texts (Text2D) interleave in order too.
#include "platform/gfx/color.h"

namespace gfx {

class Engine;

class Screen2D {
 public:
  explicit Screen2D(Engine& engine);

  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return inBatch_; }

  void DrawFilledBox(float x1, float y1, float x2, float y2, const Color& color);
  // Four-colour gradient: colours at top-left, top-right, bottom-left, bottom-right.
  void DrawGradientBox(float x1, float y1, float x2, float y2, const Color& c1, const Color& c2,
                       const Color& c3, const Color& c4);
  void DrawBox(float x1, float y1, float x2, float y2, const Color& color);  // outline
  void DrawLine(float x1, float y1, float x2, float y2, const Color& color, float width = 1.0f);
  void DrawCircle(float cx, float cy, float radius, int segments, const Color& color);
  void DrawFilledCircle(float cx, float cy, float radius, int segments, const Color& color);
  // Textured quad with corner tints (top-left, top-right, bottom-left,
  // bottom-right) and texture coordinates (u1, v1) at the top-left corner to
  // (u2, v2) at the bottom-right; v runs down the image. An unknown texture id
  // draws the tints untextured.
  void DrawTexture(int textureId, float x1, float y1, float x2, float y2, const Color& c1,
                   const Color& c2, const Color& c3, const Color& c4, float u1 = 0, float v1 = 0,
                   float u2 = 1, float v2 = 1);
  void DrawTexture(int textureId, float x1, float y1, float x2, float y2,
                   const Color& tint = kWhite) {
    DrawTexture(textureId, x1, y1, x2, y2, tint, tint, tint, tint);
  }
  // A width x height quad centred on (cx, cy), turned clockwise on screen by angleDeg.
  void DrawTextureRotated(int textureId, float cx, float cy, float width, float height,
                          float angleDeg, const Color& color = kWhite);

 private:
  void Record(int kind, float x1, float y1, float x2, float y2, const Color* colors, int textureId,
              float u1, float v1, float u2, float v2, float angle);

  Engine& engine_;
  bool inBatch_ = false;
};

}  // namespace gfx
