#pragma once
// A headless engine with every object the render resources and the frame
// pieces reach through TV, the game's shipped shaders and textures as the
// program folder, and the settings at their defaults. One per test.
#include <gtest/gtest.h>

#include <memory>

#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/settings.h"
#include "engine/debug_keys.h"
#include "engine/post_effects.h"
#include "engine/render_resources.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/light_engine.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/input/input_engine.h"
#include "platform/os/paths.h"

class EngineRig : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings = TGameSettings{};
    Settings.debug = true;
    os::SetProgramDir(HALVEX_GAME_DIR);
    os::ClearPathCache();
    gfx::EngineDesc d;
    d.Headless = true;
    d.Width = 800;
    d.Height = 600;
    engine = std::make_unique<gfx::Engine>(d);
    engine->InitWindowed(nullptr);
    Globals.ScreenWidth = 800;
    Globals.ScreenHeight = 600;
    Globals.ScreenWidthF = 800;
    Globals.ScreenHeightF = 600;
    screen2d = std::make_unique<gfx::Screen2D>(*engine);
    text2d = std::make_unique<gfx::Text2D>(*engine);
    textures = std::make_unique<gfx::TextureFactory>(*engine);
    materials = std::make_unique<gfx::MaterialFactory>(*engine);
    scene = std::make_unique<gfx::Scene>(*engine);
    atmosphere = std::make_unique<gfx::Atmosphere>(*engine);
    input = std::make_unique<input::InputEngine>();
    TV = {};
    TV.Engine = engine.get();
    TV.Screen2D = screen2d.get();
    TV.Text2D = text2d.get();
    TV.TextureFactory = textures.get();
    TV.MaterialFactory = materials.get();
    TV.Scene = scene.get();
    TV.Atmosphere = atmosphere.get();
    TV.Input = input.get();
    TV.MainCamera = scene->CreateCamera("MainCamera");
    TV.MainCamera->SetViewFrustum(70, 3000, 0.18f);
    TV.LightCamera = scene->CreateCamera("LightCamera");
    TV.PartSystem = scene->CreateParticleSystem("PartSystem");
    text2d->CreateFont("5", "DejaVu Sans", 10);
    RenderResources = {};
    PostEffects = {};
    DebugState = {};
  }

  void TearDown() override {
    TV = {};
    RenderResources = {};
    SetShaderErrorReporter(nullptr);
    input.reset();
    atmosphere.reset();
    scene.reset();
    materials.reset();
    textures.reset();
    text2d.reset();
    screen2d.reset();
    engine.reset();
  }

  // The three set-up steps in their start-up order.
  void CreateAll() {
    LoadCommonTextures();
    CreateShadersAndSurfaces();
    CreateMaterials();
  }

  std::unique_ptr<gfx::Engine> engine;
  std::unique_ptr<gfx::Screen2D> screen2d;
  std::unique_ptr<gfx::Text2D> text2d;
  std::unique_ptr<gfx::TextureFactory> textures;
  std::unique_ptr<gfx::MaterialFactory> materials;
  std::unique_ptr<gfx::Scene> scene;
  std::unique_ptr<gfx::Atmosphere> atmosphere;
  std::unique_ptr<input::InputEngine> input;
};
