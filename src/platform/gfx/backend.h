#pragma once
// Private to platform/gfx: what a backend does for the shared engine code.
// The shared code keeps all CPU-side state (textures' pixels, fonts, the
// frame record, the 2D queue); a backend only turns it into pixels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/color.h"

namespace gfx::detail {

struct Vertex2D {
  float x, y;  // render pixels, origin top-left
  float u, v;  // v runs down the image
  float r, g, b, a;
};

struct DisplayRequest {
  void* Window = nullptr;  // SDL_Window* or null (backend opens its own)
  int Width = 0, Height = 0;
  bool Fullscreen = false;
  int Samples = 0;
  float Gamma = 1.0f;
  bool VSync = false;  // wait for the display's refresh on each present
  std::string Title;
};

// One uniform for a 3D draw: a float vector/matrix or a texture.
struct UniformValue {
  std::string Name;
  enum class Kind { Float, Vec2, Vec3, Vec4, Mat4, Int, Texture, CubeTexture } Type = Kind::Float;
  float F[16] = {};
  int I = 0;
  std::uint32_t Texture = 0;
};

// What the 3D drawing has asked of the renderer: calls and triangles.
struct DrawCounts {
  std::uint64_t Draws = 0;
  std::uint64_t Triangles = 0;
};

struct DrawState {
  int Blend = 0;  // 0 none, 1 alpha, 2 add, 3 premultiplied (colour + what is there x (1 - alpha))
  bool DepthTest = true, DepthWrite = true;
  int Cull = 1;   // 0 none, 1 back, 2 front
  // Drawn with no depth test under everything that follows it (the sky and
  // the sun right after a clear). A backend may hold such a draw back and
  // lay it afterwards only where the opaque scene left the target empty:
  // the picture is the same, and the pixels the scene covers are never
  // shaded twice.
  bool Background = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Headless() const = 0;
  // Starts the display; on success the render size is in outWidth/outHeight.
  virtual bool InitDisplay(const DisplayRequest& request, int& outWidth, int& outHeight,
                           std::string& error) = 0;
  virtual bool Ready() const = 0;
  virtual void* NativeWindow() const = 0;
  virtual void Resize(int width, int height) = 0;

  // Textures: RGBA8 rows top to bottom. Handles are never 0. rgba may be
  // null: the pixels come with a later update.
  virtual std::uint32_t CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
  virtual void UpdateTexture(std::uint32_t handle, int x, int y, int width, int height,
                             const std::uint8_t* rgba) = 0;
  virtual void DeleteTexture(std::uint32_t handle) = 0;
  // A 1 x 1 white texture for untextured 2D.
  virtual std::uint32_t WhiteTexture() = 0;

  virtual void BeginFrame(const Color& clear) = 0;
  // Triangles (count a multiple of 3) in a viewWidth x viewHeight pixel space.
  virtual void Draw2D(const Vertex2D* vertices, std::size_t count, std::uint32_t texture,
                      int viewWidth, int viewHeight) = 0;
  // Shows the frame.
  virtual void EndFrame() = 0;
  // The current frame's pixels (RGBA rows top to bottom).
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

  // 3D. The defaults do nothing and hand out dummy handles: the headless
  // backend keeps no GPU objects, the shared code keeps the CPU-side data.
  // Vertices are MeshVertex (position, normal, uv0, uv1: 10 floats).
  virtual std::uint32_t CreateGeometry(const float* vertices, std::size_t vertexCount,
                                       const std::uint32_t* indices, std::size_t indexCount) {
    (void)vertices, (void)vertexCount, (void)indices, (void)indexCount;
    return nextDummy_++;
  }
  virtual void DeleteGeometry(std::uint32_t geometry) { (void)geometry; }
  // Compiles a program; 0 with the reason in `error` when it fails.
  virtual std::uint32_t CreateProgram(const std::string& vertex, const std::string& fragment,
                                      std::string& error) {
    (void)vertex, (void)fragment, (void)error;
    return nextDummy_++;
  }
  virtual void DeleteProgram(std::uint32_t program) { (void)program; }
  virtual void DrawGeometry(std::uint32_t geometry, std::uint32_t program,
                            const std::vector<UniformValue>& uniforms, const DrawState& state) {
    (void)geometry, (void)program, (void)uniforms, (void)state;
  }
  // Triangles from memory (billboards, particles, sky, debug lines).
  virtual void DrawTriangles(const float* vertices, std::size_t vertexCount, std::uint32_t program,
                             const std::vector<UniformValue>& uniforms, const DrawState& state) {
    (void)vertices, (void)vertexCount, (void)program, (void)uniforms, (void)state;
  }
  // Render targets; `texture` receives the texture handle shaders sample.
  virtual std::uint32_t CreateTarget(int width, int height, int format, bool cube,
                                     std::uint32_t& texture) {
    (void)width, (void)height, (void)format, (void)cube;
    texture = nextDummy_++;
    return nextDummy_++;
  }
  virtual void DeleteTarget(std::uint32_t target) { (void)target; }
  // The largest side a render target may have (cube targets have their own
  // limit); a bigger request would fail inside the driver.
  virtual int MaxTargetSide(bool cube) const {
    (void)cube;
    return 16384;
  }
  // target 0 is the screen's frame; face is 0..5 for cube targets.
  virtual void BindTarget(std::uint32_t target, int face) { (void)target, (void)face; }
  virtual void ClearTarget(const Color& color, bool clearColor, bool clearDepth) {
    (void)color, (void)clearColor, (void)clearDepth;
  }
  virtual void CopyFrameToTarget(std::uint32_t target) { (void)target; }
  // Hands the frame's pixels to a 2D colour target of the frame's size
  // without copying them: the frame and the target exchange their colour
  // textures, so the frame's pixels are left undefined until drawn again.
  // Returns the target's texture from then on, or 0 when the backend cannot
  // (then nothing changed and the caller copies instead).
  virtual std::uint32_t SwapFrameWithTarget(std::uint32_t target) {
    (void)target;
    return 0;
  }
  // The frame's last full-screen pass may write the window itself instead
  // of the frame being shown by a copy at present: binds the window, where
  // everything up to the present goes from now on (2D on top), and returns
  // the frame's colour texture for that pass to read. The frame keeps what
  // was drawn before; ReadPixels reads the window. 0 (nothing changed)
  // where the frame must be shown as it is: multisampled, with a display
  // gamma, or of another size than the window.
  virtual std::uint32_t DrawRestIntoWindow() { return 0; }
  virtual bool ReadTarget(std::uint32_t target, int face, std::vector<std::uint8_t>& rgba,
                          int& width, int& height) {
    (void)target, (void)face, (void)rgba, (void)width, (void)height;
    return false;
  }
  // Anisotropic filtering of textures (0 or 1: off), lowered to what the
  // adapter offers; returns the level in force.
  virtual int SetAnisotropy(int level) {
    (void)level;
    return 0;
  }
  // Sampling of a target's texture: nearest texel or the four around blended.
  virtual void SetTargetFilter(std::uint32_t target, bool nearest) { (void)target, (void)nearest; }
  // Waits until everything drawn so far is done (the pass timer's marks).
  virtual void Finish() {}
  // The 3D draw calls and triangles issued since the previous call.
  virtual DrawCounts TakeDrawCounts() { return {}; }

 protected:
  std::uint32_t nextDummy_ = 0x10000;
};

}  // namespace gfx::detail
