#pragma once
// TEngineOwner: the one owner of the engine objects of a run. Start-up
// creates them through it in their fixed order; each creation fills its
// entry of TV, the record the game reaches them through. The destructor (or
// Release) frees everything in reverse creation order and empties TV again,
// so no tear-down is written by hand and nothing outlives what it uses.
//
// Game subsystems built on the engine objects (render resources, the sound
// manager, the physics materials) hand their own clean-up to the owner with
// AddRelease at the moment they are set up: it then runs before the objects
// created earlier are freed.
//
// The game has one owner (the main window's); tests make one per test
// through tests/rig. Creating an object that already exists is an error.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/engine_objects.h"
#include "platform/gfx/engine.h"

namespace app {
class Window;
}

class TEngineOwner {
 public:
  TEngineOwner();
  ~TEngineOwner();
  TEngineOwner(const TEngineOwner&) = delete;
  TEngineOwner& operator=(const TEngineOwner&) = delete;

  gfx::DeviceInfo& CreateDeviceInfo(int adapter, bool headless);
  gfx::Engine& CreateEngine(const gfx::EngineDesc& desc);
  // Screen2D (the immediate 2D batches) and Text2D (the fonts).
  void CreateTwoD();
  // The atmosphere and the scene, with the cameras "MainCamera" (the view of
  // every mode) and "LightCamera" (the shadow and light-ray passes).
  void CreateSceneAndCameras();
  gfx::TextureFactory& CreateTextureFactory();
  gfx::MaterialFactory& CreateMaterialFactory();
  physics::World& CreatePhysicsWorld();
  // The input engine, reading keyboard and mouse; window may be null
  // (headless runs and tests inject their input).
  input::InputEngine& CreateInput(app::Window* window, int renderWidth, int renderHeight);
  // The scene's particle system "PartSystem".
  void CreateParticleSystem();
  gfx::LightEngine& CreateLightEngine();

  // Runs `release` when the owner releases, before the objects created up to
  // now are freed and after everything created later.
  void AddRelease(std::function<void()> release);

  // Frees everything in reverse order; TV is empty afterwards. Safe to call
  // twice; the destructor calls it.
  void Release();

 private:
  struct Objects;
  void Push(std::function<void()> release);
  std::unique_ptr<Objects> objects_;
  std::vector<std::function<void()>> releases_;  // last pushed runs first
};
