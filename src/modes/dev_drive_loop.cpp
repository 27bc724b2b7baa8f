#include "modes/dev_drive_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "car/drivetrain.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/physics/world.h"
#include "career/profiles.h"

namespace {

constexpr double kStepMs = 8.333333;
constexpr float kHalfSize = 1500;  // metres of test ground each way
constexpr float kTile = 10;        // metres of one chequer square

const char* DevDriveValue() { return std::getenv("HALVEX_DEV_DRIVE"); }

// A chequered plane: squares of two greys so that speed and turning show.
void BuildGround(gfx::Mesh& mesh) {
  std::vector<gfx::MeshVertex> light, dark;
  std::vector<std::uint32_t> li, di;
  const int n = int(kHalfSize * 2 / kTile);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      auto& v = ((x + z) % 2 == 0) ? light : dark;
      auto& idx = ((x + z) % 2 == 0) ? li : di;
      const float x0 = -kHalfSize + x * kTile, z0 = -kHalfSize + z * kTile;
      const std::uint32_t b = std::uint32_t(v.size());
      for (auto [dx, dz] : {std::pair{0.f, 0.f}, {kTile, 0.f}, {kTile, kTile}, {0.f, kTile}}) {
        gfx::MeshVertex mv;
        mv.Position = {x0 + dx, 0, z0 + dz};
        mv.Uv0 = {dx / kTile, dz / kTile};
        v.push_back(mv);
      }
      idx.insert(idx.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
  mesh.AddGroup("light", std::move(light), std::move(li));
  mesh.AddGroup("dark", std::move(dark), std::move(di));
  mesh.SetColor({0.55f, 0.55f, 0.58f, 1}, 0);
  mesh.SetColor({0.32f, 0.32f, 0.35f, 1}, 1);
}

}  // namespace

bool DevDriveRequested() {
  const char* v = DevDriveValue();
  return v && *v && std::string(v) != "0";
}

TDevDriveLoop::TDevDriveLoop() {
  os::LogLine("DevDrive : Begin");
  if (!TV.Scene) throw GameError("developer drive: the 3D scene is not set up");
  physics::World& world = PhysicsWorld();
  if (PhysicsMaterials.Terrain < 0) SetUpPhysicsWorld(world);

  ground_ = TV.Scene->CreateMeshBuilder("devground");
  BuildGround(*ground_);
  groundBody_ = world.CreateStaticMeshBody({{-kHalfSize, 0, -kHalfSize}, {kHalfSize, 0, -kHalfSize},
                                            {kHalfSize, 0, kHalfSize}, {-kHalfSize, 0, kHalfSize}},
                                           {0, 2, 1, 0, 3, 2}, false);
  world.SetBodyMaterial(groundBody_, PhysicsMaterials.Terrain);

  car_ = std::make_unique<TCarUnit>();
  car_->Create(0);
  std::string value = DevDriveValue() ? DevDriveValue() : "1";
  const auto comma = value.find(',');
  if (comma != std::string::npos)
    car_->LoadNamedCar(value.substr(0, comma), value.substr(comma + 1));
  else if (Profile.CurrentCar > 0 && Profile.CarSlots[Profile.CurrentCar].Used)
    car_->LoadFromCarSlot(Profile.CurrentCar);
  else
    car_->LoadNamedCar("bellamar", "bellamar_v8");
  car_->InitCar(0, 0, 0, false, 0, false);
  Globals.PhysicsAccumulator = 0;
  StartFadeIn();
  os::LogLine("DevDrive : End");
}

TDevDriveLoop::~TDevDriveLoop() {
  car_.reset();
  if (TV.Physics && groundBody_ >= 0 && TV.Physics->BodyExists(groundBody_)) TV.Physics->DestroyBody(groundBody_);
  if (TV.Scene && ground_) TV.Scene->DestroyMesh(ground_);
}

void TDevDriveLoop::RunFrame(double frameTime) {
  TCarUnit& car = *car_;
  ReadDrivingKeys(car);
  Globals.PhysicsAccumulator += std::min(frameTime, 100.0);
  while (Globals.PhysicsAccumulator > kStepMs) {
    TV.Physics->Simulate(1.0f / 120.0f);
    UpdateControls(car, kStepMs);
    UpdateDrivetrain(car, kStepMs);
    Globals.PhysicsAccumulator -= kStepMs;
  }
  // P puts the car back on its wheels at the middle of the ground, and so
  // does driving off its edge (the fall would never end).
  const bool fellOff = car.PhysicsBody >= 0 && TV.Physics->BodyExists(car.PhysicsBody) &&
                       !TV.Physics->InsideBounds(car.PhysicsBody);
  if (fellOff || (TV.Input && TV.Input->IsKeyPressed(25))) {
    PlaceCarBody(car, 0, car.TireRadius - car.TireY + 0.5, 0, 0);
    car.Gear = 1;
  }
  Draw();
  if (!Scheduler.LeaveRequested && TV.Input && TV.Input->IsKeyPressed(app::Dik::Escape))
    RequestLeave(StateCode::Menu);
  LeaveCheck();
  UpdateFade(frameTime * 0.0005);
}

void TDevDriveLoop::Draw() {
  TCarUnit& car = *car_;
  if (!TV.Engine) return;
  if (TV.MainCamera && car.ChassisMesh) {
    // Behind and above the car, looking at its roof.
    const gfx::Vec3 eye = car.ChassisMesh->LocalToWorld({0, 2.2f, -7.5f});
    const gfx::Vec3 at = car.ChassisMesh->LocalToWorld({0, 0.9f, 2.0f});
    TV.MainCamera->SetPosition({eye.x, std::max(eye.y, 0.6f), eye.z});
    TV.MainCamera->SetLookAt(at);
    if (TV.Scene) TV.Scene->SetCamera(TV.MainCamera);
  }
  TV.Engine->Clear({0.45f, 0.6f, 0.8f, 1});
  if (TV.Scene) {
    if (ground_) TV.Scene->DrawMesh(*ground_);
    car.DrawCar(true);
  }
  if (TV.Screen2D && TV.Text2D) {
    char line[160];
    std::snprintf(line, sizeof line, "%.0f km/h   gear %d   %.0f rpm   slip %.2f", car.Speed, int(car.Gear),
                  car.DisplayRpm, car.SideSlip);
    TV.Screen2D->BeginBatch();
    TV.Text2D->DrawText(line, 0.02f * Globals.ScreenWidthF, 0.02f * Globals.ScreenHeightF, {1, 1, 1, 1}, "5");
    TV.Screen2D->EndBatch();
  }
  DrawFade();
  TV.Engine->RenderToScreen();
}
