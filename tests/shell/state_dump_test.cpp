/*
 * Checks the JSON line that describes the game's state for one frame. StateDumpLine writes the
 * frame number and the shared scheduler and mouse values first, then the fields registered by a
 * mode. A StateDumpField registers its field for as long as the handle lives, so the inner block
 * below plays the part of a mode's lifetime.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/mouse.h"
#include "common/game_state.h"
#include "common/state_dump.h"
#include "shell/test_harness.h"

namespace {

TEST(StateDump, BaseFieldsThenModeFieldsInRegistrationOrder) {
  Scheduler = SchedulerState{};
  Scheduler.GameState = 21;
  Scheduler.NextGameState = 50;
  // A value of 0.25 is exact in binary, so it survives the trip through text and can be compared
  // for equality.
  Scheduler.FadeAlpha = 0.25;
  MouseState.MouseX = 12;
  MouseState.MouseY = 34;
  {
    StateDumpField money("Money", [] { return 15000; });
    StateDumpField gear("Gear", [] { return "N"; });
    // ordered_json keeps the keys as written; plain nlohmann::json would sort them and hide their
    // order.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(StateDumpLine(7));
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "GameState", "NextGameState", "FadeAlpha", "MouseX",
                                              "MouseY", "Money", "Gear"}));
    EXPECT_EQ(j["frame"], 7);
    EXPECT_EQ(j["GameState"], 21);
    EXPECT_EQ(j["NextGameState"], 50);
    EXPECT_EQ(j["FadeAlpha"], 0.25);
    EXPECT_EQ(j["MouseX"], 12);
    EXPECT_EQ(j["MouseY"], 34);
    EXPECT_EQ(j["Money"], 15000);
    EXPECT_EQ(j["Gear"], "N");

    // Re-registering a name replaces its value and keeps its place.
    SetStateDumpField("Money", [] { return 1; });
    j = nlohmann::ordered_json::parse(StateDumpLine(8));
    EXPECT_EQ(j["Money"], 1);
    EXPECT_EQ(std::prev(j.end()).key(), "Gear");
  }
  // The handles removed their fields when the mode went away.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(StateDumpLine(9));
  EXPECT_FALSE(j.contains("Money"));
  EXPECT_FALSE(j.contains("Gear"));
}

}  // namespace
