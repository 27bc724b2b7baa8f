/*
 * Checks the rules applied around start-up: the first state, the list of display modes, the
 * wide-screen test, font sizes and typing a profile name. The functions under test get their input
 * as arguments, so no window or adapter is needed. Most tests are tables of inputs placed on both
 * sides of a limit.
 */
#include "shell/startup_rules.h"

#include <gtest/gtest.h>

#include "common/game_state.h"
#include "platform/app/key_codes.h"

namespace {

// The match is on the whole string and its case: "NOINTRO" and "nointro " with a trailing space
// both fall back to the intro, as does an unknown word.
TEST(StartState, OnlyTheExactFirstParameterCounts) {
  struct Case {
    const char* Arg;
    std::uint8_t State;
  } cases[] = {
      {"", StateCode::Intro},         {"nointro", StateCode::Menu}, {"garage", StateCode::Garage},
      {"dealer", StateCode::UsedCars}, {"NOINTRO", StateCode::Intro}, {"Garage", StateCode::Intro},
      {"nointro ", StateCode::Intro}, {"race", StateCode::Intro},
  };
  for (const Case& c : cases) EXPECT_EQ(StartStateFromArgument(c.Arg), c.State) << '"' << c.Arg << '"';

  const char* argv[] = {"halvexmontera", "dealer", "nointro"};
  EXPECT_EQ(StartStateFromCommandLine(3, argv), StateCode::UsedCars) << "only the first parameter counts";
  // With a count of 1 there is just the program name, so "dealer" must not be read although the
  // array holds it.
  EXPECT_EQ(StartStateFromCommandLine(1, argv), StateCode::Intro);
}

// A size takes the place of its first accepted entry. 1024x768 is skipped at 16 bits and comes in
// later at 32, so it follows 1280x720. A width of 800 is dropped and 801 is kept, and the repeated
// 1280x720 entries add nothing.
TEST(DisplayModeList, EachSizeOnceThirtyTwoBitWiderThan800InAdapterOrder) {
  std::vector<gfx::DisplayMode> modes = {
      {640, 480, 32},   {800, 600, 32},  {1024, 768, 16}, {1280, 720, 32}, {1024, 768, 32},
      {1280, 720, 32},  {1280, 720, 32}, {801, 600, 32},  {1920, 1080, 24}, {1920, 1080, 32},
  };
  EXPECT_EQ(BuildDisplayModeList(modes),
            (std::vector<std::string>{"1280x720", "1024x768", "801x600", "1920x1080"}));
  EXPECT_TRUE(BuildDisplayModeList({}).empty());
}

// The limit itself is not wide: 1340/1000 and 67/50 are both 1.34 and give false, while 1341/1000
// gives true. A height of 0 must give false as well.
TEST(WideScreen, RatioAbove134IsWide) {
  struct Case {
    int W, H;
    bool Wide;
  } cases[] = {
      {1280, 1024, false}, {1024, 768, false}, {1366, 768, true}, {1920, 1080, true},
      {1340, 1000, false},  // exactly 1.34
      {134, 100, false},    {1341, 1000, true}, {67, 50, false}, {800, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWideScreen(c.W, c.H), c.Wide) << c.W << "x" << c.H;
}

TEST(ScreenFonts, SizesFollowTheScreenWidth) {
  const auto& fonts = ScreenFonts();
  // An assertion, because the fixed indexes further down would run past a shorter list.
  ASSERT_EQ(fonts.size(), 8u);
  // Looks a font up by name and returns its size at a screen width. An unknown name fails the test
  // and yields -1.
  auto size = [&](const char* name, int width) {
    for (const ScreenFont& f : fonts) {
      if (std::string(f.Name) == name) return ScreenFontSize(width, f);
    }
    ADD_FAILURE() << "no font " << name;
    return -1;
  };
  EXPECT_EQ(size("1", 1024), 36);
  EXPECT_EQ(size("5", 1024), 10);
  EXPECT_EQ(size("4", 1024), 56);
  EXPECT_EQ(size("3", 1920), 22);
  EXPECT_EQ(size("8", 1366), 13);
  // Names "1".."8" in order; the bold heading font and the italic fourth face.
  for (std::size_t i = 0; i < fonts.size(); ++i) EXPECT_EQ(fonts[i].Name, std::to_string(i + 1));
  // Indexes are one below the names, so fonts[2] is font "3" and fonts[5] is font "6".
  EXPECT_TRUE(fonts[2].Bold);
  EXPECT_EQ(fonts[2].Face, 3);
  EXPECT_TRUE(fonts[5].Italic && !fonts[5].International && fonts[5].ClearType);
  EXPECT_EQ(fonts[3].Face, 1);
}

// The return value tells whether the key clicks, and a cleared notice tells that the key was
// handled. The two differ for Backspace, which returns false yet clears the notice.
TEST(ProfileNameTyping, FifteenCharactersAtMostAndBackspace) {
  std::string text;
  bool notice = true;
  // Fifteen letters and digits go in, a sixteenth is refused but still clicks.
  const std::string typed = "ABCDEFGHIJ12345";
  for (char c : typed) EXPECT_TRUE(TypeProfileNameKey(c, text, notice));
  EXPECT_EQ(text, typed);
  EXPECT_FALSE(notice);
  // Set again so that the refused character can be seen to clear it.
  notice = true;
  EXPECT_TRUE(TypeProfileNameKey('Z', text, notice));
  EXPECT_EQ(text, typed) << "the sixteenth character is refused";
  EXPECT_FALSE(notice);

  // Backspace removes one; on an empty text it leaves it empty.
  EXPECT_FALSE(TypeProfileNameKey(app::Vk::Back, text, notice));
  EXPECT_EQ(text, "ABCDEFGHIJ1234");
  std::string empty;
  notice = true;
  EXPECT_FALSE(TypeProfileNameKey(app::Vk::Back, empty, notice));
  EXPECT_EQ(empty, "");
  EXPECT_FALSE(notice);

  // Other keys change nothing and keep the notice.
  struct Case {
    // Letters are accepted as capital codes, so a lowercase 'a' counts among the ignored keys.
    int Key;
  } ignored[] = {{app::Vk::Space}, {app::Vk::Return}, {'a'}, {'-'}, {0}, {app::Vk::Escape}};
  for (const Case& c : ignored) {
    std::string t = "AB";
    bool n = true;
    EXPECT_FALSE(TypeProfileNameKey(c.Key, t, n)) << c.Key;
    EXPECT_EQ(t, "AB");
    EXPECT_TRUE(n);
  }
}

}  // namespace
