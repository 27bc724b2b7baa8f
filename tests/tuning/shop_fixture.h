/*
 * Writes a miniature data folder, loads a car from slot 1 of a fresh profile and puts a tuning
 * shop on it, so that a test can click tiles and read the bill, the car and the profile. The part
 * files come first, because the car and the shop's lists are built from them; the slot is filled
 * next, then the car, then the shop. Tests enter through OpenOn, find a tile with TileOf and read
 * the sounds of their clicks from sounds_. The profile, the camera and the program folder are
 * globals shared with other tests, so SetUp starts them afresh.
 */
#pragma once
// A program folder with one small car's part files and a profile owning
// that car in slot 1, for the shop's rules on a car that is never drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "car/car_unit.h"
#include "career/profiles.h"
#include "modes/tuning_shop.h"
#include "platform/os/paths.h"
#include "platform/os/text_list.h"
#include "rig/test_folder.h"
#include "world/camera_unit.h"

class ShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = rig::FreshTestFolder("halvex_tuning_");
    os::SetProgramDir(dir_.string() + "/");
    // Paths remembered from an earlier test's folder must not answer for this one.
    os::ClearPathCache();
    Profile = TSaveGame();
    game_camera = TGameCamera();
    Write("data/body/coupe", "[body]\nname=Coupe\nvalue=10000\nshopmod=1.5\nmax_tire_size=0.4\n");
    Write("data/engine/coupe_small", "[engine]\nname=Small\nclass=2\nvalue=3000\nmaxrpm=5000\nobr1=100\nobr2=120\n");
    Write("data/engine/coupe_big", "[engine]\nname=Big\nclass=2\nvalue=5000\nmaxrpm=5000\nobr1=150\nobr2=180\n");
    Write("data/engine/mod/intake1", "[engine\\mod]\nname=Air filter\nvalue=600\nminclass=1\n");
    Write("data/engine/mod/intake2", "[engine\\mod]\nname=Blower\nvalue=2000\nminclass=2\n");
    Write("data/engine/mod/intake3", "[engine\\mod]\nname=Twin turbo\nvalue=6000\nminclass=3\n");
    Write("data/rim/coupe", "[rim]\nname=Steel\nsize=15\nvalue=100\n");
    Write("data/tire/coupe", "[tire]\nname=Road\nwidth=205\nprofile=70\nvalue=100\n");
    for (int w = 165; w <= 255; w += 10) Write("data/tire/mod/" + std::to_string(w), "[tire\\mod]\nwidth=" + std::to_string(w) + "\n");
    for (int p = 20; p <= 90; p += 5)
      Write("data/tire/mod/_" + std::to_string(p), "[tire\\mod]\nprofile=" + std::to_string(p) + "\n");
    Write("data/gearbox/coupe", "[gearbox]\nname=Four\nGr1=3\nGr2=2\nGr3=1.4\nGr4=1\nGrR=3\nvalue=200\n");
    Write("data/diff/coupe", "[diff]\nname=Stock\ndiff_ratio=3.4\nvalue=50\n");
    Write("data/susp/coupe", "[susp]\nname=Coil\nsuslen=0.2\nvalue=300\n");
    // Names run from 0 down to -160 in steps of 10, and the value is the name without its sign:
    // "-40" costs 40.
    for (int n = 0; n >= -160; n -= 10)
      Write("data/susp/mod/" + std::to_string(n), "[susp\\mod]\nname=" + std::to_string(n) + " mm\nvalue=" +
                                                        std::to_string(-n) + "\n");

    TCarSlot& s = Profile.CarSlots[1];
    s.Used = 1;
    // Each part is set to "coupe" first and two are then corrected: data/engine holds no "coupe"
    // file, and no hydraulics file is written here.
    for (std::string* part : s.PartFiles()) *part = "coupe";
    s.EngineFile = "coupe_big";
    s.HydroFile.clear();
    Profile.CurrentCar = 1;
    Profile.Money = 10000;
    car_.LoadFromCarSlotAndBuild(1);
    // Writes the built car back, so the slot a test compares with holds the car's own state and
    // not just the file names set above.
    StoreToCarSlot(car_, 1);
    for (int i = 0; i < 120; ++i) texts_.Add("line " + std::to_string(i));
    shop_ = std::make_unique<TTuningShop>(car_, 1, texts_, texts_);
    shop_->Hooks.PlaySound = [this](const std::string& name) { sounds_.push_back(name); };
  }
  void TearDown() override {
    // The shop works on car_ and its sound hook points into this fixture, so it goes first.
    shop_.reset();
    std::filesystem::remove_all(dir_);
    os::ClearPathCache();
  }
  void Write(const std::string& path, const std::string& text) { rig::WriteTestFile(dir_, path, text); }

  // The shop opened on the car and the category chosen, as the clicks do.
  TTuningShop& OpenOn(int category) {
    shop_->Open();
    shop_->Click(ShopButton::FirstCategory + category);
    // Opening and choosing may sound too; a test should see the sounds of its own clicks.
    sounds_.clear();
    return *shop_;
  }
  // The tile of a catalogue file in the open category.
  int TileOf(const std::string& file) const {
    const auto& files = shop_->ShopItems.Files;
    for (std::size_t i = 0; i < files.size(); ++i)
      if (files[i] == file) return ShopButton::FirstTile + static_cast<int>(i);
    // ADD_FAILURE does not end the test, so the caller goes on with -1 as its button.
    ADD_FAILURE() << file << " is not in the catalogue";
    return -1;
  }

  std::filesystem::path dir_;
  TCarUnit car_;
  os::TextList texts_;
  std::unique_ptr<TTuningShop> shop_;
  std::vector<std::string> sounds_;
};
