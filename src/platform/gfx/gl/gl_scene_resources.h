#pragma once
// Private to platform/gfx: the OpenGL objects of 3D drawing (geometry,
// effect programs with their uniform tables, render targets) and the draws
// themselves. Owned by the GL backend, which keeps the window's frame and
// the 2D path; everything here needs the backend's context to be current.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <unordered_set>
#include <vector>

#include "platform/gfx/backend.h"

namespace gfx::detail {

// The frame the screen's drawing goes to (the backend's off-screen frame).
struct GlFrame {
  GLuint Fbo = 0;         // drawn into (multisampled when antialiasing)
  GLuint ResolveFbo = 0;  // single-sampled copy, read for copies
  int Width = 0, Height = 0;
};

class GlSceneResources {
 public:
  GlSceneResources();
  ~GlSceneResources();
  GlSceneResources(const GlSceneResources&) = delete;
  DrawCounts TakeDrawCounts() { return std::exchange(counts_, DrawCounts{}); }
  GlSceneResources& operator=(const GlSceneResources&) = delete;

  std::uint32_t CreateGeometry(const float* vertices, std::size_t vertexCount,
                               const std::uint32_t* indices, std::size_t indexCount);
  void DeleteGeometry(std::uint32_t geometry);
  std::uint32_t CreateProgram(const std::string& vertex, const std::string& fragment,
                              std::string& error);
  void DeleteProgram(std::uint32_t program);
  void DrawGeometry(std::uint32_t geometry, std::uint32_t program,
                    const std::vector<UniformValue>& uniforms, const DrawState& state);
  void DrawTriangles(const float* vertices, std::size_t vertexCount, std::uint32_t program,
                     const std::vector<UniformValue>& uniforms, const DrawState& state);

  std::uint32_t CreateTarget(int width, int height, int format, bool cube, std::uint32_t& texture);
  void DeleteTarget(std::uint32_t target);
  void SetTargetFilter(std::uint32_t target, bool nearest);
  // Binds a target (0: the frame) and its viewport; remembered for Rebind.
  void BindTarget(std::uint32_t target, int face, const GlFrame& frame);
  // Binds again what BindTarget bound last (after the backend used other
  // framebuffers for present, read-back or copies).
  void Rebind(const GlFrame& frame);
  std::uint32_t BoundTarget() const { return bound_; }
  void ClearTarget(float r, float g, float b, float a, bool clearColor, bool clearDepth);
  void CopyFrameToTarget(std::uint32_t target, const GlFrame& frame);
  // Puts `texture` (of the target's size and format) in the place of the
  // target's colour texture, with the target's filter, and returns the
  // texture it had; 0 (and nothing changed) for a cube, a depth target or
  // another size.
  GLuint ExchangeColourTexture(std::uint32_t target, GLuint texture, int width, int height);
  bool ReadTarget(std::uint32_t target, int face, std::vector<std::uint8_t>& rgba, int& width,
                  int& height, const GlFrame& frame);

  bool IsCubeTexture(GLuint texture) const { return cubeTextures_.count(texture) > 0; }

  // Background draws held back since the last clear (see DrawState) go
  // down now, under what was drawn since. The backend calls this before
  // anything else touches the bound target's pixels: 2D, present, reads,
  // copies, texture changes.
  void BeforeOtherDrawing();
  // The bound target was just cleared (colour and depth) outside ClearTarget.
  void NoteCleared(bool color, bool depth);

 private:
  struct Geometry {
    GLuint Vao = 0, Vbo = 0, Ebo = 0;
    GLsizei IndexCount = 0;
  };
  struct Slot {
    GLint Location = -1;
    GLenum Type = 0;
    int Unit = -1;  // samplers only
  };
  struct Program {
    GLuint Id = 0;
    std::unordered_map<std::string, Slot> Uniforms;
    std::vector<Slot> Samplers;
  };
  struct Target {
    GLuint Fbo = 0, Texture = 0, Depth = 0;
    int Width = 0, Height = 0, Format = 0;
    bool Cube = false;
  };

  const Program* UseProgram(std::uint32_t program);
  void ApplyUniforms(const Program& p, const std::vector<UniformValue>& uniforms);
  // Takes the depth-comparing sampler off the units a draw bound it to, so
  // drawing that binds textures by hand samples them plainly.
  void ReleaseComparingSamplers();
  void ApplyState(const DrawState& state);
  bool DepthOnly() const;
  void DrawDepthOnly(GLuint vao, bool indexed, GLsizei count, const std::vector<UniformValue>& uniforms,
                     const DrawState& state);
  void AttachFace(const Target& t, int face);
  void DrawStream(const float* vertices, std::size_t vertexCount, std::uint32_t program,
                  const std::vector<UniformValue>& uniforms, const DrawState& state);
  void DrawHeldBackground();
  void Count(GLsizei indices) {
    ++counts_.Draws;
    counts_.Triangles += std::uint64_t(indices) / 3;
  }
  // Whether a draw may go ahead of held-back background draws: it covers
  // what it draws completely and leaves its depth, so the background later
  // fills exactly the pixels it left empty.
  static bool CoversBackground(const DrawState& state) {
    return !state.Background && state.Blend == 0 && state.DepthTest && state.DepthWrite;
  }

  std::unordered_map<std::uint32_t, Geometry> geometries_;
  std::unordered_map<std::uint32_t, Program> programs_;
  std::unordered_map<std::uint32_t, Target> targets_;
  std::unordered_set<GLuint> cubeTextures_;
  std::uint32_t nextGeometry_ = 1, nextProgram_ = 1, nextTarget_ = 1;
  std::uint32_t bound_ = 0;
  int boundFace_ = 0;
  bool mirrored_ = false;  // cube faces flip the winding (see BindTarget)
  GLuint streamVao_ = 0, streamVbo_ = 0;
  std::size_t streamCapacity_ = 0;
  GLuint white_ = 0, blackCube_ = 0;
  // sampler2DShadow uniforms read depth maps through this: one filtered
  // tap compares the four nearest texels, a soft shadow edge for one lookup.
  GLuint comparingSampler_ = 0;
  std::uint64_t comparingUnits_ = 0;
  Program depth_;

  struct HeldDraw {
    std::uint32_t Geometry = 0;  // 0: Vertices, streamed
    std::vector<float> Vertices;
    std::uint32_t Program = 0;
    std::vector<UniformValue> Uniforms;
    DrawState State;
  };
  // The bound target was cleared and nothing but held background draws has
  // reached it since: a background draw now may wait.
  bool fresh_ = false;
  std::vector<HeldDraw> held_;
  DrawCounts counts_;
};

}  // namespace gfx::detail
