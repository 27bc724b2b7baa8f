/*
 * Turns shader source text into GL objects for the callers and flips pixel rows in memory. Linking
 * compiles both stages through the same compile helper, and a failure in either step throws with
 * the driver's log after deleting what was made so far. The caller owns the returned name and has
 * to delete it.
 */
#include "platform/gfx/gl/gl_util.h"

#include <cstring>
#include <vector>

#include "platform/os/game_error.h"

namespace gfx::gl {

GLuint CompileShader(const std::string& what, GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so that an empty log still reads as a terminated string.
    std::vector<char> log(std::size_t(std::max(len, 1)));
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    glDeleteShader(shader);
    throw GameError(what + ": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    " shader does not compile: " + log.data());
  }
  return shader;
}

GLuint LinkProgram(const std::string& what, const std::string& vertex, const std::string& fragment) {
  GLuint vs = CompileShader(what, GL_VERTEX_SHADER, vertex);
  GLuint fs = 0;
  try {
    fs = CompileShader(what, GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Shaders attached to a program are only marked for deletion; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(std::size_t(std::max(len, 1)));
    glGetProgramInfoLog(program, len, nullptr, log.data());
    glDeleteProgram(program);
    throw GameError(what + ": effect does not link: " + log.data());
  }
  return program;
}

void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height) {
  std::vector<std::uint8_t> row(std::size_t(width) * 4);
  // Swaps pairs from the outside in: with height 5, rows 0-4 and 1-3 trade places and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = &rgba[std::size_t(y) * width * 4];
    std::uint8_t* b = &rgba[std::size_t(height - 1 - y) * width * 4];
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
}

}  // namespace gfx::gl
