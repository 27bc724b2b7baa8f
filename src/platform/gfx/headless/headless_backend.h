#pragma once
// Private to platform/gfx: the backend without a GPU. It keeps texture
// pixels and the frame's 2D triangles, and rasterises them in software only
// when someone asks for the frame's pixels (a screenshot), so headless runs
// of the game cost next to nothing per frame.
#include <map>
#include <memory>

#include "platform/gfx/backend.h"

namespace gfx::detail {

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height);

}  // namespace gfx::detail
