#pragma once
// A small street scene that uses every effect of the game: a road with the
// road shader under a car-like body in car paint (casting its shadow, seen
// in the road reflection), a chrome sphere mirroring the car cube map, lit,
// reflective and light-mapped boxes, a glowing sign, a sky sphere, fog, the
// sun, smoke particles and a row of flares. It runs the driving frame with
// the track passes as the game does (shadow map, two car cube faces a frame,
// the road reflection's faces every frame), so the screenshot test and the
// frame benchmark measure what a race draws.
//
// It fills the process-wide engine objects (TV), the settings it needs and
// the render resources, and takes them down again; one at a time.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/math.h"

namespace gfx {
class Engine;
class Mesh;
class BillboardSet;
}  // namespace gfx

struct FrameSceneOptions {
  int Width = 1280, Height = 720;
  bool Headless = false;
  bool Post = true;
  bool CarShadow = true;
  bool CarReflection = true;
  bool RoadReflection = true;
  int ShadowRes = 2048;
  int ReflRes = 512;
  bool RecordDraws = false;  // the frame record's items and events (tests that read them)
};

class FrameScene {
 public:
  explicit FrameScene(const FrameSceneOptions& options);
  ~FrameScene();
  FrameScene(const FrameScene&) = delete;
  FrameScene& operator=(const FrameScene&) = delete;

  // False when no OpenGL display could be started (no X display).
  bool Ready() const { return ready_; }
  gfx::Engine& Engine() { return *engine_; }

  // One whole driving frame, presented.
  void RenderFrame();

  // Points to look at in a screenshot (world space) and their pixels.
  gfx::Vec3 ShadowPoint() const { return {0.4f, 0, -0.3f}; }  // under the raised body
  gfx::Vec3 LitPoint() const { return {5.5f, 0, -0.3f}; }     // open road beside it
  gfx::Vec3 FlarePoint() const { return flare_; }  // the bright flare on the wall
  float FlareRadius() const { return 1.6f; }        // its half size in metres
  bool ScreenPosition(const gfx::Vec3& world, int& x, int& y) const;

 private:
  void BuildScene();
  void RenderTrackPasses();
  void DrawSlots(bool reflected);
  void DrawCars();

  FrameSceneOptions options_;
  bool ready_ = false;
  std::unique_ptr<gfx::Engine> engine_;
  struct Objects;
  std::unique_ptr<Objects> objects_;
  std::vector<gfx::Mesh*> slots_;   // scenery; [0] is the road
  std::vector<gfx::Mesh*> cars_;    // the body casting the shadow
  gfx::BillboardSet* flares_ = nullptr;
  gfx::Vec3 flare_{-6.5f, 3.3f, 9.0f};
  int smoke_ = -1;
  int frame_ = 0;
  std::uint8_t carCubeCursor_ = 0;
};
