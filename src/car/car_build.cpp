// Building the car on screen: body, wheels, exhaust and suspension models,
// the gear-indicator textures and the light flare; and freeing all of it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "car/car_physics.h"
#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "car/part_file.h"
#include "car/reduced_meshes.h"
#include "common/engine_objects.h"
#include "engine/loading_screen.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"

namespace {

gfx::Scene& SceneOrThrow() {
  if (TV.Scene == nullptr) throw GameError("TCarUnit.InitCar : the 3D scene does not exist yet");
  return *TV.Scene;
}

std::string Data(const std::string& path) { return os::ProgramDir() + path; }

// How far the stand-ins' surfaces may move (metres): a fifth of a texel of
// the shadow map over the default shadow square, a third of a pixel of a
// road cube face at the nearest a car is reflected.
constexpr float kShadowError = 0.02f;
constexpr float kReflectionError = 0.03f;

void FreeMesh(gfx::Mesh*& mesh) {
  if (mesh != nullptr && TV.Scene != nullptr) TV.Scene->DestroyMesh(mesh);
  mesh = nullptr;
}

void FreeTexture(int& id) {
  if (id >= 0 && TV.TextureFactory != nullptr) TV.TextureFactory->Release(id);
  id = -1;
}

// Loads a car texture under its per-car name. A rebuild may bring another
// file under the same name, so the old texture goes first (the factory
// would otherwise hand back the one loaded before).
int LoadCarTexture(int& id, const std::string& path, const std::string& name) {
  FreeTexture(id);
  if (TV.TextureFactory == nullptr) return -1;
  const int old = TV.TextureFactory->GetTexture(name);
  if (old >= 0) TV.TextureFactory->Release(old);
  id = TV.TextureFactory->LoadTexture(path, name);
  return id;
}

// A car whose body file or body model is missing cannot be built; the
// message names the missing file, and for the model the body file that
// named it, as the data folders spell them, so a modder knows what to fix.
void CheckBodyFiles(const TCarUnit& car) {
  if (car.BodyFile.empty()) throw GameError("The car names no body file.");
  const std::string bodyFile = "data\\body\\" + car.BodyFile;
  if (!PartFile("body", car.BodyFile).Exists())
    throw GameError("The car body file " + bodyFile + " does not exist.");
  const std::string model = "Models\\Cars\\" + car.BodyModel + ".tvm";
  if (!os::FileExists(Data(model)))
    throw GameError("The car model " + model + " does not exist; the body file " + bodyFile +
                    " names it (model = " + car.BodyModel + ").");
}

void RefreshLoading(bool noLoadingScreen) {
  if (!noLoadingScreen) RefreshLoadingScreen();
}

// The tire model's tread sits at this fraction of its rim diameter, so that
// the reshape below brings the tread to the tire's radius.
constexpr double kTreadFactor = 0.67294;
constexpr float kTireModelWidth = 0.315f, kRimModelWidth = 0.33f;

}  // namespace

void TCarUnit::InitCar(double x, double y, double z, bool loadSounds, double heading,
                       bool noLoadingScreen) {
  os::LogLine("TCarUnit.InitCar : Begin");
  SceneOrThrow();
  CheckBodyFiles(*this);
  if (Initialised) {
    // Built before: the old models and effects go, so none is left behind.
    FreeModels();
    FreeEmitters();
    FreeGearTextures();
  }
  RefreshLoading(noLoadingScreen);
  Initialised = true;
  BlurFrameCounter = SoundFrameCounter = 0;
  last_good_saved_check = -1;
  ApplyBodyMods();
  TintedLights = false;
  BuildBody();

  if (loadSounds) {
    os::LogLine("car sfx load");
    LoadCarSounds(*this);
  }

  Gear = 1;
  ClutchOpen = 1;
  EngineRpm = 0;
  DisplayRpm = 0;
  Speed = 0;

  ApplyEngineMods();
  BuildExhaust(true);
  UpdatePerformance();
  UpdatePeakTorque();
  UpdateCarValue();

  if (y == 0) y = TireRadius - TireY;
  if (CarPhysicsReady()) {
    PlaceCarBody(*this, x, y + 0.5, z, heading);
  } else {
    // Without a body the car stands where its wheels touch the ground.
    ChassisMesh->SetPosition({float(x), float(y), float(z)});
    ChassisMesh->SetRotation({0, float(heading), 0});
    PlaceWheelsOnChassis();
  }
  Position = {ChassisMesh->GetPosition().x, ChassisMesh->GetPosition().y, ChassisMesh->GetPosition().z};

  RefreshLoading(noLoadingScreen);
  CreateEmitters();

  RefreshLoading(noLoadingScreen);
  if (CarGroup == 0) LoadGearTextures();

  LoadCarTexture(LightFlareTextureId, Data("Textures\\lightflare.dds"),
                 "lightflare" + std::to_string(CarGroup));
  FreeMesh(LightFlare);
  LightFlare = TV.Scene->CreateBillboard(LightFlareTextureId, ChassisMesh->GetPosition(), 0.75f, 0.75f,
                                         "taillight");
  LightFlare->SetBlendingMode(gfx::BlendMode::Add);
  LightFlare->SetAlphaTest(false, 0, false);
  // The track's flare pass places and shows it behind the car.
  LightFlare->Enable(false);

  UpdateLightMaterials();
  os::LogLine("TCarUnit.InitCar : End");
}

void TCarUnit::PlaceWheelsOnChassis() {
  if (ChassisMesh == nullptr) return;
  const gfx::Vec3 rot = ChassisMesh->GetRotation();
  const double xs[4] = {-TireXFront, TireXFront, -TireXRear, TireXRear};
  const double zs[4] = {TireZFront, TireZFront, TireZRear, TireZRear};
  for (int i = 0; i < 4; ++i) {
    if (TireMeshes[i] == nullptr) continue;
    const double lift = CornerLift[i];
    const gfx::Vec3 local{float(xs[i]), float(TireY - lift), float(zs[i] + (i >= 2 ? lift * 0.5 : 0))};
    TireMeshes[i]->SetPosition(ChassisMesh->LocalToWorld(local));
    // Left wheels (even index) turn round so that their outer face looks out.
    TireMeshes[i]->SetRotation({rot.x, rot.y + (i % 2 == 0 ? 180.0f : 0.0f), rot.z});
  }
}

void TCarUnit::BuildBody() {
  gfx::Scene& scene = SceneOrThrow();
  CheckBodyFiles(*this);
  const std::string g = std::to_string(CarGroup);
  if (!BodyTexture.empty())
    LoadCarTexture(BodyTextureId, Data("Models\\Cars\\" + BodyTexture), "car" + g);
  BuildExhaust(false);
  BuildSuspensionModels(false);

  FreeMesh(ChassisMesh);
  FreeMesh(ShadowMesh);
  ChassisMesh = scene.CreateMeshBuilder("mChassis");
  ChassisMesh->LoadTVM(Data("Models\\Cars\\" + BodyModel + ".tvm"), false);
  // The car's meshes are drawn by its own draw operations only (in the
  // order the frame needs: opaque cars, then glass), never by a scene pass.
  ChassisMesh->Enable(false);
  const std::vector<physics::Vec3> points = ChassisPoints(*this);
  ChassisRadius = 0;
  for (const physics::Vec3& p : points) ChassisRadius = std::max(ChassisRadius, double(glm::length(p)));
  if (CarPhysicsReady()) CreateCarBody(*this, points);

  ShadowMesh = MakeShadowCaster(*ChassisMesh, "mChassis4ShadowMap", kShadowError);
  FreeMesh(ReflectedChassisMesh);
  ReflectedChassisMesh = MakeLowDetailCopy(*ChassisMesh, "mChassis4Reflection", kReflectionError);

  ChassisMesh->SetScale({1, 1, 1});
  ApplyBodyMaterials();
  SetPaint(PaintAlpha, PaintB, PaintG, PaintR);
  BuildTires(false);
  BuildRims(false);
}

void TCarUnit::BuildTires(bool rebuild) {
  gfx::Scene& scene = SceneOrThrow();
  if (rebuild || TireMeshes[0] != nullptr)
    for (gfx::Mesh*& m : TireMeshes) FreeMesh(m);
  const std::string g = std::to_string(CarGroup);
  if (!TireTexture.empty())
    LoadCarTexture(TireTextureId, Data("Models\\Tires\\" + TireTexture), "wheel" + g);

  gfx::Mesh& tire = *(TireMeshes[0] = scene.CreateMeshBuilder("tire0"));
  tire.LoadTVM(Data("Models\\Tires\\tire.tvm"), false);
  tire.SetTexture(TireTextureId, -1);
  tire.Enable(false);

  // Reshape to the tire size: the tread (every group but the first) grows
  // in height and length so its radius is the tire's, and the first
  // group's vertices that touch the tread go with it; the first group's
  // inner edge keeps the rim's size. The scale below then gives metres.
  const float f = RimDiameter > 0 ? float(TireRadius * kTreadFactor * 2 / RimDiameter) : 1.0f;
  auto& geometry = tire.Geometry();
  std::vector<gfx::Vec3> tread;
  for (std::size_t grp = 1; grp < geometry.size(); ++grp) {
    for (gfx::MeshVertex& v : geometry[grp]->Vertices) {
      tread.push_back(v.Position);
      v.Position.y *= f;
      v.Position.z *= f;
    }
    geometry[grp]->Edited();
  }
  if (!geometry.empty()) {
    for (gfx::MeshVertex& v : geometry[0]->Vertices) {
      for (const gfx::Vec3& p : tread) {
        if (glm::all(glm::lessThan(glm::abs(p - v.Position), gfx::Vec3(1e-5f)))) {
          v.Position.y *= f;
          v.Position.z *= f;
          break;
        }
      }
    }
    geometry[0]->Edited();
  }
  const float d = float(RimDiameter);
  tire.SetScale({float(TireWidthM) / kTireModelWidth, d, d});
  FreeMesh(TireShadowMesh);
  TireShadowMesh = MakeShadowCaster(tire, "tire4ShadowMap", kShadowError);
  FreeMesh(ReflectedTireMesh);
  ReflectedTireMesh = MakeLowDetailCopy(tire, "tire4Reflection", kReflectionError);
  for (int i = 1; i < 4; ++i) TireMeshes[i] = tire.Duplicate("tire" + std::to_string(i));
  for (gfx::Mesh* m : TireMeshes) ApplyMaterialFile(*m, Data("Models\\Tires\\" + TireModel));
  if (CarPhysicsReady()) AttachCarWheels(*this);
  else if (ChassisMesh != nullptr) PlaceWheelsOnChassis();
}

void TCarUnit::BuildRims(bool rebuild) {
  gfx::Scene& scene = SceneOrThrow();
  if (rebuild || RimMeshes[0] != nullptr)
    for (gfx::Mesh*& m : RimMeshes) FreeMesh(m);
  const std::string g = std::to_string(CarGroup);
  if (!RimTexture.empty())
    LoadCarTexture(RimTextureId, Data("Models\\Rims\\" + RimTexture), "rim" + g);
  gfx::Mesh& rim = *(RimMeshes[0] = scene.CreateMeshBuilder("rim0"));
  rim.LoadTVM(Data("Models\\Rims\\" + RimModel + ".tvm"), false);
  rim.SetTexture(RimTextureId, -1);
  rim.Enable(false);
  const float d = float(RimDiameter);
  rim.SetScale({float(TireWidthM) / kRimModelWidth, d, d});
  FreeMesh(ReflectedRimMesh);
  ReflectedRimMesh = MakeLowDetailCopy(rim, "rim4Reflection", kReflectionError);
  for (int i = 1; i < 4; ++i) RimMeshes[i] = rim.Duplicate("rim" + std::to_string(i));
  for (gfx::Mesh* m : RimMeshes) {
    for (int grp = 0; grp < m->GroupCount(); ++grp) m->SetDoubleSided(true, grp);
    ApplyMaterialFile(*m, Data("Models\\Rims\\" + RimMaterialFile));
  }
}

void TCarUnit::BuildExhaust(bool rebuild) {
  gfx::Scene& scene = SceneOrThrow();
  if (rebuild || ExhaustMesh != nullptr) FreeMesh(ExhaustMesh);
  ExhaustMesh = scene.CreateMeshBuilder("mChassis");
  ExhaustMesh->LoadTVM(Data("Models\\exhaust\\" + ExhaustModel + ".tvm"), false);
  FreeMesh(ExhaustShadowMesh);
  ExhaustShadowMesh = MakeShadowCaster(*ExhaustMesh, "exhaust4ShadowMap", kShadowError);
  ApplyMaterialFile(*ExhaustMesh, Data("Models\\exhaust\\" + ExhaustModel));
  ExhaustMesh->Enable(false);
}

void TCarUnit::BuildSuspensionModels(bool rebuild) {
  gfx::Scene& scene = SceneOrThrow();
  if (rebuild || SuspensionMeshes[0] != nullptr)
    for (gfx::Mesh*& m : SuspensionMeshes) FreeMesh(m);
  struct Part {
    const char* File;
    const char* Name;
  };
  const Part parts[4] = {{"rear_diff", "Susp rear"},
                         {"rear_axle", "Susp rear"},
                         {"rear_crank", "Susp rear"},
                         {"front", "Susp front"}};
  for (int i = 0; i < 4; ++i) {
    gfx::Mesh* m = SuspensionMeshes[i] = scene.CreateMeshBuilder(parts[i].Name);
    const std::string path = Data(std::string("Models\\susp\\") + parts[i].File);
    m->LoadTVM(path + ".tvm", false);
    ApplyMaterialFile(*m, path);
    m->Enable(false);
  }
}

void TCarUnit::LoadGearTextures() {
  FreeGearTextures();
  if (TV.TextureFactory == nullptr) return;
  for (int n = -1; n <= TopGear && GearTextureCount < int(GearTextures.size()); ++n) {
    const std::string number = std::to_string(n);
    const std::string path =
        AutoGearbox ? Data("Textures\\2d\\gears\\auto\\" + number + ".png")
                    : Data("Textures\\2d\\gears\\" + std::to_string(TopGear) + "\\" + number + ".png");
    // The gear digits only dress the HUD: one missing is logged, not fatal,
    // and takes no slot (the HUD finds the digits by name).
    try {
      const int texture = TV.TextureFactory->LoadTexture(path, "gear" + number);
      GearTextures[GearTextureCount++] = texture;
    } catch (const GameError& e) {
      os::LogLine(std::string("TCarUnit.InitCar : ") + e.what());
    }
  }
}

void TCarUnit::FreeGearTextures() {
  for (int i = 0; i < GearTextureCount; ++i) FreeTexture(GearTextures[i]);
  GearTextureCount = 0;
}

void TCarUnit::FreeModels() {
  FreeMesh(ChassisMesh);
  FreeMesh(ShadowMesh);
  FreeMesh(TireShadowMesh);
  FreeMesh(ExhaustShadowMesh);
  FreeMesh(ReflectedChassisMesh);
  FreeMesh(ReflectedTireMesh);
  FreeMesh(ReflectedRimMesh);
  for (gfx::Mesh*& m : TireMeshes) FreeMesh(m);
  for (gfx::Mesh*& m : RimMeshes) FreeMesh(m);
  FreeMesh(ExhaustMesh);
  for (gfx::Mesh*& m : SuspensionMeshes) FreeMesh(m);
  FreeMesh(LightFlare);
}

void TCarUnit::Destroy() {
  os::LogLine("TCarUnit.Destroy : Begin");
  if (TV.MaterialFactory) {
    for (int* m : {&PaintMaterial, &Paint2Material, &StopLightMaterial}) {
      if (*m > 0) TV.MaterialFactory->DeleteMaterial(*m);
      *m = -1;
    }
  }
  if (Initialised) {
    StopCarSounds(*this);
    UnloadCarSounds(*this);
    FreeTexture(BodyTextureId);
    FreeTexture(TireTextureId);
    FreeTexture(RimTextureId);
    RemoveCarBody(*this);
    FreeModels();
    FreeEmitters();
    FreeGearTextures();
    FreeTexture(LightFlareTextureId);
    Initialised = false;
  }
  Created = false;
  os::LogLine("TCarUnit.Destroy : End");
}

TCarUnit::TCarUnit() = default;

TCarUnit::~TCarUnit() {
  // Only a car that made engine objects has anything to give back.
  if (Created || Initialised) {
    try {
      Destroy();
    } catch (...) {
      // Freeing never throws in practice; a destructor must not either.
    }
  }
}
