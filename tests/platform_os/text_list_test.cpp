/*
 * Checks how TextList splits text into lines, finds entries, reports bad requests and writes
 * itself back to disk. Text enters through FromText or LoadFromFile and is compared as a list of
 * lines, or as raw bytes after SaveToFile.
 */
#include "platform/os/text_list.h"

#include <gtest/gtest.h>

#include "platform/os/game_error.h"
#include "temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// A break ends a line and does not separate two: "a\nb\n" has two entries, "\n" has one empty
// entry and "" has none. CR LF counts as one break, a lone LF or CR as one each.
TEST(TextList, LineBreaksAndTrailingLines) {
  struct Case {
    const char* text;
    Lines lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n\r\n", {"a", "b", ""}},  // a trailing empty line is an entry
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},                // no final line break
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},  // empty lines inside keep the numbering
      {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"", {}},
      {"\xEF\xBB\xBFhud\r\n", {"hud"}},     // the byte order mark is not text
      {"\xEF\xBB\xBF", {}},
      {"  spaced  \n", {"  spaced  "}},     // lines are not trimmed
      {"Wyścig \xE2\x80\x93 ok\n", {"Wyścig \xE2\x80\x93 ok"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(os::TextList::FromText(c.text).Lines(), c.lines) << "text \"" << c.text << "\"";
  }
}

TEST(TextList, LoadsThroughGamePathAndNamesTheFileInErrors) {
  TempFolder dir;
  dir.Write("lang/PL/hud.txt", "zero\r\none\r\n\r\n");
  os::TextList hud = os::TextList::LoadFromFile(dir / "lang\\pl\\HUD.txt");
  // Entries count from 0, so the valid numbers here are 0 to 2 and Line(3) must throw.
  ASSERT_EQ(hud.Count(), 3u);
  EXPECT_EQ(hud[1], "one");
  EXPECT_EQ(hud.Line(2), "");
  EXPECT_EQ(hud.IndexOf("one"), 1);
  EXPECT_EQ(hud.IndexOf("ONE"), -1);
  try {
    hud.Line(3);
    FAIL() << "line past the end was returned";
  } catch (const GameError& error) {
    std::string message = error.what();
    // The file was asked for as "HUD.txt", so the message has to carry the name found on disk.
    EXPECT_NE(message.find("hud.txt"), std::string::npos) << message;
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
  }
  EXPECT_THROW(os::TextList::LoadFromFile(dir / "lang/pl/missing.txt"), GameError);
  EXPECT_THROW(os::TextList::LoadFromFile(dir.Path()), GameError);  // a folder is not a text file
}

TEST(TextList, SavesWithCrLfAndReadsBackTheSameLines) {
  TempFolder dir;
  // The last "\n\n" leaves an empty fourth entry, so "c" becomes the fifth and the saved file has
  // five CR LF endings.
  os::TextList list = os::TextList::FromText("a\n\nb\n\n");
  list.Add("c");
  list.SaveToFile(dir / "out.txt");
  EXPECT_EQ(dir.Read("out.txt"), "a\r\n\r\nb\r\n\r\nc\r\n");
  EXPECT_EQ(os::TextList::LoadFromFile(dir / "out.txt").Lines(), list.Lines());
}

}  // namespace
