// The hop competition and the hydraulics test in the real executable,
// headless, driven by input scripts of switch presses.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "career/save_game.h"
#include "scenario/game_process.h"
#include "scenario/race_profile.h"

namespace {

using scenario::GameFolder;

constexpr const char* kProfile = "hopper";
constexpr int kFrameMs = 40;

using scenario::I32;
using scenario::ReadBytes;

std::vector<nlohmann::json> RunState(const GameFolder& folder, const std::string& state, int frames) {
  return scenario::RunStageScript(folder, kProfile, state, kFrameMs, frames);
}

std::string Key(int frame, int key, bool down) {
  return std::to_string(frame) + " key " + std::to_string(key) + (down ? " down\n" : " up\n");
}

// The front switch (W) held for 200 ms and let go for 200 ms, over and
// over: about the rhythm of the stage's springs.
std::string HopRhythm(int fromFrame, int toFrame) {
  std::string s;
  const int hold = 200 / kFrameMs, period = 400 / kFrameMs;
  for (int f = fromFrame; f + hold < toFrame; f += period) s += Key(f, 17, true) + Key(f + hold, 17, false);
  return s;
}

TEST(HopScenario, ARhythmOfFrontPressesHopsPaysByTheRuleAndSaves) {
  GameFolder folder("hop");
  scenario::WriteHydroProfile(folder, kProfile, "hydro4_pro", true);
  // The countdown takes 4 s after the fade-in; then one minute.
  const int start = 4000 / kFrameMs + 10, end = start + 60000 / kFrameMs;
  folder.WriteFile("script.txt", HopRhythm(start, end) + std::to_string(end + 50) + " click 320 180\n");
  const auto dump = RunState(folder, "70", end + 150);
  const nlohmann::json* last = nullptr;
  bool reachedGarage = false;
  for (const auto& l : dump) {
    if (l["GameState"] == 71 && l.contains("BestHeight")) last = &l;
    reachedGarage = reachedGarage || l["GameState"] == 21;
  }
  ASSERT_NE(last, nullptr);
  const double best = (*last)["BestHeight"];
  const int prize = (*last)["Prize"];
  EXPECT_TRUE((*last)["Finished"].get<bool>());
  EXPECT_GT(best, 0.3);
  EXPECT_EQ(prize, int(std::nearbyint(best * 500 * (*last)["StyleMultiplier"].get<double>())));
  EXPECT_TRUE(reachedGarage) << "a click on the results leads to the garage";
  // Saved as it handed over: the prize, 5 respect and a day.
  const auto save = ReadBytes(scenario::ProfileSaveFile(folder, kProfile));
  ASSERT_EQ(save.size(), save_layout::kFileSize);
  EXPECT_EQ(I32(save, save_layout::kMoney), 14000 + prize);
  EXPECT_EQ(I32(save, save_layout::kRespect), 5);
  EXPECT_EQ(I32(save, save_layout::kDay), 2);
}

TEST(HydroTestScenario, EachSwitchRaisesItsCornersFromTheFirstFrame) {
  GameFolder folder("hydrotest");
  scenario::WriteHydroProfile(folder, kProfile, "hydro4_dancer", false);
  // Each switch held for 0.6 s, then 1.6 s to settle. Q is held from
  // frame 1, during the fade-in.
  struct Press {
    int Key;
    std::array<bool, 4> Raised;  // front-left, front-right, rear-left, rear-right
  } presses[] = {{16, {true, false, false, false}},
                 {18, {false, true, false, false}},
                 {44, {false, false, true, false}},
                 {46, {false, false, false, true}},
                 {17, {true, true, false, false}},
                 {32, {false, true, false, true}}};
  std::string script;
  std::vector<int> sampleAt;
  int f = 1;
  for (const Press& p : presses) {
    const int hold = 600 / kFrameMs;
    script += Key(f, p.Key, true) + Key(f + hold, p.Key, false);
    sampleAt.push_back(f + hold - 1);
    f += 2200 / kFrameMs;
  }
  folder.WriteFile("script.txt", script);
  const auto dump = RunState(folder, "60", f);
  std::map<int, const nlohmann::json*> byFrame;
  for (const auto& l : dump)
    if (l["GameState"] == 61 && l.contains("CornerHeights")) byFrame[l["frame"].get<int>()] = &l;
  ASSERT_TRUE(byFrame.count(sampleAt.back())) << "the test ran to its last press";
  const auto rest = (*byFrame.begin()->second)["CornerHeights"].get<std::array<double, 4>>();
  for (std::size_t i = 0; i < sampleAt.size(); ++i) {
    const nlohmann::json& l = *byFrame.at(sampleAt[i]);
    EXPECT_TRUE(l["PanelVisible"].get<bool>());
    const auto y = l["CornerHeights"].get<std::array<double, 4>>();
    // Its corners rise, and stand higher than every corner it leaves
    // (a raised corner tilts the body, so the others move a little too).
    double lowestRaised = 99, highestOther = -99;
    for (std::size_t c = 0; c < 4; ++c) {
      if (presses[i].Raised[c]) {
        EXPECT_GT(y[c], rest[c] + 0.1) << "key " << presses[i].Key << " corner " << c;
        lowestRaised = std::min(lowestRaised, y[c]);
      } else {
        highestOther = std::max(highestOther, y[c]);
      }
    }
    EXPECT_GT(lowestRaised, highestOther) << "key " << presses[i].Key;
  }
}

}  // namespace
