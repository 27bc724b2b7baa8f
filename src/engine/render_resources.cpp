/*
 * Makes the textures, effects, render surfaces and materials that the drawing code shares, and
 * keeps the handles of all but the textures in RenderResources. LoadCommonTextures has to run
 * before CreateShadersAndSurfaces, which looks up textures such as noise, lightray and blacktex by
 * name and binds them to the effects. FitScreenSurfaces later makes the bloom and radial blur
 * surfaces again for a new screen size; the shadow map and the cubes take their size from the
 * settings and are left alone. A texture or effect that fails to load is reported and the work
 * goes on.
 */
#include "engine/render_resources.h"

#include <algorithm>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "engine/reflection_cubes.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/message_box.h"
#include "platform/os/paths.h"

TRenderResources RenderResources;

namespace {

void ShowShaderError(const std::string& text) { os::ShowError("Halvexmontera", text); }


// The engine's surface format codes as the game passes them: 22 is a plain
// colour target (reflections), 26 the shadow map, which only needs depth.
gfx::SurfaceFormat SurfaceFormatFromCode(int code) {
  // Every code but 26 falls to the colour format, not just 22.
  return code == 26 ? gfx::SurfaceFormat::Depth : gfx::SurfaceFormat::Rgba8;
}

constexpr int kColorKeyNone = 0;
constexpr int kColorKeyMagenta = -327764;

// Path is relative to the program directory; Name is what GetTexture and the drawing calls look
// the texture up by.
struct TextureFile {
  const char* Path;
  const char* Name;
};

// The order matters: LoadCommonTextures loads the first three entries without a colour key and the
// rest with the magenta one. A new entry among the first three would push one of them over that
// border, so add new ones at the end.
const TextureFile kTextureFiles[] = {
    {"Textures\\Noise.dds", "noise"},
    {"Textures\\chrome.dds", "chrome"},
    {"Textures\\leather.dds", "leathertex"},
    {"Models\\Rims\\BrakeRotor.dds", "brakerotor"},
    {"Textures\\lightray.dds", "lightray"},
    {"Textures\\Particles\\pSmoke.dds", "pSmoke"},
    {"Textures\\2d\\speed-cyfry.dds", "Tacho-SPEED"},
    {"Textures\\2d\\rpm-cyfry.dds", "Tacho-RPM"},
    {"Textures\\2d\\arrow.dds", "Tacho-ARROW"},
    {"Textures\\2d\\limiter.dds", "Tacho-Limiter"},
    {"Textures\\2d\\arroww.dds", "Tacho-ARROWWhite"},
    {"Textures\\2d\\boost-cyfry.dds", "Tacho-Boost"},
    {"Textures\\2d\\steer.dds", "Steer"},
    {"Textures\\2d\\yellow.dds", "yellow"},
    {"Textures\\gui\\cursor.png", "cursor"},
    {"Textures\\gui\\cursororbit.png", "cursororbit"},
    {"Textures\\gui\\cursorzoom.png", "cursorzoom"},
    {"Textures\\gui\\loading.dds", "loading"},
};

// Loads one effect; a failure shows the message and leaves the shader
// unusable, and start-up goes on.
gfx::Shader* MakeShader(const char* name, const char* file, const char* failureText,
                        const TRenderResourceEvents& events) {
  gfx::Shader* s = TV.Scene->CreateShader(name);
  if (!s->CreateFromEffectFile(os::ProgramDir() + "shaders\\" + file)) {
    os::LogLine(std::string("CreateShadersAndSurfaces : ") + name + " : " + s->Error());
    // A handler given by the caller takes the place of the message box; the log line is written in
    // both cases.
    if (events.ShaderFailed) events.ShaderFailed(failureText);
    else ShowShaderError(failureText);
  }
  // The shader is returned even when loading failed, because the callers go on to set parameters
  // on it without a test. The post effects ask Loaded() before they draw with it.
  return s;
}

// A post-effect surface as the effect declares it; when the effect did not
// load the surface still exists (at the size the effect ships with) so that
// every handle is valid.
gfx::RenderSurface* EffectSurface(gfx::Shader& effect, const char* declName, float fallbackScale,
                                  const char* name = nullptr) {
  // The surface can be named apart from its declaration: the radial blur's is declared as Tex but
  // made as RadialBlurMap.
  const std::string surfaceName = name ? name : declName;
  gfx::RenderSurface* rs = TV.Scene->CreateSurfaceFromEffect(effect, declName, surfaceName);
  if (!rs) {
    // The cut to whole pixels could reach 0 on a very small screen, so each side is at least 1. At
    // 1920 x 1080 a scale of 0.25 gives 480 x 270.
    int w = std::max(1, int(float(Globals.ScreenWidth) * fallbackScale));
    int h = std::max(1, int(float(Globals.ScreenHeight) * fallbackScale));
    rs = TV.Scene->CreateRenderSurface(surfaceName, w, h);
  }
  rs->SetBackgroundColor({0, 0, 0, 1});
  return rs;
}

// Start-up and FitScreenSurfaces both come through here, so the surfaces are made alike each time.
// The old pointers are simply overwritten: destroy those surfaces first.
void CreateBloomSurfaces(TRenderResources& r) {
  r.SceneSurface = EffectSurface(*r.BloomShader, "SceneMap", 0.5f);
  r.HBlurSurface = EffectSurface(*r.BloomShader, "HBlurMap", 0.25f);
  r.FinalBlurSurface = EffectSurface(*r.BloomShader, "FinalBlurMap", 0.25f);
}

gfx::RenderSurface* RadialBlurSurface(TRenderResources& r) {
  return EffectSurface(*r.RadialBlurShader, "Tex", 1.0f, "RadialBlurMap");
}

// Needs all four screen surfaces to exist. Run it again whenever they are made anew, or the
// effects would go on using the textures of destroyed surfaces and the old window size.
void BindScreenSurfaces(TRenderResources& r) {
  r.BloomShader->SetEffectParamVector2("WindowSize", {Globals.ScreenWidthF, Globals.ScreenHeightF});
  r.BloomShader->SetEffectParamTexture("SceneMap", r.SceneSurface->GetTexture());
  r.BloomShader->SetEffectParamTexture("HBlurMap", r.HBlurSurface->GetTexture());
  r.BloomShader->SetEffectParamTexture("FinalBlurMap", r.FinalBlurSurface->GetTexture());
  r.RadialBlurShader->SetEffectParamTexture("Tex", r.RadialBlurSurface->GetTexture());
}

// Sets all five properties, so no material made here depends on the factory's defaults, and
// returns the index by which the material is used.
int MaterialFrom(const char* name, gfx::Color ambient, gfx::Color diffuse, gfx::Color specular, gfx::Color emissive,
                 float power) {
  gfx::MaterialFactory& f = *TV.MaterialFactory;
  int m = f.CreateMaterial(name);
  f.SetAmbient(m, ambient);
  f.SetDiffuse(m, diffuse);
  f.SetSpecular(m, specular);
  f.SetEmissive(m, emissive);
  f.SetPower(m, power);
  return m;
}

}  // namespace

void LoadCommonTextures() {
  gfx::TextureFactory& tf = *TV.TextureFactory;
  int index = 0;
  for (const TextureFile& t : kTextureFiles) {
    // Indexes 0, 1 and 2 (noise, chrome and leather) get no key. The counter moves on before the
    // load, so a texture that fails does not shift the keys of those after it.
    int key = index++ < 3 ? kColorKeyNone : kColorKeyMagenta;
    try {
      tf.LoadTexture(os::ProgramDir() + t.Path, t.Name, -1, -1, key);
    } catch (const GameError& e) {
      // Whatever uses the texture draws without it; the log says which.
      os::LogLine(std::string("LoadCommonTextures : ") + e.what());
    }
  }
  // Plain one-colour textures for surfaces that need no image. The name blacktex is also looked up
  // below, to take the place of a reflection cube that is switched off.
  const struct {
    const char* Name;
    gfx::Color Colour;
  } colours[] = {{"rubbertex", {0.1f, 0.1f, 0.1f, 1}},
                 {"steeltex", {0.3f, 0.3f, 0.3f, 1}},
                 {"chrometex", {1, 1, 1, 1}},
                 {"blacktex", {0, 0, 0, 1}},
                 {"whitetex", {1, 1, 1, 1}}};
  for (const auto& c : colours) tf.CreateColorTexture(c.Name, c.Colour);
  // Six glass textures, all black, that differ only in alpha: glasstex0 has 0.5, glasstex2 has 0.7
  // and glasstex5 is opaque at 1.
  for (int n = 0; n <= 5; ++n)
    tf.CreateColorTexture("glasstex" + std::to_string(n), {0, 0, 0, 0.5f + 0.1f * float(n)});
}

void CreateShadersAndSurfaces(const TRenderResourceEvents& events) {
  TRenderResources& r = RenderResources;
  gfx::TextureFactory& tf = *TV.TextureFactory;
  gfx::Scene& scene = *TV.Scene;
  // The literal is in two parts because a and d are hex digits: written in one piece they would be
  // read as part of the \x82 escape.
  const char* kFailed = "b\xC5\x82" "ad shadera";

  r.CarShader = MakeShader("reflection_Material", "CarShader_ShadowMap_Noise.fx", kFailed, events);
  r.CarShader->SetEffectParamTexture("NoiseTex", tf.GetTexture("noise"));
  // Only the road takes the cars' shadow. Said outright, so the car and
  // glass effects are compiled without the shadow lookup: left unset, a
  // software renderer would still read the shadow map for every pixel of
  // them and throw the result away.
  r.CarShader->SetEffectParamBoolean("ShadowEnable", false);
  r.BasicLightShader = MakeShader("BasicLight", "BasicLight.fx", kFailed, events);
  r.BasicNoLightShader = MakeShader("BasicNoLight", "BasicRef_ShadowMap.fx", kFailed, events);
  r.BasicNoLightShader->SetEffectParamFloat("BLEND_FACTOR", 0.6f);
  r.BasicNoLightShader->SetEffectParamBoolean("ShadowEnable", false);
  r.ChromeShader = MakeShader("chrome2_2d", "chrome2.fx", kFailed, events);
  r.RoadShader = MakeShader("RoadShader", "RoadShader.fx", kFailed, events);
  r.RoadShader->SetEffectParamTexture("LightRaytexture", tf.GetTexture("lightray"));
  // Here the setting decides, unlike in the effects above, where the shadow is always off.
  r.RoadShader->SetEffectParamBoolean("ShadowEnable", Settings.carshadow);
  r.BloomShader = MakeShader("bloom", "bloom.fx", kFailed, events);
  r.BloomShader->SetTechnique("Bloom");
  r.RadialBlurShader = MakeShader("radial blur", "radialblur.fx", "b\xC5\x82" "ad shadera radialblur.fx", events);
  r.LightMapEmissiveShader = MakeShader("Basic_LightMap_Emmisive", "Basic_LightMap_Emmisive.fx", kFailed, events);
  r.LightMapShader = MakeShader("Basic_LightMap", "Basic_LightMap.fx", kFailed, events);

  // The road's reflection is faint: half the size is all it shows (see
  // reflection_cubes.h).
  r.RoadCubeMap = scene.CreateCubeRenderSurface("CMap2", RoadCubeSide(Settings.reflres), SurfaceFormatFromCode(22));
  // The bloom effect must have been through MakeShader by now, since the surfaces are created from
  // its declarations.
  CreateBloomSurfaces(r);
  // Width and height are the same setting, so the map is square.
  r.ShadowSurface = scene.CreateRenderSurface("shadowrs", Settings.shadowres, Settings.shadowres, SurfaceFormatFromCode(26));
  r.ShadowSurface->SetBackgroundColor({0, 0, 0, 0});
  r.CarCubeMap = scene.CreateCubeRenderSurface("CMap", Settings.reflres, SurfaceFormatFromCode(22));
  r.RadialBlurSurface = RadialBlurSurface(r);
  // The light camera only ever draws into the square shadow surface.
  if (TV.LightCamera) TV.LightCamera->SetAspect(1);

  // The cube surface exists whether or not car reflections are on; the setting only chooses which
  // texture the three effects read. The choice is made once here and FitScreenSurfaces does not
  // repeat it.
  int carReflection = Settings.carreflex ? r.CarCubeMap->GetTexture() : tf.GetTexture("blacktex");
  for (gfx::Shader* s : {r.CarShader, r.BasicNoLightShader, r.ChromeShader})
    s->SetEffectParamTexture("reflectionTex", carReflection);
  r.ChromeShader->SetEffectParamTexture("reflectionTexCH", tf.GetTexture("chrome"));
  if (Settings.roadreflex) {
    r.RoadShader->SetEffectParamTexture("gEnvTexture", r.RoadCubeMap->GetTexture());
  } else {
    r.RoadShader->SetEffectParamTexture("gEnvTexture", tf.GetTexture("blacktex"));
    // With the road reflection off its strength is set to 0 as well, besides the black texture.
    r.RoadShader->SetEffectParamFloat("RefIntens", 0);
  }
  // Comes last because it reads the bloom surfaces and the radial blur surface made above.
  BindScreenSurfaces(r);
}

void FitScreenSurfaces() {
  TRenderResources& r = RenderResources;
  gfx::Scene& scene = *TV.Scene;
  // The cameras are fitted in any case, even when there are no surfaces to make again yet.
  scene.FitCamerasToView();
  if (r.BloomShader == nullptr || r.SceneSurface == nullptr) return;  // before start-up made them
  // From here until BindScreenSurfaces the pointers and the effects' textures still refer to
  // destroyed surfaces, so nothing may draw in between. They go before the new ones are made,
  // which take the same names.
  for (gfx::RenderSurface* s :
       {r.SceneSurface, r.HBlurSurface, r.FinalBlurSurface, r.RadialBlurSurface})
    scene.DestroyRenderSurface(s);
  CreateBloomSurfaces(r);
  r.RadialBlurSurface = RadialBlurSurface(r);
  BindScreenSurfaces(r);
}

// Needs only the material factory, not the effects or surfaces. The colours passed to MaterialFrom
// are ambient, diffuse, specular and emissive, in that order, followed by the specular power.
void CreateMaterials() {
  TRenderResources& r = RenderResources;
  gfx::MaterialFactory& f = *TV.MaterialFactory;
  r.BasicMaterial = f.CreateLightMaterial("basic material", {1, 1, 1, 1}, 0.2f, 0.1f);
  r.MatFlat = f.CreateLightMaterial("mat flat", {1, 1, 1, 1}, 1, 0);
  r.CarWindows = MaterialFrom("CarWindows", {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0.75f, 0.75f, 0.75f, 1}, {0, 0, 0, 0}, 40);
  r.MatChrome = MaterialFrom("matChrome", {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 20);
  r.MatPeople = MaterialFrom("matPeople", {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 0}, {0, 0, 0, 0}, 20);
  r.MatRefective = MaterialFrom("matRefective", {0.7f, 0.7f, 0.7f, 0.25f}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 20);
  r.MatGold = MaterialFrom("matGold", {0.5f, 0.4f, 0, 1}, {1, 0.8f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, {0, 0, 0, 0}, 20);
  r.MatRubber = MaterialFrom("matRubber", {0.3f, 0.3f, 0.3f, 1}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {0, 0, 0, 0}, 85);
  // With a black specular colour there is no highlight, so the power of 0 has no bearing on the
  // look.
  r.MatGlobalNoSpec = MaterialFrom("matGlobal_NoSpec", {0.25f, 0.25f, 0.25f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0);
  r.MatGlobal = MaterialFrom("matGlobal", {0.25f, 0.25f, 0.25f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 20);
  r.MatGlobalTinted =
      MaterialFrom("matGlobal_Tinted", {0.05f, 0.05f, 0.05f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0, 0, 0, 1}, 20);
  r.MatSteel = MaterialFrom("matSteel", {0.25f, 0.25f, 0.25f, 1}, {0.7f, 0.7f, 0.7f, 1}, {0.1f, 0.1f, 0.1f, 0.1f}, {0, 0, 0, 1}, 20);
  r.MatGlobalMat = MaterialFrom("matGlobalMat", {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 120);
  r.MatBuildings = MaterialFrom("matBuildings", {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 20);
  r.MatRedLights = MaterialFrom("matRedLights", {1, 0.5f, 0.5f, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}, 20);
  // The emissive colour is added whatever light falls on the material, so these lamps do not go
  // dark at night.
  r.MatWhiteLights =
      MaterialFrom("matWhiteLights", {1, 1, 0.95f, 1}, {1, 1, 0.95f, 1}, {1, 1, 0.95f, 0}, {0.5f, 0.5f, 0.45f, 0}, 20);
  r.MatOrangeStandLights =
      MaterialFrom("matOrangeStandLights", {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, {1, 1, 1, 0}, {0.25f, 0.125f, 0, 1}, 20);
  r.MatWhiteStandLights = MaterialFrom("matWhiteStandLights", {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1},
                                       {1, 1, 0.95f, 0}, {0.2f, 0.2f, 0.2f, 0}, 20);
  r.MatRedStandLights = MaterialFrom("matRedStandLights", {1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}, 20);
  r.MatLeatherMat =
      MaterialFrom("matLeatherMat", {0.05f, 0.05f, 0.05f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0, 0, 0, 0}, 85);
  // HazardWhite is a fixed index held by the class, so no material is created for it and no field
  // is assigned; only its properties are set.
  f.SetAmbient(TRenderResources::HazardWhite, {0.25f, 0.25f, 0.25f, 1});
  // A diffuse of 2 doubles the lit colour: a texture value of 0.5 in full white light already
  // comes out as 1.
  f.SetDiffuse(TRenderResources::HazardWhite, {2, 2, 2, 1});
  f.SetSpecular(TRenderResources::HazardWhite, {0.9f, 0.9f, 0.9f, 1});
  f.SetEmissive(TRenderResources::HazardWhite, {0, 0, 0, 1});
  f.SetPower(TRenderResources::HazardWhite, 20);
}
