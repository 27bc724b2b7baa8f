#pragma once
// The engine objects created once at start-up and alive for the whole run.
// The shell creates them in their fixed order and fills this record; every
// layer above reaches the engine through it. Null until created, so code
// that needs one must run after start-up (tests create what they need).
namespace gfx {
class DeviceInfo;
class Engine;
class Screen2D;
class Text2D;
class TextureFactory;
class MaterialFactory;
class Scene;
class Atmosphere;
class LightEngine;
class Camera;
class ParticleSystem;
}  // namespace gfx
namespace input {
class InputEngine;
}
namespace physics {
class World;
}

struct EngineObjects {
  gfx::DeviceInfo* DeviceInfo = nullptr;
  gfx::Engine* Engine = nullptr;
  gfx::Screen2D* Screen2D = nullptr;  // immediate 2D batches
  gfx::Text2D* Text2D = nullptr;      // the eight fonts "1".."8"
  gfx::TextureFactory* TextureFactory = nullptr;
  gfx::MaterialFactory* MaterialFactory = nullptr;
  gfx::Scene* Scene = nullptr;
  gfx::Atmosphere* Atmosphere = nullptr;
  gfx::LightEngine* LightEngine = nullptr;
  gfx::Camera* MainCamera = nullptr;
  gfx::Camera* LightCamera = nullptr;
  gfx::ParticleSystem* PartSystem = nullptr;
  input::InputEngine* Input = nullptr;
  physics::World* Physics = nullptr;
};

extern EngineObjects TV;
