#pragma once
// The rig's headless engine with what a location is loaded into (scene,
// textures, atmosphere, particles, the two cameras, a physics world), the shaders
// and surfaces the track passes use (empty effects: their parameters are
// all the tests read), and a throw-away program folder in which each test
// writes the location it is about.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/game_globals.h"
#include "common/random.h"
#include "common/settings.h"
#include "dds_writer.h"
#include "engine/render_resources.h"
#include "glb_writer.h"
#include "mesh.h"
#include "platform/gfx/atmosphere.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/material_factory.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/render_surface.h"
#include "platform/gfx/scene.h"
#include "platform/gfx/shader.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/paths.h"
#include "platform/physics/world.h"
#include "rig/engine_rig.h"
#include "rig/test_folder.h"
#include "world/camera_unit.h"
#include "world/track_unit.h"

class TrackRig : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = rig::FreshTestFolder("halvex_track_");

    rig::RigDesc desc;
    desc.ProgramDir = dir_.string() + "/";
    desc.Width = 640;
    desc.Height = 480;
    desc.Scene = true;
    desc.Materials = true;
    desc.Physics = true;
    desc.RecordDraws = true;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    engine = TV.Engine;
    textures = TV.TextureFactory;
    materials = TV.MaterialFactory;
    scene = TV.Scene;
    atmosphere = TV.Atmosphere;
    world = TV.Physics;
    SeedRandom(7);
    // Looking at the origin from above and behind, so fixture meshes there
    // are in view.
    TV.MainCamera->SetPosition({0, 30, -60});
    TV.MainCamera->SetLookAt({0, 0, 0});

    for (const char* name : {"reflection_Material", "BasicLight", "BasicNoLight", "chrome2_2d", "RoadShader", "bloom",
                             "radial blur", "Basic_LightMap_Emmisive", "Basic_LightMap"})
      scene->CreateShader(name);
    RenderResources.CarCubeMap = scene->CreateCubeRenderSurface("CMap", 16);
    RenderResources.RoadCubeMap = scene->CreateCubeRenderSurface("CMap2", 16);
    RenderResources.ShadowSurface = scene->CreateRenderSurface("shadowrs", 64, 64, gfx::SurfaceFormat::Depth);
    Shader("reflection_Material").SetEffectParamTexture("reflectionTex", RenderResources.CarCubeMap->GetTexture());
    Shader("chrome2_2d").SetEffectParamTexture("reflectionTex", RenderResources.CarCubeMap->GetTexture());
    Shader("RoadShader").SetEffectParamTexture("gEnvTexture", RenderResources.RoadCubeMap->GetTexture());
    textures->CreateColorTexture("blacktex", {0, 0, 0, 1});
    textures->CreateColorTexture("chrometex", {1, 1, 1, 1});
    RenderResources.BasicMaterial = materials->CreateMaterial("basic material");
    RenderResources.MatFlat = materials->CreateMaterial("mat flat");

    // Every location needs the shared flare texture.
    WriteTexture("Textures/flare6.dds");
  }

  void TearDown() override {
    cars_.clear();
    rig_.reset();
    std::filesystem::remove_all(dir_);
    os::ClearPathCache();
  }

  gfx::Shader& Shader(const char* name) { return *scene->GetShader(name); }

  // Writes a file below the program folder (path with "/").
  void Write(const std::string& path, const std::string& text) { rig::WriteTestFile(dir_, path, text); }
  void WriteTexture(const std::string& path) {
    const auto full = dir_ / path;
    std::filesystem::create_directories(full.parent_path());
    assetgen::Image image(2, 2);
    for (auto& b : image.rgba) b = 200;
    assetgen::WriteDds(image, full.string());
    os::ClearPathCache();
  }
  // A flat square model `size` metres across at height y, one group (or
  // two, the second 1 m higher, when groups is 2).
  void WriteModel(const std::string& path, float size = 10, float y = 0, int groups = 1) {
    const auto full = dir_ / path;
    std::filesystem::create_directories(full.parent_path());
    assetgen::Model model;
    for (int g = 0; g < groups; ++g) {
      assetgen::MeshGroup& group = model.Group("part" + std::to_string(g));
      const float h = size / 2, gy = y + float(g);
      assetgen::AddQuad(group, {-h, gy, -h}, {-h, gy, h}, {h, gy, h}, {h, gy, -h});
    }
    assetgen::WriteGlb(model, full.string());
    os::ClearPathCache();
  }
  // The smallest loadable location: a sky, an empty flare.ini and whatever
  // the test adds.
  void WriteLocation(const std::string& name) {
    WriteTexture("Models/" + name + "/sky/sky.dds");
    Write("Models/" + name + "/flare.ini", "");
  }

  std::unique_ptr<TTrackUnit> Load(const std::string& name, int route = -1) {
    return TTrackUnit::LoadMap(name, route);
  }

  // A car that is only what the track passes read: built, a chassis mesh.
  TCarUnit& Car(const gfx::Vec3& position, float headingDeg = 0) {
    auto car = std::make_unique<TCarUnit>();
    car->ChassisMesh = scene->CreateMeshBuilder("chassis");
    car->ChassisMesh->AddGroup("body", {{{-1, 0, -2}}, {{1, 0, -2}}, {{0, 1, 2}}}, {0, 1, 2});
    car->ChassisMesh->Enable(false);
    car->ChassisMesh->SetPosition(position);
    car->ChassisMesh->SetRotation({0, headingDeg, 0});
    car->Initialised = true;
    cars_.push_back(std::move(car));
    return *cars_.back();
  }

  gfx::DrawRecord& Record() { return engine->Record(); }

  std::filesystem::path dir_;
  gfx::Engine* engine = nullptr;
  gfx::TextureFactory* textures = nullptr;
  gfx::MaterialFactory* materials = nullptr;
  gfx::Scene* scene = nullptr;
  gfx::Atmosphere* atmosphere = nullptr;
  physics::World* world = nullptr;

 private:
  std::unique_ptr<rig::EngineRig> rig_;
  std::vector<std::unique_ptr<TCarUnit>> cars_;
};
