// Every loader of the graphics layer answers a folder, a FIFO or a damaged
// header with the game's own error naming the file, never a system
// exception, a hang or an allocation of what the header claims.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "image_fixtures.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/game_error.h"

namespace {

gfx::EngineDesc Headless() {
  gfx::EngineDesc d;
  d.Headless = true;
  return d;
}

// Runs load and tells what escaped it: "" for nothing, "GameError: ..." or
// "other: ...".
template <typename F>
std::string Outcome(F load) {
  try {
    load();
  } catch (const GameError& e) {
    return std::string("GameError: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "";
}

TEST(LoaderErrors, FolderOrFifoInPlaceOfADataFileIsAGameErrorNamingIt) {
  const std::string dir = gfxtest::TempDir("loader_errors");
  std::filesystem::create_directories(dir + "folder.png");
  std::filesystem::create_directories(dir + "folder.tvm");
  std::filesystem::create_directories(dir + "folder.fx");
  ASSERT_EQ(::mkfifo((dir + "fifo.png").c_str(), 0600), 0);
  gfx::Engine engine(Headless());
  gfx::TextureFactory textures(engine);
  gfx::Scene scene(engine);
  for (const char* name : {"folder.png", "fifo.png"}) {
    const std::string outcome = Outcome([&] { textures.LoadTexture(dir + name, name); });
    EXPECT_EQ(outcome.rfind("GameError: ", 0), 0u) << outcome;
    EXPECT_NE(outcome.find(dir + name), std::string::npos) << outcome;
  }
  const std::string model = Outcome([&] { scene.CreateMeshBuilder("m")->LoadTVM(dir + "folder.tvm", false); });
  EXPECT_EQ(model.rfind("GameError: ", 0), 0u) << model;
  EXPECT_NE(model.find("folder.tvm"), std::string::npos) << model;
  gfx::Shader shader(engine, "fx");
  EXPECT_FALSE(shader.CreateFromEffectFile(dir + "folder.fx"));
  EXPECT_NE(shader.Error().find("folder.fx"), std::string::npos) << shader.Error();
}

// A DDS header may claim 16384 x 16384 (1 GiB of pixels) in a file of 128
// bytes. Run in a child whose address space is limited, so that allocating
// before checking the data length shows as a failed allocation.
TEST(LoaderErrors, DdsClaimingMoreThanItHoldsAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
#else
  const std::string dir = gfxtest::TempDir("dds_claim");
  gfxtest::WriteFile(dir + "rgb.dds", gfxtest::DdsHeader(16384, 16384, 0x40, 0, 32));
  gfxtest::WriteFile(dir + "dxt.dds", gfxtest::DdsHeader(16384, 16384, 0x4, 0x31545844 /* DXT1 */, 0));
  gfx::Engine engine(Headless());
  gfx::TextureFactory textures(engine);
  for (const char* name : {"rgb.dds", "dxt.dds"}) {
    SCOPED_TRACE(name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit limit{};
      ::getrlimit(RLIMIT_AS, &limit);
      std::FILE* status = std::fopen("/proc/self/statm", "r");
      unsigned long pages = 0;
      if (status == nullptr || std::fscanf(status, "%lu", &pages) != 1) ::_exit(3);
      std::fclose(status);
      limit.rlim_cur = pages * ::sysconf(_SC_PAGESIZE) + (rlim_t(256) << 20);
      ::setrlimit(RLIMIT_AS, &limit);
      const std::string outcome = Outcome([&] { textures.LoadTexture(dir + name, name); });
      ::_exit(outcome.rfind("GameError: ", 0) == 0 && outcome.find(name) != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
#endif
}

}  // namespace
