#pragma once
// Off-screen render targets: 2D (colour, or depth for shadow maps) and cube
// (six faces around a centre, one camera per face). A surface's texture has
// an id like any texture, so shaders and mesh layers can use it.
#include <cstdint>
#include <string>

#include "platform/gfx/camera.h"
#include "platform/gfx/color.h"

namespace gfx {

class Engine;
class Scene;

enum class SurfaceFormat { Rgba8, Rgba16F, Depth };

class RenderSurface {
 public:
  RenderSurface(Scene& scene, std::string name, int width, int height, SurfaceFormat format,
                bool cube);
  ~RenderSurface();
  RenderSurface(const RenderSurface&) = delete;
  RenderSurface& operator=(const RenderSurface&) = delete;

  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsCube() const { return cube_; }
  SurfaceFormat Format() const { return format_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }
  Color BackgroundColor() const { return background_; }

  // The surface's texture id (usable wherever a texture id is).
  int GetTexture() const { return textureId_; }

  // 2D surfaces: drawing between Start and End goes into the surface,
  // cleared to the background colour first when `clear`. The camera is the
  // scene's (or the one given).
  void StartRender(bool clear = true, Camera* camera = nullptr);
  void EndRender();
  bool Rendering() const { return rendering_; }

  // Cube surfaces: centre and the shared camera settings; faces 0..5 are
  // +x, -x, +y, -y, +z, -z.
  void SetCubeCenter(const Vec3& c) { center_ = c; }
  Vec3 CubeCenter() const { return center_; }
  void SetCubeCamera(float fovDeg, float farPlane, float nearPlane);
  void StartCubeRender(int face, bool clear = true);
  void EndCubeRender(int face);
  Camera& FaceCamera() { return faceCamera_; }

  // Copies the screen's current frame into this surface (scaled to fit).
  void BltFromMainBuffer();
  // The screen's current frame becomes this surface's texture without a
  // copy where the backend can (a 2D colour surface of the frame's size, a
  // frame without multisampling): the two exchange their textures and the
  // frame's pixels are undefined until drawn again, so only a caller that
  // next draws every pixel of the frame may use it. Otherwise the frame is
  // copied as BltFromMainBuffer does.
  void TakeFrame();
  // Writes the surface (a cube: its six faces side by side) as PNG, JPEG or
  // BMP by extension; a ".dds" path is written as PNG content (the loader
  // sniffs content, not names). Throws GameError when it cannot be written.
  void SaveTexture(const std::string& path);

  std::uint32_t BackendTarget() const { return target_; }

 private:
  Scene& scene_;
  std::string name_;
  int width_, height_;
  SurfaceFormat format_;
  bool cube_;
  Color background_{0, 0, 0, 1};
  int textureId_ = -1;
  std::uint32_t target_ = 0;
  bool rendering_ = false;
  Vec3 center_{0.0f};
  Camera faceCamera_{"cube face"};
  Camera* savedCamera_ = nullptr;
};

}  // namespace gfx
