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
#include "rig/engine_rig.h"

class EngineRig : public ::testing::Test {
 protected:
  void SetUp() override {
    rig::RigDesc desc;
    desc.Scene = true;
    desc.Materials = true;
    desc.RecordDraws = true;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    Settings.debug = true;
    engine = TV.Engine;
    screen2d = TV.Screen2D;
    text2d = TV.Text2D;
    textures = TV.TextureFactory;
    materials = TV.MaterialFactory;
    scene = TV.Scene;
    atmosphere = TV.Atmosphere;
    input = TV.Input;
    text2d->CreateFont("5", "DejaVu Sans", 10);
  }

  void TearDown() override { rig_.reset(); }

  // The three set-up steps in their start-up order.
  void CreateAll() {
    LoadCommonTextures();
    CreateShadersAndSurfaces();
    CreateMaterials();
  }

  std::unique_ptr<rig::EngineRig> rig_;
  gfx::Engine* engine = nullptr;
  gfx::Screen2D* screen2d = nullptr;
  gfx::Text2D* text2d = nullptr;
  gfx::TextureFactory* textures = nullptr;
  gfx::MaterialFactory* materials = nullptr;
  gfx::Scene* scene = nullptr;
  gfx::Atmosphere* atmosphere = nullptr;
  input::InputEngine* input = nullptr;
};
