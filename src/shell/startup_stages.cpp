#include "shell/startup_stages.h"

#include "common/settings.h"
#include "platform/os/paths.h"
#include "sound/vantor_sound_system.h"
// InitPhysics and CleanUpPhysics live with the car physics.
#include "car/car_physics.h"

// Filled in as the cameras, render resources, physics and scene arrive.
void CreateCameras() {}
void SetUpRenderResourcesPartOne() {}
void SetUpSceneObjects() {}
void SetUpRenderResourcesPartsTwoAndThree() {}
void SetUpLightAndScene() {}

void CreateSoundManager() {
  SoundManager = std::make_unique<TVantorSoundSystem>(os::ProgramDir(), Settings.vol_sfx);
  InstallUiSounds(*SoundManager);
}

void FreeSoundManager() {
  if (!SoundManager) return;
  SoundManager->StopAll();
  // The destructor unloads every sound and takes down the interface hook.
  SoundManager.reset();
}

void FreeSceneObjects() {}
void FreeCameras() {}
