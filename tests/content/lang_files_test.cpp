// The language folders as shipped: every line the screens read is there and
// says something, in every language, with the same numbering everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "content_dirs.h"
#include "lang_table.h"
#include "platform/os/game_error.h"

namespace {

// Binary mode hands the bytes over as stored, with no newline translation, so an offset found in
// the returned string is also the offset in the file.
std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Offset of the first byte that breaks UTF-8 (overlong forms and surrogates
// included), or -1.
long FirstBadUtf8(const std::string& s) {
  // Plain char may be signed, and a byte such as 0xC5 would then be negative and upset the shifts
  // and comparisons below.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t n = s.size();
  // The loop header has no step because i moves by a whole character at the end of the body. A
  // failure therefore reports where the broken character starts, not which of its bytes is wrong.
  // Empty text skips the loop and counts as valid.
  for (std::size_t i = 0; i < n;) {
    unsigned c = p[i];
    // The high bits of the lead byte give the length: 0xC5 >> 5 is 6, so two bytes; 0xE2 >> 4 is
    // 14, so three. A stray continuation byte such as 0xBF matches no case and gets 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // This must come before the continuation loop, which would otherwise read past the end. In "ok
    // \xE2\x82" the lead at 3 asks for three bytes, and 3 + 3 is more than the size 5.
    if (len == 0 || i + len > n) return static_cast<long>(i);
    // The shifted mask strips the length bits from the lead byte: 0x1F is left for two bytes, 0x0F
    // for three and 0x07 for four.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return static_cast<long>(i);
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Indexed by length, this is the smallest code point that needs that many bytes. C0 AF decodes
    // to 0x2F, below the 0x80 of two-byte forms, so it is overlong. ED A0 80 decodes to 0xD800 and
    // fails the surrogate range instead.
    static const std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return static_cast<long>(i);
    i += len;
  }
  return -1;
}

}  // namespace

TEST(LangFiles, AtLeastEnglishAndOneTranslationShip) {
  std::vector<std::string> langs = Languages();
  // Languages() swallows directory errors and returns an empty list, and front() on an empty
  // vector is undefined, so this has to stop the test. The other tests loop over the same list and
  // would pass with nothing to check.
  ASSERT_FALSE(langs.empty()) << "no language folder under " << LangRoot();
  EXPECT_EQ(langs.front(), "english");
  EXPECT_GE(langs.size(), 2u);
}

TEST(LangFiles, EveryReadLineExistsAndSaysSomething) {
  std::ostringstream problems;
  for (const std::string& lang : Languages()) {
    for (const LangFileUse& use : LangFileUses()) {
      os::TextList list;
      // A file that fails to load with a GameError becomes one entry in the report, and the
      // remaining files are still checked.
      try {
        list = LoadLang(lang, use.Name);
      } catch (const GameError& e) {
        problems << lang << "/" << use.Name << ": " << e.what() << "\n";
        continue;
      }
      if (static_cast<int>(list.Count()) < use.Count)
        problems << lang << "/" << use.Name << ": " << list.Count() << " lines, needs " << use.Count
                 << "\n";
      // Lines beyond the end are skipped here because the count check above has already reported
      // the file as too short.
      for (int n : use.Said)
        if (n < static_cast<int>(list.Count()) && Blank(list.Line(n)))
          problems << lang << "/" << use.Name << " line " << n << " is empty\n";
    }
  }
  EXPECT_EQ(problems.str(), "");
}

// A translation is a copy of the folder: same files, same number of lines,
// so that every line number means the same in every language.
TEST(LangFiles, EveryLanguageHasTheSameFilesAndLineCounts) {
  std::vector<std::string> langs = Languages();
  ASSERT_FALSE(langs.empty());
  const std::vector<std::string> reference = LangFiles(langs.front());
  std::ostringstream problems;
  // Index 0 is the reference itself. Languages() sorts english to the front, so the translations
  // are compared with it.
  for (std::size_t i = 1; i < langs.size(); ++i) {
    std::vector<std::string> files = LangFiles(langs[i]);
    if (files != reference) {
      // Sets are built only when the sorted lists differ, to name the missing and the extra files
      // separately.
      std::set<std::string> a(reference.begin(), reference.end()), b(files.begin(), files.end());
      for (const auto& f : a)
        if (!b.count(f)) problems << langs[i] << " lacks " << f << "\n";
      for (const auto& f : b)
        if (!a.count(f))
          problems << langs[i] << " has " << f << " that " << langs.front() << " lacks\n";
    }
    for (const std::string& f : files) {
      // A file the reference lacks was reported above and has no counterpart to load, so only
      // shared files have their line counts compared.
      if (!std::count(reference.begin(), reference.end(), f)) continue;
      std::size_t want = LoadLang(langs.front(), f).Count();
      std::size_t got = LoadLang(langs[i], f).Count();
      if (got != want)
        problems << langs[i] << "/" << f << ": " << got << " lines, " << langs.front() << " has "
                 << want << "\n";
    }
  }
  EXPECT_EQ(problems.str(), "");
}

TEST(LangFiles, AllTextIsUtf8) {
  std::ostringstream problems;
  for (const std::string& lang : Languages())
    for (const std::string& f : LangFiles(lang)) {
      long bad = FirstBadUtf8(ReadBytes(LangRoot() / lang / f));
      if (bad >= 0) problems << lang << "/" << f << ": not UTF-8 at byte " << bad << "\n";
    }
  EXPECT_EQ(problems.str(), "");
}

TEST(LangFiles, Utf8CheckerRejectsLegacyCodePages) {
  struct Case {
    std::string text;
    long bad;
  } cases[] = {
      {"Garaż jest pełny", -1}, {"Gara\xBF", 4},  // "ż" in Windows-1250
      {"\xC0\xAF", 0},                            // overlong "/"
      {"\xED\xA0\x80", 0},                        // a surrogate
      {"ok \xE2\x82", 3},                         // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(FirstBadUtf8(c.text), c.bad) << c.text;
}

// Switching the language must change what the player reads: a line left in
// English in a translation is a line someone forgot. Units, numbers and names
// may stay as they are.
TEST(LangFiles, TranslationsTranslateTheReadLines) {
  // Pairs of file and line number that may match the English text. Lines of the same files that
  // are not listed must still differ, such as 10 and 28 to 30 of jednostki.txt.
  static const std::set<std::pair<std::string, int>> kSameEverywhere = {
      {"hud.txt", 9},        {"hud.txt", 10},       {"hud.txt", 11},       {"hud.txt", 12},
      {"hud.txt", 19},       {"hud.txt", 29},       {"hud.txt", 30},       {"hud.txt", 31},
      {"hud.txt", 32},       {"autorzy.txt", 0},    {"samochod.txt", 26},  {"jednostki.txt", 0},
      {"jednostki.txt", 1},  {"jednostki.txt", 2},  {"jednostki.txt", 3},  {"jednostki.txt", 4},
      {"jednostki.txt", 5},  {"jednostki.txt", 6},  {"jednostki.txt", 7},  {"jednostki.txt", 8},
      {"jednostki.txt", 9},  {"jednostki.txt", 20}, {"jednostki.txt", 21}, {"jednostki.txt", 22},
      {"jednostki.txt", 23}, {"jednostki.txt", 24}, {"jednostki.txt", 25}, {"jednostki.txt", 26},
      {"jednostki.txt", 27},
  };
  std::vector<std::string> langs = Languages();
  std::ostringstream problems;
  for (std::size_t i = 1; i < langs.size(); ++i)
    for (const LangFileUse& use : LangFileUses()) {
      os::TextList en = LoadLang(langs.front(), use.Name);
      os::TextList tr = LoadLang(langs[i], use.Name);
      // Only the lines in Said are compared, so filler lines that are blank in both languages
      // raise no complaint.
      for (int n : use.Said) {
        if (kSameEverywhere.count({use.Name, n})) continue;
        // The shorter of the two files sets the limit, so neither list is read past its end.
        if (n < static_cast<int>(std::min(en.Count(), tr.Count())) && en.Line(n) == tr.Line(n))
          problems << langs[i] << "/" << use.Name << " line " << n << " is still \"" << en.Line(n)
                   << "\"\n";
      }
    }
  EXPECT_EQ(problems.str(), "");
}

// Lines the game glues to other text or draws where something else sits.
TEST(LangFiles, LinesWithALayoutRole) {
  // Each line number used here is below the Count that lang_table.h asks of its file, for example
  // 49 of 50 in hydro.txt. Lines that must stay blank are left out of Said there; adding one would
  // make two tests contradict each other.
  struct Rule {
    const char* file;
    int line;
    enum { StartsWithSpace, StaysBlank, NoLeadingSpace } want;
    const char* why;
  } rules[] = {
      {"hydro.txt", 49, Rule::StartsWithSpace, "appended straight to a repeated trick's name"},
      {"samochod.txt", 26, Rule::NoLeadingSpace, "appended straight to the rim size"},
      {"menu.txt", 70, Rule::StaysBlank,
       "the delete screen's second slot would delete a profile without asking"},
      {"trasyopis.txt", 95, Rule::StaysBlank, "the show ground's contest of the day is drawn here"},
      {"trasyopis.txt", 96, Rule::StaysBlank, "the show ground's contest of the day is drawn here"},
  };
  for (const std::string& lang : Languages())
    for (const Rule& r : rules) {
      const std::string text = LoadLang(lang, r.file).Line(r.line);
      switch (r.want) {
        case Rule::StartsWithSpace:
          // Exactly one leading space with something after it: " x" passes, while "x", "  x" and a
          // lone space fail.
          EXPECT_TRUE(text.size() > 1 && text[0] == ' ' && text[1] != ' ')
              << lang << "/" << r.file << " line " << r.line << ": " << r.why;
          break;
        case Rule::NoLeadingSpace:
          EXPECT_TRUE(!text.empty() && text[0] != ' ')
              << lang << "/" << r.file << " line " << r.line << ": " << r.why;
          break;
        case Rule::StaysBlank:
          EXPECT_TRUE(Blank(text)) << lang << "/" << r.file << " line " << r.line << ": " << r.why;
          break;
      }
    }
}

TEST(LangFiles, PhoneMessagesAreOneLine) {
  for (const std::string& lang : Languages())
    for (const std::string& f : LangFiles(lang)) {
      // Searching backwards from position 0 can only match at the very start, which makes this a
      // prefix test. The names come from the folder, so a new message file is covered without an
      // entry in the table.
      if (f.rfind("sms/", 0) != 0) continue;
      os::TextList list = LoadLang(lang, f);
      // Only the first line is shown; a second one would be lost silently.
      EXPECT_EQ(list.Count(), 1u) << lang << "/" << f;
    }
}
