#pragma once
// The order in which every driving or showroom frame puts its pieces
// together, so the race, the test drive, the lobby, the garage, the dealer
// and the hydraulics modes draw alike and the post effects land where they
// must: the radial blur after the scenery (so it never smears the cars),
// the bloom after everything 3D and before the HUD.
#include <functional>

struct DrivingFrameSteps {
  // 1. Fixed-step physics and car updates.
  std::function<void()> PhysicsAndCars;
  // 2. The track's render passes: car cube map, road reflection, shadow
  //    map, head-light rays.
  std::function<void()> TrackPasses;
  // 3. Per-frame car effects, track smoke markers.
  std::function<void()> CarEffects;
  // 4. Developer keys (HandleDebugKeys with the mode's actions).
  std::function<void()> DebugKeys;
  // (5. BeginPostEffects; then clear, sky and fog.)
  // 6. The track's meshes and objects.
  std::function<void()> Scenery;
  // (7. ApplyRadialBlur.)
  // 8. The cars, then their glass.
  std::function<void()> Cars;
  // 9. Track flares; the particle system (drawn by the frame when empty).
  std::function<void()> FlaresAndParticles;
  // 10. Stop lights of each car.
  std::function<void()> StopLights;
  // (The physics debug display while Tab is held; 11. ApplyBloom.)
  // 12. HUD, start lights and results, dialogs, the fade; then the present.
  std::function<void()> Overlay;
  // Clear colour of the frame (behind the sky).
  float ClearR = 0, ClearG = 0, ClearB = 0;
  bool Present = true;
};

// Runs one frame in the fixed order. An empty step is skipped.
void RunDrivingFrame(const DrivingFrameSteps& steps);
