/*
 * Turns description text into statements with their words, keys and point lines, and gives callers
 * checked access to them. A line loses its comment, is split into words, and becomes either a new
 * statement or a point of the latest one, so line order matters. Values stay text until a getter
 * converts them, except point numbers, which are converted while parsing. Mistakes end in a thrown
 * DescError, so no partial result is returned.
 */
#include "location_desc.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

// Splits a line into words; a double-quoted run is one word (quotes dropped).
std::vector<std::string> SplitWords(const std::string& line, const std::string& file, int lineNo) {
  // Quotes may open in the middle of a word: key="a b" becomes the single word key=a b. Since the
  // quotes are gone afterwards, the parser cannot tell a quoted '=' from a bare one.
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string w;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
      if (line[i] == '"') {
        auto close = line.find('"', i + 1);
        if (close == std::string::npos) throw DescError(Where(file, lineNo) + "a quote is not closed");
        w += line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        w += line[i++];
      }
    }
    words.push_back(w);
  }
  return words;
}

// A first character that can begin a number is enough, so -x is taken for a point line and then
// refused as a bad number, while a lone - is an ordinary word.
bool StartsNumber(const std::string& w) {
  if (w.empty()) return false;
  char c = w[0];
  return std::isdigit(static_cast<unsigned char>(c)) || ((c == '-' || c == '+' || c == '.') && w.size() > 1);
}

// Text before an unquoted '#'.
std::string StripComment(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

}  // namespace

// The whole text must be used up, so 12m fails, as do inf and nan. from_chars takes no leading
// plus sign, hence the skip. For 12m, out already holds 12 although the answer is false.
bool ParseReal(const std::string& text, double& out) {
  if (text.empty()) return false;
  const char* b = text.data();
  const char* e = b + text.size();
  if (*b == '+') ++b;
  auto [ptr, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && ptr == e && std::isfinite(out);
}

// With atLine left at 0 the message carries the statement's own line; checks on a point pass the
// point's line.
void DescStatement::Fail(const std::string& what, int atLine) const {
  throw DescError(Where(file, atLine ? atLine : line) + keyword + ": " + what);
}

void DescStatement::Allow(std::initializer_list<const char*> known) const {
  auto check = [&](const std::map<std::string, std::string>& keys, int at) {
    for (const auto& [k, v] : keys) {
      bool ok = false;
      for (const char* n : known) ok = ok || k == n;
      if (!ok) Fail("unknown key '" + k + "'", at);
    }
  };
  check(keys, line);
}

std::string DescStatement::Text(const std::string& key, const std::string& fallback) const {
  auto it = keys.find(key);
  return it == keys.end() ? fallback : it->second;
}

double DescStatement::Real(const std::string& key, double fallback) const {
  auto it = keys.find(key);
  if (it == keys.end()) return fallback;
  double v = 0;
  if (!ParseReal(it->second, v)) Fail(key + "=" + it->second + " is not a number");
  return v;
}

int DescStatement::Int(const std::string& key, int fallback) const {
  double v = Real(key, fallback);
  // The value comes through Real, so 3.0 and 3e2 are accepted and 3.5 is refused.
  if (v != std::floor(v)) Fail(key + " must be a whole number");
  return static_cast<int>(v);
}

const std::string& DescStatement::Word(std::size_t i, const char* meaning) const {
  // Fail does not return, so the index below is reached only when it is in range. Index 0 is the
  // word after the keyword.
  if (i >= words.size()) Fail(std::string("missing ") + meaning);
  return words[i];
}

double DescStatement::WordReal(std::size_t i, const char* meaning) const {
  const std::string& w = Word(i, meaning);
  double v = 0;
  if (!ParseReal(w, v)) Fail(std::string(meaning) + " '" + w + "' is not a number");
  return v;
}

void DescStatement::NeedPoints(std::size_t minPoints, std::size_t minValues) const {
  if (points.size() < minPoints)
    Fail("needs at least " + std::to_string(minPoints) + " point lines below it");
  for (const auto& p : points)
    if (p.values.size() < minValues)
      Fail("a point needs at least " + std::to_string(minValues) + " numbers", p.line);
}

double DescStatement::PointKey(const DescPoint& p, const std::string& key, double fallback) const {
  auto it = p.keys.find(key);
  if (it == p.keys.end()) return fallback;
  double v = 0;
  if (!ParseReal(it->second, v)) Fail(key + "=" + it->second + " is not a number", p.line);
  return v;
}

// The pointers lead into statements, so they hold only while this Description lives and its vector
// is not changed.
std::vector<const DescStatement*> Description::All(const std::string& keyword) const {
  std::vector<const DescStatement*> out;
  for (const auto& s : statements)
    if (s.keyword == keyword) out.push_back(&s);
  return out;
}

const DescStatement* Description::One(const std::string& keyword, bool required) const {
  auto all = All(keyword);
  // A repeat is refused even for an optional keyword, and the error carries the second statement's
  // line.
  if (all.size() > 1) all[1]->Fail("given twice (first on line " + std::to_string(all[0]->line) + ")");
  if (all.empty() && required) throw DescError(file + ": no '" + keyword + "' statement");
  return all.empty() ? nullptr : all[0];
}

void Description::AllowKeywords(std::initializer_list<const char*> known) const {
  for (const auto& s : statements) {
    bool ok = false;
    for (const char* n : known) ok = ok || s.keyword == n;
    if (!ok) throw DescError(Where(file, s.line) + "unknown statement '" + s.keyword + "'");
  }
}

Description ParseDescription(const std::string& text, const std::string& file) {
  Description d;
  d.file = file;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // ReadDescription reads in binary, so a CRLF line still ends in its carriage return here.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    auto words = SplitWords(StripComment(raw), file, lineNo);
    if (words.empty()) continue;
    std::map<std::string, std::string> keys;
    std::vector<std::string> plain;
    for (const auto& w : words) {
      auto eq = w.find('=');
      // The first '=' splits, so a=b=c gives key a the value b=c. A word that begins with '='
      // stays a plain word.
      if (eq != std::string::npos && eq > 0) {
        std::string k = w.substr(0, eq);
        if (keys.count(k)) throw DescError(Where(file, lineNo) + "key '" + k + "' given twice");
        keys[k] = w.substr(eq + 1);
      } else {
        plain.push_back(w);
      }
    }
    if (StartsNumber(words[0])) {
      if (d.statements.empty()) throw DescError(Where(file, lineNo) + "a point line before any statement");
      DescPoint p;
      p.line = lineNo;
      p.keys = std::move(keys);
      for (const auto& w : plain) {
        double v = 0;
        if (!ParseReal(w, v)) throw DescError(Where(file, lineNo) + "'" + w + "' is not a number");
        p.values.push_back(v);
      }
      // Points join the latest statement: after "road a w=7", the line "5 -2 r=3" adds the values
      // 5 and -2 with key r=3 to road.
      d.statements.back().points.push_back(std::move(p));
      continue;
    }
    DescStatement s;
    s.file = file;
    s.line = lineNo;
    s.keyword = plain.empty() ? std::string() : plain[0];
    if (s.keyword.empty()) throw DescError(Where(file, lineNo) + "a line with only key=value pairs");
    s.words.assign(plain.begin() + 1, plain.end());
    s.keys = std::move(keys);
    d.statements.push_back(std::move(s));
  }
  return d;
}

Description ReadDescription(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw DescError(path + ": cannot be opened");
  std::ostringstream ss;
  ss << f.rdbuf();
  return ParseDescription(ss.str(), path);
}

}  // namespace assetgen
