#pragma once
// Readers for the numbers and vectors the data files write in one value:
// "1024x768", "0.5,1.2,-3", "1;2*3". The separators are "x" (lower case),
// "*", "," and ";"; the decimal separator is always "." whatever the user's
// locale. A field that is not a number throws GameError naming the text.
#include <string>
#include <string_view>

struct IntPair {
  int First = 0;
  int Second = 0;
  friend bool operator==(const IntPair&, const IntPair&) = default;
};

struct IntAndText {
  int Number = 0;
  std::string Text;
  friend bool operator==(const IntAndText&, const IntAndText&) = default;
};

struct RealPair {
  double First = 0;
  double Second = 0;
  friend bool operator==(const RealPair&, const RealPair&) = default;
};

struct Vector3 {
  double x = 0, y = 0, z = 0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct RealQuad {
  double v[4] = {0, 0, 0, 0};
  friend bool operator==(const RealQuad&, const RealQuad&) = default;
};

bool IsFieldSeparator(char c);

// Whole-text conversions: surrounding blanks are allowed, anything else that
// is not part of the number is an error. Integers are decimal with an
// optional sign; reals use "." and may carry an exponent.
int TextToInt(std::string_view text);
double TextToReal(std::string_view text);
// The same, giving `fallback` instead of throwing.
int TextToIntDef(std::string_view text, int fallback);
double TextToRealDef(std::string_view text, double fallback);

// Two fields: each separator switches to the other field, so "1x2x3" gives
// first "13" and second "2".
IntPair ParseIntPair(std::string_view text);
// As ParseIntPair; the second field stays text.
IntAndText ParseIntAndText(std::string_view text);
RealPair ParseRealPair(std::string_view text);
// Three fields: the first separator starts the second field, every later one
// the third.
Vector3 ParseVector(std::string_view text);
// As ParseVector, for files that write x, z, y: the second field is z.
Vector3 ParseVectorXZY(std::string_view text);
// Cut at the second separator; each half is a ParseRealPair.
RealQuad ParseRealQuad(std::string_view text);
// Each value in general format with 6 significant digits, joined by "x".
std::string VectorToText(double x, double y, double z);
// General format, 6 significant digits, "." as decimal separator.
std::string RealToText(double v);
