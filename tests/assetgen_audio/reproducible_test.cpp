// The generator writes the same bytes on every run: no clock, no random
// seeds and no stream serials that change between builds. A family is run
// again into a scratch folder and compared with the runtime folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "decoded_sound.h"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(GeneratedSounds, AgainGivesTheSameBytes) {
  REQUIRE_AUDIO_ASSETS();
  fs::path scratch = fs::temp_directory_path() / ("halvex_audio_again_" + std::to_string(::getpid()));
  fs::remove_all(scratch);
  for (const char* family : {"sfx_car", "sfx_ui"}) {
    std::string cmd = std::string("\"") + HALVEX_ASSETGEN + "\" --out \"" + scratch.string() + "\" --only " + family +
                      " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(scratch / "sfx")) {
    SCOPED_TRACE(entry.path().filename().string());
    fs::path installed = fs::path(kGame) / "sfx" / entry.path().filename();
    ASSERT_TRUE(fs::exists(installed));
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(installed)) << "differs from the build's copy";
    ++compared;
  }
  EXPECT_GE(compared, 30);
  fs::remove_all(scratch);
}
