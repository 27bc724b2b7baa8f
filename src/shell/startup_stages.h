#pragma once
// Steps of start-up and shutdown whose subsystems arrive in later builds:
// the cameras, the render resources, the physics world, the 3D scene objects
// and the sound manager, each called at its place in the order.

// The cameras "MainCamera" and "LightCamera".
void CreateCameras();
// Render resources part one: the common textures (cursors, ...).
void SetUpRenderResourcesPartOne();
// The physics world with its materials: InitPhysics (car/car_physics.h).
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
// clean-up; the cameras; the physics simulation (CleanUpPhysics, car/car_physics.h).
void FreeSoundManager();
void FreeSceneObjects();
void FreeCameras();
