/*
 * Turns 2D draw calls into coloured quads and triangles for the 2D renderer, and mirrors each
 * shape into the engine's frame record while recording is on. A shape is recorded before its
 * vertices go to Renderer2D, and shapes without an image use the backend's white texture so that
 * the vertex colours alone show. Box outlines and circles are built from DrawLine. The batch flag
 * feeds the batch count in the record and does not gate drawing.
 */
#include "platform/gfx/screen2d.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/backend.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/renderer2d.h"
#include "platform/gfx/texture_store.h"

namespace gfx {
namespace {

detail::Vertex2D V(float x, float y, float u, float v, const Color& c) {
  return {x, y, u, v, c.r, c.g, c.b, c.a};
}

}  // namespace

Screen2D::Screen2D(Engine& engine) : engine_(engine) {}

// A flag, not a counter: two calls in a row still open one batch, and the first EndBatch closes
// it.
void Screen2D::BeginBatch() { inBatch_ = true; }

// Counts a batch only when one is open, so an extra call adds nothing to the record.
void Screen2D::EndBatch() {
  if (inBatch_) ++engine_.Record().Batches;
  inBatch_ = false;
}

// Copies the shape as the caller asked for it, before any fallback texture or rotation is applied,
// and does nothing while recording is off. `colors` must point to four entries.
void Screen2D::Record(int kind, float x1, float y1, float x2, float y2, const Color* colors,
                      int textureId, float u1, float v1, float u2, float v2, float angle) {
  if (!engine_.Recording()) return;
  DrawItem item;
  item.Kind = static_cast<DrawKind>(kind);
  item.X1 = x1;
  item.Y1 = y1;
  item.X2 = x2;
  item.Y2 = y2;
  for (int i = 0; i < 4; ++i) item.Colors[i] = colors[i];
  item.TextureId = textureId;
  // Untextured shapes pass -1 and skip the lookup; an id the store does not know leaves the name
  // unset.
  if (textureId >= 0)
    if (const auto* e = engine_.Textures().Get(textureId)) item.TextureName = e->Name;
  item.U1 = u1;
  item.V1 = v1;
  item.U2 = u2;
  item.V2 = v2;
  item.AngleDeg = angle;
  item.Target = engine_.CurrentTarget();
  engine_.Record().Items.push_back(std::move(item));
}

void Screen2D::DrawFilledBox(float x1, float y1, float x2, float y2, const Color& color) {
  const Color cs[4] = {color, color, color, color};
  Record(int(DrawKind::Box), x1, y1, x2, y2, cs, -1, 0, 0, 1, 1, 0);
  // Corners go top-left, top-right, bottom-left, bottom-right, the same order as the four colours
  // of the record and of DrawGradientBox.
  const detail::Vertex2D q[4] = {V(x1, y1, 0, 0, color), V(x2, y1, 1, 0, color),
                                 V(x1, y2, 0, 1, color), V(x2, y2, 1, 1, color)};
  engine_.Renderer2D().AddQuad(engine_.Backend().WhiteTexture(), q);
}

void Screen2D::DrawGradientBox(float x1, float y1, float x2, float y2, const Color& c1,
                               const Color& c2, const Color& c3, const Color& c4) {
  const Color cs[4] = {c1, c2, c3, c4};
  Record(int(DrawKind::Gradient), x1, y1, x2, y2, cs, -1, 0, 0, 1, 1, 0);
  const detail::Vertex2D q[4] = {V(x1, y1, 0, 0, c1), V(x2, y1, 1, 0, c2), V(x1, y2, 0, 1, c3),
                                 V(x2, y2, 1, 1, c4)};
  engine_.Renderer2D().AddQuad(engine_.Backend().WhiteTexture(), q);
}

// Walks the outline corner by corner and goes into the record as four Line items. The lines run
// through pixel centres, so a box from (10, 10) to (20, 20) covers pixels 10 to 20 on both axes,
// 11 each way.
void Screen2D::DrawBox(float x1, float y1, float x2, float y2, const Color& color) {
  DrawLine(x1, y1, x2, y1, color);
  DrawLine(x2, y1, x2, y2, color);
  DrawLine(x2, y2, x1, y2, color);
  DrawLine(x1, y2, x1, y1, color);
}

void Screen2D::DrawLine(float x1, float y1, float x2, float y2, const Color& color, float width) {
  const Color cs[4] = {color, color, color, color};
  Record(int(DrawKind::Line), x1, y1, x2, y2, cs, -1, 0, 0, 1, 1, 0);
  // A line is a thin quad around the segment, through pixel centres.
  float dx = x2 - x1, dy = y2 - y1;
  float len = std::sqrt(dx * dx + dy * dy);
  // A segment of no length has no direction to divide by, so it is drawn as a horizontal one: from
  // (5, 5) to (5, 5) at width 1 the quad covers exactly pixel (5, 5).
  if (len <= 0) {
    dx = 1;
    dy = 0;
    len = 1;
  }
  // The normal (-dy, dx) scaled to half the width. For (10, 10) to (20, 10) at width 1 it is (0,
  // 0.5), which makes the quad span x 10 to 21 and y 10 to 11.
  float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
  float ex = dx / len * 0.5f, ey = dy / len * 0.5f;  // half a pixel past each end
  float ax = x1 + 0.5f - ex, ay = y1 + 0.5f - ey, bx = x2 + 0.5f + ex, by = y2 + 0.5f + ey;
  const detail::Vertex2D q[4] = {V(ax + nx, ay + ny, 0, 0, color), V(bx + nx, by + ny, 1, 0, color),
                                 V(ax - nx, ay - ny, 0, 1, color), V(bx - nx, by - ny, 1, 1, color)};
  engine_.Renderer2D().AddQuad(engine_.Backend().WhiteTexture(), q);
}

void Screen2D::DrawCircle(float cx, float cy, float radius, int segments, const Color& color) {
  const Color cs[4] = {color, color, color, color};
  Record(int(DrawKind::Circle), cx - radius, cy - radius, cx + radius, cy + radius, cs, -1, 0, 0, 1,
         1, 0);
  // Fewer than three segments enclose no area, and zero would divide by zero below.
  if (segments < 3) segments = 3;
  auto& items = engine_.Record().Items;
  // Taken after the circle's own item is in, so the cut at the end keeps that item and drops the
  // lines DrawLine adds.
  std::size_t keep = items.size();
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * std::numbers::pi_v<float> * i / segments;
    float a1 = 2 * std::numbers::pi_v<float> * (i + 1) / segments;
    DrawLine(cx + radius * std::cos(a0), cy + radius * std::sin(a0), cx + radius * std::cos(a1),
             cy + radius * std::sin(a1), color);
  }
  items.resize(keep);  // the circle is one item, not its segments
}

void Screen2D::DrawFilledCircle(float cx, float cy, float radius, int segments, const Color& color) {
  const Color cs[4] = {color, color, color, color};
  Record(int(DrawKind::FilledCircle), cx - radius, cy - radius, cx + radius, cy + radius, cs, -1, 0,
         0, 1, 1, 0);
  if (segments < 3) segments = 3;
  std::uint32_t white = engine_.Backend().WhiteTexture();
  for (int i = 0; i < segments; ++i) {
    float a0 = 2 * std::numbers::pi_v<float> * i / segments;
    float a1 = 2 * std::numbers::pi_v<float> * (i + 1) / segments;
    // A fan around the centre. Each triangle's second rim angle is computed like the next one's
    // first, so neighbours meet without a gap.
    engine_.Renderer2D().AddTriangle(
        white, V(cx, cy, 0.5f, 0.5f, color),
        V(cx + radius * std::cos(a0), cy + radius * std::sin(a0), 0, 0, color),
        V(cx + radius * std::cos(a1), cy + radius * std::sin(a1), 0, 0, color));
  }
}

void Screen2D::DrawTexture(int textureId, float x1, float y1, float x2, float y2, const Color& c1,
                           const Color& c2, const Color& c3, const Color& c4, float u1, float v1,
                           float u2, float v2) {
  const Color cs[4] = {c1, c2, c3, c4};
  Record(int(DrawKind::Texture), x1, y1, x2, y2, cs, textureId, u1, v1, u2, v2, 0);
  std::uint32_t handle = engine_.Textures().Handle2D(textureId);
  // The record keeps the requested id even when the white texture stands in for a missing handle.
  if (!handle) handle = engine_.Backend().WhiteTexture();
  const detail::Vertex2D q[4] = {V(x1, y1, u1, v1, c1), V(x2, y1, u2, v1, c2), V(x1, y2, u1, v2, c3),
                                 V(x2, y2, u2, v2, c4)};
  engine_.Renderer2D().AddQuad(handle, q);
}

void Screen2D::DrawTextureRotated(int textureId, float cx, float cy, float width, float height,
                                  float angleDeg, const Color& color) {
  const Color cs[4] = {color, color, color, color};
  float hw = width * 0.5f, hh = height * 0.5f;
  // The record holds the box before turning, with the angle beside it.
  Record(int(DrawKind::RotatedTexture), cx - hw, cy - hh, cx + hw, cy + hh, cs, textureId, 0, 0, 1, 1,
         angleDeg);
  std::uint32_t handle = engine_.Textures().Handle2D(textureId);
  if (!handle) handle = engine_.Backend().WhiteTexture();
  float a = angleDeg * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(a), s = std::sin(a);
  // y points down, so a positive angle turns clockwise on screen.
  auto at = [&](float dx, float dy, float u, float v) {
    // Turns the offset from the centre, then moves it there. A 4 x 2 quad at (10, 10) turned by 90
    // degrees takes its top-left corner from (8, 9) to (11, 8).
    return V(cx + dx * c - dy * s, cy + dx * s + dy * c, u, v, color);
  };
  const detail::Vertex2D q[4] = {at(-hw, -hh, 0, 0), at(hw, -hh, 1, 0), at(-hw, hh, 0, 1),
                                 at(hw, hh, 1, 1)};
  engine_.Renderer2D().AddQuad(handle, q);
}

}  // namespace gfx
