// The tuning shop in the real executable, headless: the garage's shop
// button, a few categories clicked at their places on a 1280 x 720 screen,
// accept and revert, and what save.dat keeps afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>

// The picker image is read here only: a private copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "career/save_game.h"
#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

using scenario::GameFolder;

constexpr const char* kProfile = "tuner";
// CareerRunSettings runs at 1280 x 720.
constexpr int kWidth = 1280, kHeight = 720;

// Button places on 1280 x 720: the garage's main buttons at 0.03 W + k ×
// 0.042 W, y 0.05 H; the shop's categories in five columns from 0.3 W,
// rows 0.025 H + row × 0.02 W; the strip's tiles from 0.1 W every 0.15 W at
// 0.9 H; the colour picker along the bottom 0.15 H.
struct Point {
  int x, y;
};
Point MainButton(double k) { return {int(0.03 * kWidth + k * 0.042 * kWidth), int(0.05 * kHeight)}; }
Point Category(int i) { return {int((0.3 + 0.1 * (i / 3)) * kWidth), int(0.025 * kHeight + (i % 3) * 0.02 * kWidth)}; }
Point Tile(int i) { return {int(0.1 * kWidth + i * 0.15 * kWidth), int(0.9 * kHeight)}; }
const Point kShopButton = MainButton(3.5), kDealerButton = MainButton(0);
const Point kRevert = MainButton(0), kAccept = MainButton(1);
const Point kPlus06 = {int(0.6 * kWidth), int(0.9 * kHeight)};  // the tint and ride height panels' plus
const Point kOnPicker = {kWidth / 2, 650};
// The phone's close button (0.5 W, 0.5 H + 0.18 W): the garage greets a new
// career with a message, and the main buttons wait until it is put away.
const Point kPhoneClose = {kWidth / 2, int(0.5 * kHeight + 0.18 * kWidth)};

std::string Click(int frame, Point p) {
  return std::to_string(frame) + " click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}

// The value= figure of a part file of the runtime folder (0 when absent).
int PartValue(const GameFolder& folder, const std::string& file) {
  std::ifstream in(folder.GameDir() + "/data/" + file);
  std::string line;
  std::smatch m;
  static const std::regex value(R"(^\s*value\s*=\s*(-?\d+))");
  while (std::getline(in, line))
    if (std::regex_search(line, m, value)) return std::stoi(m[1]);
  return 0;
}
double PartReal(const GameFolder& folder, const std::string& file, const std::string& key, double fallback) {
  std::ifstream in(folder.GameDir() + "/data/" + file);
  std::string line;
  std::smatch m;
  const std::regex re("^\\s*" + key + "\\s*=\\s*([-0-9.]+)");
  while (std::getline(in, line))
    if (std::regex_search(line, m, re)) return std::stod(m[1]);
  return fallback;
}

struct GarageRun {
  scenario::RunResult Result;
  std::vector<nlohmann::json> Dump;
};

GarageRun RunGarage(const GameFolder& folder, const std::string& script, int frames) {
  folder.WriteFile("script.txt", script);
  const std::string dump = folder.Path("dump.jsonl");
  std::map<std::string, std::string> env = scenario::CareerRunSettings(kProfile, "20", dump, frames);
  env["HALVEX_INPUT_SCRIPT"] = folder.Path("script.txt");
  GarageRun r;
  r.Result = scenario::RunGame(folder, {}, folder.Environment(env), 120000);
  r.Dump = scenario::ReadDump(dump);
  return r;
}

std::vector<std::uint8_t> SlotBytes(const TSaveGame& save, int slot) {
  const std::vector<std::uint8_t> all = SerializeSaveGame(save);
  const std::size_t at = save_layout::kCarSlots + std::size_t(slot - 1) * save_layout::kCarSlotSize;
  return {all.begin() + long(at), all.begin() + long(at + save_layout::kCarSlotSize)};
}

// The picker image's colour under the screen point (the image spans the
// whole width and the bottom 0.15 H; the lookup rounds to the nearest pixel).
std::array<float, 3> PickerColour(const GameFolder& folder, Point p) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((folder.GameDir() + "/Textures/gui/colorpicker.png").c_str(), &w, &h, &n, 4);
  EXPECT_NE(px, nullptr);
  if (px == nullptr) return {};
  const double top = 0.925 * kHeight - 0.075 * kHeight;
  const int x = std::min(w - 1, int(std::lround(double(p.x) / kWidth * w)));
  const int y = std::min(h - 1, int(std::lround((p.y - top) / (0.15 * kHeight) * h)));
  const unsigned char* c = px + (std::size_t(y) * w + x) * 4;
  std::array<float, 3> rgb = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
  stbi_image_free(px);
  return rgb;
}

// The states the run went through, for a failure's message.
std::string StatesSeen(const std::vector<nlohmann::json>& dump) {
  std::string seen;
  int last = -1;
  for (const auto& l : dump) {
    const int state = l["GameState"];
    if (state != last) seen += " " + std::to_string(state) + "@" + std::to_string(l["frame"].get<int>());
    last = state;
  }
  return seen;
}

bool ShopWasOpen(const std::vector<nlohmann::json>& dump) {
  for (const auto& l : dump)
    if (l.contains("ShopCategory")) return true;
  return false;
}

TEST(TuningScenario, AcceptPaysTheBillAndASecondVisitRevertsToTheSameSlot) {
  GameFolder folder("tuning");
  scenario::WriteRaceProfile(folder, kProfile);

  // Camshaft stage 1, the second rim of the strip, a colour from the picker
  // and one step lower; then accept and leave for the dealer (the garage
  // saves on the way out).
  std::string script = Click(20, kPhoneClose) + Click(30, kShopButton) + Click(40, Category(5)) + Click(50, Tile(0)) + Click(60, Category(1)) +
                       Click(70, Tile(1)) + Click(80, Category(0)) + Click(90, kOnPicker) + Click(100, Category(12)) +
                       Click(110, kPlus06) + Click(120, kAccept) + Click(140, kDealerButton);
  const GarageRun first = RunGarage(folder, script, 170);
  ASSERT_EQ(first.Result.ExitCode, 0) << first.Result.Stderr;
  ASSERT_TRUE(ShopWasOpen(first.Dump)) << "the shop button did not open the shop; states:" << StatesSeen(first.Dump)
                                       << "\n" << first.Result.Stderr;

  const std::unique_ptr<TSaveGame> saved = scenario::ReadProfileSave(folder, kProfile);
  ASSERT_NE(saved, nullptr);
  const TSaveGame& after = *saved;
  const TCarSlot& car = after.CarSlots[1];
  const TCarSlot& backup = after.CarSlots[254];
  EXPECT_EQ(car.EngineMods[0], "camshaft1");
  EXPECT_EQ(car.RimFile, "_common_knockoff");
  EXPECT_EQ(car.SuspMod, "-10");
  const std::array<float, 3> colour = PickerColour(folder, kOnPicker);
  EXPECT_NEAR(car.PaintRed, colour[0], 1e-6);
  EXPECT_NEAR(car.PaintGreen, colour[1], 1e-6);
  EXPECT_NEAR(car.PaintBlue, colour[2], 1e-6);
  EXPECT_EQ(backup.EngineMods[0], "") << "the backup slot keeps the car as it came in";
  EXPECT_EQ(backup.RimFile, "bellamar");

  // The bill: the camshaft times the body's shop factor, the rim's
  // difference, the ride height mod.
  const double shopMod = PartReal(folder, "body/bellamar", "shopmod", 1.0);
  const long long bill = std::llround(PartValue(folder, "engine/mod/camshaft1") * shopMod) +
                         PartValue(folder, "rim/_common_knockoff") - PartValue(folder, "rim/bellamar") +
                         PartValue(folder, "susp/mod/-10");
  EXPECT_EQ(car.CarValue - backup.CarValue, bill);
  EXPECT_EQ(after.Money, 14000 - bill);

  // Second visit: a darker tint; a click on plus while the pause dialog is
  // over the shop does nothing; then revert: the car slot comes out as it was.
  const Point resume = {int(0.65 * kWidth) + 20, int(0.75 * kHeight)};
  std::string again = Click(20, kPhoneClose) + Click(30, kShopButton) + Click(40, Category(3)) + Click(50, kPlus06) +
                      Click(60, kPlus06) + "62 tap 1\n" + Click(66, kPlus06) + Click(70, resume) + Click(80, kRevert) +
                      Click(100, kDealerButton);
  const GarageRun second = RunGarage(folder, again, 130);
  ASSERT_EQ(second.Result.ExitCode, 0) << second.Result.Stderr;
  int tint = 0;
  bool paused = false;
  for (const auto& l : second.Dump) {
    if (l.contains("CarParts")) tint = std::max(tint, l["CarParts"]["GlassTint"].get<int>());
    if (l.contains("Paused") && l["Paused"].get<bool>()) paused = true;
  }
  EXPECT_TRUE(paused);
  EXPECT_EQ(tint, 2) << "two steps while the shop was open, none through the pause dialog";
  const std::unique_ptr<TSaveGame> reverted = scenario::ReadProfileSave(folder, kProfile);
  ASSERT_NE(reverted, nullptr);
  EXPECT_EQ(SlotBytes(*reverted, 1), SlotBytes(after, 1));
  EXPECT_EQ(reverted->Money, after.Money);
}

}  // namespace
