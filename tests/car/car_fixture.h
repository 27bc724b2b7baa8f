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

class CarDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("halvex_car_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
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
  void Write(const std::string& path, const std::string& text) {
    const auto full = dir_ / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
    os::ClearPathCache();
  }
  std::filesystem::path dir_;
};
