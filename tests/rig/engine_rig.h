#pragma once
// The one test rig: the engine objects a test needs, made through the same
// owner as the game's start-up, and every process-wide record put back to
// its start state before and after, so tests never leak into each other.
//
// RigDesc follows the zero-means-default rule: a default RigDesc gives a
// headless 800 x 600 engine with 2D drawing, a texture factory and an input
// engine, with the generated runtime folder as the program folder. Each flag
// adds one more piece of start-up.
#include <functional>
#include <string>

#include "common/engine_owner.h"

namespace gfx {
class Engine;
}
namespace input {
class InputEngine;
}

namespace rig {

struct RigDesc {
  int Width = 0, Height = 0;     // 0: 800 x 600
  bool Gl = false;               // real OpenGL in a window (screenshot tests under Xvfb)
  double FixedFrameTimeMs = 0;   // 0: the engine measures frame times
  std::string ProgramDir;        // "": the generated runtime folder
  bool Fonts = false;            // the eight screen fonts "1".."8", sized for Width
  bool Scene = false;            // atmosphere, scene, MainCamera, LightCamera, PartSystem
  bool Materials = false;        // the material factory
  bool Lights = false;           // the light engine
  bool Physics = false;          // the world with the program folder's physics settings
  bool RenderResources = false;  // common textures, shaders, surfaces, materials (needs Scene)
  bool RecordDraws = false;      // keep the frame record's items and events (tests that read them)
};

// Every process-wide record of the game back to its start state (settings,
// globals, scheduler, profile, HUD, camera, dialogs, render resources, ...).
// TV must already be empty: engine objects are the owner's to free.
void ResetProcessState();

class EngineRig {
 public:
  // `configure` runs once the shared records are at their start and before
  // any object is made: the place for settings the set-up reads.
  explicit EngineRig(const RigDesc& desc = {}, const std::function<void()>& configure = {});
  ~EngineRig();
  EngineRig(const EngineRig&) = delete;
  EngineRig& operator=(const EngineRig&) = delete;

  // False when a GL display could not be started (no X server): the test
  // should skip.
  bool Ready() const { return ready_; }
  TEngineOwner& Owner() { return owner_; }
  gfx::Engine& Engine();
  input::InputEngine& Input();

 private:
  TEngineOwner owner_;
  bool ready_ = false;
};

}  // namespace rig
