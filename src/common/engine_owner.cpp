/*
 * Creates the engine objects, publishes them through the global TV record and takes them down in
 * reverse order. Each Create method checks its preconditions, builds its object, sets the TV
 * pointer and pushes a matching release step onto one stack. Release runs that stack from the top,
 * so an object goes before the ones it was built on. The engine must exist before the 2D drawing,
 * scene, factories and light engine, and the scene before the particle system.
 */
#include "common/engine_owner.h"

#include "platform/gfx/atmosphere.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/device_info.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "platform/os/game_error.h"
#include "platform/physics/world.h"

// Holds the owning pointers, while TV carries plain pointers to the same objects. The release
// steps empty these members one by one, so the teardown order comes from the stack and not from
// the order of declaration here.
struct TEngineOwner::Objects {
  std::unique_ptr<gfx::DeviceInfo> DeviceInfo;
  std::unique_ptr<gfx::Engine> Engine;
  std::unique_ptr<gfx::Screen2D> Screen2D;
  std::unique_ptr<gfx::Text2D> Text2D;
  std::unique_ptr<gfx::Atmosphere> Atmosphere;
  std::unique_ptr<gfx::Scene> Scene;
  std::unique_ptr<gfx::TextureFactory> TextureFactory;
  std::unique_ptr<gfx::MaterialFactory> MaterialFactory;
  std::unique_ptr<physics::World> Physics;
  std::unique_ptr<input::InputEngine> Input;
  std::unique_ptr<gfx::LightEngine> LightEngine;
};

namespace {

// Stops a second creation, which would destroy the first object while TV and others may still
// point to it. Once Release has emptied the pointer, the object can be created again.
template <class T>
void RequireAbsent(const std::unique_ptr<T>& object, const char* what) {
  if (object) throw GameError(std::string("engine objects: ") + what + " exists already");
}

// Callers pass the pointer from TV, so a missing prerequisite gives a GameError naming both
// objects instead of a null dereference.
template <class T>
T& RequirePresent(T* object, const char* what, const char* needed) {
  if (!object) throw GameError(std::string("engine objects: ") + what + " needs " + needed + " first");
  return *object;
}

}  // namespace

TEngineOwner::TEngineOwner() : objects_(std::make_unique<Objects>()) {}

// The release steps use objects_ through the captured this, and members are still alive while the
// destructor body runs.
TEngineOwner::~TEngineOwner() { Release(); }

void TEngineOwner::Push(std::function<void()> release) { releases_.push_back(std::move(release)); }

// A step added from outside joins the same stack: it runs after the steps of objects created later
// and before those of objects created earlier.
void TEngineOwner::AddRelease(std::function<void()> release) { Push(std::move(release)); }

void TEngineOwner::Release() {
  while (!releases_.empty()) {
    // The step is taken off the stack before it is called, so it cannot run twice, even if it
    // throws or calls Release itself. With device info, engine and 2D drawing created in that
    // order, the 2D drawing goes first and the device info last.
    auto release = std::move(releases_.back());
    releases_.pop_back();
    release();
  }
  // Clears the whole record, including any pointer that no release step has reset.
  TV = EngineObjects{};
}

gfx::DeviceInfo& TEngineOwner::CreateDeviceInfo(int adapter, bool headless) {
  RequireAbsent(objects_->DeviceInfo, "the device information");
  objects_->DeviceInfo = std::make_unique<gfx::DeviceInfo>();
  objects_->DeviceInfo->Init(adapter, headless);
  // TV gets the pointer after Init has returned, so code reading TV does not meet a half-prepared
  // object.
  TV.DeviceInfo = objects_->DeviceInfo.get();
  Push([this] {
    TV.DeviceInfo = nullptr;
    objects_->DeviceInfo.reset();
  });
  return *objects_->DeviceInfo;
}

gfx::Engine& TEngineOwner::CreateEngine(const gfx::EngineDesc& desc) {
  RequireAbsent(objects_->Engine, "the engine");
  objects_->Engine = std::make_unique<gfx::Engine>(desc);
  TV.Engine = objects_->Engine.get();
  Push([this] {
    // The TV pointer is cleared before the object is destroyed, so nothing reached from the
    // destructor can find the dying engine through TV. The other release steps keep this order
    // too.
    TV.Engine = nullptr;
    objects_->Engine.reset();
  });
  return *objects_->Engine;
}

void TEngineOwner::CreateTwoD() {
  // Screen2D stands for the pair here, since both drawing objects are created and released
  // together.
  RequireAbsent(objects_->Screen2D, "the 2D drawing");
  gfx::Engine& engine = RequirePresent(TV.Engine, "the 2D drawing", "the engine");
  objects_->Screen2D = std::make_unique<gfx::Screen2D>(engine);
  objects_->Text2D = std::make_unique<gfx::Text2D>(engine);
  TV.Screen2D = objects_->Screen2D.get();
  TV.Text2D = objects_->Text2D.get();
  Push([this] {
    TV.Text2D = nullptr;
    TV.Screen2D = nullptr;
    // Reverse of the creation order within the pair.
    objects_->Text2D.reset();
    objects_->Screen2D.reset();
  });
}

void TEngineOwner::CreateSceneAndCameras() {
  RequireAbsent(objects_->Scene, "the scene");
  gfx::Engine& engine = RequirePresent(TV.Engine, "the scene", "the engine");
  objects_->Atmosphere = std::make_unique<gfx::Atmosphere>(engine);
  objects_->Scene = std::make_unique<gfx::Scene>(engine);
  TV.Atmosphere = objects_->Atmosphere.get();
  TV.Scene = objects_->Scene.get();
  TV.MainCamera = TV.Scene->CreateCamera("MainCamera");
  TV.MainCamera->SetViewFrustum(70, 3000, 0.18f);
  TV.LightCamera = TV.Scene->CreateCamera("LightCamera");
  TV.LightCamera->SetViewFrustum(64, 2048, 10);
  // One step covers both objects and the two cameras, so the scene is destroyed before the
  // atmosphere that was created ahead of it.
  Push([this] {
    // The cameras belong to the scene and go with it.
    TV.MainCamera = nullptr;
    TV.LightCamera = nullptr;
    TV.Scene = nullptr;
    TV.Atmosphere = nullptr;
    objects_->Scene.reset();
    objects_->Atmosphere.reset();
  });
}

gfx::TextureFactory& TEngineOwner::CreateTextureFactory() {
  RequireAbsent(objects_->TextureFactory, "the texture factory");
  gfx::Engine& engine = RequirePresent(TV.Engine, "the texture factory", "the engine");
  objects_->TextureFactory = std::make_unique<gfx::TextureFactory>(engine);
  TV.TextureFactory = objects_->TextureFactory.get();
  Push([this] {
    // The textures are let go while the factory is still published, and while the engine is still
    // there, because its own release step lies deeper in the stack.
    objects_->TextureFactory->ReleaseAll();
    TV.TextureFactory = nullptr;
    objects_->TextureFactory.reset();
  });
  return *objects_->TextureFactory;
}

gfx::MaterialFactory& TEngineOwner::CreateMaterialFactory() {
  RequireAbsent(objects_->MaterialFactory, "the material factory");
  gfx::Engine& engine = RequirePresent(TV.Engine, "the material factory", "the engine");
  objects_->MaterialFactory = std::make_unique<gfx::MaterialFactory>(engine);
  TV.MaterialFactory = objects_->MaterialFactory.get();
  Push([this] {
    TV.MaterialFactory = nullptr;
    objects_->MaterialFactory.reset();
  });
  return *objects_->MaterialFactory;
}

physics::World& TEngineOwner::CreatePhysicsWorld() {
  RequireAbsent(objects_->Physics, "the physics world");
  objects_->Physics = std::make_unique<physics::World>();
  TV.Physics = objects_->Physics.get();
  Push([this] {
    TV.Physics = nullptr;
    objects_->Physics.reset();
  });
  return *objects_->Physics;
}

input::InputEngine& TEngineOwner::CreateInput(app::Window* window, int renderWidth, int renderHeight) {
  RequireAbsent(objects_->Input, "the input engine");
  objects_->Input = std::make_unique<input::InputEngine>();
  objects_->Input->Initialize(true, true);
  objects_->Input->AttachWindow(window);
  objects_->Input->SetRenderSize(renderWidth, renderHeight);
  // Published once the window and render size are set; until then PollDrivingKeys sees null and
  // returns.
  TV.Input = objects_->Input.get();
  Push([this] {
    TV.Input = nullptr;
    objects_->Input.reset();
  });
  return *objects_->Input;
}

void TEngineOwner::CreateParticleSystem() {
  gfx::Scene& scene = RequirePresent(TV.Scene, "the particle system", "the scene");
  // The scene creates the particle system and no owning pointer is kept here, so the TV pointer
  // itself tells whether one exists.
  if (TV.PartSystem) throw GameError("engine objects: the particle system exists already");
  TV.PartSystem = scene.CreateParticleSystem("PartSystem");
  // The scene's step was pushed earlier and so runs later, which leaves the scene alive for this
  // cleanup. No this is captured, as the step works through TV alone.
  Push([] {
    // Emitters and render surfaces are the scene's; a mode's leftovers go here.
    if (TV.Scene) {
      TV.Scene->DestroyAllParticleSystems();
      TV.Scene->DestroyAllSurfaces();
    }
    TV.PartSystem = nullptr;
  });
}

gfx::LightEngine& TEngineOwner::CreateLightEngine() {
  RequireAbsent(objects_->LightEngine, "the light engine");
  gfx::Engine& engine = RequirePresent(TV.Engine, "the light engine", "the engine");
  objects_->LightEngine = std::make_unique<gfx::LightEngine>(engine);
  TV.LightEngine = objects_->LightEngine.get();
  Push([this] {
    TV.LightEngine = nullptr;
    objects_->LightEngine.reset();
  });
  return *objects_->LightEngine;
}
