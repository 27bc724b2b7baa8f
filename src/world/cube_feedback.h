#pragma once
// While a cube surface is drawn, every effect parameter of the game's
// shaders that samples that same cube reads "blacktex" instead: a surface
// cannot be read while it is written (the picture would feed on itself, and
// GL leaves the result undefined). Put back when the guard goes.
#include <string>
#include <utility>
#include <vector>

namespace gfx {
class RenderSurface;
class Scene;
class Shader;
}  // namespace gfx

class CubeFeedbackGuard {
 public:
  CubeFeedbackGuard(gfx::Scene& scene, const gfx::RenderSurface& cube, int blackTexture);
  ~CubeFeedbackGuard();
  CubeFeedbackGuard(const CubeFeedbackGuard&) = delete;
  CubeFeedbackGuard& operator=(const CubeFeedbackGuard&) = delete;

 private:
  std::vector<std::pair<gfx::Shader*, std::string>> swapped_;
  int cubeTexture_ = -1;
};
