#pragma once
// Private to platform/gfx: the OpenGL 3.3 core backend (SDL window and GL
// context, libepoxy for the entry points).
#include <memory>

#include "platform/gfx/backend.h"

namespace gfx::detail {

std::unique_ptr<Backend> MakeGlBackend();

}  // namespace gfx::detail
