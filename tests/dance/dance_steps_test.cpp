// Step files as modders write them: separators, the upper-case X, skipped
// keyless lines, errors naming the line, and the step limit.
#include <gtest/gtest.h>

#include "modes/dance_steps.h"
#include "platform/os/game_error.h"

namespace {

TEST(DanceStepFile, LinesGiveStepsInFileOrder) {
  struct Case {
    const char* Line;
    std::vector<TDanceStep> Steps;
  } cases[] = {
      {"1500,x", {}},  // a lower-case x is a separator: no key, skipped
      {"1500,X", {{1500, 'x'}}},
      {"1500;X", {{1500, 'x'}}},
      {"1500*X", {{1500, 'x'}}},
      {"1500,Q\r", {{1500, 'q'}}},
      {"", {}},
      {"800,", {}},
      {"-20,c", {{-20, 'c'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(ParseDanceSteps({c.Line}, "dance/_song.ogg").Steps, c.Steps);
  }
  TDanceStepFile f = ParseDanceSteps({"3000,a", "1000,d", "1500,x", "2000,e"}, "dance/_song.ogg");
  EXPECT_EQ(f.Steps, (std::vector<TDanceStep>{{3000, 'a'}, {1000, 'd'}, {2000, 'e'}}));
}

TEST(DanceStepFile, ABadLineIsRefusedWithItsPlace) {
  for (const char* bad : {"soon,q", "1500,k", "1500,qq", "15.5,q"}) {
    SCOPED_TRACE(bad);
    try {
      ParseDanceSteps({"1000,q", bad}, "dance/_song.ogg");
      ADD_FAILURE() << "accepted";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("dance/_song.ogg:2"), std::string::npos) << e.what();
    }
  }
}

TEST(DanceStepFile, StepsPastTheLimitAreLeftOut) {
  std::vector<std::string> lines;
  for (int i = 0; i < kMaxDanceSteps + 5; ++i) lines.push_back(std::to_string(1000 + i * 400) + ",s");
  lines.insert(lines.begin() + 10, "7,x");  // skipped lines do not count
  TDanceStepFile f = ParseDanceSteps(lines, "dance/_long.ogg");
  ASSERT_EQ(f.Steps.size(), static_cast<std::size_t>(kMaxDanceSteps));
  EXPECT_EQ(f.Steps.back().Time, 1000 + (kMaxDanceSteps - 1) * 400);
  EXPECT_EQ(f.SurplusSteps, 5);
  EXPECT_EQ(DanceStepFileName("groove.ogg"), "dance/_groove.ogg");
}

}  // namespace
