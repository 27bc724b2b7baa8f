#pragma once
// Location descriptions: the small hand-written text files under
// content/locations that say what a location holds. The reader only splits a
// file into statements; the generator of each location kind gives the
// keywords their meaning and reports mistakes through Fail, which names the
// file and line.
//
//   # a comment runs to the end of the line
//   keyword word word key=value key="a quoted value"
//     12.5 -40 3 r=20      <- a line that starts with a number is a point of
//     30 -40               <- the statement above it: numbers, then keys
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

struct DescError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct DescPoint {
  int line = 0;
  std::vector<double> values;
  std::map<std::string, std::string> keys;
};

struct DescStatement {
  std::string file;
  int line = 0;
  std::string keyword;
  std::vector<std::string> words;  // after the keyword, without the key=value pairs
  std::map<std::string, std::string> keys;
  std::vector<DescPoint> points;

  [[noreturn]] void Fail(const std::string& what, int atLine = 0) const;
  // Refuses keys outside `known`, so a misspelt key is an error, not a default.
  void Allow(std::initializer_list<const char*> known) const;
  bool Has(const std::string& key) const { return keys.count(key) != 0; }
  std::string Text(const std::string& key, const std::string& fallback) const;
  double Real(const std::string& key, double fallback) const;
  int Int(const std::string& key, int fallback) const;
  // The i-th word; Fail when it is missing.
  const std::string& Word(std::size_t i, const char* meaning) const;
  double WordReal(std::size_t i, const char* meaning) const;
  // Point values: at least `min` numbers per point, at least `minPoints` points.
  void NeedPoints(std::size_t minPoints, std::size_t minValues) const;
  double PointKey(const DescPoint& p, const std::string& key, double fallback) const;
};

struct Description {
  std::string file;
  std::vector<DescStatement> statements;

  std::vector<const DescStatement*> All(const std::string& keyword) const;
  // The one statement of a keyword; Fail when it is missing (and required) or repeated.
  const DescStatement* One(const std::string& keyword, bool required) const;
  // Fails on the first statement whose keyword is not in `known`.
  void AllowKeywords(std::initializer_list<const char*> known) const;
};

// Parses text; `file` names it in error messages.
Description ParseDescription(const std::string& text, const std::string& file);
// Reads and parses a file; a missing file is a DescError naming it.
Description ReadDescription(const std::string& path);

// Reals with a decimal point whatever the locale; false for anything else.
bool ParseReal(const std::string& text, double& out);

}  // namespace assetgen
