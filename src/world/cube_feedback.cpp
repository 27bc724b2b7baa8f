/*
 * Swaps textures for the lifetime of one object: the constructor searches a fixed list of shaders
 * for parameters holding the cube's texture and points them at the black one, and the destructor
 * restores the cube's id.
 */
#include "world/cube_feedback.h"

#include <variant>

#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"

CubeFeedbackGuard::CubeFeedbackGuard(gfx::Scene& scene, const gfx::RenderSurface& cube, int blackTexture)
    : cubeTexture_(cube.GetTexture()) {
  for (const char* name : {"reflection_Material", "BasicLight", "BasicNoLight", "chrome2_2d", "RoadShader",
                           "Basic_LightMap_Emmisive", "Basic_LightMap"}) {
    gfx::Shader* shader = scene.GetShader(name);
    if (shader == nullptr) continue;
    for (const auto& [param, value] : shader->Params()) {
      const auto* texture = std::get_if<gfx::TextureParam>(&value);
      if (texture != nullptr && texture->Id == cubeTexture_) swapped_.emplace_back(shader, param);
    }
  }
  // Swapped only after the search, so the parameter lists are not altered while they are being
  // walked.
  for (const auto& [shader, param] : swapped_) shader->SetEffectParamTexture(param, blackTexture);
}

CubeFeedbackGuard::~CubeFeedbackGuard() {
  for (const auto& [shader, param] : swapped_) shader->SetEffectParamTexture(param, cubeTexture_);
}
