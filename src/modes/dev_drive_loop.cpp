#include "modes/dev_drive_loop.h"

#include <cstdlib>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "car/car_sounds.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/game_state.h"
#include "common/mouse.h"
#include "engine/debug_keys.h"
#include "engine/driving_frame.h"
#include "engine/hud.h"
#include "modes/player_driving.h"
#include "platform/app/key_codes.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "world/camera_unit.h"
#include "career/profiles.h"

namespace {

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
  car_->InitCar(0, 0, 0, true, 0, false);
  cars_[0].Car = car_.get();
  cars_[0].Hydraulics = car_->PumpCount > 0;

  // The race's chase camera behind the car, the driving HUD.
  DrivingKeys.CameraMode = CameraModes::Chase;
  PlaceChaseCamera(*car_, true, 0);
  stepper_.Reset();
  StartFadeIn();
  os::LogLine("DevDrive : End");
}

TDevDriveLoop::~TDevDriveLoop() {
  if (car_) StopCarSounds(*car_);
  car_.reset();
  if (TV.Physics && TV.Physics->BodyExists(groundBody_)) TV.Physics->DestroyBody(groundBody_);
  if (TV.Scene && ground_) TV.Scene->DestroyMesh(ground_);
}

void TDevDriveLoop::RunFrame(double frameTimeMs) {
  TCarUnit& car = *car_;
  ReadMouse();
  ReadPlayerControls(car);
  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] {
    RunFixedSteps(stepper_, frameTimeMs, cars_, car, false);
    // P puts the car back on its wheels at the middle of the ground, and so
    // does driving off its edge (the fall would never end).
    const bool fellOff = TV.Physics->BodyExists(car.PhysicsBody) && !TV.Physics->InsideBounds(car.PhysicsBody);
    if (fellOff || (TV.Input && TV.Input->IsKeyPressed(app::Dik::P))) {
      PlaceCarBody(car, 0, car.TireRadius - car.TireY + 0.5, 0, 0);
      car.Gear = 1;
    }
  };
  frame.CarEffects = [&] { UpdatePlayerCarFrame(car, frameTimeMs); };
  frame.DebugKeys = [] { HandleDebugKeys(); };
  frame.Scenery = [&] {
    if (ground_) TV.Scene->DrawMesh(*ground_);
  };
  frame.Cars = [&] {
    if (game_camera.DrawPlayerCar) car.DrawCar(true);
    car.DrawCarGlass();
  };
  frame.StopLights = [&] { car.UpdateStopLights(); };
  frame.Overlay = [] {
    DrawHud(1);
    DrawFade();
  };
  frame.ClearR = 0.45f;
  frame.ClearG = 0.6f;
  frame.ClearB = 0.8f;
  RunDrivingFrame(frame);
  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  if (!Scheduler.LeaveRequested && TV.Input && TV.Input->IsKeyPressed(app::Dik::Escape))
    RequestLeave(StateCode::Menu);
  LeaveCheck();
  UpdateFade(frameTimeMs * 0.0005);
}
