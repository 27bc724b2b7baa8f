/*
 * Brings engine subsystems up in separate steps on the TEngineOwner that is passed in. Objects
 * come from the owner's Create calls, and what is built outside it gets a release callback
 * registered with AddRelease. Steps lean on earlier state: the fog needs TV.Atmosphere, the light
 * step needs TV.Scene, and the sound step reads Settings.
 */
#include "shell/startup_stages.h"

#include <memory>

#include "car/car_physics.h"
#include "common/engine_owner.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "engine/render_resources.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/scene.h"
#include "platform/os/paths.h"
#include "sound/vantor_sound_system.h"

void CreateCameras(TEngineOwner& owner) { owner.CreateSceneAndCameras(); }

void SetUpRenderResourcesPartOne(TEngineOwner& owner) {
  owner.CreateMaterialFactory();
  LoadCommonTextures();
  // The reset happens when the callback runs, so it also covers whatever is put into
  // RenderResources after this step.
  owner.AddRelease([] { RenderResources = {}; });
}

void SetUpPhysics(TEngineOwner& owner) {
  InitPhysics(owner.CreatePhysicsWorld());
  // The materials and settings name the world's objects: gone before it is.
  owner.AddRelease(CleanUpPhysics);
}

void SetUpSceneObjects(TEngineOwner& owner) {
  owner.CreateParticleSystem();
  // Black distance fog from 700 to 900 world units.
  TV.Atmosphere->Fog_Enable(true);
  TV.Atmosphere->Fog_SetColor(0, 0, 0);
  TV.Atmosphere->Fog_SetParameters(700.0f, 900.0f, 1.0f);
  TV.Atmosphere->Fog_SetType(3, 0);
}

void SetUpRenderResourcesPartsTwoAndThree(TEngineOwner&) {
  CreateShadersAndSurfaces();
  CreateMaterials();
}

void SetUpLightAndScene(TEngineOwner& owner) {
  gfx::LightEngine& lights = owner.CreateLightEngine();
  // The id is kept in Globals because the light is addressed by it, as in the options call below.
  Globals.MainLightId = lights.CreateDirectionalLight(gfx::Vec3(1, -1, 1), 1.0f, 1.0f, 1.0f, "MainLight");
  lights.SetLightOptions(Globals.MainLightId, false, false, false);
  TV.Scene->SetTextureFilter(Settings.Anisotropy);
}

void CreateSoundManager(TEngineOwner& owner) {
  SoundManager = std::make_unique<TVantorSoundSystem>(os::ProgramDir(), Settings.vol_sfx);
  // Needs the manager to exist, since the hook keeps a raw pointer to it.
  InstallUiSounds(*SoundManager);
  owner.AddRelease([] {
    if (!SoundManager) return;
    SoundManager->StopAll();
    // The destructor unloads every sound and takes down the interface hook.
    SoundManager.reset();
  });
}
