#include "modes/dev_drive_loop.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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
#include "platform/gfx/particle_system.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"
#include "world/camera_unit.h"
#include "world/track_unit.h"
#include "career/profiles.h"

namespace {

constexpr float kHalfSize = 1500;  // metres of test ground each way
constexpr float kTile = 10;        // metres of one chequer square

const char* DevDriveValue() { return std::getenv("HALVEX_DEV_DRIVE"); }

// The chequer of the test ground: four squares of two greys, repeated over
// the ground. Mipmapped like every texture, so the far squares blend to grey
// instead of flickering.
int GroundTexture() {
  const std::string name = "devground chequer";
  gfx::TextureFactory& tf = *TV.TextureFactory;
  if (const int id = tf.GetTexture(name); id >= 0) return id;
  constexpr int kSide = 256;  // sharp edges between squares close to the camera
  const std::uint8_t light[3] = {140, 140, 148}, dark[3] = {82, 82, 89};
  std::vector<std::uint8_t> rgba(std::size_t(kSide) * kSide * 4, 255);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint8_t* c = (x < kSide / 2) == (y < kSide / 2) ? light : dark;
      std::copy_n(c, 3, &rgba[(std::size_t(y) * kSide + x) * 4]);
    }
  return tf.CreateFromPixels(name, kSide, kSide, rgba);
}

// A chequered plane of squares kTile across, so that speed and turning show:
// a few large quads under the repeating chequer, not a mesh of every square.
void BuildGround(gfx::Mesh& mesh) {
  constexpr int kQuads = 6;  // each way
  constexpr float kStep = kHalfSize * 2 / kQuads;
  std::vector<gfx::MeshVertex> v;
  std::vector<std::uint32_t> idx;
  for (int z = 0; z < kQuads; ++z)
    for (int x = 0; x < kQuads; ++x) {
      const float x0 = -kHalfSize + x * kStep, z0 = -kHalfSize + z * kStep;
      const std::uint32_t b = std::uint32_t(v.size());
      for (auto [dx, dz] : {std::pair{0.f, 0.f}, {kStep, 0.f}, {kStep, kStep}, {0.f, kStep}}) {
        gfx::MeshVertex mv;
        mv.Position = {x0 + dx, 0, z0 + dz};
        // One repeat of the chequer is two squares.
        mv.Uv0 = {(x0 + dx + kHalfSize) / (2 * kTile), (z0 + dz + kHalfSize) / (2 * kTile)};
        v.push_back(mv);
      }
      idx.insert(idx.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
  mesh.AddGroup("ground", std::move(v), std::move(idx));
  mesh.SetTexture(GroundTexture());
}

// The value without a leading "flat" (and its comma): "1", "" or "body,engine".
struct DevDriveChoice {
  bool Flat = false;
  std::string Body, Engine;  // empty: the profile's current car or the stock one
};

DevDriveChoice ReadDevDriveChoice() {
  DevDriveChoice c;
  std::string value = DevDriveValue() ? DevDriveValue() : "1";
  if (value.rfind("flat", 0) == 0) {
    c.Flat = true;
    value.erase(0, value.size() > 4 && value[4] == ',' ? 5 : 4);
  }
  const auto comma = value.find(',');
  if (comma != std::string::npos) {
    c.Body = value.substr(0, comma);
    c.Engine = value.substr(comma + 1);
  }
  return c;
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
  const DevDriveChoice choice = ReadDevDriveChoice();

  if (choice.Flat) {
    ground_ = TV.Scene->CreateMeshBuilder("devground");
    BuildGround(*ground_);
    groundBody_ = world.CreateStaticMeshBody({{-kHalfSize, 0, -kHalfSize}, {kHalfSize, 0, -kHalfSize},
                                              {kHalfSize, 0, kHalfSize}, {-kHalfSize, 0, kHalfSize}},
                                             {0, 2, 1, 0, 3, 2}, false);
    world.SetBodyMaterial(groundBody_, PhysicsMaterials.Terrain);
  } else {
    // The test drive's street: route 0 of the downtown boulevard.
    track_ = TTrackUnit::LoadMap("trasa1", 0);
    const Vector3 place = track_->GetCarPlace(1);
    start_ = {place.x, place.y, place.z};
    startHeading_ = track_->GetCarHeading(1);
  }

  car_ = std::make_unique<TCarUnit>();
  car_->Create(0);
  if (!choice.Body.empty())
    car_->LoadNamedCar(choice.Body, choice.Engine);
  else if (Profile.CurrentCar > 0 && Profile.CarSlots[Profile.CurrentCar].Used)
    car_->LoadFromCarSlot(Profile.CurrentCar);
  else
    car_->LoadNamedCar("bellamar", "bellamar_v8");
  car_->LightsOn = !choice.Flat;
  car_->InitCar(start_.x, start_.y, start_.z, true, startHeading_, false);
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
  track_.reset();
  if (TV.Physics && groundBody_.Valid() && TV.Physics->BodyExists(groundBody_)) TV.Physics->DestroyBody(groundBody_);
  if (TV.Scene && ground_) TV.Scene->DestroyMesh(ground_);
}

void TDevDriveLoop::RunFrame(double frameTimeMs) {
  TCarUnit& car = *car_;
  const double dtS = frameTimeMs / 1000.0;
  ReadMouse();
  ReadPlayerControls(car);
  DrivingFrameSteps frame;
  frame.PhysicsAndCars = [&] {
    RunFixedSteps(stepper_, frameTimeMs, cars_, car, false);
    // P puts the car back on its wheels at its start, and so does leaving
    // the world (the fall would never end) or crossing a barrier line.
    const bool fellOff = car.PhysicsBody.Valid() && TV.Physics->BodyExists(car.PhysicsBody) &&
                         !TV.Physics->InsideBounds(car.PhysicsBody);
    const bool barrier = track_ && track_->CarOnBoundLine(car);
    if (fellOff || barrier || (TV.Input && TV.Input->IsKeyPressed(app::Dik::P))) {
      PlaceCarBody(car, start_.x, (track_ ? start_.y : 0) + car.TireRadius - car.TireY + 0.5, start_.z, startHeading_);
      car.Gear = 1;
    }
  };
  if (track_) {
    frame.TrackPasses = [&] {
      track_->RenderCarCubeMap(car);
      track_->RenderRoadReflection(&car, nullptr, false);
      track_->RenderShadowMap(car, nullptr, nullptr, nullptr, nullptr, true);
      track_->UpdateLightRays(car, nullptr);
    };
  }
  frame.CarEffects = [&] {
    UpdatePlayerCarFrame(car, frameTimeMs);
    if (track_) track_->UpdateMarkerSmoke(dtS);
  };
  frame.DebugKeys = [] { HandleDebugKeys(); };
  frame.Scenery = [&] {
    if (ground_) TV.Scene->DrawMesh(*ground_);
    if (track_) {
      track_->RenderSlots();
      track_->RenderObjects();
    }
  };
  frame.Cars = [&] {
    if (game_camera.DrawPlayerCar) car.DrawCar(true);
    car.DrawCarGlass();
  };
  if (track_) {
    frame.FlaresAndParticles = [&] {
      track_->RenderFlares();
      if (TV.PartSystem) TV.PartSystem->Render();
    };
  }
  frame.StopLights = [&] { car.UpdateStopLights(); };
  frame.Overlay = [] {
    DrawHud(1);
    DrawFade();
  };
  if (!track_) {
    // Daylight over the test ground; a track has its own night sky.
    frame.ClearR = 0.45f;
    frame.ClearG = 0.6f;
    frame.ClearB = 0.8f;
  }
  RunDrivingFrame(frame);
  if (track_) track_->AnimateSlotEffects(dtS);
  if (SoundManager) SoundManager->UpdateSounds(frameTimeMs);
  if (!Scheduler.LeaveRequested && TV.Input && TV.Input->IsKeyPressed(app::Dik::Escape))
    RequestLeave(StateCode::Menu);
  LeaveCheck();
  UpdateFade(frameTimeMs * 0.0005);
}
