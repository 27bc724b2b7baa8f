#pragma once
// The render resources made once at start-up and shared by every mode: the
// common textures (with the single-colour and glass-tint ones made in code),
// the nine shader effects with their fixed parameters, the off-screen render
// surfaces for reflections, shadows and post effects, and the table of
// shared materials. Cars and tracks refer to them by these handles or by
// their engine names.
#include <functional>
#include <string>

namespace gfx {
class Shader;
class RenderSurface;
}  // namespace gfx

struct TRenderResources {
  // Shaders, by engine name: "reflection_Material", "BasicLight",
  // "BasicNoLight", "chrome2_2d", "RoadShader", "bloom", "radial blur",
  // "Basic_LightMap_Emmisive", "Basic_LightMap". An effect that did not load
  // stays here unusable (Loaded() false); drawing with it falls back to the
  // engine's plain lit effect and the post effects skip it.
  gfx::Shader* CarShader = nullptr;
  gfx::Shader* BasicLightShader = nullptr;
  gfx::Shader* BasicNoLightShader = nullptr;
  gfx::Shader* ChromeShader = nullptr;
  gfx::Shader* RoadShader = nullptr;
  gfx::Shader* BloomShader = nullptr;
  gfx::Shader* RadialBlurShader = nullptr;
  gfx::Shader* LightMapEmissiveShader = nullptr;
  gfx::Shader* LightMapShader = nullptr;

  // Render surfaces: "CMap" (car reflection cube), "CMap2" (road reflection
  // cube), the three bloom surfaces (SceneSurface, the copy of the frame the
  // glow comes from, at half the screen's size), "shadowrs" (car shadow map)
  // and "RadialBlurMap" (the copy of the frame the radial blur smears).
  gfx::RenderSurface* CarCubeMap = nullptr;
  gfx::RenderSurface* RoadCubeMap = nullptr;
  gfx::RenderSurface* SceneSurface = nullptr;
  gfx::RenderSurface* HBlurSurface = nullptr;
  gfx::RenderSurface* FinalBlurSurface = nullptr;
  gfx::RenderSurface* ShadowSurface = nullptr;
  gfx::RenderSurface* RadialBlurSurface = nullptr;

  // Shared material indices, named after their engine names.
  int BasicMaterial = -1;         // "basic material"
  int MatFlat = -1;               // "mat flat"
  int CarWindows = -1;            // "CarWindows"
  int MatChrome = -1;             // "matChrome"
  int MatPeople = -1;             // "matPeople"
  int MatRefective = -1;          // "matRefective"
  int MatGold = -1;               // "matGold"
  int MatRubber = -1;             // "matRubber"
  int MatGlobalNoSpec = -1;       // "matGlobal_NoSpec"
  int MatGlobal = -1;             // "matGlobal"
  int MatGlobalTinted = -1;       // "matGlobal_Tinted"
  int MatSteel = -1;              // "matSteel"
  int MatGlobalMat = -1;          // "matGlobalMat"
  int MatBuildings = -1;          // "matBuildings"
  int MatRedLights = -1;          // "matRedLights"
  int MatWhiteLights = -1;        // "matWhiteLights"
  int MatOrangeStandLights = -1;  // "matOrangeStandLights"
  int MatWhiteStandLights = -1;   // "matWhiteStandLights"
  int MatRedStandLights = -1;     // "matRedStandLights"
  int MatLeatherMat = -1;         // "matLeatherMat"
  // Not made by name: the colours of the hazard-white groups go to index 0.
  static constexpr int HazardWhite = 0;
};

extern TRenderResources RenderResources;

// Loads the common texture files under their names and makes the
// single-colour textures ("rubbertex", "steeltex", "chrometex", "blacktex",
// "whitetex") and the glass tints "glasstex0".."glasstex5". A file that is
// missing or unreadable is logged and left out; start-up goes on.
void LoadCommonTextures();

// Creates the nine shaders in their order with their fixed parameters, the
// render surfaces (sizes from the settings reflres and shadowres and from
// what the bloom effect declares) and binds the surfaces and reflection
// textures to the shaders as the settings carreflex and roadreflex ask. An
// effect that does not load shows "bład shadera" and start-up goes on.
// Needs the scene (TV.Scene) and the texture factory.
// What the set-up reports to its caller: a failed effect's message. Unset
// fields take the default, an error box (stderr when headless).
struct TRenderResourceEvents {
  std::function<void(const std::string& text)> ShaderFailed;
};
void CreateShadersAndSurfaces(const TRenderResourceEvents& events = {});

// The render size changed (a resized window): the surfaces sized by the
// screen (the bloom chain and the radial blur's copy of the frame) are made
// again at the new size and bound where the old ones were; the cameras take
// the new aspect. Reflection and shadow surfaces keep their sizes.
void FitScreenSurfaces();

// Creates and colours the shared materials of the table, and gives material
// index 0 the hazard-white colours.
void CreateMaterials();

