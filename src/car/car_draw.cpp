// Drawing the car: the opaque body with wheels and exhausts, the glass after
// every opaque car, the whole car for reflections and showrooms, the shadow
// pass, and the suspension seen from below.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "car/car_unit.h"
#include "car/reduced_meshes.h"
#include "common/engine_objects.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"

namespace {

// The car's meshes stay switched off in the scene so that only these
// operations draw them.
void DrawNow(gfx::Mesh* mesh) {
  if (mesh == nullptr) return;
  mesh->Enable(true);
  mesh->Render();
  mesh->Enable(false);
}

void SetSpecialPaint(bool on) {
  if (TV.Scene == nullptr) return;
  if (gfx::Shader* s = TV.Scene->GetShader("reflection_Material")) s->SetEffectParamBoolean("specialpaint", on);
}

bool ValidGroup(const gfx::Mesh& m, int group) { return group >= 0 && group < m.GroupCount(); }

// A transform of scale `s` with its scale taken out and `scale` put in.
gfx::Mat4 WithScale(const gfx::Mat4& m, const gfx::Vec3& s, const gfx::Vec3& scale) {
  const gfx::Vec3 inv{s.x != 0 ? 1 / s.x : 1, s.y != 0 ? 1 / s.y : 1, s.z != 0 ? 1 / s.z : 1};
  return m * glm::scale(gfx::Mat4(1.0f), inv) * glm::scale(gfx::Mat4(1.0f), scale);
}

// Where tire i of `car` is drawn this frame.
gfx::Mat4 TireDrawMatrix(const TCarUnit& car, int i) {
  const gfx::Mesh& tire = *car.TireMeshes[std::size_t(i)];
  // Front tires tuck in a little under steering lock, so the tread does
  // not show through the arch.
  if (!car.TireTrick || i >= 2) return tire.GetMatrix();
  const gfx::Vec3 along = gfx::TransformDirection(gfx::RotationMatrix(tire.GetRotation()),
                                                  {0, 0, float(-std::abs(car.Steer) * 0.002)});
  return glm::translate(gfx::Mat4(1.0f), along) * tire.GetMatrix();
}

}  // namespace

void TCarUnit::DrawCar(bool withDriver) {
  if (!Initialised || ChassisMesh == nullptr) return;
  SetSpecialPaint(SpecialPaint);
  gfx::Mesh& chassis = *ChassisMesh;
  chassis.EnableGroup(-1, true);
  if (ValidGroup(chassis, GlassGroup)) chassis.EnableGroup(GlassGroup, false);
  if (!withDriver && ValidGroup(chassis, DriverGroup)) chassis.EnableGroup(DriverGroup, false);
  DrawNow(&chassis);
  DrawWheels(false);
  DrawExhausts();
}

void TCarUnit::DrawCarGlass() {
  if (!Initialised || ChassisMesh == nullptr) return;
  gfx::Mesh& chassis = *ChassisMesh;
  if (!ValidGroup(chassis, GlassGroup)) return;
  // Only the glass now; the groups are put back as they were, so a
  // reflection pass drawing the whole car next frame sees all of it.
  std::vector<bool> was(chassis.GroupCount());
  for (int g = 0; g < chassis.GroupCount(); ++g) was[g] = chassis.GroupEnabled(g);
  chassis.EnableGroup(-1, false);
  chassis.EnableGroup(GlassGroup, true);
  DrawNow(&chassis);
  for (int g = 0; g < chassis.GroupCount(); ++g) chassis.EnableGroup(g, was[g]);
}

void TCarUnit::DrawCarWhole() {
  if (!Initialised || ChassisMesh == nullptr) return;
  SetSpecialPaint(SpecialPaint);
  DrawNow(ChassisMesh);
  DrawWheels(false);
  DrawExhausts();
}

void TCarUnit::DrawCarReflected() {
  if (!Initialised || ChassisMesh == nullptr) return;
  if (ReflectedChassisMesh == nullptr || ReflectedTireMesh == nullptr || ReflectedRimMesh == nullptr) {
    DrawCarWhole();
    return;
  }
  SetSpecialPaint(SpecialPaint);
  CopyGroupSettings(*ChassisMesh, *ReflectedChassisMesh);
  ReflectedChassisMesh->SetMatrix(ChassisMesh->GetMatrix());
  DrawNow(ReflectedChassisMesh);
  for (int i = 0; i < 4; ++i) {
    if (TireMeshes[i] == nullptr) continue;
    const gfx::Mat4 at = TireDrawMatrix(*this, i);
    CopyGroupSettings(*TireMeshes[i], *ReflectedTireMesh);
    ReflectedTireMesh->SetMatrix(at);
    DrawNow(ReflectedTireMesh);
    if (RimMeshes[i] == nullptr) continue;
    CopyGroupSettings(*RimMeshes[i], *ReflectedRimMesh);
    ReflectedRimMesh->SetMatrix(WithScale(at, TireMeshes[i]->GetScale(), RimMeshes[i]->GetScale()));
    DrawNow(ReflectedRimMesh);
  }
  DrawExhausts();
}

void TCarUnit::DrawCarShadow(bool shadowOnly) {
  if (!Initialised || ChassisMesh == nullptr) return;
  if (ShadowMesh != nullptr) {
    ShadowMesh->SetMatrix(ChassisMesh->GetMatrix());
    DrawNow(ShadowMesh);
  }
  if (TireShadowMesh == nullptr) {
    DrawWheels(shadowOnly);
  } else {
    for (int i = 0; i < 4; ++i) {
      if (TireMeshes[i] == nullptr) continue;
      TireShadowMesh->SetMatrix(TireDrawMatrix(*this, i));
      DrawNow(TireShadowMesh);
    }
    if (!shadowOnly) DrawRims();
  }
  if (ExhaustShadowMesh != nullptr) DrawExhausts(*ExhaustShadowMesh);
  else DrawExhausts();
}

void TCarUnit::DrawWheels(bool tiresOnly) {
  if (!Initialised) return;
  for (int i = 0; i < 4; ++i) {
    gfx::Mesh* tire = TireMeshes[i];
    if (tire == nullptr) continue;
    const gfx::Mat4 saved = tire->GetMatrix();
    tire->SetMatrix(TireDrawMatrix(*this, i));
    DrawNow(tire);
    tire->SetMatrix(saved);
  }
  if (!tiresOnly) DrawRims();
}

void TCarUnit::DrawRims() {
  for (int i = 0; i < 4; ++i) {
    gfx::Mesh* tire = TireMeshes[i];
    gfx::Mesh* rim = RimMeshes[i];
    if (tire == nullptr || rim == nullptr) continue;
    const gfx::Vec3 rimScale = rim->GetScale();
    rim->SetMatrix(WithScale(TireDrawMatrix(*this, i), tire->GetScale(), rimScale));
    DrawNow(rim);
  }
}

void TCarUnit::DrawExhausts() {
  if (ExhaustMesh != nullptr) DrawExhausts(*ExhaustMesh);
}

void TCarUnit::DrawExhausts(gfx::Mesh& exhaust) {
  if (!Initialised || ChassisMesh == nullptr) return;
  const gfx::Vec3 rot = ChassisMesh->GetRotation();
  const gfx::Vec3 p{float(ExhaustPos.x), float(ExhaustPos.y), float(ExhaustPos.z)};
  exhaust.SetPosition(ChassisMesh->LocalToWorld(p));
  exhaust.SetRotation(rot);
  DrawNow(&exhaust);
  if (ExhaustCount >= 2) {
    exhaust.SetPosition(ChassisMesh->LocalToWorld({-p.x, p.y, p.z}));
    DrawNow(&exhaust);
  }
}

void TCarUnit::DrawSuspension() {
  if (!Initialised || ChassisMesh == nullptr) return;
  for (gfx::Mesh* m : TireMeshes)
    if (m == nullptr) return;
  const gfx::Mesh& chassis = *ChassisMesh;
  const gfx::Mat4 carToWorld = chassis.GetMatrix();
  const gfx::Mat4 worldToCar = glm::inverse(carToWorld);
  // Wheel centres in car space, read back from the tires each time (the
  // physics and the hydraulics move them).
  gfx::Vec3 w[4];
  for (int i = 0; i < 4; ++i) w[i] = gfx::TransformPoint(worldToCar, TireMeshes[i]->GetPosition());
  const gfx::Vec3 rot = chassis.GetRotation();
  auto place = [&](gfx::Mesh* m, const gfx::Vec3& localPos, const gfx::Vec3& scale, float rollDeg) {
    if (m == nullptr) return;
    m->SetPosition(chassis.LocalToWorld(localPos));
    m->SetRotation({rot.x, rot.y, rot.z + rollDeg});
    m->SetScale(scale);
    DrawNow(m);
  };
  // The rear axle spans the two rear wheels and rolls with them.
  const gfx::Vec3 rl = w[2], rr = w[3];
  const gfx::Vec3 rearMid = (rl + rr) * 0.5f;
  const float span = std::max(0.1f, glm::length(rr - rl));
  const float roll = float(std::atan2(rr.y - rl.y, rr.x - rl.x) * 180.0 / 3.14159265358979);
  place(SuspensionMeshes[1], rearMid, {span, 1, 1}, roll);
  place(SuspensionMeshes[0], rearMid, {1, 1, 1}, roll);
  // The cylinders stand between axle and frame, as long as the kit's
  // cylinders (inches) at full lift.
  const float mountY = float(TireY + SuspLength * 0.5);
  const float rearLen = std::max(0.05f, float(CylRear * 0.0254));
  const float frontLen = std::max(0.05f, float(CylFront * 0.0254));
  for (int i = 2; i < 4; ++i) {
    const float h = std::max(0.05f, mountY + rearLen - w[i].y);
    place(SuspensionMeshes[2], {w[i].x * 0.8f, w[i].y, w[i].z}, {1, h / rearLen * (rearLen / 0.3f), 1}, 0);
  }
  for (int i = 0; i < 2; ++i) {
    const float h = std::max(0.05f, mountY + frontLen - w[i].y);
    place(SuspensionMeshes[3], {w[i].x * 0.8f, w[i].y, w[i].z}, {i == 0 ? -1.0f : 1.0f, h / 0.3f, 1}, 0);
  }
}
