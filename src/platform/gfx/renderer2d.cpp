/*
 * Batches 2D triangles by texture: the add calls append vertices and extend or open a run, and
 * Flush draws the runs in order with the current view size, then empties the queue.
 */
#include "platform/gfx/renderer2d.h"

namespace gfx::detail {

// The vertices must already be appended: with 6 queued and 3 more added, a new run starts at 9 - 3
// = 6.
void Renderer2D::Touch(std::uint32_t texture, std::size_t added) {
  if (!runs_.empty() && runs_.back().Texture == texture) {
    runs_.back().Count += added;
  } else {
    runs_.push_back({texture, vertices_.size() - added, added});
  }
}

void Renderer2D::AddQuad(std::uint32_t texture, const Vertex2D c[4]) {
  vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[2], c[1], c[3]});
  Touch(texture, 6);
}

void Renderer2D::AddTriangle(std::uint32_t texture, const Vertex2D& a, const Vertex2D& b,
                             const Vertex2D& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
  Touch(texture, 3);
}

void Renderer2D::Flush() {
  lastCalls_ = 0;
  if (vertices_.empty()) return;
  for (const Run& run : runs_) {
    backend_.Draw2D(vertices_.data() + run.First, run.Count, run.Texture, viewWidth_, viewHeight_);
    ++lastCalls_;
  }
  Discard();
}

void Renderer2D::Discard() {
  vertices_.clear();
  runs_.clear();
}

}  // namespace gfx::detail
