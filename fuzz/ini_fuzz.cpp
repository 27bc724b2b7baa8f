// INI files (config.ini, localconfig.ini, physics.ini, menu files): reading
// every section and key, and writing keys into the in-memory copy.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/os/game_error.h"
#include "platform/os/ini_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::IsolateGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteScratch("fuzz.ini", data, size);
  try {
    os::IniFile ini(path);
    ini.SetAutoSave(false);  // writes stay in memory: no disk flush per input
    for (const std::string& section : ini.ReadSections()) {
      for (const std::string& key : ini.ReadSection(section)) {
        (void)ini.ReadString(section, key, "");
        (void)ini.ReadInteger(section, key, 0);
        (void)ini.ReadFloat(section, key, 0);
        ini.WriteString(section, key, "1");
      }
      ini.WriteInteger(section, "added", 7);
    }
    ini.WriteFloat("setup", "gamma", 0.5);
  } catch (const GameError&) {
    // A refused file or write is the reader doing its job.
  }
  return 0;
}
