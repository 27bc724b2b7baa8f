/*
 * Runs one frame by calling the steps a mode has filled in and doing the shared drawing between
 * them. Post effects, clear and sky belong to the frame itself, so they run whichever steps are
 * empty. After each part the pass timer is marked with its name.
 */
#include "engine/driving_frame.h"

#include <string_view>

#include "common/engine_objects.h"
#include "engine/debug_keys.h"
#include "engine/post_effects.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/scene.h"
#include "platform/physics/world.h"

namespace {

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
  gfx::PassTimer& timer = TV.Engine->Passes();
  // Calling an empty std::function throws, so it is tested first; a skipped step leaves no mark
  // either.
  const auto step = [&](const std::function<void()>& f, std::string_view pass) {
    if (!f) return;
    f();
    timer.Mark(pass);
  };
  step(s.PhysicsAndCars, "physics and cars");
  // The track passes mark their own parts (the cubes, the shadow map).
  step(s.TrackPasses, "track passes");
  step(s.CarEffects, "car effects");
  step(s.DebugKeys, "debug keys");
  BeginPostEffects();
  timer.Mark("bloom");
  TV.Engine->Clear({s.ClearR, s.ClearG, s.ClearB, 1});
  if (TV.Atmosphere) TV.Atmosphere->Atmosphere_Render();
  timer.Mark("sky");
  step(s.Scenery, "scenery");
  ApplyRadialBlur();
  timer.Mark("radial blur");
  step(s.Cars, "cars");
  // A mode that fills this step takes over the particle drawing too: the particle system is
  // rendered here only when the step is empty.
  if (s.FlaresAndParticles) s.FlaresAndParticles();
  else if (TV.PartSystem) TV.PartSystem->Render();
  timer.Mark("flares and particles");
  step(s.StopLights, "cars");
  if (DebugState.PhysicsDebugDisplay) DrawPhysicsDebug();
  ApplyBloom();
  timer.Mark("bloom");
  step(s.Overlay, "overlay");
  if (s.Present) TV.Engine->RenderToScreen();
}
