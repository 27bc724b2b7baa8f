// Loading and unloading a location: sky, tuning, map meshes with their
// collision, loose objects with their bodies, smoke markers, flares,
// checkpoints and the ambient sound, in the order the engine log shows.
#include <algorithm>

#include "common/engine_objects.h"
#include "common/settings.h"
#include "engine/loading_screen.h"
#include "engine/render_resources.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/billboards.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/ascii.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "world/track_collision.h"
#include "world/track_files.h"
#include "world/track_unit.h"

using namespace track_detail;

// LoadMap sets this only after Load has returned, so code that runs during the load still sees the
// previous value. The destructor clears it only while it points at the unit being destroyed, so
// destroying an old location does not wipe the pointer of a newer one.
TTrackUnit* Track = nullptr;

namespace {

// The colour-key argument the game gives its glowing textures.
constexpr int kGlowColorKey = -327764;

// Serves the log lines only; nothing here opens the file through this path.
std::string TrackIniText(const std::string& name) {
  return os::ProgramDir() + "Models\\" + name + "\\track.ini";
}

gfx::Vec3 ToVec(const Vector3& v) { return {float(v.x), float(v.y), float(v.z)}; }

// A shader the scene does not have is passed over, so its setting is dropped and the load goes on.
void SetFloat(gfx::Scene& scene, const char* shader, const char* param, double value) {
  if (gfx::Shader* s = scene.GetShader(shader)) s->SetEffectParamFloat(param, float(value));
}

// What a slot's shader code sets: a shared material and an effect by its
// engine name.
int MaterialFor(int code) {
  const TRenderResources& r = RenderResources;
  switch (code) {
    case 4: return r.MatChrome;
    case 6: return r.MatPeople;
    case 7: return r.MatRefective;
    // Codes 1, 2, 3 and 5 end here. Code 0 and unknown codes do not reach this through
    // ApplyShaderCode, which returns as soon as ShaderFor gives null.
    default: return r.BasicMaterial;
  }
}

const char* ShaderFor(int code) {
  switch (code) {
    case 1: return "RoadShader";
    case 2:
    case 5: return "Basic_LightMap_Emmisive";
    case 3: return "Basic_LightMap";
    case 4:
    case 6: return "BasicLight";
    case 7: return "reflection_Material";
    default: return nullptr;
  }
}

// The codes come from the slots and, for code 4 only, from the loose objects. A negative material
// id leaves the mesh with the material it has, while the shader is still set.
void ApplyShaderCode(gfx::Scene& scene, gfx::TextureFactory& textures, gfx::Mesh& mesh, int code) {
  const char* shader = ShaderFor(code);
  if (shader == nullptr) return;  // 0 and unknown codes set nothing
  if (const int material = MaterialFor(code); material >= 0) mesh.SetMaterial(material);
  mesh.SetShader(scene.GetShader(shader));
  // Code 5 has the same shader and material as code 2; this texture in layer 1 is the whole
  // difference.
  if (code == 5) mesh.SetTextureEx(1, textures.GetTexture("chrometex"));
}

// Flags are only ever switched on: a false argument leaves the mesh as it is. CreateSlotMeshes
// passes false for `doubles` and sets that flag itself once the collision work is done; objects
// pass theirs straight in.
void ApplyLookFlags(gfx::Mesh& mesh, bool compact, bool alpha, bool doubles) {
  if (compact) mesh.Compact();
  if (alpha) {
    mesh.SetAlphaTest(true, 128);
    mesh.SetBlendingMode(gfx::BlendMode::Alpha);
  }
  if (doubles) mesh.SetDoubleSided(true);
}

}  // namespace

// Copies plain pointers and takes no ownership. The engine objects have to outlive the track,
// because UnLoadMap uses the scene, textures, atmosphere, particles, physics and sound again.
TTrackEngine TTrackEngine::FromTV() {
  TTrackEngine e;
  e.Scene = TV.Scene;
  e.Textures = TV.TextureFactory;
  e.Atmosphere = TV.Atmosphere;
  e.Particles = TV.PartSystem;
  e.MainCamera = TV.MainCamera;
  e.LightCamera = TV.LightCamera;
  e.Physics = TV.Physics;
  e.Sound = SoundManager.get();
  e.LoadingScreen = &RefreshLoadingScreen;
  return e;
}

std::unique_ptr<TTrackUnit> TTrackUnit::LoadMap(const std::string& name, int route) {
  return LoadMap(name, route, TTrackEngine::FromTV());
}

std::unique_ptr<TTrackUnit> TTrackUnit::LoadMap(const std::string& name, int route, const TTrackEngine& engine) {
  // These three are used without a further test during loading and unloading; particles, physics,
  // sound and the loading screen may be null and are tested where they are used. Throwing before
  // the unit exists also keeps UnLoadMap from running with a null scene.
  if (engine.Scene == nullptr || engine.Textures == nullptr || engine.Atmosphere == nullptr)
    throw GameError("TTrackUnit.LoadMap : the 3D scene does not exist yet");
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<TTrackUnit> track(new TTrackUnit());
  track->engine_ = engine;
  track->TrackName = name;
  // A failure part way leaves `track` to its destructor, which frees what
  // was made so far.
  track->Load(route);
  Track = track.get();
  return track;
}

TTrackUnit::~TTrackUnit() {
  // A destructor is noexcept by default, so an exception leaving it would end the program; it is
  // logged instead.
  try {
    UnLoadMap();
  } catch (const std::exception& e) {
    os::LogLine(std::string("TTrackUnit.UnLoadMap : ") + e.what());
  }
  if (Track == this) Track = nullptr;
}

void TTrackUnit::LoadingStep() {
  if (engine_.LoadingScreen) engine_.LoadingScreen();
}

void TTrackUnit::NoteTextures(const gfx::Mesh& mesh) {
  // Raises lastTexture_ to the highest id found in the four layers of each group. UnLoadMap
  // releases the range from SkyTexture up to it: with the sky at 40, a highest noted id of 52 and
  // a load that failed before the flares (FlareTexture still -1), ids 40 to 52 go.
  for (int g = 0; g < mesh.GroupCount(); ++g)
    for (int layer = 0; layer < 4; ++layer) lastTexture_ = std::max(lastTexture_, mesh.GetTextureEx(layer, g));
}

// The order matters. The sky comes first because its texture id opens the range UnLoadMap
// releases. ReadConfig has to fill the tuning before PushShaderSettings sends it, ReadStart the
// finish line before CreateMarkerSmoke tests it, and CreateSlotMeshes the meshes before
// CreateReflectionPieces cuts them up.
void TTrackUnit::Load(int route) {
  os::LogLine("TTrackUnit.LoadMap : " + TrackIniText(TrackName) + " : Begin");
  CreateSky();

  os::LogLine("TTrackUnit.LoadMap : ustawienia");
  ReadConfig(*this);
  if (!AmbientSound.empty() && engine_.Sound) {
    engine_.Sound->LoadSound(AmbientSound, 100, 0, true, false, true);
    // Set only after LoadSound returns. The later PlaySound and UnloadSound rely on this flag
    // alone, so it must stay false when there is no sound system.
    ambientLoaded_ = true;
  }

  os::LogLine("TTrackUnit.LoadMap : shadery setup");
  PushShaderSettings();

  os::LogLine("TTrackUnit.LoadMap : mapa");
  ReadTrackIni(*this, [this] { LoadingStep(); });

  os::LogLine("TTrackUnit.LoadMap : obiekty");
  LoadingStep();
  ReadObjects(*this);

  os::LogLine("TTrackUnit.LoadMap : pozycje startowe");
  // With -1 the route fields keep their defaults; the smoke emitters are then still made, but
  // switched off.
  if (route != -1) {
    LoadingStep();
    ReadStart(*this, route);
  }

  CreateMarkerSmoke();
  CreateSlotMeshes();
  CreateReflectionPieces();
  // When the setting is off, the entries read from obj.ini stay in Objects with a null Mesh, which
  // UnLoadMap accepts.
  if (Settings.useobj) CreateObjectMeshes();
  CreateFlares();
  ReadCheckpoints(*this);
  if (ambientLoaded_) engine_.Sound->PlaySound(AmbientSound, 0);

  LoadingStep();
  os::LogLine("texstart : " + std::to_string(SkyTexture) + " texend : " + std::to_string(FlareTexture));
  os::LogLine("TTrackUnit.LoadMap : " + TrackIniText(TrackName) + " : End");
}

void TTrackUnit::CreateSky() {
  gfx::TextureFactory& textures = *engine_.Textures;
  gfx::Atmosphere& atmosphere = *engine_.Atmosphere;
  SkyTexture = textures.LoadTexture(LocationPath(TrackName, "sky\\sky.dds"), "skysphere");
  lastTexture_ = std::max(lastTexture_, SkyTexture);
  atmosphere.SkySphere_Enable(true);
  atmosphere.SkySphere_SetTexture(SkyTexture);
  // The radius lies just under the far plane of 1000 that SetCubeCamera gives the reflection
  // cubes.
  atmosphere.SkySphere_SetRadius(995);
  atmosphere.SkySphere_SetScale({1.0f, 0.5f, 1.0f});

  const std::string moon = LocationPath(TrackName, "sky\\moon.dds");
  if (!os::FileExists(moon)) return;
  // Set before the texture loads, so that a failure from here on still gets the sun switched off
  // in UnLoadMap. A location without moon.dds never touches the sun.
  hasMoon_ = true;
  const int id = textures.LoadTexture(moon, "moon", -1, -1, kGlowColorKey);
  lastTexture_ = std::max(lastTexture_, id);
  // The moon is drawn with the engine's sun billboard, blended additively.
  atmosphere.Sun_Enable(true);
  atmosphere.Sun_SetColor({1.0f, 1.0f, 1.0f, 0.2f});
  atmosphere.Sun_SetBillboardSize(0.05f);
  atmosphere.Sun_SetTexture(id);
  atmosphere.Sun_SetPosition({-20, 100, 500});
  atmosphere.Sun_SetBlendingMode(gfx::BlendMode::Add);
}

// The shaders belong to the scene, not to this track, so these values stay in them after the
// location is gone until something sets them again.
void TTrackUnit::PushShaderSettings() {
  gfx::Scene& scene = *engine_.Scene;
  SetFloat(scene, "bloom", "HighlightThreshold", HighlightThreshold);
  SetFloat(scene, "bloom", "SceneIntensity", SceneIntensity);
  SetFloat(scene, "bloom", "GlowIntensity", GlowIntensity);
  SetFloat(scene, "bloom", "BlurWidth", BlurWidth);
  SetFloat(scene, "reflection_Material", "BLEND_FACTOR", BlendFactorMod);
  for (const char* name : {"reflection_Material", "RoadShader", "chrome2_2d", "BasicLight", "BasicNoLight"})
    if (gfx::Shader* s = scene.GetShader(name)) s->SetEffectParamVector3("vecLightColor", ToVec(LightColor));
  gfx::Shader* road = scene.GetShader("RoadShader");
  if (road) {
    road->SetEffectParamBoolean("ShadowEnable", Settings.carshadow);
    road->SetEffectParamFloat("LightmapIntens", float(RoadLightmapIntens));
  }
  SetFloat(scene, "Basic_LightMap_Emmisive", "LightmapIntens", OtherLightmapIntens);
  SetFloat(scene, "Basic_LightMap", "LightmapIntens", OtherLightmapIntens);
  if (!road) return;
  road->SetEffectParamFloat("LightRayIntens", float(LightRayIntens));
  road->SetEffectParamFloat("LightRayIntens2", float(LightRayIntens));
  // Without the road reflection the road samples "blacktex"; its strength
  // stays 0 so that the black does not darken the road.
  road->SetEffectParamFloat("RefIntens", Settings.roadreflex ? float(RefIntens) : 0.0f);
  road->SetEffectParamFloat("SpecularMapIntens", float(SpecularMapIntens));
  road->SetEffectParamFloat("ShadowIntens", float(ShadowIntens));
  // UpdateLightRays sets them each frame for cars with their lights on.
  road->SetEffectParamFloat("LightRayIntens", 0);
  road->SetEffectParamFloat("LightRayIntens2", 0);
}

void TTrackUnit::CreateMarkerSmoke() {
  // An x of exactly 0 at the first finish point counts as no finish line. The emitters are created
  // all the same, only disabled.
  const bool active = FinishLine[0].x != 0;
  const gfx::Color green{0, 1, 0, 0.1f}, orange{1, 0.5f, 0, 0.1f};
  // The order decides the colour below: entries 0 and 1 are the finish ends and turn green, 2 and
  // 3 the start ends and turn orange.
  int* ids[4] = {&FinishSmoke[0], &FinishSmoke[1], &StartSmoke[0], &StartSmoke[1]};
  for (int i = 0; i < 4; ++i) {
    LoadingStep();
    gfx::ParticleSystem* ps = engine_.Particles;
    // The ids stay -1, which UnLoadMap skips. The loop carries on so that the loading screen still
    // gets its four steps.
    if (ps == nullptr) continue;
    const int id = ps->CreateEmitter(1, 300);
    *ids[i] = id;
    const gfx::Color colour = i < 2 ? green : orange;
    // A thin column rising slowly and spreading as it fades.
    ps->SetEmitterPower(id, 1.0f);
    ps->SetEmitterGravity(id, {0, 0, 0});
    ps->SetEmitterBox(id, {0, 0, 0});
    ps->SetEmitterColor(id, colour);
    ps->SetEmitterDirection(id, {0, 0.5f, 0}, {0.1f, 0.1f, 0.1f});
    ps->SetBillboard(id, engine_.Textures->GetTexture("pSmoke"), 1.6f, 1.6f);
    // The alpha of 0.1 holds up to key 0.3 and then falls to 0 at key 1, while the size grows from
    // 1 through 1.6 to 3.
    ps->SetKeyFrames(id, {{0, colour, 1}, {0.3f, colour, 1.6f}, {1, {colour.r, colour.g, colour.b, 0}, 3}});
    ps->SetEmission(id, 0.05f, 5.0f);
    ps->EnableEmitter(id, active);
  }
}

void TTrackUnit::CreateSlotMeshes() {
  gfx::Scene& scene = *engine_.Scene;
  gfx::TextureFactory& textures = *engine_.Textures;
  for (int i = 0; i < kTrackSlots; ++i) {
    TTrackSlot& s = Slots[std::size_t(i)];
    if (!s.Loaded) continue;
    LoadingStep();
    os::LogLine("Loading : " + s.Model);
    // Stored in the slot before the file is read, so a failing LoadTVM leaves a mesh that
    // UnLoadMap can find and destroy.
    s.Mesh = scene.CreateMeshBuilder("Ground");
    const std::string modelPath = os::ProgramDir() + "models\\" + TrackName + "\\" + s.Model;
    try {
      s.Mesh->LoadTVM(modelPath);
    } catch (const GameError& e) {
      // Adds the ini file and section to the mesh loader's message, as in "[slot3] model: ...".
      throw GameError(ShownPath(TrackName, "track.ini") + ": [slot" + std::to_string(i) + "] model: " + e.what());
    }
    NoteTextures(*s.Mesh);
    // The transform has to be set before the collision work and before CreateReflectionPieces,
    // which places its tiles by world position.
    s.Mesh->SetPosition(ToVec(TrackPos));
    ApplyLookFlags(*s.Mesh, s.Compact, s.Alpha, false);
    ApplyShaderCode(scene, textures, *s.Mesh, s.Shader);
    if (s.Fx == 1) {
      const int id = textures.LoadTexture(LocationPath(TrackName, "def_emmisive.dds"), "def_emmisive", -1, -1,
                                          kGlowColorKey);
      lastTexture_ = std::max(lastTexture_, id);
      // Keeps the group's own layer 3 texture id, read after LoadTVM has filled it.
      SavedEmissiveTexture = s.Mesh->GetTextureEx(3, s.FxGroup);
    } else if (s.Fx == 2 || s.Fx == 3) {
      s.Mesh->SetTextureMod({0, 0}, {1, 1});
    }
    // Independent of the physics test below, so a tool with no physics world can still write the
    // caches.
    if (s.Collision && engine_.WriteCollisionCaches) WriteSlotCollisionCache(*s.Mesh, s.CollisionOptimize, modelPath);
    if (s.Collision && engine_.Physics) {
      s.BodyId = CreateSlotCollisionBody(*engine_.Physics, *s.Mesh, s.CollisionOptimize, modelPath, &s.CollisionFromCache);
      if (Settings.debug) engine_.Physics->SetBodyDebugColour(s.BodyId, {1, 0, 0});
    }
    if (s.Doubles) s.Mesh->SetDoubleSided(true);
  }
}

void TTrackUnit::CreateObjectMeshes() {
  gfx::Scene& scene = *engine_.Scene;
  gfx::TextureFactory& textures = *engine_.Textures;
  for (int i = 0; i < kTrackObjects; ++i) {
    TTrackObject& o = Objects[std::size_t(i)];
    if (!o.Loaded) continue;
    LoadingStep();
    os::LogLine("Loading : " + o.Model);
    // Objects with the same model share one load: the later ones are
    // duplicates of the first.
    const TTrackObject* first = nullptr;
    // The search starts at 0 each time, so if objects 2, 5 and 9 name one model, both 5 and 9 are
    // duplicated from 2. Names compare without regard to case. With 101 objects this is at most
    // 5050 comparisons.
    for (int j = 0; j < i && first == nullptr; ++j) {
      const TTrackObject& other = Objects[std::size_t(j)];
      if (other.Mesh != nullptr && os::EqualNoCase(other.Model, o.Model)) first = &other;
    }
    if (first != nullptr) {
      o.Mesh = first->Mesh->Duplicate("psych model");
    } else {
      o.Mesh = scene.CreateMeshBuilder("psych model");
      try {
        o.Mesh->LoadTVM(os::ProgramDir() + "models\\obj\\" + o.Model);
      } catch (const GameError& e) {
        throw GameError(ShownPath(TrackName, "obj.ini") + ": [" + std::to_string(i) + "] model: " + e.what());
      }
      NoteTextures(*o.Mesh);
    }
    // Position and rotation go in before the body is made: CreateObjectBody gets no pose of its
    // own, only the mesh.
    o.Mesh->SetPosition(ToVec(o.Position));
    o.Mesh->SetRotation(ToVec(o.Rotation));
    ApplyLookFlags(*o.Mesh, o.Compact, o.Alpha, o.Doubles);
    // Objects honour code 4 alone; any other code leaves the look the model was loaded with.
    if (o.Shader == 4) ApplyShaderCode(scene, textures, *o.Mesh, 4);
    if (o.Collision && engine_.Physics) {
      try {
        o.BodyId = CreateObjectBody(*engine_.Physics, *o.Mesh, o.Mass, o.Bounding);
      } catch (const GameError& e) {
        throw GameError(ShownPath(TrackName, "obj.ini") + ": [" + std::to_string(i) + "] " + e.what());
      }
      if (Settings.debug) engine_.Physics->SetBodyDebugColour(o.BodyId, {1, 0, 1});
    }
  }
}

void TTrackUnit::CreateFlares() {
  gfx::Scene& scene = *engine_.Scene;
  gfx::TextureFactory& textures = *engine_.Textures;
  FlareTexture = textures.LoadTexture(os::ProgramDir() + "Textures/flare6.dds", "flare");
  lastTexture_ = std::max(lastTexture_, FlareTexture);
  FlareMesh = scene.CreateBillboardSet("instances", kTrackFlares);
  FlareMesh->SetBillboardSize(float(FlareSize), float(FlareSize));
  FlareMesh->SetDistanceFade(true, 400, 200, 1.0f);
  FlareMesh->SetTexture(FlareTexture);
  FlareMesh->SetBlendingMode(gfx::BlendMode::Add);
  FlareMesh->Enable(true);
  if (RenderResources.MatFlat >= 0) FlareMesh->SetMaterial(RenderResources.MatFlat);

  const auto lines = ReadFlareLines(TrackName);
  if (lines.size() > std::size_t(kTrackFlares))
    os::LogLine("TTrackUnit.LoadMap : " + ShownPath(TrackName, "flare.ini") + " has " + std::to_string(lines.size()) +
                " lines; the first " + std::to_string(kTrackFlares) + " are shown");
  for (std::size_t l = 0; l < lines.size() && l < std::size_t(kTrackFlares); ++l) {
    // An entry without a value keeps its index. With three entries and the middle one empty,
    // instances 0 and 2 are set and the count below is still 3.
    if (!lines[l]) continue;
    gfx::BillboardInstance flare;
    // The file's positions are relative to TrackPos, the same offset the slot meshes get.
    flare.Position = ToVec(TrackPos) + ToVec(*lines[l]);
    flare.Scale = {2, 2, 2};
    flare.Enabled = true;
    flare.Colour = {1.0f, 0.9f, 0.8f, 0.8f};
    FlareMesh->SetInstance(int(l), flare);
  }
  if (!lines.empty()) FlareMesh->SetInstanceCount(int(std::min(lines.size(), std::size_t(kTrackFlares))));
}

void TTrackUnit::UnLoadMap() {
  if (unloaded_) return;
  // Raised before the work starts, so if a step throws, the destructor does not run the release a
  // second time over half-freed state.
  unloaded_ = true;
  os::LogLine("TTrackUnit.UnLoadMap : " + TrackIniText(TrackName) + " : Begin");
  gfx::Scene& scene = *engine_.Scene;
  if (gfx::ParticleSystem* ps = engine_.Particles)
    for (int id : {FinishSmoke[0], StartSmoke[0], FinishSmoke[1], StartSmoke[1]})
      if (id >= 0) ps->DestroyEmitter(id);

  // Ids come in load order: everything the load created lies between the
  // sky and the last texture it made.
  if (SkyTexture >= 0)
    for (int id = SkyTexture; id <= std::max(FlareTexture, lastTexture_); ++id) engine_.Textures->Release(id);
  engine_.Atmosphere->SkySphere_Enable(false);
  if (hasMoon_) engine_.Atmosphere->Sun_Enable(false);

  // Takes both by reference, so the owner's pointer and id are reset too. A null mesh and an id
  // without a body are both accepted, which covers slots and objects that never loaded or have no
  // collision.
  const auto freeMesh = [&](gfx::Mesh*& mesh, physics::BodyId& body) {
    if (mesh != nullptr) scene.DestroyMesh(mesh);
    mesh = nullptr;
    if (engine_.Physics && engine_.Physics->BodyExists(body)) engine_.Physics->DestroyBody(body);
    body = {};
  };
  for (TTrackSlot& s : Slots) freeMesh(s.Mesh, s.BodyId);
  // Needs no null test: a piece enters the list only after its mesh has been created and filled.
  for (TReflectionPiece& p : ReflectionPieces) scene.DestroyMesh(p.Mesh);
  ReflectionPieces.clear();
  // Whatever objects exist go, even when useobj was switched off since.
  for (TTrackObject& o : Objects) freeMesh(o.Mesh, o.BodyId);

  if (FlareMesh != nullptr) scene.DestroyBillboardSet(FlareMesh);
  FlareMesh = nullptr;
  // The flag is true only if a sound system was there at load, so engine_.Sound needs no test.
  if (ambientLoaded_) engine_.Sound->UnloadSound(AmbientSound, 0);
  ambientLoaded_ = false;
  os::LogLine("TTrackUnit.UnLoadMap : " + TrackIniText(TrackName) + " : End");
}
