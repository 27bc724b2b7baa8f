#include "shell/startup_stages.h"

void CreateCameras() {}
void SetUpRenderResourcesPartOne() {}
void InitPhysics() {}
void SetUpSceneObjects() {}
void SetUpRenderResourcesPartsTwoAndThree() {}
void SetUpLightAndScene() {}
void CreateSoundManager() {}
void UpdateSoundManager(double) {}
void FreeSoundManager() {}
void FreeSceneObjects() {}
void FreeCameras() {}
void CleanUpPhysics() {}
