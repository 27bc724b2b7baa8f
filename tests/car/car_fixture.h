#pragma once
// A throw-away program folder with hand-written part files, so that each
// test shows exactly the data it is about.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "car/car_unit.h"
#include "car/opponents.h"
#include "platform/os/paths.h"
#include "career/profiles.h"
#include "rig/test_folder.h"

class CarDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = rig::FreshTestFolder("halvex_car_");
    os::SetProgramDir(dir_.string() + "/");
    os::ClearPathCache();
    Profile = TSaveGame();
    OpponentTable = TOpponentTable();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    os::ClearPathCache();
  }
  // Writes a file below the program folder (path with "/").
  void Write(const std::string& path, const std::string& text) { rig::WriteTestFile(dir_, path, text); }
  std::filesystem::path dir_;
};
