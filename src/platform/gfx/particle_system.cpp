/*
 * Simulates emitters kept in one vector, where an emitter's id is its index; the setters reach it
 * through Find and do nothing for an unknown or destroyed id. Update ages and moves the particles,
 * drops the expired ones, then makes new ones from the time saved in Spawn. The emitters draw on
 * one random state, so the births of one shift the numbers the next gets. Sample turns a point of
 * life into colour and size, and Render hands the whole system to the scene.
 */
#include "platform/gfx/particle_system.h"

#include <algorithm>

#include "platform/gfx/engine.h"
#include "platform/gfx/scene.h"

namespace gfx {
namespace {

// xorshift: the engine's own, so particle runs repeat exactly.
float Random(std::uint32_t& s) {
  // The state must not be zero, or it would stay zero; rng_ starts non-zero. Dropping 8 bits
  // leaves 24, which a float holds exactly, so the result is below 1.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return (s >> 8) / 16777216.0f;
}

}  // namespace

ParticleSystem::ParticleSystem(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

int ParticleSystem::CreateEmitter(int kind, int maxParticles) {
  Emitter e;
  e.Kind = kind;
  e.MaxParticles = std::clamp(maxParticles, 1, 100000);
  emitters_.push_back(std::move(e));
  return int(emitters_.size()) - 1;
}

// The pointer lasts only until the next CreateEmitter, which may move the vector's storage.
Emitter* ParticleSystem::Find(int id) {
  if (id < 0 || id >= int(emitters_.size()) || !emitters_[std::size_t(id)].Alive) return nullptr;
  return &emitters_[std::size_t(id)];
}

const Emitter* ParticleSystem::Get(int id) const { return const_cast<ParticleSystem*>(this)->Find(id); }
bool ParticleSystem::Exists(int id) const { return Get(id) != nullptr; }

void ParticleSystem::DestroyEmitter(int id) {
  if (Emitter* e = Find(id)) {
    // The slot stays, marked dead, since erasing it would shift the ids of the emitters after it.
    e->Alive = false;
    e->Particles.clear();
    e->Particles.shrink_to_fit();
  }
}

int ParticleSystem::EmitterCount() const {
  int n = 0;
  for (const Emitter& e : emitters_) n += e.Alive;
  return n;
}

void ParticleSystem::SetEmitterPosition(int id, const Vec3& p) { if (Emitter* e = Find(id)) e->Position = p; }
void ParticleSystem::SetEmitterDirection(int id, const Vec3& d, const Vec3& spread) {
  if (Emitter* e = Find(id)) {
    e->Direction = d;
    e->Spread = spread;
  }
}
void ParticleSystem::SetEmitterGravity(int id, const Vec3& g) { if (Emitter* e = Find(id)) e->Gravity = g; }
void ParticleSystem::SetEmitterBox(int id, const Vec3& s) { if (Emitter* e = Find(id)) e->BoxSize = s; }
void ParticleSystem::SetEmitterColor(int id, const Color& c) { if (Emitter* e = Find(id)) e->Colour = c; }
void ParticleSystem::SetEmitterPower(int id, float p) { if (Emitter* e = Find(id)) e->Power = p; }
void ParticleSystem::SetEmission(int id, float interval, float life) {
  if (Emitter* e = Find(id)) {
    e->Interval = interval;
    e->Life = life;
  }
}
void ParticleSystem::SetBillboard(int id, int textureId, float w, float h) {
  if (Emitter* e = Find(id)) {
    e->TextureId = textureId;
    e->BillboardSize = {w, h};
  }
}
void ParticleSystem::SetBlendingMode(int id, BlendMode m) { if (Emitter* e = Find(id)) e->Blend = m; }
void ParticleSystem::SetKeyFrames(int id, std::vector<ParticleKeyFrame> frames) {
  if (Emitter* e = Find(id)) {
    // Sample walks the frames in rising time and takes the first and last as the ends.
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.Time < b.Time; });
    e->KeyFrames = std::move(frames);
  }
}
void ParticleSystem::EnableEmitter(int id, bool on) { if (Emitter* e = Find(id)) e->Enabled = on; }

void ParticleSystem::Update(int id, float dt) {
  if (dt <= 0) return;
  dt = std::min(dt, 1.0f);  // a long stall does not flood the screen
  for (std::size_t i = 0; i < emitters_.size(); ++i) {
    if (id >= 0 && int(i) != id) continue;
    Emitter& e = emitters_[i];
    if (!e.Alive) continue;
    for (Particle& p : e.Particles) {
      p.Age += dt;
      // Velocity comes first, so the move already uses this step's gravity: from rest, with
      // gravity -10 and dt 0.1, the particle moves by -0.1.
      p.Velocity += e.Gravity * dt;
      p.Position += p.Velocity * dt;
    }
    std::erase_if(e.Particles, [](const Particle& p) { return p.Age >= p.Life; });
    if (!e.Enabled || e.Interval < 0 || e.Life < 0) {
      // Nothing is owed for time spent switched off, so switching on again brings no burst.
      e.Spawn = 0;
      continue;
    }
    e.Spawn += dt;
    float interval = std::max(e.Interval, 0.001f);
    while (e.Spawn >= interval) {
      // What is left in Spawn is how long ago the birth was due: at an interval of 0.05, 0.12 s
      // owed gives births 0.07 and 0.02 s old.
      e.Spawn -= interval;
      // The interval is already paid, so a full emitter loses this birth and the loop still ends.
      if (int(e.Particles.size()) >= e.MaxParticles) continue;
      Particle p;
      p.Position = e.Position + Vec3((Random(rng_) - 0.5f) * e.BoxSize.x, (Random(rng_) - 0.5f) * e.BoxSize.y,
                                     (Random(rng_) - 0.5f) * e.BoxSize.z);
      Vec3 dir = e.Direction + Vec3((Random(rng_) * 2 - 1) * e.Spread.x, (Random(rng_) * 2 - 1) * e.Spread.y,
                                    (Random(rng_) * 2 - 1) * e.Spread.z);
      p.Velocity = dir * e.Power;
      p.Life = std::max(e.Life, 0.01f);
      // Born part-way through the frame: move it on by the time owed.
      p.Age = e.Spawn;
      p.Position += p.Velocity * e.Spawn;
      e.Particles.push_back(p);
    }
  }
}

void ParticleSystem::Reset() {
  for (Emitter& e : emitters_) {
    e.Particles.clear();
    e.Spawn = 0;
  }
}

int ParticleSystem::LiveParticles(int id) const {
  int n = 0;
  for (std::size_t i = 0; i < emitters_.size(); ++i)
    if ((id < 0 || int(i) == id) && emitters_[i].Alive) n += int(emitters_[i].Particles.size());
  return n;
}

void ParticleSystem::Sample(const Emitter& e, float t, Color& colour, float& size) {
  colour = e.Colour;
  size = 1;
  const auto& k = e.KeyFrames;
  if (k.empty()) return;
  if (t <= k.front().Time) {
    colour = k.front().Colour;
    size = k.front().Size;
    return;
  }
  // Finds the first frame at or after t and blends from the one before it: with frames at 0.2 and
  // 0.6, t = 0.3 gives f = 0.25. Past the last frame its values hold.
  for (std::size_t i = 1; i < k.size(); ++i) {
    if (t <= k[i].Time) {
      float span = k[i].Time - k[i - 1].Time;
      float f = span > 0 ? (t - k[i - 1].Time) / span : 1;
      colour = Lerp(k[i - 1].Colour, k[i].Colour, f);
      size = k[i - 1].Size + (k[i].Size - k[i - 1].Size) * f;
      return;
    }
  }
  colour = k.back().Colour;
  size = k.back().Size;
}

void ParticleSystem::Render() { scene_.DrawParticles(*this); }

}  // namespace gfx
