// A new career in the real executable, headless, played with the mouse: the
// "garage" start with its built-in profile, the dealer's fly-in skipped and
// the cheapest car bought, the car on the turntable, its car
// sheet, the map and the shop, and the car sold again. save.dat is read after each
// part at its offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

#include "career/profiles.h"
#include "career/save_game.h"
#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

using scenario::GameFolder;
namespace L = save_layout;

constexpr const char* kProfile = "kivro";

// 1280 x 720. Garage buttons sit in a row at y 36, x = 38.4 + k x 53.76;
// the phone's close spot at (640, 590); the map's next arrow at (730, 360);
// the shop's back button where the row starts;
// the sale's confirm button at (928, 414). The dealer's next arrow at
// (64, 360) and its buy button at (92, 36).
constexpr const char* kToTheDealerAndBuy =
    "15 click 640 590\n"  // the phone's first message away
    "20 click 38 36\n"    // the dealer
    "50 tap 57\n"         // Space: no fly-in
    "55 click 64 360\n"   // spot 4 to 5
    "60 click 64 360\n"   // 5 to 1, the cheapest car
    "100 click 92 36\n";  // buy
constexpr const char* kSheetMapAndSale =
    "15 click 640 590\n"  // the phone's message away
    "20 click 361 36\n"   // the car sheet
    "25 click 38 36\n"    // closed
    "30 click 146 36\n"   // the map
    "35 click 730 360\n"
    "37 click 730 360\n"
    "39 click 730 360\n"
    "41 click 730 360\n"
    "43 click 730 360\n"
    "45 click 730 360\n"  // one click past the last track
    "50 click 38 36\n"    // closed
    "52 click 226 36\n"   // the tuning shop
    "54 click 38 36\n"    // and its back button
    "57 click 307 36\n"   // the car list
    "60 click 146 36\n"   // sell the selected car
    "65 click 928 414\n"; // yes

struct GarageRun {
  scenario::RunResult Result;
  std::vector<nlohmann::json> Dump;
};

GarageRun RunGarage(const GameFolder& folder, const std::string& script, int frames) {
  folder.WriteFile("script.txt", script);
  const std::string dump = folder.Path("dump.jsonl");
  GarageRun r;
  r.Result = scenario::RunGame(folder, {"garage"},
                               folder.Environment({{"HALVEX_FIXED_FRAME_MS", "50"},
                                                   {"HALVEX_WIDTH", "1280"},
                                                   {"HALVEX_HEIGHT", "720"},
                                                   {"HALVEX_SEED", "7"},
                                                   {"HALVEX_INPUT_SCRIPT", folder.Path("script.txt")},
                                                   {"HALVEX_STATE_DUMP", dump},
                                                   {"HALVEX_EXIT_AFTER_FRAMES", std::to_string(frames)}}),
                               120000);
  r.Dump = scenario::ReadDump(dump);
  return r;
}

std::vector<std::uint8_t> ReadSave(const GameFolder& folder) {
  std::ifstream in(scenario::ProfileSaveFile(folder, kProfile), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::size_t Slot(int n) { return L::kCarSlots + static_cast<std::size_t>(n - 1) * L::kCarSlotSize; }
std::string ShortString(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at + 1), b[at]);
}

const nlohmann::json& Frame(const GarageRun& run, int frame) { return run.Dump.at(static_cast<std::size_t>(frame)); }

TEST(GarageScenario, ANewCareerBuysTheCheapestCarLooksAtItAndSellsIt) {
  GameFolder folder("garage");

  // The built-in profile is made on the spot; the dealer's first-day lot.
  const GarageRun buy = RunGarage(folder, kToTheDealerAndBuy, 150);
  ASSERT_EQ(buy.Result.ExitCode, 0) << buy.Result.Stderr;
  ASSERT_EQ(buy.Dump.size(), 150u);
  EXPECT_EQ(Frame(buy, 1)["GameState"], 21);
  EXPECT_FALSE(Frame(buy, 1)["CarShown"].get<bool>()) << "the turntable of a new career is empty";
  EXPECT_TRUE(Frame(buy, 1)["PhoneVisible"].get<bool>());
  EXPECT_EQ(Frame(buy, 20)["NextGameState"], 30);

  const auto dealerFrame = std::find_if(buy.Dump.begin(), buy.Dump.end(),
                                        [](const nlohmann::json& l) { return l["GameState"] == 31; });
  ASSERT_NE(dealerFrame, buy.Dump.end());
  const nlohmann::json lot = (*dealerFrame)["LotCars"];
  ASSERT_EQ(lot.size(), 5u);
  int cheapest = 0;
  for (int k = 1; k < 5; ++k)
    if (lot[k]["Price"] < lot[cheapest]["Price"]) cheapest = k;
  EXPECT_EQ(cheapest, 0) << "the script browses to spot 1";
  const int price = lot[cheapest]["Price"];
  EXPECT_TRUE(Frame(buy, 49)["FlyInRunning"].get<bool>());
  EXPECT_FALSE(Frame(buy, 50)["FlyInRunning"].get<bool>()) << "Space ends the fly-in";
  EXPECT_EQ(Frame(buy, 60)["SelectedCar"], 1);
  EXPECT_TRUE(Frame(buy, 99)["CardShown"].get<bool>());
  EXPECT_EQ(Frame(buy, 100)["Money"], 14000 - price);
  EXPECT_EQ(Frame(buy, 100)["NextGameState"], 20);
  EXPECT_EQ(buy.Dump.back()["GameState"], 21);
  EXPECT_TRUE(buy.Dump.back()["CarShown"].get<bool>()) << "back in the garage with the car";

  std::vector<std::uint8_t> save = ReadSave(folder);
  ASSERT_EQ(save.size(), L::kFileSize);
  EXPECT_EQ(I32(save, L::kMoney), 14000 - price);
  EXPECT_EQ(I32(save, L::kDay), 1);
  EXPECT_EQ(save[L::kCurrentCar], 1);
  EXPECT_EQ(save[Slot(1) + L::kSlotUsed], 1);
  EXPECT_EQ(ShortString(save, Slot(1) + L::kSlotBodyFile), lot[cheapest]["Body"]);
  EXPECT_EQ(I32(save, Slot(1) + L::kSlotCarValue), price);
  EXPECT_EQ(save[Slot(2) + L::kSlotUsed], 0);

  // The sheet, the map (whose arrows stop at track 5) and the sale.
  const GarageRun sell = RunGarage(folder, kSheetMapAndSale, 100);
  ASSERT_EQ(sell.Result.ExitCode, 0) << sell.Result.Stderr;
  EXPECT_TRUE(Frame(sell, 1)["CarShown"].get<bool>());
  EXPECT_EQ(Frame(sell, 20)["GarageScreen"], "car sheet");
  EXPECT_EQ(Frame(sell, 25)["GarageScreen"], "main");
  EXPECT_EQ(Frame(sell, 30)["GarageScreen"], "map");
  EXPECT_EQ(Frame(sell, 41)["SelectedTrack"], 5);
  EXPECT_EQ(Frame(sell, 45)["SelectedTrack"], 5);
  EXPECT_EQ(Frame(sell, 52)["GarageScreen"], "tuning shop");
  EXPECT_EQ(Frame(sell, 54)["GarageScreen"], "main");
  EXPECT_EQ(Frame(sell, 57)["GarageScreen"], "car list");
  EXPECT_EQ(Frame(sell, 60)["GarageScreen"], "sale confirmation");
  const int offer = static_cast<int>(price * 0.8 + 0.5);
  EXPECT_EQ(Frame(sell, 65)["Money"], 14000 - price + offer);
  EXPECT_EQ(Frame(sell, 65)["CurrentCar"], 0);
  EXPECT_EQ(Frame(sell, 65)["NextGameState"], 20) << "the garage loads again without the car";
  EXPECT_EQ(sell.Dump.back()["GameState"], 21);
  EXPECT_FALSE(sell.Dump.back()["CarShown"].get<bool>());
  EXPECT_TRUE(sell.Dump.back()["PhoneVisible"].get<bool>()) << "day 1 without a car: the first message again";

  save = ReadSave(folder);
  ASSERT_EQ(save.size(), L::kFileSize);
  EXPECT_EQ(I32(save, L::kMoney), 14000 - price + offer);
  EXPECT_EQ(save[L::kCurrentCar], 0);
  EXPECT_EQ(save[Slot(1) + L::kSlotUsed], 0);
}

// A career with every one of the 22 garage places taken, at the lot.
TEST(GarageScenario, AFullGarageBuysNothingAndSaysSo) {
  GameFolder folder("fullgarage");
  auto career = std::make_unique<TSaveGame>();
  NewProfile(*career);
  career->ProfileName = kProfile;
  for (int slot = 1; slot <= 22; ++slot) {
    TCarSlot& s = career->CarSlots[static_cast<std::size_t>(slot)];
    s.Used = 1;
    for (std::string* part : s.PartFiles()) *part = "tacana";
    s.EngineFile = "tacana_r4";
    s.HydroFile.clear();
    s.CarValue = 7000;
  }
  career->CurrentCar = 1;
  const std::vector<std::uint8_t> bytes = SerializeSaveGame(*career);
  const std::string path = scenario::ProfileSaveFile(folder, kProfile);
  folder.WriteFile("appdata/VantorGames/Halvexmontera/" + std::string(kProfile) + "/save.dat",
                   std::string(bytes.begin(), bytes.end()));

  folder.WriteFile("script.txt",
                   "5 tap 57\n"
                   "10 click 64 360\n"
                   "15 click 64 360\n"  // spot 1: affordable
                   "60 click 92 36\n");
  const std::string dump = folder.Path("dump.jsonl");
  const scenario::RunResult r =
      scenario::RunGame(folder, {},
                        folder.Environment({{"HALVEX_START_STATE", "30"},
                                            {"HALVEX_PROFILE", kProfile},
                                            {"HALVEX_FIXED_FRAME_MS", "50"},
                                            {"HALVEX_WIDTH", "1280"},
                                            {"HALVEX_HEIGHT", "720"},
                                            {"HALVEX_INPUT_SCRIPT", folder.Path("script.txt")},
                                            {"HALVEX_STATE_DUMP", dump},
                                            {"HALVEX_EXIT_AFTER_FRAMES", "70"}}),
                        120000);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::vector<nlohmann::json> lines = scenario::ReadDump(dump);
  ASSERT_EQ(lines.size(), 70u);
  EXPECT_TRUE(lines[59]["CardShown"].get<bool>()) << "the buy button is there";
  EXPECT_FALSE(lines[59]["NoSlotNotice"].get<bool>());
  EXPECT_TRUE(lines[60]["NoSlotNotice"].get<bool>());
  for (const auto& l : {lines[60], lines.back()}) {
    EXPECT_EQ(l["Money"], 14000);
    EXPECT_EQ(l["CurrentCar"], 1);
    EXPECT_EQ(l["GameState"], 31) << "still at the lot";
    EXPECT_FALSE(l["FadeAlpha"].get<double>() > 0) << "no hand-over";
  }
  EXPECT_EQ(scenario::ReadText(path), std::string(bytes.begin(), bytes.end())) << "save.dat untouched";
}

}  // namespace
