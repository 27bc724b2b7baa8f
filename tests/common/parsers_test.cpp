/*
 * Checks the parsers that split short texts into numbers, and the formatting of vectors back to
 * text. The splitters take several separators, such as x, *, comma and semicolon, and may mix them
 * in one text. Malformed input must throw a GameError that quotes the text, except in the variants
 * that take a default.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/parsers.h"
#include "platform/os/game_error.h"

// Characters are gathered per field and the separator flips the target: in "1x2x3" the first field
// collects 1 and 3, giving 13. Spaces around a number are ignored.
TEST(ParsersTest, IntPairSwitchesFieldsAtEverySeparator) {
  struct Case {
    const char* text;
    IntPair expected;
  } cases[] = {
      {"1024x768", {1024, 768}},
      {"1x2x3", {13, 2}},  // the third separator switches back to the first field
      {"640*480", {640, 480}},
      {"3,4", {3, 4}},
      {"-5;6", {-5, 6}},
      {" 800 x 600 ", {800, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIntPair(c.text), c.expected) << c.text;
}

TEST(ParsersTest, IntAndTextKeepsTheSecondFieldAsText) {
  EXPECT_EQ(ParseIntAndText("12;hello"), (IntAndText{12, "hello"}));
  // Without a separator the second field is empty text, not an error.
  EXPECT_EQ(ParseIntAndText("7"), (IntAndText{7, ""}));
}

TEST(ParsersTest, VectorsAndQuads) {
  EXPECT_EQ(ParseVector("1,2,3"), (Vector3{1, 2, 3}));
  EXPECT_EQ(ParseVector("0.5;-1.25*2e2"), (Vector3{0.5, -1.25, 200}));
  // Every separator after the first feeds the third field.
  EXPECT_EQ(ParseVector("1,2,3,4"), (Vector3{1, 2, 34}));
  // The second number goes to z and the third to y.
  Vector3 xzy = ParseVectorXZY("1,2,3");
  EXPECT_EQ(xzy.x, 1);
  EXPECT_EQ(xzy.y, 3);
  EXPECT_EQ(xzy.z, 2);

  RealQuad q = ParseRealQuad("0.1,0.2;0.3,0.4");
  EXPECT_DOUBLE_EQ(q.v[0], 0.1);
  EXPECT_DOUBLE_EQ(q.v[1], 0.2);
  EXPECT_DOUBLE_EQ(q.v[2], 0.3);
  EXPECT_DOUBLE_EQ(q.v[3], 0.4);
  EXPECT_EQ(ParseRealPair("1.5x-2"), (RealPair{1.5, -2}));
}

TEST(ParsersTest, AFieldThatIsNotANumberThrowsNamingTheText) {
  // The cases cover letters in either field, an empty field, an empty text and a fraction where an
  // integer is needed.
  const char* bad[] = {"1024xabc", "x768", "", "1.5x2", "12a;3"};
  for (const char* text : bad) {
    try {
      (void)ParseIntPair(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + text), std::string::npos)
          << e.what();
    }
  }
  EXPECT_THROW(ParseVector("1,two,3"), GameError);
  EXPECT_THROW(ParseVector("1,2"), GameError);  // a missing field is not zero
  EXPECT_THROW(ParseRealQuad("0.1,0.2"), GameError);
  // "nan" is refused although common C parsing functions accept it, so it cannot spread through
  // later arithmetic.
  EXPECT_THROW(ParseRealPair("nan,1"), GameError);
  EXPECT_THROW(TextToReal("1,5"), GameError);  // a comma is never a decimal separator
  // The whole text must be a number: "12z" gives the default and not 12.
  EXPECT_EQ(TextToIntDef("12z", -1), -1);
  EXPECT_EQ(TextToRealDef("+2.5", -1), 2.5);
}

// Digits past the sixth are rounded away, and a number with seven digits before the point switches
// to exponent form.
TEST(ParsersTest, VectorToTextUsesSixSignificantDigits) {
  EXPECT_EQ(VectorToText(1, 2.5, -3), "1x2.5x-3");
  EXPECT_EQ(VectorToText(1.23456789, 100000, 0.1), "1.23457x100000x0.1");
  EXPECT_EQ(VectorToText(1234567, 0, 0), "1.23457e+06x0x0");
}
