#pragma once
// Particle emitters: billboard particles born at the emitter, moving along
// its direction with some spread, their colour and size following key frames
// over their life. Simulated on the CPU in both backends (deterministic for a
// given sequence of calls), drawn as camera-facing quads.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/math.h"
#include "platform/gfx/mesh.h"

namespace gfx {

class Scene;

struct ParticleKeyFrame {
  float Time = 0;  // 0..1 of the particle's life
  Color Colour{1, 1, 1, 1};
  float Size = 1;  // multiplies the billboard size
};

struct Particle {
  Vec3 Position{0.0f}, Velocity{0.0f};
  float Age = 0, Life = 1;
};

struct Emitter {
  int Kind = 1;
  int MaxParticles = 100;
  bool Enabled = true;
  Vec3 Position{0.0f};
  Vec3 Direction{0, 1, 0};
  Vec3 Spread{0.1f};            // random added to the direction per axis (+-)
  Vec3 Gravity{0.0f};
  Vec3 BoxSize{0.0f};           // particles are born anywhere in this box
  Color Colour{1, 1, 1, 1};
  float Power = 1;              // speed along the direction
  float Interval = 0.05f;       // seconds between births; < 0 stops emitting
  float Life = 2;               // seconds; < 0 stops emitting
  int TextureId = -1;
  Vec2 BillboardSize{1.0f};
  BlendMode Blend = BlendMode::Alpha;
  std::vector<ParticleKeyFrame> KeyFrames;
  float Spawn = 0;              // seconds owed to the next birth
  std::vector<Particle> Particles;
  bool Alive = true;
};

class ParticleSystem {
 public:
  ParticleSystem(Scene& scene, std::string name);
  const std::string& Name() const { return name_; }

  // Returns the emitter id (ids are not reused).
  int CreateEmitter(int kind, int maxParticles);
  void DestroyEmitter(int id);
  bool Exists(int id) const;
  int EmitterCount() const;

  void SetEmitterPosition(int id, const Vec3& p);
  // Moves the emitter; particles already born stay where they are.
  void MoveEmitter(int id, const Vec3& p) { SetEmitterPosition(id, p); }
  void SetEmitterDirection(int id, const Vec3& direction, const Vec3& spread = Vec3(0.1f));
  void SetEmitterGravity(int id, const Vec3& gravity);
  void SetEmitterBox(int id, const Vec3& size);
  void SetEmitterColor(int id, const Color& c);
  void SetEmitterPower(int id, float power);
  // Seconds between births and the life of each particle; either below 0
  // switches emission off (particles alive keep going).
  void SetEmission(int id, float interval, float life);
  void SetBillboard(int id, int textureId, float width, float height);
  void SetBlendingMode(int id, BlendMode mode);
  void SetKeyFrames(int id, std::vector<ParticleKeyFrame> frames);
  void EnableEmitter(int id, bool on);

  // Advances one emitter, or all (id -1), by dt seconds.
  void Update(int id, float dt);
  void UpdateAll(float dt) { Update(-1, dt); }
  // Removes every particle of every emitter.
  void Reset();
  void Render();

  const Emitter* Get(int id) const;
  const std::vector<Emitter>& Emitters() const { return emitters_; }
  int LiveParticles(int id = -1) const;
  // Colour and size at a point of life (0..1) from the key frames.
  static void Sample(const Emitter& e, float t, Color& colour, float& size);

 private:
  Emitter* Find(int id);

  Scene& scene_;
  std::string name_;
  std::vector<Emitter> emitters_;
  std::uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace gfx
