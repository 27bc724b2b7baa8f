// Freeze files: reading a car and a camera placement, and the F10 writer.
#include <gmock/gmock.h>

#include <functional>

#include "platform/gfx/mesh.h"
#include "platform/os/game_error.h"
#include "track_rig.h"
#include "world/freeze_files.h"

using ::testing::HasSubstr;

namespace {

using FreezeFileTest = TrackRig;

// The five lines are read in a fixed order: car position, car rotation, camera position, look
// point, field of view. The file uses a different separator on each point line (x, comma,
// semicolon, asterisk), so one load covers them all.
TEST_F(FreezeFileTest, TheSceneSetsCarCameraTargetsAndLens) {
  Write("freeze/track1spot.frz", "1x2x3\n0,90,0\n10;20;30\n0*0*5\n45\n");
  TCarUnit& car = Car({0, 0, 0});
  LoadFreezeScene(car, os::ProgramDir() + "freeze\\track1spot.frz");
  EXPECT_EQ(car.ChassisMesh->GetPosition(), gfx::Vec3(1, 2, 3));
  EXPECT_NEAR(car.ChassisMesh->GetRotation().y, 90, 1e-3);
  EXPECT_EQ(game_camera.CamPos, gfx::Vec3(10, 20, 30));
  EXPECT_EQ(game_camera.CamPosTarget, gfx::Vec3(10, 20, 30));
  EXPECT_EQ(game_camera.CamLook, gfx::Vec3(0, 0, 5));
  EXPECT_EQ(TV.MainCamera->GetPosition(), gfx::Vec3(10, 20, 30));
  // The wanted direction is look point minus camera position: (0,0,5) - (10,20,30) =
  // (-10,-20,-25). Both vectors have length one, so a dot product of 1 means they point the same
  // way.
  const gfx::Vec3 dir = TV.MainCamera->GetDirection(), want = glm::normalize(gfx::Vec3(-10, -20, -25));
  EXPECT_NEAR(glm::dot(dir, want), 1, 1e-5);
  EXPECT_FLOAT_EQ(TV.MainCamera->FieldOfView(), 45);
  EXPECT_FLOAT_EQ(TV.MainCamera->NearPlane(), 0.18f);
}

TEST_F(FreezeFileTest, TheCameraTargetLeavesTheCurrentViewToTheFlyTo) {
  Write("freeze/menu.frz", "-\n-\n10,20,30\n0,0,5\n60\n");
  TV.MainCamera->SetPosition({1, 1, 1});
  LoadFreezeCameraTarget(os::ProgramDir() + "freeze/menu.frz");
  EXPECT_EQ(game_camera.CamPosTarget, gfx::Vec3(10, 20, 30));
  EXPECT_EQ(game_camera.CamLookTarget, gfx::Vec3(0, 0, 5));
  // The current position keeps its starting zero and the real camera stays at (1,1,1), while the
  // lens changes at once.
  EXPECT_EQ(game_camera.CamPos, gfx::Vec3(0));
  EXPECT_EQ(TV.MainCamera->GetPosition(), gfx::Vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(TV.MainCamera->FieldOfView(), 60);
}

TEST_F(FreezeFileTest, BrokenFilesNameTheFileAndLine) {
  Write("freeze/cam.frz", "-\n-\n10,20,30\n0,0,5\n60\n");
  Write("freeze/short.frz", "-\n-\n10,20,30\n");
  TCarUnit& car = Car({0, 0, 0});
  const struct {
    const char* what;
    std::function<void()> load;
    const char* message;
  } cases[] = {
      {"car lines are dashes", [&] { LoadFreezeCar(car, os::ProgramDir() + "freeze/cam.frz"); },
       "freeze/cam.frz: line 1"},
      {"too short", [] { LoadFreezeCamera(os::ProgramDir() + "freeze/short.frz"); }, "freeze/short.frz: line 4"},
      {"missing", [] { LoadFreezeCamera(os::ProgramDir() + "freeze/none.frz"); }, "freeze/none.frz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.load();
      ADD_FAILURE() << "loaded";
    } catch (const GameError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
  // The camera loader serves a file without a car.
  EXPECT_NO_THROW(LoadFreezeCamera(os::ProgramDir() + "freeze/cam.frz"));
}

TEST_F(FreezeFileTest, WhatF10WritesLoadsBackToTheSameView) {
  TCarUnit& car = Car({4, 0.5f, -2}, 30);
  TV.MainCamera->SetPosition({5, 6, 7});
  TV.MainCamera->SetLookAt({0, 1, 0});
  SetMainCameraLens(0.18, 55);
  for (const bool pose : {false, true}) {
    SCOPED_TRACE(pose);
    const std::string path = os::ProgramDir() + "freeze.frz";
    WriteFreezeFile(car, pose, path);
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    // std::getline drops just the newline, so the carriage return the writer puts before it stays
    // in the string. The dash must be there exactly when no pose was asked for.
    EXPECT_EQ(first == "-\r", !pose);

    const gfx::Vec3 dir = TV.MainCamera->GetDirection();
    // Moving the camera and changing the lens first means the checks below can pass only if the
    // load restores them. The restored view is also what the second round writes out.
    TV.MainCamera->SetPosition({0, 0, 0});
    SetMainCameraLens(0.18, 70);
    TCarUnit& other = Car({0, 0, 0});
    if (pose) LoadFreezeScene(other, path);
    else LoadFreezeCamera(path);
    EXPECT_EQ(TV.MainCamera->GetPosition(), gfx::Vec3(5, 6, 7));
    EXPECT_NEAR(glm::dot(TV.MainCamera->GetDirection(), dir), 1, 1e-5);
    EXPECT_FLOAT_EQ(TV.MainCamera->FieldOfView(), 55);
    if (pose) {
      EXPECT_EQ(other.ChassisMesh->GetPosition(), gfx::Vec3(4, 0.5f, -2));
      EXPECT_NEAR(other.ChassisMesh->GetRotation().y, 30, 1e-3);
    }
  }
}

}  // namespace
