// Effect files (.fx): sections, techniques, passes and surfaces, checked by
// the headless backend, and the surfaces they declare.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"
#include "platform/os/game_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static gfx::EngineDesc desc = [] {
    gfx::EngineDesc d;
    d.Headless = true;
    d.Width = 64;
    d.Height = 48;
    return d;
  }();
  static gfx::Engine engine(desc);
  gfx::Scene scene(engine);
  gfx::Shader shader(engine, "fuzz");
  if (shader.CreateFromEffectSource(std::string(fuzz::Text(data, size)), "fuzz.fx")) {
    for (int pass = 0; pass < shader.PassCount(); ++pass) (void)shader.ProgramFor(pass);
    try {
      for (const gfx::ShaderSurfaceDecl& surface : shader.Surfaces()) scene.CreateSurfaceFromEffect(shader, surface.Name);
    } catch (const GameError&) {
    }
  }
  return 0;
}
