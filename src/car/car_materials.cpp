// The car's own materials (paint, second paint, stop lights), the material
// types of model groups, the body specials' effect on them, and the lights.
#include <algorithm>
#include <string_view>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/ini_file.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

namespace {

// Where a group's material comes from. Keep leaves the one the model has, Paint, Paint2 and
// StopLight use the car's own materials, Named looks up MaterialName in the factory, and Index0
// takes material number 0.
enum class Mat { Keep, Paint, Paint2, StopLight, Named, Index0 };
enum class Tex { None, Layer0 };

// One row of the table below. TextureName counts only with Tex::Layer0 and MaterialName only with
// Mat::Named; other rows leave them empty.
struct MaterialType {
  std::string_view Name;
  Tex Texture;
  std::string_view TextureName;
  Mat Material;
  std::string_view MaterialName;
  std::string_view Shader;
};

// What each material type of a ".mi" file gives a model group.
constexpr MaterialType kTypes[] = {
    {"body", Tex::None, "", Mat::Paint, "", "reflection_Material"},
    {"bodyspecial", Tex::None, "", Mat::Paint, "", "reflection_Material"},
    {"bodymat", Tex::None, "", Mat::Paint, "", "BasicLight"},
    {"body2", Tex::None, "", Mat::Paint2, "", "BasicNoLight"},
    {"bodytex", Tex::Layer0, "whitetex", Mat::Paint, "", "reflection_Material"},
    {"basic", Tex::None, "", Mat::Named, "matGlobal", "BasicLight"},
    {"brakerotor", Tex::Layer0, "brakerotor", Mat::Named, "matGlobal", "BasicLight"},
    {"basicmat", Tex::Layer0, "blacktex", Mat::Named, "matGlobalMat", "BasicLight"},
    {"basicnospec", Tex::None, "", Mat::Named, "matGlobal_NoSpec", "BasicLight"},
    {"driver", Tex::None, "", Mat::Named, "matGlobalMat", "BasicLight"},
    {"rubber", Tex::Layer0, "rubbertex", Mat::Named, "matRubber", "BasicLight"},
    {"rubbernotex", Tex::None, "", Mat::Named, "matRubber", "BasicLight"},
    {"steel", Tex::Layer0, "steeltex", Mat::Named, "matSteel", "reflection_Material"},
    {"leather", Tex::Layer0, "leathertex", Mat::Named, "matLeatherMat", "BasicLight"},
    {"leathernotex", Tex::None, "", Mat::Named, "matLeatherMat", "BasicLight"},
    {"chrome", Tex::Layer0, "chrometex", Mat::Named, "matChrome", "chrome2_2d"},
    {"chromenotex", Tex::None, "", Mat::Named, "matChrome", "chrome2_2d"},
    {"gold", Tex::Layer0, "chrometex", Mat::Named, "matGold", "chrome2_2d"},
    {"goldnotex", Tex::None, "", Mat::Named, "matGold", "chrome2_2d"},
    {"basicref", Tex::None, "", Mat::Named, "matGlobal", "BasicNoLight"},
    {"basicreftex", Tex::Layer0, "whitetex", Mat::Named, "matGlobal", "BasicNoLight"},
    {"basicrefrim", Tex::None, "", Mat::Named, "matGlobal", "BasicNoLight"},
    {"basicref_steel", Tex::Layer0, "steeltex", Mat::Named, "matSteel", "BasicNoLight"},
    {"basicref_steel_notex", Tex::None, "", Mat::Named, "matSteel", "BasicNoLight"},
    {"hazard", Tex::None, "", Mat::Named, "matGlobal", "BasicNoLight"},
    {"hazard_tinted", Tex::None, "", Mat::Named, "matGlobal_Tinted", "BasicNoLight"},
    {"hazard_white", Tex::None, "", Mat::Index0, "", "BasicNoLight"},
    {"glass", Tex::None, "", Mat::Named, "CarWindows", "BasicNoLight"},
    {"headlights", Tex::None, "", Mat::Named, "matWhiteLights", "BasicNoLight"},
    {"standlights", Tex::None, "", Mat::Named, "matOrangeStandLights", "BasicNoLight"},
    {"standlights_white", Tex::None, "", Mat::Named, "matWhiteLights", "BasicNoLight"},
    {"standlights_red", Tex::None, "", Mat::Keep, "", "BasicNoLight"},
    {"stoplights", Tex::None, "", Mat::StopLight, "", "BasicNoLight"},
    {"revlight", Tex::None, "", Mat::Named, "matGlobal", "BasicNoLight"},
};

// Matches the whole name, case included. Null means an unknown type, which ApplyGroupMaterial
// leaves alone.
const MaterialType* FindType(const std::string& name) {
  for (const MaterialType& t : kTypes)
    if (t.Name == name) return &t;
  return nullptr;
}

// The callers set a material only when the result is 0 or more, so -1 keeps whatever the group
// already has.
int NamedMaterial(std::string_view name) {
  return TV.MaterialFactory ? TV.MaterialFactory->GetMaterialByName(name) : -1;
}

int NamedTexture(const std::string& name) {
  return TV.TextureFactory ? TV.TextureFactory->GetTexture(name) : -1;
}

gfx::Shader* NamedShader(std::string_view name) {
  return TV.Scene ? TV.Scene->GetShader(name) : nullptr;
}

// The option the glass and every rim group get: both are seen through
// (glass is tinted, spokes leave gaps), so they blend and show both faces.
void SeeThroughGroup(gfx::Mesh& mesh, int group, bool blend) {
  if (blend) mesh.SetBlendingMode(gfx::BlendMode::Alpha, group);
  mesh.SetDoubleSided(true, group);
}

// Groups outside the mesh and unknown material names are skipped, so callers can pass a light
// group without first checking that this body has one.
void SetLightMaterial(gfx::Mesh* mesh, int group, const char* material) {
  if (mesh == nullptr || group < 0 || group >= mesh->GroupCount()) return;
  const int m = NamedMaterial(material);
  if (m >= 0) mesh->SetMaterial(m, group);
}

}  // namespace

// Turns a group's type from the model file into the one the fitted body specials give it. Each
// test sees the type left by the tests before it, so their order is the priority. For "body" that
// is slot 1, 3, 2, then 9: with 1 and 3 both fitted it becomes "chromenotex", and slot 3 no longer
// matches. The two flags are only ever raised here, so the caller must clear them before the first
// group.
std::string BodyModMaterialType(const std::string& type, const std::array<bool, kBodyModSlots>& fitted,
                                bool& tintedLights, bool& specialPaint) {
  std::string t = type;
  // Runs before slot 1, so only chrome named in the model file turns to gold; a body chromed by
  // slot 1 stays chrome.
  if (fitted[4]) {
    if (t == "chromenotex") t = "goldnotex";
    else if (t == "chrome") t = "gold";
  }
  // Comes before slot 6, so with both fitted rubber ends up gold, not chrome.
  if (fitted[5] && t == "rubber") t = "gold";
  if (fitted[1] && t == "body") t = "chromenotex";
  if (fitted[6] && t == "rubber") t = "chrome";
  if (fitted[3] && t == "body") t = "bodymat";
  if (fitted[2] && t == "body") t = "goldnotex";
  // The group stops being "glass", so ApplyBodyMaterials no longer records it as GlassGroup and
  // DrawCar draws it along with the body.
  if (fitted[7] && t == "glass") t = "chrome";
  if (fitted[8]) {
    if (t == "hazard" || t == "standlights" || t == "standlights_white" || t == "standlights_red" ||
        t == "revlight")
      t = "hazard_tinted";
    // Raised whatever the type of this group, since UpdateStopLights uses it for the stop lights,
    // whose type is not changed here.
    tintedLights = true;
  }
  if (fitted[9]) {
    if (t == "body") t = "bodyspecial";
    specialPaint = true;
  }
  return t;
}

// Starts an empty car, destroying an earlier one first. The group number is cut to 8 bits before
// it is used, so 256 becomes 0. It is also the suffix of the material names, which keeps the paint
// of cars in different groups apart. Initialised ends up false, and the drawing and effects do
// nothing until it is set.
void TCarUnit::Create(int group) {
  if (Created) Destroy();
  CarGroup = static_cast<std::uint8_t>(group);
  const std::string g = std::to_string(CarGroup);
  if (TV.MaterialFactory) {
    gfx::MaterialFactory& mf = *TV.MaterialFactory;
    PaintMaterial = mf.CreateMaterial("matPaint" + g);
    Paint2Material = mf.CreateMaterial("matPaint2" + g);
    StopLightMaterial = mf.CreateMaterial("matStopLight" + g);
    mf.SetAmbient(PaintMaterial, {0.25f, 0.125f, 0, 0});
    mf.SetDiffuse(PaintMaterial, {1, 0.5f, 0, 1});
    mf.SetAmbient(Paint2Material, {1, 1, 1, 0});
    mf.SetDiffuse(Paint2Material, {1, 0.5f, 0, 1});
    // Specular, emissive and power are not touched by SetPaint or SetPaint2, so these values
    // outlast later colour changes.
    for (int m : {PaintMaterial, Paint2Material}) {
      mf.SetSpecular(m, {0.5f, 0.5f, 0.5f, 1});
      mf.SetEmissive(m, {0, 0, 0, 1});
      mf.SetPower(m, 30);
    }
  }
  // Arguments run alpha, blue, green, red, so this is orange: red 1, green 0.5, blue 0. Both calls
  // need the material ids from above and replace the ambient and diffuse colours just set.
  SetPaint(0.1f, 0, 0.5f, 1);
  SetPaint2(0.1f, 1, 1, 1);
  Initialised = LightsOn = TintedLights = SpecialPaint = false;
  BlurFrameCounter = SoundFrameCounter = 0;
  SoundsStarted1 = SoundsStarted2 = false;
  GearChangeSound = CollidedFlag = false;
  PenaltyCount = 0;
  PenaltyCooldown = 1;
  SparksTimer = 0;
  ChaseCam.z = 4;
  ExhaustModel = "1";
  Created = true;
  os::LogLine("Empty Car Created , group " + g);
}

void TCarUnit::SetPaint(float alpha, float blue, float green, float red) {
  PaintR = red;
  PaintG = green;
  PaintB = blue;
  PaintAlpha = alpha;
  if (TV.MaterialFactory && PaintMaterial >= 0) {
    TV.MaterialFactory->SetDiffuse(PaintMaterial, {0.8f * red, 0.8f * green, 0.8f * blue, 1});
    TV.MaterialFactory->SetAmbient(PaintMaterial, {0.2f * red, 0.2f * green, 0.2f * blue, alpha});
  }
}

// Same argument order and split as SetPaint, for the material that "body2" groups use.
void TCarUnit::SetPaint2(float alpha, float blue, float green, float red) {
  Paint2R = red;
  Paint2G = green;
  Paint2B = blue;
  Paint2Alpha = alpha;
  if (TV.MaterialFactory && Paint2Material >= 0) {
    TV.MaterialFactory->SetDiffuse(Paint2Material, {0.8f * red, 0.8f * green, 0.8f * blue, 1});
    TV.MaterialFactory->SetAmbient(Paint2Material, {0.2f * red, 0.2f * green, 0.2f * blue, alpha});
  }
}

// Applies one row of the table to a group: texture, material and shader. A group number outside
// the mesh changes nothing, so numbers read from a file can be passed straight in.
void TCarUnit::ApplyGroupMaterial(gfx::Mesh& mesh, int group, const std::string& type) {
  if (group < 0 || group >= mesh.GroupCount()) return;
  const MaterialType* t = FindType(type);
  if (t == nullptr) return;  // unknown types keep the model's own settings
  if (type == "glass") SeeThroughGroup(mesh, group, true);
  // This changes the paint material itself, not just this group, so every group painted with it
  // loses its highlights.
  if (type == "bodymat" && TV.MaterialFactory && PaintMaterial >= 0)
    TV.MaterialFactory->SetSpecular(PaintMaterial, {0, 0, 0, 1});
  if (t->Texture == Tex::Layer0) mesh.SetTextureEx(0, NamedTexture(std::string(t->TextureName)), group);
  int material = -1;
  switch (t->Material) {
    case Mat::Keep: break;
    case Mat::Paint: material = PaintMaterial; break;
    case Mat::Paint2: material = Paint2Material; break;
    case Mat::StopLight: material = StopLightMaterial; break;
    case Mat::Named: material = NamedMaterial(t->MaterialName); break;
    case Mat::Index0: material = 0; break;
  }
  // Index0 passes this test with 0; Keep and a failed lookup leave -1 and so the group's present
  // material.
  if (material >= 0) mesh.SetMaterial(material, group);
  mesh.SetShader(NamedShader(t->Shader), group);
}

// Section names are the group numbers and "t" holds the type. Sections that are not numbers are
// skipped. Body specials play no part here; only ApplyBodyMaterials applies them.
void TCarUnit::ApplyMaterialFile(gfx::Mesh& mesh, const std::string& modelPathNoExt) {
  const os::IniFile mi(modelPathNoExt + ".mi");
  for (const std::string& section : mi.ReadSections()) {
    const int group = TextToIntDef(section, -1);
    if (group < 0) continue;
    ApplyGroupMaterial(mesh, group, mi.ReadString(section, "t", ""));
  }
}

// Dresses the whole body from its material file. The base texture goes on every group first, so
// the textures of single groups, and the glass tint last, can replace it. Along the way it records
// which groups the lights and the drawing switch, so it has to run before UpdateLightMaterials can
// find them.
void TCarUnit::ApplyBodyMaterials() {
  if (ChassisMesh == nullptr) return;
  gfx::Mesh& chassis = *ChassisMesh;
  const int base = !BodyTexture.empty() ? BodyTextureId : NamedTexture("chrometex");
  chassis.SetTexture(base, -1);
  StoplightsGroup = StandlightsGroup = StandlightsWhiteGroup = StandlightsRedGroup = kNoGroup;
  DriverGroup = BodyGroup = GlassGroup = kNoGroup;
  // Cleared here because BodyModMaterialType can only raise them; otherwise a removed special
  // would keep its effect.
  TintedLights = false;
  SpecialPaint = false;
  std::array<bool, kBodyModSlots> fitted{};
  for (int i = 0; i < kBodyModSlots; ++i) fitted[i] = !BodyMods[i].empty();

  const os::IniFile mi(os::ProgramDir() + "Models\\Cars\\" + BodyModel + ".mi");
  for (const std::string& section : mi.ReadSections()) {
    const int group = TextToIntDef(section, -1);
    if (group < 0 || group >= chassis.GroupCount()) continue;
    // Groups are recorded by the changed type. With slot 8 fitted, "standlights" arrives as
    // "hazard_tinted" and is not recorded, so UpdateLightMaterials leaves its tinted material
    // alone. If two sections share a type, the later one is recorded.
    const std::string type =
        BodyModMaterialType(mi.ReadString(section, "t", ""), fitted, TintedLights, SpecialPaint);
    // The groups the lights and the drawing switch, as the specials left them.
    if (type == "headlights") HeadlightsGroup = group;
    else if (type == "stoplights") StoplightsGroup = group;
    else if (type == "standlights") StandlightsGroup = group;
    else if (type == "standlights_white") StandlightsWhiteGroup = group;
    else if (type == "standlights_red") StandlightsRedGroup = group;
    else if (type == "driver") DriverGroup = group;
    else if (type == "body" || type == "bodyspecial" || type == "bodymat") BodyGroup = group;
    else if (type == "glass") GlassGroup = group;
    ApplyGroupMaterial(chassis, group, type);
  }
  // Has to follow the loop, which finds the glass. A tint of 2 picks "glasstex2". Glass that slot
  // 7 turned to chrome was not recorded and gets no tint.
  if (GlassGroup != kNoGroup)
    chassis.SetTexture(NamedTexture("glasstex" + std::to_string(GlassTint)), GlassGroup);
}

// Switches lights by swapping the material of their groups; with the lights off they all get
// "matGlobal". Stop lights are left out, as their brightness varies and UpdateStopLights sets it.
void TCarUnit::UpdateLightMaterials() {
  if (LightsOn) {
    SetLightMaterial(ChassisMesh, HeadlightsGroup, "matWhiteLights");
    SetLightMaterial(ChassisMesh, StandlightsGroup, "matOrangeStandLights");
    SetLightMaterial(ChassisMesh, StandlightsWhiteGroup, "matWhiteStandLights");
    SetLightMaterial(ChassisMesh, StandlightsRedGroup, "matRedStandLights");
  } else {
    for (int g : {HeadlightsGroup, StandlightsGroup, StandlightsWhiteGroup, StandlightsRedGroup})
      SetLightMaterial(ChassisMesh, g, "matGlobal");
  }
}

// Changes the stop light material's colours instead of swapping materials, so every group using it
// follows at once. It reads Brake, LightsOn and TintedLights, and must run again after any of them
// changes.
void TCarUnit::UpdateStopLights() {
  if (!TV.MaterialFactory || StopLightMaterial < 0) return;
  float b = static_cast<float>(std::clamp(Brake, 0.0, 1.0));
  // With the lights on, the stop lights glow a little even without braking: brake 0 gives 0.25,
  // and 0.9 is capped at 1.
  if (LightsOn) b = std::min(1.0f, b + 0.25f);
  const float e = b * 0.5f;
  gfx::MaterialFactory& mf = *TV.MaterialFactory;
  if (TintedLights) {
    // From dark grey to red as b rises: 0 gives 0.05 in all three channels, 1 gives 1.05, 0, 0.
    mf.SetAmbient(StopLightMaterial, {b + 0.05f, 0.05f - 0.05f * b, 0.05f - 0.05f * b, 0.5f});
    mf.SetDiffuse(StopLightMaterial, {b, 0, 0, 1});
  } else {
    // The same fade from a lighter grey: b 0 gives 0.35 in all three channels, 0.25 gives 0.6 red
    // with 0.2625 green and blue, and 1 gives 1.35, 0, 0.
    mf.SetAmbient(StopLightMaterial, {b + 0.35f, 0.35f - 0.35f * b, 0.35f - 0.35f * b, 0.5f});
    mf.SetDiffuse(StopLightMaterial, {b + 1, 1, 1, 1});
  }
  mf.SetSpecular(StopLightMaterial, {1, 1, 1, 0.2f});
  mf.SetEmissive(StopLightMaterial, {e, 0, 0, 1});
  mf.SetPower(StopLightMaterial, 20);
}
