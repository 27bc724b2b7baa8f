#include "shell/startup_stages.h"

#include <memory>

#include "car/car_sounds.h"
#include "car/car_unit.h"
#include "common/driving_keys.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "engine/loading_screen.h"
#include "engine/render_resources.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/scene.h"
#include "platform/os/paths.h"
#include "sound/vantor_sound_system.h"
#include "ui/dialogs.h"

namespace {

// The 3D objects created during start-up and alive until the window closes.
// The shell owns them; the rest of the game reaches them through TV.
struct SceneObjects {
  std::unique_ptr<gfx::Atmosphere> Atmosphere;
  std::unique_ptr<gfx::Scene> Scene;
  std::unique_ptr<gfx::MaterialFactory> MaterialFactory;
  std::unique_ptr<gfx::LightEngine> LightEngine;
};
SceneObjects Objects;

}  // namespace

void CreateCameras() {
  Objects.Atmosphere = std::make_unique<gfx::Atmosphere>(*TV.Engine);
  Objects.Scene = std::make_unique<gfx::Scene>(*TV.Engine);
  TV.Atmosphere = Objects.Atmosphere.get();
  TV.Scene = Objects.Scene.get();
  // The view of every mode, and the camera of the shadow and light-ray passes.
  TV.MainCamera = TV.Scene->CreateCamera("MainCamera");
  TV.MainCamera->SetViewFrustum(70, 3000, 0.18f);
  TV.LightCamera = TV.Scene->CreateCamera("LightCamera");
  TV.LightCamera->SetViewFrustum(64, 2048, 10);
}

void SetUpRenderResourcesPartOne() {
  Objects.MaterialFactory = std::make_unique<gfx::MaterialFactory>(*TV.Engine);
  TV.MaterialFactory = Objects.MaterialFactory.get();
  LoadCommonTextures();
  // Long car and physics loads keep the spinner turning.
  CarHooks.RefreshLoadingScreen = DrawLoadingScreen;
}

void SetUpSceneObjects() {
  TV.PartSystem = TV.Scene->CreateParticleSystem("PartSystem");
  // Black distance fog from 700 to 900 world units.
  TV.Atmosphere->Fog_Enable(true);
  TV.Atmosphere->Fog_SetColor(0, 0, 0);
  TV.Atmosphere->Fog_SetParameters(700.0f, 900.0f, 1.0f);
  TV.Atmosphere->Fog_SetType(3, 0);
}

void SetUpRenderResourcesPartsTwoAndThree() {
  CreateShadersAndSurfaces();
  CreateMaterials();
}

void SetUpLightAndScene() {
  Objects.LightEngine = std::make_unique<gfx::LightEngine>(*TV.Engine);
  TV.LightEngine = Objects.LightEngine.get();
  Globals.MainLightId = TV.LightEngine->CreateDirectionalLight(gfx::Vec3(1, -1, 1), 1.0f, 1.0f, 1.0f, "MainLight");
  TV.LightEngine->SetLightOptions(Globals.MainLightId, false, false, false);
  TV.Scene->SetOption(3);
  TV.Scene->SetTextureFilter(Settings.Anisotropy);
}

void CreateSoundManager() {
  SoundManager = std::make_unique<TVantorSoundSystem>(os::ProgramDir(), Settings.vol_sfx);
  InstallUiSounds(*SoundManager);
  // From now on a car built with its sounds loads them, and Destroy frees them.
  InstallCarSoundHooks();
  // The pause and end dialogs hide under camera mode 4 and fade the winner's
  // tune; they reach both through here, being below the camera and sound code.
  SetDialogServices({[] { return DrivingKeys.CameraMode; },
                     [](const std::string& name) { return SoundManager && SoundManager->IsPlaying(name, 0); },
                     [](const std::string& name) {
                       if (SoundManager) SoundManager->FadeDown(name, 0, true, 0.1);
                     }});
}

void FreeSoundManager() {
  SetDialogServices({});
  if (!SoundManager) return;
  SoundManager->StopAll();
  // The destructor unloads every sound and takes down the interface hook.
  SoundManager.reset();
}

void FreeSceneObjects() {
  CarHooks.RefreshLoadingScreen = nullptr;
  if (TV.Scene) {
    TV.Scene->DestroyAllParticleSystems();
    TV.Scene->DestroyAllSurfaces();
  }
  TV.PartSystem = nullptr;
  TV.LightEngine = nullptr;
  TV.MaterialFactory = nullptr;
  Objects.LightEngine.reset();
  Objects.MaterialFactory.reset();
}

void FreeCameras() {
  // The cameras belong to the scene; the scene and the atmosphere go with them.
  TV.MainCamera = nullptr;
  TV.LightCamera = nullptr;
  TV.Scene = nullptr;
  TV.Atmosphere = nullptr;
  Objects.Scene.reset();
  Objects.Atmosphere.reset();
}
