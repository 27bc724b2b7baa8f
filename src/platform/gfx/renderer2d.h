#pragma once
// Private to platform/gfx: the 2D queue. Triangles are appended in drawing
// order; consecutive ones with the same texture merge into one run, and the
// queue goes to the backend when the frame needs its pixels (present,
// screenshot, a 3D draw or a render-target change).
#include <cstdint>
#include <vector>

#include "platform/gfx/backend.h"

namespace gfx::detail {

class Renderer2D {
 public:
  explicit Renderer2D(Backend& backend) : backend_(backend) {}

  void SetViewSize(int width, int height) {
    viewWidth_ = width;
    viewHeight_ = height;
  }
  // Corners: top-left, top-right, bottom-left, bottom-right.
  void AddQuad(std::uint32_t texture, const Vertex2D corners[4]);
  void AddTriangle(std::uint32_t texture, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
  void Flush();
  void Discard();
  std::size_t PendingVertices() const { return vertices_.size(); }
  int DrawCallsLastFlush() const { return lastCalls_; }

 private:
  struct Run {
    std::uint32_t Texture;
    std::size_t First, Count;
  };
  void Touch(std::uint32_t texture, std::size_t added);

  Backend& backend_;
  std::vector<Vertex2D> vertices_;
  std::vector<Run> runs_;
  int viewWidth_ = 1, viewHeight_ = 1;
  int lastCalls_ = 0;
};

}  // namespace gfx::detail
