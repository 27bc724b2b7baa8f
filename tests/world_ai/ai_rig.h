#pragma once
// Shipped cars on a flat test ground (the driving fixture's box chassis,
// with a chassis mesh of the same box so that line tests and headings see
// the car), in a throw-away program folder: the shipped part files under
// data/, and whatever location and AI path a test writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "car_physics/driving_fixture.h"
#include "dds_writer.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/os/paths.h"
#include "rig/test_folder.h"
#include "world/ai_unit.h"
#include "world/track_unit.h"

namespace world_ai_test {

// The twelve triangles of a box whose corner i has the bits x (4), y (2), z (1).
inline const std::vector<std::uint32_t> kBoxIndices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                       2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};

class AiRig : public car_physics_test::DrivingTest {
 protected:
  void SetUp() override {
    dir_ = rig::FreshTestFolder("halvex_ai_");
    std::filesystem::create_directory_symlink(std::string(HALVEX_SOURCE_DIR) + "/content/data", dir_ / "data");
    programDir_ = dir_.string() + "/";
    withScene_ = true;
    DrivingTest::SetUp();
  }
  void TearDown() override {
    track_.reset();
    for (auto& c : cars_) c->ChassisMesh = nullptr;  // the scene's
    for (auto& c : meshCars_) c->ChassisMesh = nullptr;
    meshCars_.clear();
    DrivingTest::TearDown();
    std::filesystem::remove_all(dir_);
    os::ClearPathCache();
  }

  void Write(const std::string& path, const std::string& text) { rig::WriteTestFile(dir_, path, text); }
  void WriteTexture(const std::string& path) {
    const auto full = dir_ / path;
    std::filesystem::create_directories(full.parent_path());
    assetgen::WriteDds(assetgen::Image(2, 2), full.string());
    os::ClearPathCache();
  }

  // Location "ring" with these check.ini lines (x, z, y) and start.ini text,
  // loaded with route 0 (no meshes: the fixture's ground is the road).
  TTrackUnit& LoadTrack(const std::string& checkIni, const std::string& startIni) {
    WriteTexture("Textures/flare6.dds");
    WriteTexture("Models/ring/sky/sky.dds");
    Write("Models/ring/flare.ini", "");
    Write("Models/ring/check.ini", checkIni);
    Write("Models/ring/start.ini", startIni);
    track_.reset();  // one location at a time
    track_ = TTrackUnit::LoadMap("ring", 0);
    return *track_;
  }

  // A shipped car standing at (x, z) facing +z, with a chassis mesh.
  TCarUnit& BuildCar(const std::string& body = "bellamar", const std::string& engine = "bellamar_v8", double x = 0,
                     double z = 0) {
    TCarUnit& car = Build(body, engine, x, z);
    const float hx = float(std::max(car.TireXFront, car.TireXRear) + 0.1);
    const float zf = float(car.TireZFront + 0.9), zr = float(car.TireZRear - 0.9);
    std::vector<gfx::MeshVertex> v;
    for (float px : {-hx, hx})
      for (float py : {0.3f, 1.35f})
        for (float pz : {zr, zf}) v.push_back({{px, py, pz}});
    car.ChassisMesh = TV.Scene->CreateMeshBuilder("chassis" + std::to_string(car.CarGroup));
    car.ChassisMesh->AddGroup("body", std::move(v), kBoxIndices);
    SyncCarMeshes(car);
    return car;
  }

  // A car that is only a chassis mesh (no body): a box 2 m wide and 4 m long
  // from `bottom` to `top` above its origin, at `at` with the heading.
  TCarUnit& MeshCar(const gfx::Vec3& at, float headingDeg = 0, float bottom = 0.3f, float top = 1.35f) {
    auto car = std::make_unique<TCarUnit>();
    std::vector<gfx::MeshVertex> v;
    for (float px : {-1.0f, 1.0f})
      for (float py : {bottom, top})
        for (float pz : {-2.0f, 2.0f}) v.push_back({{px, py, pz}});
    car->ChassisMesh = TV.Scene->CreateMeshBuilder("meshcar");
    car->ChassisMesh->AddGroup("body", std::move(v), kBoxIndices);
    car->ChassisMesh->SetPosition(at);
    car->ChassisMesh->SetRotation({0, headingDeg, 0});
    car->Position = {at.x, at.y, at.z};
    car->SteerLimit = 35;
    meshCars_.push_back(std::move(car));
    return *meshCars_.back();
  }

  // The car on its wheels at (x, y, z) with the heading, standing still.
  void Put(TCarUnit& car, double x, double y, double z, double headingDeg = 0) {
    PlaceCarBody(car, x, y, z, headingDeg);
    SyncCarMeshes(car);
  }
  double GroundY(const TCarUnit& car) const { return car.TireRadius - car.TireY + 0.5; }

  std::filesystem::path dir_;
  std::unique_ptr<TTrackUnit> track_;
  std::vector<std::unique_ptr<TCarUnit>> meshCars_;
};

}  // namespace world_ai_test
