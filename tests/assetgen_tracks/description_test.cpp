// The track description reader: a modder's mistake names the file and line.
#include <gtest/gtest.h>

#include "location_desc.h"
#include "track_desc.h"

namespace {

const char* kGood = R"(track name="T" theme=downtown
road a width=12 lanes=2
  0 0
  0 300
course
  0 10
  0 290
route "R" from=20 to=-20
spot a
  3 100
)";

// Parsing and reading share one try block, so a mistake found by either step comes back as its
// message. Input that is accepted gives an empty string, in which no expected message can be
// found, so that case fails too.
std::string ErrorOf(const std::string& text) {
  try {
    assetgen::track::ReadTrackDesc(assetgen::ParseDescription(text, "t.txt"));
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(TrackDescription, ReadsPointsKeysAndQuotedWords) {
  auto d = assetgen::track::ReadTrackDesc(assetgen::ParseDescription(kGood, "t.txt"));
  ASSERT_EQ(d.roads.size(), 1u);
  EXPECT_EQ(d.roads[0].controls.size(), 2u);
  EXPECT_FLOAT_EQ(d.roads[0].controls[1].p.y, 300);
  ASSERT_EQ(d.routes.size(), 1u);
  EXPECT_EQ(d.routes[0].name, "R");
  EXPECT_FLOAT_EQ(d.routes[0].to, -20);
}

TEST(TrackDescription, MistakesNameTheFileAndLine) {
  struct Case {
    std::string text, expect;
  };
  const std::string good = kGood;
  const Case cases[] = {
      {good + "lamps a spacing=30 colour=red\n", "t.txt:11: lamps: unknown key 'colour'"},
      {good + "road b width=wide\n  0 0\n  1 1\n", "t.txt:11: road: width=wide is not a number"},
      {good + "tree 1 2\n", "t.txt:11: unknown statement 'tree'"},
      {"  1 2\n" + good, "t.txt:1: a point line before any statement"},
      {good + "road c lanes=3\n  0 0\n  5 5\n", "t.txt:11: road: lanes must be 2, 4 or 6"},
      {good + "road d\n  0 x\n", "t.txt:12: 'x' is not a number"},
      {good + "row a side=up\n", "t.txt:11: row: side must be left or right"},
      {good + "banner a text=\"open\n", "t.txt:11: a quote is not closed"},
      {good + "lamps b spacing=30\n", "t.txt:11: lamps: no road named b"},
      {good + "spot a\n  1 1\n", "t.txt:11: spot: given twice (first on line 9)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    // A substring match leaves room for wording around the expected part.
    EXPECT_NE(ErrorOf(c.text).find(c.expect), std::string::npos) << ErrorOf(c.text);
  }
}
