/*
 * Checks how ReadTestSettings turns HALVEX_ environment variables into a TestSettings. The reader
 * takes a lookup function, so the tests feed it a map and leave the process environment alone.
 * Valid values are compared field by field, while malformed ones must raise a GameError that names
 * the variable. Paths are checked during reading too, so a few cases use real directories, device
 * files and a FIFO.
 */
#include "shell/test_settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/os/game_error.h"

namespace {

// Answers lookups as getenv does, with null for a name that is not in the map. The returned
// pointers belong to env's strings, so they hold only while env lives; a temporary map passed by a
// test lasts until the end of the full expression.
TestSettings Read(const std::map<std::string, std::string>& env) {
  return ReadTestSettings([&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(TestSettings, NothingSetMeansAnOrdinaryRun) {
  TestSettings t = Read({});
  EXPECT_FALSE(t.Headless);
  EXPECT_EQ(t.FixedFrameMs, 0);
  EXPECT_FALSE(t.ExitAfterFrames);
  EXPECT_TRUE(t.InputScript.empty());
  EXPECT_TRUE(t.Screenshots.empty());
  EXPECT_FALSE(t.Seed);
  EXPECT_FALSE(t.StartState);
  EXPECT_FALSE(t.Width);
  EXPECT_FALSE(t.Height);
}

TEST(TestSettings, EveryVariableIsRead) {
  TestSettings t = Read({{"HALVEX_HEADLESS", "1"},
                         {"HALVEX_FIXED_FRAME_MS", "16.5"},
                         {"HALVEX_EXIT_AFTER_FRAMES", "120"},
                         {"HALVEX_INPUT_SCRIPT", "/tmp/in.txt"},
                         {"HALVEX_SCREENSHOT", "10:/tmp/a.png;20:/tmp/b c.png"},
                         {"HALVEX_SEED", "4294967295"},
                         {"HALVEX_STATE_DUMP", "/tmp/dump.jsonl"},
                         {"HALVEX_START_STATE", "20"},
                         {"HALVEX_PROFILE", "kivro"},
                         {"HALVEX_WIDTH", "1280"},
                         {"HALVEX_HEIGHT", "720"},
                         {"HALVEX_AUTOPILOT", "1"},
                         {"HALVEX_RACE_TRACK", "3,2"},
                         {"HALVEX_PASS_TIMES", "200:/tmp/passes.json"}});
  EXPECT_TRUE(t.Headless);
  EXPECT_DOUBLE_EQ(t.FixedFrameMs, 16.5);
  EXPECT_EQ(t.ExitAfterFrames, 120);
  EXPECT_EQ(t.InputScript, "/tmp/in.txt");
  // An assertion, since the next lines index both entries. The list is split at ';' into frame and
  // path pairs, and the space in the second path is kept.
  ASSERT_EQ(t.Screenshots.size(), 2u);
  EXPECT_EQ(t.Screenshots[0].Frame, 10);
  EXPECT_EQ(t.Screenshots[0].Path, "/tmp/a.png");
  EXPECT_EQ(t.Screenshots[1].Frame, 20);
  EXPECT_EQ(t.Screenshots[1].Path, "/tmp/b c.png");
  // The largest 32-bit value is accepted; 4294967296, one more, is among the refused cases below.
  EXPECT_EQ(t.Seed, 4294967295u);
  EXPECT_EQ(t.StateDump, "/tmp/dump.jsonl");
  EXPECT_EQ(t.StartState, 20);
  EXPECT_EQ(t.Profile, "kivro");
  EXPECT_EQ(t.Width, 1280);
  EXPECT_EQ(t.Height, 720);
  EXPECT_TRUE(t.Autopilot);
  // "3,2" is split at the comma into track 3 and route 2.
  EXPECT_EQ(t.RaceTrack, 3);
  EXPECT_EQ(t.RaceRoute, 2);
  EXPECT_EQ(t.PassTimesFrom, 200);
  EXPECT_EQ(t.PassTimesFile, "/tmp/passes.json");
  // Without a route, the track's first.
  EXPECT_EQ(Read({{"HALVEX_RACE_TRACK", "4"}}).RaceRoute, 0);
}

// An empty value counts as not set for the switch and the seed, so it raises no error.
TEST(TestSettings, ValuesThatReadAsOff) {
  EXPECT_FALSE(Read({{"HALVEX_HEADLESS", "0"}}).Headless);
  EXPECT_FALSE(Read({{"HALVEX_HEADLESS", ""}}).Headless);
  EXPECT_FALSE(Read({{"HALVEX_AUTOPILOT", "0"}}).Autopilot);
  EXPECT_FALSE(Read({{"HALVEX_SEED", ""}}).Seed);
  EXPECT_EQ(Read({{"HALVEX_START_STATE", "255"}}).StartState, 255);
  // Zero is a proper value for the start state and the frame count, although the seed, width and
  // height refuse it.
  EXPECT_EQ(Read({{"HALVEX_START_STATE", "0"}}).StartState, 0);
  EXPECT_EQ(Read({{"HALVEX_EXIT_AFTER_FRAMES", "0"}}).ExitAfterFrames, 0);
  // A trailing separator is no extra entry.
  EXPECT_EQ(Read({{"HALVEX_SCREENSHOT", "5:/tmp/x.png;"}}).Screenshots.size(), 1u);
}

// Numbers must be used up to their last character, so "16ms", "720p" and "16,5" fail. Start state
// 20 is accepted but 21 is not, as 21 runs frames of a mode that must already exist. "2," fails
// because a comma has to be followed by a route, while a plain "4" is fine.
TEST(TestSettings, MalformedValuesAreRefusedWithTheirName) {
  // The name is used twice, to set the variable and to search for it in the error text.
  struct Case {
    const char* Name;
    const char* Value;
  } cases[] = {
      {"HALVEX_HEADLESS", "yes"},          {"HALVEX_FIXED_FRAME_MS", "16ms"},
      {"HALVEX_FIXED_FRAME_MS", "-5"},     {"HALVEX_FIXED_FRAME_MS", "16,5"},
      {"HALVEX_EXIT_AFTER_FRAMES", "ten"}, {"HALVEX_EXIT_AFTER_FRAMES", "-1"},
      {"HALVEX_SCREENSHOT", "shot.png"},   {"HALVEX_SCREENSHOT", "x:shot.png"},
      {"HALVEX_SCREENSHOT", "10:"},        {"HALVEX_SEED", "0"},
      {"HALVEX_SEED", "4294967296"},       {"HALVEX_START_STATE", "21"},
      {"HALVEX_START_STATE", "110"},       {"HALVEX_START_STATE", "garage"},
      {"HALVEX_WIDTH", "0"},               {"HALVEX_HEIGHT", "720p"},
      {"HALVEX_FIXED_FRAME_MS", "inf"},    {"HALVEX_FIXED_FRAME_MS", "1e300"},
      {"HALVEX_INPUT_SCRIPT", "/tmp"},     {"HALVEX_INPUT_SCRIPT", "/dev/zero"},
      {"HALVEX_STATE_DUMP", "/dev/full"},  {"HALVEX_STATE_DUMP", "/"},
      {"HALVEX_AUTOPILOT", "on"},          {"HALVEX_RACE_TRACK", "0"},
      {"HALVEX_RACE_TRACK", "trasa2"},     {"HALVEX_RACE_TRACK", "2,21"},
      {"HALVEX_RACE_TRACK", "2,"},         {"HALVEX_PASS_TIMES", "/tmp/p.json"},
      {"HALVEX_PASS_TIMES", "10:"},        {"HALVEX_PASS_TIMES", "10:/tmp"},
      {"HALVEX_PASS_TIMES", "0:/tmp/p.json"},
  };
  for (const Case& c : cases) {
    try {
      // The result is dropped, because the call is expected to throw. An exception of another type
      // would pass the handler below and fail the test.
      Read({{c.Name, c.Value}});
      ADD_FAILURE() << c.Name << "=" << c.Value << " was accepted";
    } catch (const GameError& e) {
      // Whoever sets several variables needs to know which one was wrong, so the message has to
      // contain its name.
      EXPECT_NE(std::string(e.what()).find(c.Name), std::string::npos) << e.what();
    }
  }
}

// A FIFO as the input script would hang the start; as the dump, block it.
TEST(TestSettings, FifoInPlaceOfAScriptOrDumpIsRefused) {
  // The process id keeps test processes running at the same time from sharing a path.
  const std::string fifo =
      (std::filesystem::temp_directory_path() / ("halvex_settings_fifo_" + std::to_string(::getpid()))).string();
  ::unlink(fifo.c_str());
  // mkfifo fails if the path exists, which is why a leftover is unlinked first. Without a FIFO the
  // checks below would mean nothing, so the test stops here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const char* name : {"HALVEX_INPUT_SCRIPT", "HALVEX_STATE_DUMP"}) {
    try {
      Read({{name, fifo}});
      ADD_FAILURE() << name << " accepted a FIFO";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      // The reason is checked as well as the name, so that a refusal for another cause, such as a
      // missing file, does not pass.
      EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
  }
  ::unlink(fifo.c_str());
}

}  // namespace
