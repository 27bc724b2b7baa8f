#pragma once
// The steps of start-up that bring up other subsystems on the engine objects
// (render resources, the 3D scene objects, the physics, the sound manager),
// kept out of the main window so that its handlers read as the order itself.
// Each creates through the owner and hands its clean-up to it, so shutdown
// is the owner's reverse order and needs no step of its own.
class TEngineOwner;

// The scene with the cameras "MainCamera" and "LightCamera".
void CreateCameras(TEngineOwner& owner);
// Render resources part one: the material factory and the common textures
// (cursors, ...); car and physics loads keep the loading screen turning.
void SetUpRenderResourcesPartOne(TEngineOwner& owner);
// The physics world with its settings and materials.
void SetUpPhysics(TEngineOwner& owner);
// The particle system "PartSystem" and the black distance fog.
void SetUpSceneObjects(TEngineOwner& owner);
// Render resources parts two and three: shaders and render surfaces, then
// the shared materials.
void SetUpRenderResourcesPartsTwoAndThree(TEngineOwner& owner);
// The directional light "MainLight" and the scene's filtering options.
void SetUpLightAndScene(TEngineOwner& owner);
// The sound manager with ProgramDir and the effects volume, and the
// interface's sounds played through it.
void CreateSoundManager(TEngineOwner& owner);
