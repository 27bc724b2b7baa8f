#pragma once
// The steps of start-up and shutdown that bring up other subsystems (the
// cameras, the render resources, the 3D scene objects and the sound manager),
// kept out of the main window so that its handlers read as the order itself.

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
