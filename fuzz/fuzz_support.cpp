/*
 * Gives a fuzzing process one scratch folder, named by its process id so that parallel runs stay
 * apart, and points the game's folder settings at it. The other two functions get the folder
 * through ScratchDir, so whichever runs first creates it.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/message_box.h"
#include "platform/os/paths.h"

namespace fuzz {

const std::string& ScratchDir() {
  // Never destroyed: the clean-up at exit runs after static destructors.
  static const std::string* dir = [] {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path made = base / ("halvex_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    // The lambda needs no capture because dir is static, and atexit accepts only a plain function
    // without captures.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*dir, ignored);
    });
    return new std::string(made.string() + "/");
  }();
  return *dir;
}

std::string WriteScratch(const std::string& relative, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = ScratchDir() + relative;
  std::filesystem::create_directories(path.parent_path());
  // Truncating matters when a name is reused: a shorter input must not keep the tail of the longer
  // one before it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path.string();
}

void IsolateGame() {
  const std::string& dir = ScratchDir();
  for (const char* name : {"APPDATA", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
    ::setenv(name, dir.c_str(), 1);
  }
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  ::setenv("HALVEX_HEADLESS", "1", 1);
  os::SetMessageBoxHeadless(true);
  os::SetProgramDir(dir);
  os::ClearPathCache();
}

}  // namespace fuzz
