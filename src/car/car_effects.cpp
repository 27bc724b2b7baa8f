// The car's particle emitters: tire smoke, exhaust smoke and collision sparks.
#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/random.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/texture_factory.h"

namespace {

const gfx::Vec3 kSparksParked{0, -20, 0};  // below the ground: out of sight

gfx::ParticleSystem* Particles() { return TV.PartSystem; }

// Gives -1 when there is no texture factory; the emitters are still created with that value.
int SmokeTexture() { return TV.TextureFactory ? TV.TextureFactory->GetTexture("pSmoke") : -1; }

float Jitter() { return static_cast<float>(RandomReal(-0.05, 0.05)); }

}  // namespace

// Old emitters are freed first, so a second call does not leave the earlier ones running. Without
// a particle system the ids stay at -1, which UpdateCarEffects takes as nothing to drive. Tire and
// exhaust emitters start with emission at -1, -1; UpdateCarEffects gives them real values.
void TCarUnit::CreateEmitters() {
  FreeEmitters();
  gfx::ParticleSystem* ps = Particles();
  if (ps == nullptr) return;
  const int smoke = SmokeTexture();
  for (int& id : TireSmoke) {
    id = ps->CreateEmitter(1, 300);
    ps->SetBillboard(id, smoke, 1.0f, 1.0f);
    ps->SetEmitterColor(id, {0.7f, 0.7f, 0.7f, 0.1f});
    ps->SetEmitterDirection(id, {0, 0.05f, 0}, gfx::Vec3(0.3f, 0.05f, 0.3f));
    ps->SetEmitterPower(id, 1.0f);
    // Key frames over a 3 s life: a puff that swells and fades.
    ps->SetKeyFrames(id, {{0.0f, {0.7f, 0.7f, 0.7f, 0.05f}, 0.6f},
                          {0.05f / 3, {0.7f, 0.7f, 0.7f, 0.2f}, 1.0f},
                          {1.0f / 3, {0.7f, 0.7f, 0.7f, 0.15f}, 1.5f},
                          {1.0f, {0.7f, 0.7f, 0.7f, 0.0f}, 1.5f}});
    ps->SetEmission(id, -1, -1);
  }
  for (int& id : ExhaustSmoke) {
    id = ps->CreateEmitter(1, 300);
    ps->SetBillboard(id, smoke, 0.2f, 0.2f);
    ps->SetEmitterColor(id, {0.3f, 0.3f, 0.3f, 0.01f});
    ps->SetEmitterDirection(id, {0, 0.5f, 0}, gfx::Vec3(0.1f));
    ps->SetKeyFrames(id, {{0.0f, {1, 1, 1, 0.6f}, 1.0f}, {1.0f, {1, 1, 1, 0.0f}, 4.0f}});
    ps->SetEmission(id, -1, -1);
  }
  Sparks = ps->CreateEmitter(1, 200);
  ps->SetBillboard(Sparks, smoke, 0.2f, 0.2f);
  ps->SetEmitterColor(Sparks, {1, 0.5f, 0, 1});
  ps->SetEmitterPosition(Sparks, kSparksParked);
  ps->SetEmitterDirection(Sparks, {0, -0.9f, 0}, gfx::Vec3(0.6f));
  ps->SetEmitterGravity(Sparks, {0, -9.8f, 0});
  ps->SetEmitterPower(Sparks, 3.0f);
  ps->SetBlendingMode(Sparks, gfx::BlendMode::Add);
  // Unlike the smoke, the sparks get their emission values here and keep them. They are hidden by
  // the parked position, so showing them is a matter of moving the emitter, not of switching it
  // on.
  ps->SetEmission(Sparks, 0.01f, 0.4f);
  SparksTimer = 0;
}

// Ids go back to -1 even when the particle system is already gone, so calling this twice does no
// harm.
void TCarUnit::FreeEmitters() {
  gfx::ParticleSystem* ps = Particles();
  auto free = [ps](int& id) {
    if (ps != nullptr && id >= 0 && ps->Exists(id)) ps->DestroyEmitter(id);
    id = -1;
  };
  for (int& id : TireSmoke) free(id);
  for (int& id : ExhaustSmoke) free(id);
  free(Sparks);
}

// Takes seconds, whereas UpdateHydraulics takes milliseconds. Emission and positions are set
// first, then the emitters are advanced by the same step.
void TCarUnit::UpdateCarEffects(double dtSeconds) {
  if (!Initialised) return;
  gfx::ParticleSystem* ps = Particles();
  if (ps == nullptr) return;
  const float dt = static_cast<float>(dtSeconds);
  for (int i = 0; i < 4; ++i) {
    const int id = TireSmoke[i];
    if (id < 0) continue;
    // A tire smokes only above 0.9; at exactly 0.9 it is still off.
    if (SkidLevel[i] <= 0.9) {
      ps->SetEmission(id, -1, -1);
    } else {
      ps->SetEmission(id, 0.05f, static_cast<float>(RandomReal(1.5, 2.5)));
      if (TireMeshes[i] != nullptr) ps->MoveEmitter(id, TireMeshes[i]->LocalToWorld({0.1f, 0, 0}));
    }
  }
  // A count of 0 or 1 still drives one outlet.
  const int outlets = ExhaustCount >= 2 ? 2 : 1;
  for (int i = 0; i < outlets; ++i) {
    const int id = ExhaustSmoke[i];
    if (id < 0 || ChassisMesh == nullptr) continue;
    ps->SetEmission(id, 0.04f, 0.9f);
    ps->SetEmitterPower(id, 0.8f);
    // The grey follows the throttle: 0 gives 0.01, nearly black, and 1 gives 0.21.
    const float c = static_cast<float>(Throttle * 0.2 + 0.01);
    ps->SetEmitterColor(id, {c, c, c, 1});
    const float x = static_cast<float>(ExhaustPos.x), y = static_cast<float>(ExhaustPos.y),
                z = static_cast<float>(ExhaustPos.z);
    // The second outlet mirrors x, as DrawExhausts does for the second pipe: 0.5 becomes -0.5. The
    // jitter is drawn anew per axis and frame, so the smoke does not leave from one fixed point.
    const gfx::Vec3 local{(i == 0 ? x : -x) + Jitter(), y + Jitter(), z - 0.4f + Jitter()};
    ps->MoveEmitter(id, ChassisMesh->LocalToWorld(local));
  }
  for (int id : TireSmoke)
    if (id >= 0) ps->Update(id, dt);
  for (int id : ExhaustSmoke)
    if (id >= 0) ps->Update(id, dt);
  if (Sparks >= 0) ps->Update(Sparks, dt);
  // Clamping at 0 is what makes the exact comparison below reliable. Once the time has run out,
  // the emitter is put back under the ground on every call.
  SparksTimer = std::max(0.0f, SparksTimer - dt);
  if (SparksTimer == 0 && Sparks >= 0) ps->MoveEmitter(Sparks, kSparksParked);
}
