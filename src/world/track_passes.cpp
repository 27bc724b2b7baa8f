// The render passes a location runs before the scene is drawn: the car
// shadow map, the head-light rays on the road, the car's reflection cube and
// the road reflection cube.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "car/car_unit.h"
#include "common/settings.h"
#include "engine/reflection_cubes.h"
#include "engine/render_resources.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture_factory.h"
#include "world/cube_feedback.h"
#include "world/track_unit.h"

namespace {

bool Present(const TCarUnit* car) { return car != nullptr && car->Initialised && car->ChassisMesh != nullptr; }

gfx::Vec3 CarPosition(const TCarUnit& car) { return car.ChassisMesh->GetPosition(); }

// A car's part narrower than this many pixels of a road cube face is left
// out of the road's reflection.
constexpr float kCarPartPixels = 4.0f;

// The camera values both cube passes use: field of view, far and near plane.
void SetCubeCamera(gfx::RenderSurface& cube) { cube.SetCubeCamera(90, 1000, 0.18f); }

// Whether a car shows in a cube face: in its view and near enough to be more
// than a few pixels of the road's reflection. Its wheels and exhausts stick
// out of the body's bounds a little.
bool CarInFace(const TCarUnit& car, const gfx::Camera& face) {
  gfx::Vec3 centre;
  float radius = 0;
  car.ChassisMesh->WorldSphere(centre, radius);
  radius = radius * 1.25f + 0.5f;
  return glm::length(centre - face.GetPosition()) - radius < kCarReflectionReach && face.SphereVisible(centre, radius);
}

}  // namespace

void TTrackUnit::RenderShadowMap(TCarUnit& a, TCarUnit* b, TCarUnit* c, TCarUnit* d, TCarUnit* e, bool shadowOnly) {
  if (!Present(&a) || !Settings.carshadow) return;
  gfx::RenderSurface* surface = RenderResources.ShadowSurface;
  gfx::Camera* light = engine_.LightCamera;
  if (surface == nullptr || light == nullptr || engine_.MainCamera == nullptr) return;

  // The shadow map covers a square of about ShadowCamDist around its centre:
  // two cars close together share it, otherwise it follows the view.
  gfx::Vec3 centre = engine_.MainCamera->GetPosition();
  if (Present(b)) {
    const gfx::Vec3 pa = CarPosition(a), pb = CarPosition(*b);
    const float dx = pa.x - pb.x, dz = pa.z - pb.z;
    if (std::sqrt(dx * dx + dz * dz) < 0.5f * float(ShadowCamDist)) centre = (pa + pb) * 0.5f;
  }
  const float height = float(ShadowCamDist);
  light->SetViewFrustum(height, 1025.0f, 10.0f);
  light->SetPosition({centre.x, height, centre.z});
  // Straight down, turned with car A so its shadow keeps its resolution.
  light->SetRotation({90.0f, -a.ChassisMesh->GetRotation().y, 0.0f});

  surface->StartRender(true, light);
  for (TCarUnit* car : {&a, b, c, d, e})
    if (car != nullptr) car->DrawCarShadow(shadowOnly);
  RenderObjects();
  surface->EndRender();

  if (gfx::Shader* road = engine_.Scene->GetShader("RoadShader")) {
    road->SetEffectParamTexture("shadowtexture", surface->GetTexture());
    road->SetEffectParamMatrix("ShadowMatrix", light->GetViewProjection());
  }
  engine_.Scene->GetEngine().Passes().Mark("shadow map");
}

void TTrackUnit::UpdateLightRays(TCarUnit& a, TCarUnit* b) {
  if (!Present(&a)) return;
  gfx::Shader* road = engine_.Scene->GetShader("RoadShader");
  gfx::Camera* light = engine_.LightCamera;
  if (road == nullptr || light == nullptr) return;

  const auto rays = [&](TCarUnit& car, const char* matrixName, const char* intensName) {
    if (!car.LightsOn) {
      road->SetEffectParamFloat(intensName, 0);
      return;
    }
    const gfx::Vec3 p = car.ChassisMesh->LocalToWorld({0, 0, float(car.HeadlightRayDistance)});
    const gfx::Vec3 rot = car.ChassisMesh->GetRotation();
    light->SetPosition({p.x, 1024.0f, p.z});
    light->SetRotation({90.0f + rot.x * 0.002f, 180.0f - rot.y, 0.0f});
    // The view squeezed so that the light-ray texture spreads over the
    // beam's length and width on the road.
    gfx::Mat4 m = light->GetViewMatrix();
    m[0][0] = 0.15f;
    m[1][1] = 0.1f;
    m[3][3] = 1.0f;
    road->SetEffectParamMatrix(matrixName, light->GetProjectionMatrix() * m);
    road->SetEffectParamFloat(intensName, float(LightRayIntens));
  };
  rays(a, "LightRayMatrix", "LightRayIntens");
  if (Present(b)) rays(*b, "LightRayMatrix2", "LightRayIntens2");
}

void TTrackUnit::RenderCarCubeMap(TCarUnit& car) {
  if (!Present(&car) || !Settings.carreflex) return;
  gfx::RenderSurface* cube = RenderResources.CarCubeMap;
  if (cube == nullptr) return;
  // A few faces a frame, in turn: the reflection moves slowly against the car.
  const CubeFaces faces = NextCarCubeFaces(CarCubeCounter);

  cube->SetCubeCenter(CarPosition(car) + gfx::Vec3(0, 0.5f, 0));
  SetCubeCamera(*cube);
  CubeFeedbackGuard guard(*engine_.Scene, *cube, engine_.Textures->GetTexture("blacktex"));
  RenderCubeFaces(*engine_.Scene, *cube, faces, [&] {
    engine_.Atmosphere->Atmosphere_Render();
    RenderCubeSlots(ReflectionCube::Car);
    RenderFlares();
  });
  engine_.Scene->GetEngine().Passes().Mark("car cube");
}

void TTrackUnit::RenderRoadReflection(TCarUnit* car1, TCarUnit* car2, bool extraDraw) {
  if (!Settings.roadreflex) return;
  gfx::RenderSurface* cube = RenderResources.RoadCubeMap;
  if (cube == nullptr || engine_.MainCamera == nullptr) return;
  if (++RoadReflectionCounter < 1) return;
  RoadReflectionCounter = 0;

  // The world seen from the camera mirrored in the ground plane y = 0.
  const gfx::Vec3 eye = engine_.MainCamera->GetPosition();
  cube->SetCubeCenter({eye.x, -eye.y, eye.z});
  SetCubeCamera(*cube);
  CubeFeedbackGuard guard(*engine_.Scene, *cube, engine_.Textures->GetTexture("blacktex"));
  gfx::Scene& scene = *engine_.Scene;
  RenderCubeFaces(scene, *cube, RoadReflectionFaces(*engine_.MainCamera), [&] {
    RenderReflectedSlots();
    // The cars' parts that are only a few pixels of the face are a few
    // smeared pixels of the road: a car is drawn with its big parts only.
    const float slotCull = scene.SmallObjectCull();
    scene.SetSmallObjectCull(kCarPartPixels / float(std::max(1, cube->Width())));
    for (TCarUnit* car : {car1, car2}) {
      if (!ReflectOnRoad || !Present(car) || !CarInFace(*car, cube->FaceCamera())) continue;
      car->DrawCarReflected();
      car->UpdateStopLights();
      if (extraDraw) car->DrawSuspension();
    }
    scene.SetSmallObjectCull(slotCull);
  });
  engine_.Scene->GetEngine().Passes().Mark("road cube");
}
