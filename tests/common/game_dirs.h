/*
 * Gives a test its own folder tree under the system temp folder and points the program's path
 * lookup, user data variable and desktop size at it. Fixtures that derive from it call its SetUp
 * before touching settings or files and its TearDown last. The path cache is cleared at each
 * change made through it, so that a lookup cannot answer from an earlier state of the disk.
 */
#pragma once
// A throw-away program folder and user folder for one test, so settings and
// language files can be written and read without touching the real ones.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/window.h"
#include "platform/os/paths.h"

class GameDirsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes that run side by side in separate folders.
    root_ = std::filesystem::temp_directory_path() /
            ("halvex-common-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed run with the same process id may have left files here.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "game");
    std::filesystem::create_directories(root_ / "appdata");
    ::setenv("APPDATA", (root_ / "appdata").c_str(), 1);
    os::SetProgramDir((root_ / "game").string());
    os::ClearPathCache();
    app::SetHeadless(true);
    // Settings tests count on this size as the desktop resolution.
    app::SetHeadlessDesktopSize({1280, 720});
  }
  void TearDown() override {
    std::error_code ec;
    // The error code overload keeps a failed delete from throwing out of the teardown.
    std::filesystem::remove_all(root_, ec);
    os::ClearPathCache();
  }

  std::filesystem::path GameDir() const { return root_ / "game"; }
  std::filesystem::path UserDir() const { return root_ / "appdata" / "VantorGames" / "Halvexmontera"; }

  // Creates missing parent folders and writes in binary, so line ends reach the disk as given. The
  // temporary stream closes at the end of its statement, before the cache is cleared.
  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    os::ClearPathCache();
  }
  // A file that cannot be opened reads as empty text.
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path root_;
};
