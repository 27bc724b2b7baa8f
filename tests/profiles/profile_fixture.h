/*
 * Isolates tests that save and load careers through the global Profile. SetUp points the user
 * folder at a private directory and then clears the path cache, so later lookups resolve there;
 * TearDown removes the hook and the directory. The path helpers say where a save should land, and
 * the byte helpers reach the disk without going through the save code, so tests can damage or
 * inspect files. Loading and saving pick their file by Profile.ProfileName, which a test must set
 * first.
 */
#pragma once
// A throw-away user folder for each test ($APPDATA points into it), a fresh
// career record and no injected save faults.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/paths.h"
#include "career/profiles.h"
#include "career/save_game_file.h"

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's folders.
    root_ = std::filesystem::temp_directory_path() /
            ("halvex-profiles-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended early may have left a folder with the same name.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "appdata");
    ::setenv("APPDATA", (root_ / "appdata").c_str(), 1);
    os::ClearPathCache();
    Profile = TSaveGame();
    SetSaveFaultHook(nullptr);
  }
  void TearDown() override {
    SetSaveFaultHook(nullptr);
    std::error_code ec;
    // The error_code form keeps a failed cleanup from throwing out of TearDown.
    std::filesystem::remove_all(root_, ec);
    os::ClearPathCache();
  }

  std::filesystem::path UserDir() const { return root_ / "appdata" / "VantorGames" / "Halvexmontera"; }
  std::filesystem::path SaveFile(const std::string& name) const { return UserDir() / name / "save.dat"; }

  // A file that is missing or cannot be opened gives an empty vector, not an error.
  static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The file was created behind the path cache, so cached lookups are dropped.
    os::ClearPathCache();
  }
  // Every entry of a folder, to see that nothing was left behind.
  static std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so sorting makes comparisons stable. A missing folder gives
    // an empty list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Saves a career under name with the given money and returns the file's bytes.
  std::vector<std::uint8_t> SaveCareer(const std::string& name, int money) {
    // The global record is replaced and still holds the saved career on return.
    Profile = TSaveGame();
    NewProfile();
    Profile.ProfileName = name;
    Profile.Money = money;
    SaveProfile();
    return ReadBytes(SaveFile(name));
  }

  std::filesystem::path root_;
};

// Little-endian readers for checking file bytes at known offsets.
inline std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is widened to unsigned before its shift, which could otherwise run into the sign
  // bit of int. Bytes B0 36 00 00 give 0x36B0 = 14000. The caller must ensure four bytes exist at
  // the offset.
  return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[at + 3]) << 24));
}
inline float F32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v = static_cast<std::uint32_t>(I32At(b, at));
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
// Reads a string stored as one length byte followed by its characters.
inline std::string ShortAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(&b[at + 1]), b[at]);
}
