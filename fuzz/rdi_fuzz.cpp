// Sound lists (.rdi): numbered sections naming sounds, volumes and groups.
// The named sounds do not exist in the scratch folder: only the list is read.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "sound/vantor_sound_system.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::IsolateGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TVantorSoundSystem sounds(fuzz::ScratchDir(), 100);
  fuzz::WriteScratch("sfx/fuzz.rdi", data, size);
  sounds.LoadSoundList("sfx\\fuzz.rdi");
  sounds.UnloadSoundList("sfx\\fuzz.rdi");
  return 0;
}
