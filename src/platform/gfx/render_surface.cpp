/*
 * Keeps an off-screen target whose texture is registered in the texture store. Drawing goes
 * between StartRender and EndRender, or the cube pair once per face: the start binds the target
 * and remembers the scene's camera, the end binds target 0 and puts that camera back.
 * BltFromMainBuffer and TakeFrame fill the surface from the main frame instead, and SaveTexture
 * reads it back into an image file. The scene and its engine must outlive the surface, as the
 * destructor works through them.
 */
#include "platform/gfx/render_surface.h"
#include <algorithm>
#include <cstdio>

#include "platform/gfx/backend.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/image.h"
#include "platform/gfx/renderer2d.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_store.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"

namespace gfx {

RenderSurface::RenderSurface(Scene& scene, std::string name, int width, int height,
                             SurfaceFormat format, bool cube)
    : scene_(scene), name_(std::move(name)), width_(width), height_(height), format_(format), cube_(cube) {
  if (width_ <= 0 || height_ <= 0)
    throw GameError("render surface \"" + name_ + "\": size " + std::to_string(width) + "x" +
                    std::to_string(height) + " is not valid");
  Engine& e = scene_.GetEngine();
  // What the device cannot hold is made as large as it can, not handed to the
  // driver to fail (or crash) on.
  const int maxSide = e.Backend().MaxTargetSide(cube_);
  if (width_ > maxSide || height_ > maxSide) {
    os::LogLine("render surface \"" + name_ + "\": " + std::to_string(width_) + "x" + std::to_string(height_) +
                " is past the device's limit, " + std::to_string(maxSide) + " used");
    // Each side is cut on its own: 4000x1000 with a limit of 2048 becomes 2048x1000.
    width_ = std::min(width_, maxSide);
    height_ = std::min(height_, maxSide);
  }
  std::uint32_t texture = 0;
  target_ = e.Backend().CreateTarget(width_, height_, int(format_), cube_, texture);
  textureId_ = e.Textures().AddExternal("\x01surface:" + name_, width_, height_, texture);
  // With 90 degrees and a square aspect the six faces meet edge to edge around the centre.
  faceCamera_.SetViewFrustum(90, 1000, 0.1f);
  faceCamera_.SetAspect(1);
}

RenderSurface::~RenderSurface() {
  Engine& e = scene_.GetEngine();
  e.Textures().Release(textureId_);
  if (target_) e.Backend().DeleteTarget(target_);
}

void RenderSurface::StartRender(bool clear, Camera* camera) {
  Engine& e = scene_.GetEngine();
  e.SetCurrentTarget(name_, width_, height_);
  e.Backend().BindTarget(target_, 0);
  if (clear) e.Backend().ClearTarget(background_, format_ != SurfaceFormat::Depth, true);
  savedCamera_ = scene_.GetCurrentCamera();
  if (camera) scene_.SetCamera(camera);
  rendering_ = true;
}

void RenderSurface::EndRender() {
  if (!rendering_) return;
  Engine& e = scene_.GetEngine();
  e.SetCurrentTarget("", e.Width(), e.Height());
  e.Backend().BindTarget(0, 0);
  scene_.SetCamera(savedCamera_);
  rendering_ = false;
  ++e.Record().SurfaceRenders;
  if (e.Recording()) e.Record().Count("surface:" + name_);
}

void RenderSurface::SetCubeCamera(float fovDeg, float farPlane, float nearPlane) {
  faceCamera_.SetViewFrustum(fovDeg, farPlane, nearPlane);
  faceCamera_.SetAspect(1);
}

// End each face before starting the next: there is one savedCamera_, and a second start would
// store faceCamera_ in it as the camera to go back to.
void RenderSurface::StartCubeRender(int face, bool clear) {
  // Each face's camera as GL lays the faces out (forward, right, up), so a
  // reflection vector looks the cube map up where the face shows it.
  static const Vec3 axes[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                  {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}};
  face = std::clamp(face, 0, 5);
  Mat4 r(1.0f);
  // The columns are right, up, forward, hence the order 1, 2, 0: face 0 looks along +x with -z to
  // its right and -y up.
  r[0] = Vec4(axes[face][1], 0);
  r[1] = Vec4(axes[face][2], 0);
  r[2] = Vec4(axes[face][0], 0);
  faceCamera_.SetPosition(center_);
  faceCamera_.SetRotationMatrix(r);
  Engine& e = scene_.GetEngine();
  e.SetCurrentTarget(name_ + ":" + std::to_string(face), width_, height_);
  e.Backend().BindTarget(target_, face);
  if (clear) e.Backend().ClearTarget(background_, true, true);
  savedCamera_ = scene_.GetCurrentCamera();
  scene_.SetCamera(&faceCamera_);
  rendering_ = true;
}

void RenderSurface::EndCubeRender(int face) {
  (void)face;
  EndRender();
}

void RenderSurface::BltFromMainBuffer() {
  Engine& e = scene_.GetEngine();
  // 2D drawing still queued has to land in the frame before it is copied.
  e.Renderer2D().Flush();
  e.Backend().CopyFrameToTarget(target_);
  if (e.Recording()) e.Record().Count("copy:" + name_);
}

void RenderSurface::TakeFrame() {
  Engine& e = scene_.GetEngine();
  e.Renderer2D().Flush();
  detail::TextureEntry* texture = cube_ ? nullptr : e.Textures().GetMutable(textureId_);
  // Swapping the frame with the target spares a copy. A cube surface, a missing texture entry or a
  // swap that returns 0 takes the copying path instead.
  const std::uint32_t handle = texture ? e.Backend().SwapFrameWithTarget(target_) : 0;
  if (!handle) {
    BltFromMainBuffer();
    return;
  }
  // The id stays while the handle behind it changes, so a lookup by id finds the taken frame.
  texture->Handle = handle;
  if (e.Recording()) e.Record().Count("take:" + name_);
}

void RenderSurface::SaveTexture(const std::string& path) {
  Engine& e = scene_.GetEngine();
  std::vector<std::uint8_t> all;
  int faces = cube_ ? 6 : 1;
  std::vector<std::uint8_t> out(std::size_t(width_) * faces * height_ * 4, 0);
  // Opaque black beforehand, which is what a face that cannot be read, or comes back in another
  // size, is left as.
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  for (int f = 0; f < faces; ++f) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!e.Backend().ReadTarget(target_, f, px, w, h) || w != width_ || h != height_) continue;
    // Faces lie side by side, so an output row is `faces` times as wide: with six faces 64 wide,
    // row 1 of face 2 starts at pixel 384 + 128 = 512, byte 2048.
    for (int y = 0; y < h; ++y)
      std::copy_n(&px[std::size_t(y) * w * 4], std::size_t(w) * 4,
                  &out[(std::size_t(y) * width_ * faces + std::size_t(f) * width_) * 4]);
  }
  std::string file = path;
  auto dot = file.find_last_of('.');
  if (dot != std::string::npos && (file.substr(dot) == ".dds" || file.substr(dot) == ".DDS")) {
    // Written as PNG content; every loader here sniffs the bytes.
    detail::WriteImageFile(file + ".png", width_ * faces, height_, out);
    std::rename((file + ".png").c_str(), file.c_str());
    return;
  }
  detail::WriteImageFile(file, width_ * faces, height_, out);
}

}  // namespace gfx
