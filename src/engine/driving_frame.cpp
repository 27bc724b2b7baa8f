#include "engine/driving_frame.h"

#include "common/engine_objects.h"
#include "engine/debug_keys.h"
#include "engine/post_effects.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/scene.h"
#include "platform/physics/world.h"

namespace {

void Run(const std::function<void()>& step) {
  if (step) step();
}

// The physics world's outlines (bodies, wheels, rays, contacts) over the scene.
void DrawPhysicsDebug() {
  if (!TV.Physics || !TV.Scene) return;
  std::vector<gfx::DebugLine> lines;
  for (const physics::DebugLine& l : TV.Physics->DebugLines())
    lines.push_back({l.From, l.To, {l.Colour.x, l.Colour.y, l.Colour.z, 1}});
  TV.Scene->DrawDebugLines(lines);
}

}  // namespace

void RunDrivingFrame(const DrivingFrameSteps& s) {
  Run(s.PhysicsAndCars);
  Run(s.TrackPasses);
  Run(s.CarEffects);
  Run(s.DebugKeys);
  BeginPostEffects();
  TV.Engine->Clear({s.ClearR, s.ClearG, s.ClearB, 1});
  if (TV.Atmosphere) TV.Atmosphere->Atmosphere_Render();
  Run(s.Scenery);
  ApplyRadialBlur();
  Run(s.Cars);
  if (s.FlaresAndParticles) s.FlaresAndParticles();
  else if (TV.PartSystem) TV.PartSystem->Render();
  Run(s.StopLights);
  if (DebugState.PhysicsDebugDisplay) DrawPhysicsDebug();
  ApplyBloom();
  Run(s.Overlay);
  if (s.Present) TV.Engine->RenderToScreen();
}
