// Models (.tvm, binary glTF): the reader and the game's own checks of every
// accessor, on the headless engine.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/os/game_error.h"

namespace {
gfx::Scene& HeadlessScene() {
  static gfx::EngineDesc desc = [] {
    gfx::EngineDesc d;
    d.Headless = true;
    return d;
  }();
  static gfx::Engine engine(desc);
  static gfx::Scene scene(engine);
  return scene;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::IsolateGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratch("fuzz.tvm", data, size);
  gfx::Scene& scene = HeadlessScene();
  gfx::Mesh* mesh = scene.CreateMeshBuilder("fuzz");
  try {
    mesh->LoadTVM(path, false);
    (void)mesh->LocalBounds();
  } catch (const GameError&) {
  }
  scene.DestroyMesh(mesh);
  return 0;
}
