/*
 * Checks how files and folders are found by name in a folder, and the bare wildcard matcher behind
 * such patterns. The listing tests build a temporary tree, then compare whole vectors, so a wrong
 * order or an extra entry fails as surely as a missed match. The matcher test needs no disk and
 * covers empty strings and backtracking.
 */
#include "platform/os/file_list.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

using Names = std::vector<std::string>;

TEST(ListFiles, WildcardsMatchNamesIgnoringCase) {
  TempFolder dir;
  for (const char* name : {"a.ini", "B.INI", "c.txt", "d.ini.bak", ".hidden.ini", "noext", "Łada.ini", "x1.ini",
                           "x22.ini"}) {
    // Files are created under data/Body but asked for under DATA\body\, so the listing must also
    // accept backslashes and folder names in another case.
    dir.Write(std::string("data/Body/") + name, "");
  }
  dir.MakeFolder("data/Body/folder.ini");  // folders never count
  struct Case {
    const char* pattern;
    Names names;
  };
  const Case cases[] = {
      {"*.ini", {".hidden.ini", "a.ini", "B.INI", "x1.ini", "x22.ini", "Łada.ini"}},
      {"*.INI", {".hidden.ini", "a.ini", "B.INI", "x1.ini", "x22.ini", "Łada.ini"}},
      {"x?.ini", {"x1.ini"}},
      {"?ada.ini", {"Łada.ini"}},  // "?" is one character, even a two-byte one
      {"x*.ini", {"x1.ini", "x22.ini"}},
      {"*.*", {".hidden.ini", "a.ini", "B.INI", "c.txt", "d.ini.bak", "noext", "x1.ini", "x22.ini", "Łada.ini"}},
      {"*", {".hidden.ini", "a.ini", "B.INI", "c.txt", "d.ini.bak", "noext", "x1.ini", "x22.ini", "Łada.ini"}},
      {"*i*i*", {".hidden.ini", "a.ini", "B.INI", "d.ini.bak", "x1.ini", "x22.ini", "Łada.ini"}},
      {"b.ini", {"B.INI"}},
      {"*.bmp", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os::ListFiles(dir / (std::string("DATA\\body\\") + c.pattern)), c.names) << c.pattern;
  }
  EXPECT_TRUE(os::ListFiles(dir / "missing\\*.ini").empty());
  // A path that ends in a separator leaves an empty pattern, which matches no file name, so a
  // folder full of files still lists nothing.
  EXPECT_TRUE(os::ListFiles(dir / "data\\body\\").empty());
}

TEST(ListFiles, FoldersAreListedSeparately) {
  TempFolder dir;
  dir.Write("profiles/config.ini", "");
  dir.MakeFolder("profiles/zed");
  dir.MakeFolder("profiles/Kivro");
  dir.MakeFolder("profiles/anna");
  // The order ignores case: sorted by bytes, the capital K would put Kivro ahead of anna.
  EXPECT_EQ(os::ListFolders(dir / "PROFILES"), (Names{"anna", "Kivro", "zed"}));
  EXPECT_TRUE(os::ListFolders(dir / "none").empty());
}

TEST(ListFiles, WildcardMatchEdges) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A star may have to take more after a false start. For "*ab" against "aab", the first a matches
  // but the next letter is not b, so the star must swallow that a and try again.
  const Case cases[] = {
      {"*", "", true},        {"", "", true},          {"", "a", false},       {"?", "", false},
      {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false}, {"*ab", "aab", true},   {"a**", "a", true},
      {"A?C", "abc", true},   {"abc", "abcd", false},  {"*.ini", "ini", false}, {"*x", "xyx", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

}  // namespace
