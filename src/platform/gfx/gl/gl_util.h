#pragma once
// Private to platform/gfx: small OpenGL helpers (needs a current context).
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gfx::gl {

// Compiles and links; throws GameError with the driver's log, naming `what`.
GLuint CompileShader(const std::string& what, GLenum stage, const std::string& source);
GLuint LinkProgram(const std::string& what, const std::string& vertex, const std::string& fragment);

// glReadPixels gives rows bottom to top; images here run top to bottom.
void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace gfx::gl
