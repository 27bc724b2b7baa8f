/*
 * Gives every phone test the same clean start. SetUp resets the shared records through the rig,
 * points the program folder and APPDATA at a fresh temporary tree, fills it with messages and
 * routes interface sounds into a vector. Tests then work on the globals directly and add messages
 * with WriteMessage. TearDown unhooks the recorder, resets Globals and deletes the tree.
 */
#pragma once
// A headless screen with the phone's textures, a program folder holding one
// message file per career message, a throw-away user folder for saves, and a
// recorder for the interface sounds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/game_globals.h"
#include "common/settings.h"
#include "common/ui_rig.h"
#include "common/ui_sounds.h"
#include "platform/os/paths.h"
#include "platform/os/text_list.h"
#include "career/profiles.h"
#include "ui/phone.h"

inline const char* const kMessageFiles[] = {
    "pierwszy.txt",   "drugi.txt",     "brakkasy.txt",  "respekt100.txt",
    "respekt50.txt",  "respekt150.txt", "respekt300.txt", "bingo.txt",
    "hydrojump.txt",  "hydrodance.txt", "hydrofree.txt"};

class PhoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // First: the rig sets every shared record (the program folder too) to its start.
    rig_ = std::make_unique<UiRig>();
    // Process id plus test name keep test programs running at the same time out of each other's
    // folders.
    root_ = std::filesystem::temp_directory_path() /
            ("halvex-phone-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "game");
    std::filesystem::create_directories(root_ / "appdata");
    ::setenv("APPDATA", (root_ / "appdata").c_str(), 1);
    os::SetProgramDir((root_ / "game").string());
    os::ClearPathCache();
    for (const char* file : kMessageFiles) {
      std::string stem(file);
      // Dropping the last four characters removes ".txt", so drugi.txt holds "drugi text" as its
      // first line.
      WriteMessage(file, stem.substr(0, stem.size() - 4) + " text\r\nsecond line is never shown\r\n");
    }
    Settings.lang = "test";
    rig_->Textures.CreateColorTexture("blackback", {0, 0, 0, 0.5f});
    rig_->Textures.CreateColorTexture("phone", {0.2f, 0.2f, 0.2f, 1});
    std::string hud;
    for (int i = 0; i < 20; ++i) hud += "hud line " + std::to_string(i) + "\n";
    hud += "Messages\n";
    Globals.HudTexts = os::TextList::FromText(hud);
    Phone = TPhoneState{};
    Profile = TSaveGame();
    NewProfile();
    Profile.ProfileName = "tester";
    SetUiSoundPlayer([this](const std::string& name) { sounds_.push_back(name); });
  }
  void TearDown() override {
    // The recorder captures this fixture, so it must be gone before the fixture is.
    SetUiSoundPlayer(nullptr);
    rig_.reset();
    Globals = GameGlobals{};
    // With an error code remove_all reports failure without throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    os::ClearPathCache();
  }

  void WriteMessage(const std::string& file, const std::string& text) {
    std::filesystem::path path = root_ / "game" / "lang" / "test" / "sms" / file;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the \r\n endings exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    os::ClearPathCache();
  }
  std::filesystem::path SaveFile() const {
    return root_ / "appdata" / "VantorGames" / "Halvexmontera" / "tester" / "save.dat";
  }

  std::filesystem::path root_;
  std::unique_ptr<UiRig> rig_;
  std::vector<std::string> sounds_;
};
