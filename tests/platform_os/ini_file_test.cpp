/*
 * Exercises the INI reader and writer on small files in temporary folders, comparing parsed values
 * when reading and exact bytes when writing. Section and key names match in any case, and the
 * first of several duplicates counts, both for the value read and for the line a write changes. A
 * write reaches the disk at once unless auto-save is off, so the write tests read the file back
 * straight after the call. Edits keep the comments, spacing, order and line breaks they do not
 * touch.
 */
#include "platform/os/ini_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/os/game_error.h"
#include "temp_folder.h"

namespace {

// Two tests share this text, one for values and one for the lists of sections and keys, so a
// changed line can alter what both expect. It repeats res inside [Setup] and brings the section
// back as [SETUP], which is how the first-one-wins rule gets tested.
const char* kSample =
    "; settings written by hand\r\n"
    "[Setup]\r\n"
    "Res = 1280x720\r\n"
    "full_screen=0\r\n"
    "res=640x480\r\n"
    "quoted = \"Liberation Sans\" \r\n"
    "single='x'\r\n"
    "half=\"open\r\n"
    "inline=1 ; not a comment\r\n"
    "  ;hidden=1\r\n"
    "empty=\r\n"
    "noequals\r\n"
    "\r\n"
    "[other]\r\n"
    "a=1\r\n"
    "[SETUP]\r\n"
    "late=1\r\n"
    "res=320x200\r\n";

struct ReadCase {
  const char* section;
  const char* key;
  const char* expected;
};

TEST(IniFileRead, StringsFollowTheProfileRules) {
  TempFolder dir;
  dir.Write("config.ini", kSample);
  os::IniFile ini(dir / "config.ini");
  ASSERT_TRUE(ini.Exists());
  const ReadCase cases[] = {
      {"setup", "res", "1280x720"},         // case-insensitive, first occurrence wins, trimmed
      {"SETUP", "RES", "1280x720"},
      {" setup ", " res ", "1280x720"},     // names are trimmed like the file's
      {"setup", "full_screen", "0"},
      {"setup", "quoted", "Liberation Sans"},  // matching quotes go
      {"setup", "single", "x"},
      {"setup", "half", "\"open"},          // an unmatched quote stays
      {"setup", "inline", "1 ; not a comment"},
      {"setup", "hidden", "<none>"},        // commented out
      {"setup", ";hidden", "<none>"},
      {"setup", "empty", ""},               // present but empty is not the fallback
      {"setup", "noequals", "<none>"},
      {"setup", "late", "<none>"},          // only the first [setup] is read
      {"other", "a", "1"},
      {"missing", "a", "<none>"},
      {"setup", "missing", "<none>"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<none>"), c.expected) << "[" << c.section << "] " << c.key;
  }
}

TEST(IniFileRead, NumbersAndFlags) {
  struct NumberCase {
    const char* value;
    int integer;   // with fallback 99
    double real;   // with fallback -1
  };
  // Hexadecimal, with 0x or $, counts for integers but not for reals, where the same text gives
  // the fallback. For 0xFFFFFFFF the two -1 results differ in origin: the integer is all 32 bits
  // set, read as signed, while the real is the fallback. Decimal integers do not wrap: 2147483648
  // is one above the largest int and gives 99.
  const NumberCase cases[] = {
      {"42", 42, 42},
      {"-7", -7, -7},
      {"+5", 5, 5},
      {"  12  ", 12, 12},
      {"0x1F", 31, -1},
      {"0XfF", 255, -1},
      {"$10", 16, -1},
      {"0xFFFFFFFF", -1, -1},      // wraps as a 32-bit value
      {"0x100000000", 99, -1},     // more than 32 bits
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483647 - 1, -2147483648.0},
      {"2147483648", 99, 2147483648.0},
      {"12abc", 99, -1},           // trailing garbage: fallback, not 12
      {"1.5", 99, 1.5},
      {"-0.25", 99, -0.25},
      {".5", 99, 0.5},
      {"1e3", 99, 1000},
      {"1,5", 99, -1},             // "." is the only decimal separator
      {"+-1", 99, -1},
      {"inf", 99, -1},
      {"nan", 99, -1},
      {"0x", 99, -1},
      {"", 99, -1},
      {"abc", 99, -1},
  };
  TempFolder dir;
  std::string text = "[n]\n";
  // Every case gets its own key in one file, numbered by its place in the table: k0 holds 42, k1
  // holds -7. The loop below rebuilds the same key from the same index.
  for (size_t i = 0; i < std::size(cases); ++i) text += "k" + std::to_string(i) + "=" + cases[i].value + "\n";
  dir.Write("n.ini", text);
  os::IniFile ini(dir / "n.ini");
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string key = "k" + std::to_string(i);
    EXPECT_EQ(ini.ReadInteger("n", key, 99), cases[i].integer) << "value \"" << cases[i].value << "\"";
    EXPECT_DOUBLE_EQ(ini.ReadFloat("n", key, -1), cases[i].real) << "value \"" << cases[i].value << "\"";
  }
  dir.Write("b.ini", "[b]\non=1\noff=0\nother=7\nbad=yes\n");
  os::IniFile flags(dir / "b.ini");
  EXPECT_TRUE(flags.ReadBool("b", "on", false));
  EXPECT_FALSE(flags.ReadBool("b", "off", true));
  EXPECT_TRUE(flags.ReadBool("b", "other", false));  // non-zero means on
  EXPECT_TRUE(flags.ReadBool("b", "bad", true));     // not a number: fallback
  // The same key is read with both fallbacks, which shows that the result comes from the fallback
  // and is not a fixed answer for bad text.
  EXPECT_FALSE(flags.ReadBool("b", "bad", false));
  EXPECT_TRUE(flags.ReadBool("b", "missing", true));
}

TEST(IniFileRead, MissingFileGivesDefaultsAndListsNothing) {
  TempFolder dir;
  // Constructing on a missing path does not throw; the object acts as an empty file and every read
  // returns the caller's fallback.
  os::IniFile ini(dir / "none.ini");
  EXPECT_FALSE(ini.Exists());
  EXPECT_EQ(ini.ReadString("setup", "res", "800x600"), "800x600");
  EXPECT_EQ(ini.ReadInteger("setup", "vol", 100), 100);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("setup", "g", 0.5), 0.5);
  EXPECT_FALSE(ini.SectionExists("setup"));
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_TRUE(ini.ReadSection("setup").empty());
}

TEST(IniFileRead, SectionAndKeyListsKeepFileOrderOnce) {
  TempFolder dir;
  dir.Write("config.ini", kSample);
  os::IniFile ini(dir / "config.ini");
  // The later [SETUP] is folded into the first entry, which keeps its spelling from the file.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Setup", "other"}));
  // Left out are the second res, the commented line, the line without an equals sign, and late,
  // which stands under the second [SETUP]. The key with an empty value stays in.
  EXPECT_EQ(ini.ReadSection("SETUP"), (std::vector<std::string>{"Res", "full_screen", "quoted", "single", "half",
                                                                 "inline", "empty"}));
  EXPECT_TRUE(ini.SectionExists("OTHER"));
  EXPECT_TRUE(ini.ValueExists("Setup", "EMPTY"));
  EXPECT_FALSE(ini.ValueExists("Setup", "late"));
}

TEST(IniFileRead, ByteOrderMarkAndMixedCasePath) {
  TempFolder dir;
  // The three mark bytes stand directly before the bracket, so they must be skipped or the first
  // line would not be seen as a section header.
  dir.Write("Data/Body/Car.INI", "\xEF\xBB\xBF[body]\nname=Rivera\n");
  os::IniFile ini(dir / "data\\body\\car.ini");
  EXPECT_TRUE(ini.Exists());
  EXPECT_EQ(ini.ReadString("body", "name", ""), "Rivera");
  // Path gives the spelling found on disk, not the one that was asked for.
  EXPECT_EQ(ini.Path(), dir / "Data/Body/Car.INI");
}

struct WriteCase {
  const char* name;
  const char* before;  // null: no file
  std::function<void(os::IniFile&)> write;
  const char* after;
};

// Results are compared byte for byte, so line breaks count too. A key added to the last section
// first needs a break after an unterminated y=2, and then ends with one itself; a key added to an
// earlier section leaves that y=2 unterminated.
TEST(IniFileWrite, ChangesOnlyWhatIsWritten) {
  const WriteCase cases[] = {
      {"update in place keeps spelling, spacing, comments and order",
       "; top\r\n[Setup]\r\nRes = 1280x720\r\nvol=5\r\n",
       [](os::IniFile& ini) { ini.WriteString("setup", "RES", "800x600"); },
       "; top\r\n[Setup]\r\nRes = 800x600\r\nvol=5\r\n"},
      {"only the first occurrence changes",
       "[a]\nk=1\nk=2\n[A]\nk=3\n",
       [](os::IniFile& ini) { ini.WriteInteger("a", "k", 9); },
       "[a]\nk=9\nk=2\n[A]\nk=3\n"},
      {"new key after the section's last line, before the blank separator",
       "[a]\nx=1\n\n[b]\ny=2\n",
       [](os::IniFile& ini) { ini.WriteString("A", "z", "new"); },
       "[a]\nx=1\nz=new\n\n[b]\ny=2\n"},
      {"new key in the last section",
       "[a]\nx=1\n[b]\ny=2",
       [](os::IniFile& ini) { ini.WriteString("b", "z", "3"); },
       "[a]\nx=1\n[b]\ny=2\nz=3\n"},
      {"a key added inside keeps the last line's missing break as it is",
       "[a]\nx=1\n[b]\ny=2",
       [](os::IniFile& ini) { ini.WriteString("a", "z", "3"); },
       "[a]\nx=1\nz=3\n[b]\ny=2"},
      {"a last line ending in a lone CR gets the file's break, not a second CR",
       "[a]\r\nx=1\r",
       [](os::IniFile& ini) { ini.WriteString("a", "z", "3"); },
       "[a]\r\nx=1\r\nz=3\r\n"},
      {"the same before a new section",
       "[a]\nx=1\r",
       [](os::IniFile& ini) { ini.WriteString("b", "z", "3"); },
       "[a]\nx=1\n\n[b]\nz=3\n"},
      {"new section at the end with the file's line break",
       "[a]\r\nx=1\r\n",
       [](os::IniFile& ini) { ini.WriteBool("setup", "post", true); },
       "[a]\r\nx=1\r\n\r\n[setup]\r\npost=1\r\n"},
      {"new file",
       nullptr,
       [](os::IniFile& ini) {
         // The first write creates the file and its section, and the others append in call order.
         // Reals take a short form: 0.1 stays 0.1 and 2 has no decimal part.
         ini.WriteBool("setup", "full_screen", false);
         ini.WriteString("setup", "res", "1024x768");
         ini.WriteFloat("setup", "gamma", 0.1);
         ini.WriteFloat("setup", "whole", 2);
       },
       "[setup]\nfull_screen=0\nres=1024x768\ngamma=0.1\nwhole=2\n"},
      {"empty value gets a value",
       "[a]\nk=\nm = \n",
       [](os::IniFile& ini) {
         // The value goes in after any spaces that follow the equals sign, so "k=" becomes "k=1"
         // while "m = " becomes "m = 2".
         ini.WriteString("a", "k", "1");
         ini.WriteString("a", "m", "2");
       },
       "[a]\nk=1\nm = 2\n"},
      {"keys of a later duplicate section are not the first section's",
       "[a]\nx=1\n[b]\n[a]\ny=2\n",
       [](os::IniFile& ini) { ini.WriteString("a", "y", "3"); },
       "[a]\nx=1\ny=3\n[b]\n[a]\ny=2\n"},
      {"byte order mark kept",
       "\xEF\xBB\xBFk=0\n[a]\nx=1\n",
       [](os::IniFile& ini) { ini.WriteString("a", "x", "2"); },
       "\xEF\xBB\xBFk=0\n[a]\nx=2\n"},
  };
  for (const WriteCase& c : cases) {
    // A new folder for each case keeps one case's f.ini from being the starting point of the next.
    TempFolder dir;
    if (c.before != nullptr) dir.Write("f.ini", c.before);
    os::IniFile ini(dir / "f.ini");
    c.write(ini);
    EXPECT_EQ(dir.Read("f.ini"), c.after) << c.name;
    EXPECT_TRUE(ini.Exists()) << c.name;
    // What was written reads back, from memory and from a fresh load.
    os::IniFile again(dir / "f.ini");
    // The two reads use different fallbacks on purpose: a key that neither object could find would
    // give "?" and "!" and fail, instead of passing as equal.
    for (const std::string& section : ini.ReadSections()) {
      for (const std::string& key : ini.ReadSection(section)) {
        EXPECT_EQ(again.ReadString(section, key, "?"), ini.ReadString(section, key, "!")) << c.name;
      }
    }
  }
}

TEST(IniFileWrite, RefusesWhatWouldCorruptTheFile) {
  TempFolder dir;
  dir.Write("f.ini", "[a]\nx=1\n");
  os::IniFile ini(dir / "f.ini");
  // Each pair would read back as something else: a line break splits the line, a leading semicolon
  // makes a comment, a leading bracket looks like a section header, and "k=v" gives "k=v=v", where
  // the key's end is lost. Empty names are refused as well.
  const std::pair<std::string, std::string> bad[] = {
      {"a", "k\nother"}, {"a\r", "k"}, {"", "k"}, {"a", ""}, {"a", "k=v"}, {"a", ";k"}, {"a", "[k"}};
  for (const auto& [section, key] : bad) {
    EXPECT_THROW(ini.WriteString(section, key, "v"), GameError) << section << " / " << key;
  }
  // Written as it stands, this value would add a section of its own to the file.
  EXPECT_THROW(ini.WriteString("a", "x", "1\n[evil]\nk=2"), GameError);
  EXPECT_EQ(dir.Read("f.ini"), "[a]\nx=1\n");
}

TEST(IniFileWrite, BatchedWritesSaveOnce) {
  TempFolder dir;
  os::IniFile ini(dir / "f.ini");
  // With auto-save off, writes stay in memory, where reads already see them though no file exists.
  // Switching it on again saves what is pending, with no further write needed.
  ini.SetAutoSave(false);
  ini.WriteInteger("setup", "a", 1);
  ini.WriteInteger("setup", "b", 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "f.ini"));
  EXPECT_EQ(ini.ReadInteger("setup", "b", 0), 2);
  ini.SetAutoSave(true);
  EXPECT_EQ(dir.Read("f.ini"), "[setup]\na=1\nb=2\n");
}

TEST(IniFileWrite, FailedSaveThrowsAndLeavesNoTemporaryFile) {
  TempFolder dir;
  os::IniFile ini(dir / "missing_folder/f.ini");
  // The parent folder does not exist and saving does not create it, so the failure reaches the
  // caller as a GameError.
  EXPECT_THROW(ini.WriteInteger("a", "b", 1), GameError);
  dir.Write("keep.ini", "[a]\nb=1\n");
  os::IniFile kept(dir / "keep.ini");
  kept.WriteInteger("a", "b", 2);
  size_t entries = 0;
  // Counts direct entries of the folder, so a leftover temporary file, or a missing_folder created
  // by the failed save, would raise the count above one.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1u);  // only keep.ini: the temporary file was renamed over it
}

}  // namespace
