// Every language's texts fit where the screens draw them, measured with the
// shipped font faces at the game's font sizes: a row that runs off the
// dialog panel or into the next caption is a fault a translator cannot see
// without playing every screen.
#include <gtest/gtest.h>

#include <sstream>

#include "content_dirs.h"
#include "lang_table.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/text2d.h"
#include "platform/os/ini_file.h"
#include "shell/startup_rules.h"

namespace {

constexpr int kWidth = 1024;  // fonts and x positions both scale with the width

// Measures text with the fonts the screens use. GoogleTest builds a new fixture for each test, so
// the engine and its fonts are set up afresh every time.
class TextFit : public ::testing::Test {
 protected:
  // Static because it is called from the initialiser of engine_, before the fixture is fully
  // constructed.
  static gfx::EngineDesc Desc() {
    gfx::EngineDesc d;
    d.Headless = true;
    d.Width = kWidth;
    d.Height = 768;
    return d;
  }
  void SetUp() override {
    os::IniFile local((GameDir() / "localconfig.ini").string());
    std::string faces[4];
    for (int i = 0; i < 4; ++i)
      faces[i] = local.ReadString("setup", "font" + std::to_string(i + 1), "");
    // Face counts from 1 while the array counts from 0, so Face 3 takes the name read from font3.
    // The size is worked out for the same kWidth that Width() divides by; the two must stay equal
    // or the fractions mean nothing.
    for (const ScreenFont& f : ScreenFonts())
      text_.CreateFont(f.Name, faces[f.Face - 1], ScreenFontSize(kWidth, f), f.Bold, f.Underline,
                       f.Italic, f.International, f.ClearType);
  }
  // Width as a fraction of the screen width.
  double Width(const std::string& text, int font) {
    // The font number is passed as its decimal text, so 5 looks up the font named "5" among those
    // created in SetUp.
    return text_.MeasureText(text, std::to_string(font)).Width / kWidth;
  }

  // Members are constructed in the order they are declared, and text_ needs a finished engine_, so
  // these two must not be swapped.
  gfx::Engine engine_{Desc()};
  gfx::Text2D text_{engine_};
};

struct Space {
  const char* file;
  // An empty list stands for all lines of the file, as used for the credits.
  std::vector<int> lines;
  int font;
  double maxWidth;  // fraction of the screen width
  const char* where;
};

}  // namespace

TEST_F(TextFit, TextsFitTheirPlaces) {
  // Limits are a little tighter than the room there is. Text centred at 0.75 W has 0.25 W to the
  // right edge, so 0.5 W in full, and is allowed 0.48; tabs 0.175 W apart get 0.17. A line drawn
  // in two fonts has two entries, like 79 to 83 of trasyopis.txt.
  const Space spaces[] = {
      {"pauza.txt", Lines({{0, 2}, {9, 11}, {19, 20}, {29, 30}, {39, 41}}), 1, 0.34,
       "dialog rows from 0.65 W to the screen edge"},
      {"menu.txt", Lines({{0, 83}}), 1, 0.48, "menu buttons centred at 0.75 W"},
      {"opcje.txt", Lines({{0, 10}, {49, 53}, {59, 67}}), 2, 0.42,
       "option labels from 0.05 W, before the values at 0.6 W"},
      {"opcje.txt", Lines({{39, 42}}), 2, 0.17, "option tabs 0.175 W apart"},
      {"klawisze.txt", Lines({{0, 20}}), 2, 0.22, "key tab labels from 0.05 W, before the first key at 0.34 W"},
      {"klawisze.txt", Lines({{29, 31}}), 5, 0.11, "key tab headings centred 0.12 W apart"},
      {"klawisze.txt", Lines({{39, 40}}), 3, 0.9, "key tab prompts centred at the bottom"},
      {"klawisze.txt", Lines({{49, 50}}), 3, 0.19, "key tab pages 0.2 W apart"},
      {"opcje.txt", Lines({{29, 31}}), 3, 0.9, "notices centred at the bottom"},
      {"lobby.txt", Lines({{0, 1}}), 2, 0.095, "opponent buttons at 0.3 W, the stake at 0.4 W"},
      {"lobby.txt", Lines({{2, 2}}), 5, 0.05, "stake caption left of the stake arrows"},
      {"lobby.txt", Lines({{3, 3}}), 2, 0.19, "race button at 0.4 W, the reply at 0.6 W"},
      {"lobby.txt", Lines({{10, 18}, {30, 38}}), 2, 0.38, "replies from 0.6 W"},
      {"lobby.txt", Lines({{4, 4}}), 2, 0.9, "route caption centred"},
      {"garaz.txt", Lines({{39, 53}}), 5, 0.095, "tuning categories in columns 0.1 W apart"},
      {"garaz.txt", Lines({{19, 19}}), 2, 0.4, "caption beside the go button"},
      {"garaz.txt", Lines({{89, 91}}), 2, 0.9, "warnings centred"},
      {"garaz.txt", Lines({{99, 107}}), 5, 0.28, "specials in columns 0.3 W apart"},
      {"trasyopis.txt", Lines({{0, 98}}), 5, 0.42, "track texts centred at 0.785 W"},
      {"trasyopis.txt", Lines({{79, 83}}), 2, 0.42, "contest of the day centred at 0.785 W"},
      {"samochod.txt", Lines({{0, 8}}), 5, 0.09, "car card labels from 0.7 W, values end at 0.9 W"},
      {"komis.txt", Lines({{9, 9}}), 3, 0.9, "full-garage notice centred"},
      {"hydro.txt", Lines({{9, 12}}), 4, 0.9, "results labels centred"},
      {"hydro.txt", Lines({{19, 26}}), 1, 0.9, "dance ratings centred"},
      {"wyscig.txt", Lines({{0, 2}}), 4, 0.9, "race result centred"},
      {"inne.txt", Lines({{0, 0}}), 2, 0.9, "name prompt centred"},
      {"hud.txt", Lines({{20, 20}}), 5, 0.2, "phone caption inside the phone"},
      {"autorzy.txt", {}, 2, 0.4, "credits centred at 0.2 W"},
  };
  std::ostringstream problems;
  for (const std::string& lang : Languages()) {
    for (const Space& s : spaces) {
      os::TextList list = LoadLang(lang, s.file);
      std::vector<int> lines = s.lines;
      // The length of the file can differ between languages while they are being edited, so the
      // full list is filled in from the file just loaded, in a copy that leaves the table
      // unchanged.
      if (lines.empty())
        for (int n = 0; n < static_cast<int>(list.Count()); ++n) lines.push_back(n);
      for (int n : lines) {
        if (n >= static_cast<int>(list.Count())) continue;  // reported by the line checks
        std::string text = list.Line(n);
        int font = s.font;
        // In the credits a leading "!" is a marker and not part of the measured text: such a line
        // loses it and keeps font 2 from the table. The other lines, empty ones included, are
        // measured in font 3.
        if (std::string(s.file) == "autorzy.txt") {
          if (!text.empty() && text[0] == '!')
            text.erase(0, 1);
          else
            font = 3;
        }
        double w = Width(text, font);
        // A text exactly as wide as its limit still passes.
        if (w > s.maxWidth)
          problems << lang << "/" << s.file << " line " << n << " \"" << text << "\" is " << w
                   << " W wide, " << s.where << " leave " << s.maxWidth << " W\n";
      }
    }
  }
  EXPECT_EQ(problems.str(), "");
}

// The keyboard picture of the controls tab has three key groups 0.11 W apart
// with a caption centred under each; neighbours must not run into each other.
TEST_F(TextFit, KeyboardCaptionsKeepApart) {
  for (const std::string& lang : Languages()) {
    os::TextList opts = LoadLang(lang, "opcje.txt");
    for (int i = 69; i < 71; ++i) {
      // Centred captions reach towards each other by half their widths, so the two halves must fit
      // between the centres with 0.008 W to spare. Widths of 0.10 and 0.09 give 0.095 and pass the
      // limit of 0.102; 0.12 and 0.10 give 0.11 and fail.
      double halves = Width(opts.Line(i), 5) / 2 + Width(opts.Line(i + 1), 5) / 2;
      EXPECT_LE(halves, 0.11 - 0.008)
          << lang << "/opcje.txt lines " << i << " and " << i + 1 << ": \"" << opts.Line(i)
          << "\", \"" << opts.Line(i + 1) << "\"";
    }
  }
}
