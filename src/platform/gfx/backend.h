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
  std::string Title;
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

  // Textures: RGBA8 rows top to bottom. Handles are never 0.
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
};

}  // namespace gfx::detail
