/*
 * Turns the text of data-file values into numbers and back. Values with several fields are split
 * at the separators, then each number field goes through FieldToInt or FieldToReal, which throw on
 * failure and carry the whole text along for the message. Both they and the fallback versions rest
 * on ParseWhole, which accepts a number only if it fills the trimmed text. No state is kept
 * between calls.
 */
#include "common/parsers.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/os/game_error.h"

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars never looks at the locale; it does not take a leading "+".
template <typename T, typename... Format>
bool ParseWhole(std::string_view text, T& out, Format... format) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    // With the plus removed, "+-5" would otherwise be read as -5.
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, format...);
  // The end check refuses trailing characters: "12abc" stops after 12. A number too large for T
  // comes back with an error code, so it counts as a failure too.
  return ec == std::errc{} && end == s.data() + s.size();
}

[[noreturn]] void NotANumber(std::string_view field, std::string_view whole, const char* kind) {
  std::string msg = "\"" + std::string(field) + "\" is not " + kind;
  if (field != whole) msg += " (in \"" + std::string(whole) + "\")";
  throw GameError(msg);
}

int FieldToInt(std::string_view field, std::string_view whole) {
  int v = 0;
  if (!ParseWhole(field, v)) NotANumber(field, whole, "an integer");
  return v;
}

double FieldToReal(std::string_view field, std::string_view whole) {
  double v = 0;
  // "inf" and "nan" would only poison the physics further on.
  if (!ParseWhole(field, v, std::chars_format::general) || !std::isfinite(v))
    NotANumber(field, whole, "a number");
  return v;
}

struct TwoFields {
  std::string a, b;
};

// A text without a separator leaves b empty: "5" gives a = "5" and b = "". The number readers then
// throw on the empty field, while ParseIntAndText returns it as empty text.
TwoFields SplitToggling(std::string_view text) {
  TwoFields f;
  bool second = false;
  for (char c : text) {
    if (IsFieldSeparator(c))
      second = !second;
    else
      (second ? f.b : f.a) += c;
  }
  return f;
}

struct ThreeFields {
  std::string f[3];
};

// The field number stops at 2, so "1x2x3x4" gives "1", "2" and "34"; with fewer separators the
// later fields stay empty and ParseVector throws.
ThreeFields SplitThree(std::string_view text) {
  ThreeFields r;
  int field = 0;
  for (char c : text) {
    if (IsFieldSeparator(c))
      field = field == 0 ? 1 : 2;
    else
      r.f[field] += c;
  }
  return r;
}

}  // namespace

bool IsFieldSeparator(char c) { return c == 'x' || c == '*' || c == ',' || c == ';'; }

int TextToInt(std::string_view text) { return FieldToInt(text, text); }
double TextToReal(std::string_view text) { return FieldToReal(text, text); }

int TextToIntDef(std::string_view text, int fallback) {
  int v = 0;
  return ParseWhole(text, v) ? v : fallback;
}

double TextToRealDef(std::string_view text, double fallback) {
  double v = 0;
  // from_chars reads infinity and NaN without an error, so they need their own test to reach the
  // fallback.
  return ParseWhole(text, v, std::chars_format::general) && std::isfinite(v) ? v : fallback;
}

IntPair ParseIntPair(std::string_view text) {
  TwoFields f = SplitToggling(text);
  return {FieldToInt(f.a, text), FieldToInt(f.b, text)};
}

IntAndText ParseIntAndText(std::string_view text) {
  TwoFields f = SplitToggling(text);
  return {FieldToInt(f.a, text), f.b};
}

RealPair ParseRealPair(std::string_view text) {
  TwoFields f = SplitToggling(text);
  return {FieldToReal(f.a, text), FieldToReal(f.b, text)};
}

Vector3 ParseVector(std::string_view text) {
  ThreeFields f = SplitThree(text);
  return {FieldToReal(f.f[0], text), FieldToReal(f.f[1], text), FieldToReal(f.f[2], text)};
}

Vector3 ParseVectorXZY(std::string_view text) {
  Vector3 v = ParseVector(text);
  return {v.x, v.z, v.y};
}

RealQuad ParseRealQuad(std::string_view text) {
  std::size_t cut = std::string_view::npos;
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsFieldSeparator(text[i]) && ++seen == 2) {
      cut = i;
      break;
    }
  }
  if (cut == std::string_view::npos)
    throw GameError("\"" + std::string(text) + "\" does not hold four numbers");
  // For "1x2x3x4" the cut is at index 3, giving the halves "1x2" and "3x4"; the separator at the
  // cut belongs to neither.
  RealPair a = ParseRealPair(text.substr(0, cut));
  RealPair b = ParseRealPair(text.substr(cut + 1));
  return {{a.First, a.Second, b.First, b.Second}};
}

std::string RealToText(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  if (ec != std::errc{}) return "0";
  return std::string(buf, end);
}

std::string VectorToText(double x, double y, double z) {
  return RealToText(x) + "x" + RealToText(y) + "x" + RealToText(z);
}
