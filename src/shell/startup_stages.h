#pragma once
// Steps of start-up and shutdown whose subsystems arrive in later builds:
// the cameras, the render resources, the physics world, the 3D scene objects
// and the sound manager. Each is called at its place in the order; until its
// subsystem exists it does nothing, so the order stays fixed while they land.

// The cameras "MainCamera" and "LightCamera".
void CreateCameras();
// Render resources part one: the common textures (cursors, ...).
void SetUpRenderResourcesPartOne();
// The physics world with its materials.
void InitPhysics();
// The particle system "PartSystem" and the black distance fog.
void SetUpSceneObjects();
// Render resources parts two and three: shaders and render surfaces, then
// the shared materials.
void SetUpRenderResourcesPartsTwoAndThree();
// The directional light "MainLight" and the scene's filtering options.
void SetUpLightAndScene();
// The sound manager with ProgramDir and the effects volume, and the hook
// that lets the interface play its sounds through it.
void CreateSoundManager();

// Shutdown, in reverse: sounds stopped, unloaded and freed; the scene's
// clean-up; the cameras; the physics simulation.
void FreeSoundManager();
void FreeSceneObjects();
void FreeCameras();
void CleanUpPhysics();
