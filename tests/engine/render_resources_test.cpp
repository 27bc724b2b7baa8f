/*
 * Tests what start-up puts into RenderResources: shaders with their fixed parameters, surfaces,
 * textures and shared materials, and the links between them. CreateAll reads Settings while it
 * creates, so a test changes them first and then reads the results back through the handles or by
 * name. Tests that create repeatedly destroy the surfaces before each round. The two tests about
 * bad or missing files point the program folder at a temporary directory and call the loading
 * steps themselves.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_rig.h"
#include "platform/os/game_error.h"

namespace {

// Report is a plain function with no state of its own, so the messages are gathered here. The list
// outlives a test and must be cleared before use.
std::vector<std::string> reported;
void Report(const std::string& text) { reported.push_back(text); }

// Creates nothing in its set-up, so that each test can change settings or the program folder
// before the resources are made.
class RenderResourcesTest : public EngineRig {};

// Each handle must be the very object the scene returns for that name, so that code using the
// field and code looking up the name set parameters on the same shader.
TEST_F(RenderResourcesTest, ShadersLoadInOrderWithTheirFixedParameters) {
  CreateAll();
  const TRenderResources& r = RenderResources;
  const struct {
    gfx::Shader* Shader;
    const char* Name;
  } order[] = {{r.CarShader, "reflection_Material"},     {r.BasicLightShader, "BasicLight"},
               {r.BasicNoLightShader, "BasicNoLight"},   {r.ChromeShader, "chrome2_2d"},
               {r.RoadShader, "RoadShader"},             {r.BloomShader, "bloom"},
               {r.RadialBlurShader, "radial blur"},      {r.LightMapEmissiveShader, "Basic_LightMap_Emmisive"},
               {r.LightMapShader, "Basic_LightMap"}};
  for (const auto& o : order) {
    // Stops here on a null handle, because the checks below dereference it.
    ASSERT_NE(o.Shader, nullptr) << o.Name;
    EXPECT_EQ(o.Shader->Name(), o.Name);
    EXPECT_TRUE(o.Shader->Loaded()) << o.Name << ": " << o.Shader->Error();
    EXPECT_EQ(scene->GetShader(o.Name), o.Shader);
  }
  EXPECT_EQ(r.CarShader->ParamTexture("NoiseTex"), textures->GetTexture("noise"));
  EXPECT_FLOAT_EQ(r.BasicNoLightShader->ParamFloat("BLEND_FACTOR"), 0.6f);
  EXPECT_EQ(r.RoadShader->ParamTexture("LightRaytexture"), textures->GetTexture("lightray"));
  EXPECT_TRUE(r.RoadShader->ParamBool("ShadowEnable"));
  EXPECT_EQ(r.BloomShader->Technique(), "Bloom");
  EXPECT_EQ(r.BloomShader->PassCount(), 4);
  const gfx::ShaderValue* size = r.BloomShader->Param("WindowSize");
  // Param gives null for a parameter that was never set, so this has to hold before the value is
  // read.
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(std::get<gfx::Vec2>(*size), gfx::Vec2(800, 600));
  // Every effect names the parameters the game sets on it.
  EXPECT_TRUE(r.RoadShader->Declares("RefIntens"));
  // Declares asks whether the effect knows a parameter, not whether it has a value: RefIntens is
  // declared even when nothing has set it.
  EXPECT_TRUE(r.RoadShader->Declares("ShadowMatrix"));
  EXPECT_TRUE(r.RoadShader->Declares("LightRayMatrix2"));
  EXPECT_TRUE(r.RadialBlurShader->Declares("CenterStart"));
  EXPECT_TRUE(r.CarShader->Declares("specialpaint"));
  EXPECT_TRUE(r.BloomShader->Declares("GlowIntensity"));
}

// Shadow map and car cube take their settings unchanged, and the road cube takes half, so 512
// gives 256. The other surfaces follow the 800 by 600 screen: full size for the radial blur, half
// for the scene copy (400 by 300) and a quarter for the two glow blurs (200 by 150).
TEST_F(RenderResourcesTest, SurfacesTakeTheirSizesFromTheSettingsAndTheBloomEffect) {
  const struct {
    int ShadowRes, ReflRes;
  } cases[] = {{1024, 256}, {2048, 512}, {4096, 1024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ShadowRes) + "/" + std::to_string(c.ReflRes));
    // The next CreateAll makes surfaces under the same names in other sizes, so the old ones go
    // first.
    scene->DestroyAllSurfaces();
    Settings.shadowres = c.ShadowRes;
    Settings.reflres = c.ReflRes;
    CreateAll();
    const TRenderResources& r = RenderResources;
    EXPECT_EQ(r.ShadowSurface->Name(), "shadowrs");
    EXPECT_EQ(r.ShadowSurface->Width(), c.ShadowRes);
    EXPECT_EQ(r.ShadowSurface->Height(), c.ShadowRes);
    EXPECT_EQ(r.ShadowSurface->Format(), gfx::SurfaceFormat::Depth);
    EXPECT_EQ(r.ShadowSurface->BackgroundColor(), (gfx::Color{0, 0, 0, 0}));
    for (gfx::RenderSurface* cube : {r.CarCubeMap, r.RoadCubeMap}) EXPECT_TRUE(cube->IsCube());
    EXPECT_EQ(r.CarCubeMap->Width(), c.ReflRes);
    // The road's faint reflection needs half the size.
    EXPECT_EQ(r.RoadCubeMap->Width(), c.ReflRes / 2);
    EXPECT_EQ(r.CarCubeMap->Name(), "CMap");
    EXPECT_EQ(r.RoadCubeMap->Name(), "CMap2");
    // The frame's copy for the post effects is half the screen's size.
    EXPECT_EQ(r.SceneSurface->Width(), 400);
    EXPECT_EQ(r.SceneSurface->Height(), 300);
    for (gfx::RenderSurface* s : {r.HBlurSurface, r.FinalBlurSurface}) {
      EXPECT_EQ(s->Width(), 200);
      EXPECT_EQ(s->Height(), 150);
      EXPECT_EQ(s->BackgroundColor(), gfx::kBlack);
    }
    // The shaders hold texture numbers, not surfaces, so every round must bind them again to the
    // surfaces just made.
    EXPECT_EQ(r.BloomShader->ParamTexture("SceneMap"), r.SceneSurface->GetTexture());
    EXPECT_EQ(r.BloomShader->ParamTexture("HBlurMap"), r.HBlurSurface->GetTexture());
    EXPECT_EQ(r.BloomShader->ParamTexture("FinalBlurMap"), r.FinalBlurSurface->GetTexture());
    // The radial blur smears its own full-size copy of the frame.
    EXPECT_EQ(r.RadialBlurShader->ParamTexture("Tex"), r.RadialBlurSurface->GetTexture());
    EXPECT_EQ(r.RadialBlurSurface->Width(), 800);
  }
}

// All four combinations are tried, to show that the car setting leaves the road shader alone and
// the road setting leaves the car shaders alone.
TEST_F(RenderResourcesTest, ReflectionSettingsChooseWhatTheShadersReflect) {
  const struct {
    bool CarReflex, RoadReflex;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("carreflex ") + (c.CarReflex ? "on" : "off") + ", roadreflex " + (c.RoadReflex ? "on" : "off"));
    scene->DestroyAllSurfaces();
    Settings.carreflex = c.CarReflex;
    Settings.roadreflex = c.RoadReflex;
    CreateAll();
    const TRenderResources& r = RenderResources;
    int black = textures->GetTexture("blacktex");
    // An unknown texture name gives -1, which would be a meaningless value to compare the shaders
    // against.
    ASSERT_GT(black, 0);
    int expected = c.CarReflex ? r.CarCubeMap->GetTexture() : black;
    for (gfx::Shader* s : {r.CarShader, r.BasicNoLightShader, r.ChromeShader})
      EXPECT_EQ(s->ParamTexture("reflectionTex"), expected) << s->Name();
    // Chrome keeps its studio reflection either way.
    EXPECT_EQ(r.ChromeShader->ParamTexture("reflectionTexCH"), textures->GetTexture("chrome"));
    EXPECT_EQ(r.RoadShader->ParamTexture("gEnvTexture"), c.RoadReflex ? r.RoadCubeMap->GetTexture() : black);
    // Both cases with the road reflection on come before those with it off, so no earlier round
    // has set RefIntens to zero when null is expected. With it off, the fallback of -1 makes an
    // unset parameter fail instead of passing as zero.
    if (c.RoadReflex) EXPECT_EQ(r.RoadShader->Param("RefIntens"), nullptr) << "left to the track's tuning";
    else EXPECT_FLOAT_EQ(r.RoadShader->ParamFloat("RefIntens", -1), 0.0f);
  }
}

TEST_F(RenderResourcesTest, CarShadowSettingSwitchesTheRoadShadow) {
  Settings.carshadow = false;
  CreateAll();
  // The fallback is true, so the check passes only if the parameter was really set to false.
  EXPECT_FALSE(RenderResources.RoadShader->ParamBool("ShadowEnable", true));
}

// Two kinds of failure are tried, a file that does not compile into a usable effect and a file
// that is absent. Neither may throw or keep the later shaders, surfaces and materials from being
// made.
TEST_F(RenderResourcesTest, AnEffectThatFailsShowsTheMessageAndStartUpGoesOn) {
  // A program folder with the shipped effects, one broken and one missing.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("halvex-fx-" + std::to_string(::getpid()));
  // A folder left by an earlier process with the same id would make copy_file fail, since it does
  // not overwrite existing files.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "shaders");
  for (const auto& f : std::filesystem::directory_iterator(std::string(HALVEX_GAME_DIR) + "/shaders"))
    std::filesystem::copy_file(f.path(), dir / "shaders" / f.path().filename());
  // Opening the stream empties the copied file, and the temporary closes at the end of the
  // statement, so the broken text is on disk before the shaders load.
  std::ofstream(dir / "shaders" / "BasicLight.fx") << "@vertex v\nvoid main() {}\n";  // no technique
  std::filesystem::remove(dir / "shaders" / "radialblur.fx");
  os::SetProgramDir(dir.string());
  // Paths already looked up may still point into the previous program folder, so the cache is
  // dropped after the switch.
  os::ClearPathCache();
  reported.clear();
  TRenderResourceEvents events;
  events.ShaderFailed = Report;
  // The steps are called one by one because the middle one needs the events carrying the Report
  // handler.
  ASSERT_NO_THROW(LoadCommonTextures());
  ASSERT_NO_THROW(CreateShadersAndSurfaces(events));
  ASSERT_NO_THROW(CreateMaterials());
  // One message per failure, in load order; only the missing file is named. The literals are split
  // because a hex escape takes in every hex digit that follows, and the letters a and d would
  // count as such.
  EXPECT_EQ(reported, (std::vector<std::string>{"b\xC5\x82" "ad shadera", "b\xC5\x82" "ad shadera radialblur.fx"}));
  const TRenderResources& r = RenderResources;
  // A failed shader keeps its object and only reports that it is not loaded, so code holding the
  // handle can ask it instead of testing for null.
  EXPECT_FALSE(r.BasicLightShader->Loaded());
  EXPECT_FALSE(r.RadialBlurShader->Loaded());
  EXPECT_TRUE(r.BasicNoLightShader->Loaded()) << "the shaders after the broken one still load";
  EXPECT_TRUE(r.LightMapShader->Loaded());
  ASSERT_NE(r.SceneSurface, nullptr);
  ASSERT_NE(r.CarCubeMap, nullptr);
  EXPECT_GE(r.MatLeatherMat, 0) << "the materials are still made";
  // The post effects skip the unusable radial blur without drawing anything.
  PostEffects.RadialBlurActive = true;
  ApplyRadialBlur();
  EXPECT_EQ(engine->Record().PostPasses, 0);
  std::filesystem::remove_all(dir);
}

// The first list comes from image files, the second is made in code as single pixels. The glass
// textures are black with an alpha of 0.5 plus 0.1 for each step of their number, so glasstex3 has
// 0.8 and glasstex5 is opaque.
TEST_F(RenderResourcesTest, CommonTexturesAndTheColourTexturesMadeInCode) {
  CreateAll();
  for (const char* name : {"noise", "chrome", "leathertex", "brakerotor", "lightray", "pSmoke", "Tacho-SPEED",
                           "Tacho-RPM", "Tacho-ARROW", "Tacho-Limiter", "Tacho-ARROWWhite", "Tacho-Boost", "Steer",
                           "yellow", "cursor", "cursororbit", "cursorzoom", "loading"})
    EXPECT_GT(textures->GetTexture(name), 0) << name;
  const struct {
    const char* Name;
    gfx::Color Pixel;
  } colours[] = {{"rubbertex", {0.1f, 0.1f, 0.1f, 1}}, {"steeltex", {0.3f, 0.3f, 0.3f, 1}},
                 {"chrometex", {1, 1, 1, 1}},          {"blacktex", {0, 0, 0, 1}},
                 {"whitetex", {1, 1, 1, 1}},           {"glasstex0", {0, 0, 0, 0.5f}},
                 {"glasstex3", {0, 0, 0, 0.8f}},       {"glasstex5", {0, 0, 0, 1.0f}}};
  for (const auto& c : colours) {
    int id = textures->GetTexture(c.Name);
    ASSERT_GT(id, 0) << c.Name;
    EXPECT_EQ(textures->Width(id), 1);
    EXPECT_TRUE(gfx::NearlyEqual(textures->GetPixel(id, 0, 0), c.Pixel)) << c.Name;
  }
}

// The program folder is empty here, so a texture read from a file is looked up as -1, while one
// made in code still exists.
TEST_F(RenderResourcesTest, MissingTextureFilesAreLoggedAndLeftOut) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("halvex-notex-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  os::SetProgramDir(dir.string());
  os::ClearPathCache();
  ASSERT_NO_THROW(LoadCommonTextures());
  EXPECT_EQ(textures->GetTexture("loading"), -1);
  EXPECT_GT(textures->GetTexture("glasstex5"), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(RenderResourcesTest, SharedMaterialsAndHazardWhiteAtIndexZero) {
  CreateAll();
  const TRenderResources& r = RenderResources;
  const char* names[] = {"basic material", "mat flat", "CarWindows", "matChrome", "matPeople", "matRefective",
                         "matGold", "matRubber", "matGlobal_NoSpec", "matGlobal", "matGlobal_Tinted", "matSteel",
                         "matGlobalMat", "matBuildings", "matRedLights", "matWhiteLights", "matOrangeStandLights",
                         "matWhiteStandLights", "matRedStandLights", "matLeatherMat"};
  // Starting from 0 means that no named material may take index 0, which belongs to HazardWhite;
  // each later name must have a higher index than the one before.
  int previous = 0;
  for (const char* n : names) {
    int m = materials->GetMaterialByName(n);
    EXPECT_GT(m, previous) << n << " is made in table order";
    previous = m;
  }
  EXPECT_EQ(r.MatLeatherMat, materials->GetMaterialByName("matLeatherMat"));
  // These values pin details that are easily lost. The diffuse of 2 in HazardWhite must not be
  // clamped to 1, the alpha of specular and emissive differs between materials, and the orange
  // stand light emits a quarter of its diffuse colour: 1 and 0.5 become 0.25 and 0.125.
  const struct {
    int Index;
    gfx::Color Ambient, Diffuse, Specular, Emissive;
    float Power;
  } cases[] = {
      {r.BasicMaterial, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, {0, 0, 0, 0}, 20},
      {r.MatFlat, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}, 20},
      {r.CarWindows, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0.75f, 0.75f, 0.75f, 1}, {0, 0, 0, 0}, 40},
      {r.MatGold, {0.5f, 0.4f, 0, 1}, {1, 0.8f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, {0, 0, 0, 0}, 20},
      {r.MatSteel, {0.25f, 0.25f, 0.25f, 1}, {0.7f, 0.7f, 0.7f, 1}, {0.1f, 0.1f, 0.1f, 0.1f}, {0, 0, 0, 1}, 20},
      {r.MatWhiteLights, {1, 1, 0.95f, 1}, {1, 1, 0.95f, 1}, {1, 1, 0.95f, 0}, {0.5f, 0.5f, 0.45f, 0}, 20},
      {r.MatOrangeStandLights, {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, {1, 1, 1, 0}, {0.25f, 0.125f, 0, 1}, 20},
      {TRenderResources::HazardWhite, {0.25f, 0.25f, 0.25f, 1}, {2, 2, 2, 1}, {0.9f, 0.9f, 0.9f, 1}, {0, 0, 0, 1}, 20},
  };
  for (const auto& c : cases) {
    const gfx::Material& m = materials->Get(c.Index);
    SCOPED_TRACE(m.Name);
    EXPECT_TRUE(gfx::NearlyEqual(m.Ambient, c.Ambient, 1e-4f));
    EXPECT_TRUE(gfx::NearlyEqual(m.Diffuse, c.Diffuse, 1e-4f));
    EXPECT_TRUE(gfx::NearlyEqual(m.Specular, c.Specular, 1e-4f));
    EXPECT_TRUE(gfx::NearlyEqual(m.Emissive, c.Emissive, 1e-4f));
    EXPECT_FLOAT_EQ(m.Power, c.Power);
  }
}

}  // namespace
