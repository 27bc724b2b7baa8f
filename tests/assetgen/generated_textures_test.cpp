// The generated textures in the runtime folder: every file the screens load
// is there in a readable form with the size the screens expect, the dials'
// marks sit where the HUD turns its needles, the paint picker holds the
// colours the shop reads from it, and free-standing symbols stay inside
// their pictures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dds_writer.h"
#include "png_writer.h"

using namespace assetgen;
namespace fs = std::filesystem;

namespace {

const std::string kGame = HALVEX_GAME_DIR;

bool Load(const std::string& rel, Image& out) {
  std::string path = kGame + "/" + rel;
  if (rel.size() > 4 && rel.substr(rel.size() - 4) == ".png") return ReadPng(path, out);
  return ReadDds(path, out);
}

#define REQUIRE_GAME_DIR()                                                     \
  if (!fs::exists(kGame + "/Textures/gui/but00.png"))                         \
  GTEST_SKIP() << "assets not generated in " << kGame << " (build game_assets)"

double Luma(const Image& img, double x, double y) {
  const auto* p = img.At(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  return (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) / 255.0 * (p[3] / 255.0);
}

// The brightest pixel on a short arc, so antialiasing of thin ticks does
// not decide the outcome.
double Peak(const Image& img, double r, double deg) {
  double best = 0;
  for (double d = -0.6; d <= 0.6; d += 0.3) {
    double a = (deg + d) * 3.14159265358979 / 180;
    double c = img.width / 2.0;
    best = std::max(best, Luma(img, c + r * std::sin(a), c - r * std::cos(a)));
  }
  return best;
}

}  // namespace

TEST(GeneratedTextures, EveryScreenTextureLoadsAtItsSize) {
  REQUIRE_GAME_DIR();
  struct Case { std::string rel; int w, h; };
  std::vector<Case> cases = {
      {"Textures/gui/colorpicker.png", 1024, 256},  // the shop reads pixels at 1024 x 256
      {"Textures/gui/cursor.png", 64, 64},          {"Textures/gui/cursororbit.png", 64, 64},
      {"Textures/gui/cursorzoom.png", 64, 64},      {"Textures/gui/loading.dds", 128, 128},
      {"Textures/gui/blackback.png", 1920, 1080},   {"Textures/gui/blackbackh.png", 1920, 1080},
      {"Textures/gui/blackbackm.png", 1920, 1080},  {"Textures/gui/garagetop.png", 1920, 1080},
      {"Textures/gui/usedcarstop.png", 1920, 1080}, {"Textures/gui/menutop.png", 1920, 1080},
      {"Textures/gui/phone.png", 512, 1024},        {"Textures/gui/usedcarsinfo.png", 512, 1024},
      {"Textures/gui/helper.png", 128, 128},        {"Textures/gui/shoptemplate.png", 128, 128},
      {"Textures/gui/lock.dds", 256, 256},          {"Textures/gui/ok.png", 64, 64},
      {"Textures/gui/star.png", 64, 64},            {"Textures/gui/loga.png", 512, 256},
      {"Textures/gui/keyboard.dds", 1024, 512},     {"Textures/gui/hydropanel.dds", 512, 512},
      {"Textures/gui/hydroswitch0.dds", 128, 128},  {"Textures/gui/hydroswitch1.dds", 128, 128},
      {"Textures/gui/hydropump.dds", 128, 128},     {"Textures/gui/dancecircle.dds", 1024, 256},
      {"Textures/intro/logo.dds", 1024, 512},       {"Textures/intro/vantorlogo.dds", 1024, 1024},
      {"Textures/intro/orlinlogo.dds", 512, 512},   {"Textures/intro/moxtellogo.dds", 1024, 1024},
      {"Textures/2d/speed-cyfry.dds", 512, 512},    {"Textures/2d/rpm-cyfry.dds", 512, 512},
      {"Textures/2d/boost-cyfry.dds", 512, 512},    {"Textures/2d/arrow.dds", 512, 512},
      {"Textures/2d/arroww.dds", 256, 256},         {"Textures/2d/limiter.dds", 512, 512},
      {"Textures/2d/steer.dds", 256, 256},          {"Textures/2d/yellow.dds", 64, 64},
      {"Textures/Noise.dds", 256, 256},             {"Textures/chrome.dds", 512, 256},
      {"Textures/leather.dds", 256, 256},           {"Textures/lightray.dds", 256, 256},
      {"Textures/Particles/pSmoke.dds", 128, 128},  {"Textures/lightflare.dds", 128, 128},
      {"Textures/flare6.dds", 128, 128},            {"Models/Rims/BrakeRotor.dds", 256, 256},
  };
  for (const char* l : {"q", "w", "e", "a", "s", "d", "z", "x", "c"})
    cases.push_back({std::string("Textures/gui/") + l + ".dds", 128, 128});
  for (int n = 1; n <= 5; ++n) {
    cases.push_back({"Textures/gui/map_track" + std::to_string(n) + ".dds", 1024, 920});
    cases.push_back({"Textures/gui/track" + std::to_string(n) + ".png", 512, 256});
  }
  for (int n = 0; n <= 3; ++n) cases.push_back({"Textures/2d/sl/" + std::to_string(n) + ".png", 512, 256});
  for (const auto& c : cases) {
    Image img;
    ASSERT_TRUE(Load(c.rel, img)) << c.rel << " missing or unreadable";
    EXPECT_EQ(img.width, c.w) << c.rel;
    EXPECT_EQ(img.height, c.h) << c.rel;
  }
}

TEST(GeneratedTextures, ButtonPairsAndGearSetsAreComplete) {
  REQUIRE_GAME_DIR();
  for (int n = 0; n <= 16; ++n) {
    Image normal, hover;
    std::string base = "Textures/gui/but" + std::to_string(n);
    ASSERT_TRUE(Load(base + "0.png", normal)) << base;
    ASSERT_TRUE(Load(base + "1.png", hover)) << base;
    EXPECT_NE(normal.rgba, hover.rgba) << base << ": hovered looks the same as normal";
  }
  // Every gear from reverse to the top gear, for the automatic and for
  // manual boxes of 1 to 6 gears.
  for (int n = -1; n <= 6; ++n) {
    Image img;
    EXPECT_TRUE(Load("Textures/2d/gears/auto/" + std::to_string(n) + ".png", img)) << "auto " << n;
  }
  for (int top = 1; top <= 6; ++top)
    for (int n = -1; n <= top; ++n) {
      Image img;
      EXPECT_TRUE(Load("Textures/2d/gears/" + std::to_string(top) + "/" + std::to_string(n) + ".png", img))
          << top << "/" << n;
    }
}

TEST(GeneratedTextures, DialMarksSitAtTheNeedleAngles) {
  REQUIRE_GAME_DIR();
  Image speed, rpm;
  ASSERT_TRUE(Load("Textures/2d/speed-cyfry.dds", speed));
  ASSERT_TRUE(Load("Textures/2d/rpm-cyfry.dds", rpm));
  // Long marks at every 20 km/h reach inside the short ones; between them
  // the same radius is dark. Angles are the HUD's needle formulas.
  for (int v = 0; v <= 260; v += 20) {
    double a = v / 20.0 * 22.5 - 157.5;
    EXPECT_GT(Peak(speed, 197, a), 0.6) << v << " km/h mark missing at " << a;
    if (v < 260) {
      EXPECT_LT(Peak(speed, 197, a + 11.25), 0.3) << "stray mark after " << v;
    }
  }
  for (int k = 0; k <= 8; ++k) {
    double a = k * 30.0 - 120;
    EXPECT_GT(Peak(rpm, 196, a), 0.6) << k << "000 rpm mark missing at " << a;
    if (k < 8) {
      EXPECT_LT(Peak(rpm, 196, a + 15), 0.3) << "stray mark after " << k << "000";
    }
  }
  // Needles point straight up from the centre: lit above, clear below the tail.
  Image arrow;
  ASSERT_TRUE(Load("Textures/2d/arrow.dds", arrow));
  EXPECT_GT(arrow.At(256, 256 - 200)[3], 128);
  EXPECT_LT(arrow.At(256, 256 + 120)[3], 16);
  EXPECT_LT(arrow.At(256 + 120, 256)[3], 16);
}

TEST(GeneratedTextures, PaintPickerCoversHuesShadesAndGreys) {
  REQUIRE_GAME_DIR();
  Image p;
  ASSERT_TRUE(Load("Textures/gui/colorpicker.png", p));
  auto rgb = [&](int x, int y) { const auto* q = p.At(x, y); return std::array<int, 3>{q[0], q[1], q[2]}; };
  for (int y = 0; y < 256; y += 15)
    for (int x = 0; x < 1024; x += 31) ASSERT_EQ(p.At(x, y)[3], 255) << x << "," << y << " not opaque";
  // Full colour in the middle row: red at the left, then green and blue.
  auto red = rgb(2, 128), green = rgb(320, 128), blue = rgb(640, 128);
  EXPECT_GT(red[0], 230);
  EXPECT_LT(red[1] + red[2], 60);
  EXPECT_GT(green[1], 230);
  EXPECT_LT(green[0] + green[2], 80);
  EXPECT_GT(blue[2], 230);
  EXPECT_LT(blue[0] + blue[1], 80);
  // Pale at the top, dark at the bottom.
  auto pale = rgb(2, 0), dark = rgb(2, 255);
  EXPECT_GT(pale[1], 200);
  EXPECT_LT(dark[0], 30);
  // The grey stripe on the right runs from white to black.
  auto white = rgb(1020, 0), black = rgb(1020, 255), mid = rgb(1020, 128);
  EXPECT_GE(white[0], 250);
  EXPECT_LE(black[0], 5);
  EXPECT_EQ(mid[0], mid[1]);
  EXPECT_EQ(mid[1], mid[2]);
}

// Symbols drawn free on a transparent ground (icons, buttons, gear digits,
// tiles, cursors) keep their shapes, glows and shadows inside the picture:
// anything still opaque on the outermost pixels shows as a hard cut once the
// screen scales the texture.
TEST(GeneratedTextures, FreeStandingSymbolsFadeOutBeforeTheirEdge) {
  REQUIRE_GAME_DIR();
  std::vector<std::string> files = {
      "Textures/2d/yellow.dds",       "Textures/2d/steer.dds",         "Textures/gui/ok.png",
      "Textures/gui/star.png",        "Textures/gui/lock.dds",         "Textures/gui/helper.png",
      "Textures/gui/cursor.png",      "Textures/gui/cursororbit.png",  "Textures/gui/cursorzoom.png",
      "Textures/gui/loading.dds",     "Textures/gui/shoptemplate.png", "Textures/gui/hydropump.dds",
      "Textures/gui/hydroswitch0.dds", "Textures/gui/hydroswitch1.dds",
  };
  for (int n = 0; n <= 16; ++n)
    for (int state = 0; state <= 1; ++state)
      files.push_back("Textures/gui/but" + std::to_string(n) + std::to_string(state) + ".png");
  for (const char* l : {"q", "w", "e", "a", "s", "d", "z", "x", "c"})
    files.push_back(std::string("Textures/gui/") + l + ".dds");
  for (int n = -1; n <= 6; ++n) files.push_back("Textures/2d/gears/auto/" + std::to_string(n) + ".png");
  for (int n = 0; n <= 3; ++n) files.push_back("Textures/2d/sl/" + std::to_string(n) + ".png");
  for (const std::string& rel : files) {
    Image img;
    ASSERT_TRUE(Load(rel, img)) << rel;
    int worst = 0, wx = 0, wy = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        if (x != 0 && y != 0 && x != img.width - 1 && y != img.height - 1) continue;
        if (img.At(x, y)[3] > worst) {
          worst = img.At(x, y)[3];
          wx = x;
          wy = y;
        }
      }
    EXPECT_LT(worst, 52) << rel << ": alpha " << worst << " at the edge pixel " << wx << "," << wy;
  }
}

namespace {

// A bright, saturated pixel: a coloured letter or mark, not the grey rims,
// glass and shadows around it.
bool Coloured(const std::uint8_t* p) {
  const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
  return p[3] > 128 && hi > 128 && hi - lo > 90;
}

// Columns of the picture in which rows y0..y1 hold ink: pixels clearly
// brighter than the dark ground.
std::vector<bool> InkColumns(const Image& img, int y0, int y1) {
  std::vector<bool> ink(static_cast<std::size_t>(img.width), false);
  for (int x = 0; x < img.width; ++x)
    for (int y = y0; y <= y1; ++y)
      if (std::max({img.At(x, y)[0], img.At(x, y)[1], img.At(x, y)[2]}) > 110) ink[static_cast<std::size_t>(x)] = true;
  return ink;
}

}  // namespace

// The sidewall's lettering runs twice round the tire in the texture's width:
// the words must come in whole repeats with a clear gap between them, and
// none may be cut by the wrap at the texture's edge.
TEST(GeneratedTextures, TireLetteringFitsTheSidewallInWholeRepeats) {
  REQUIRE_GAME_DIR();
  for (int n = 1; n <= 3; ++n) {
    const std::string rel = "Models/Tires/tire_comp" + std::to_string(n) + ".png";
    SCOPED_TRACE(rel);
    Image img;
    ASSERT_TRUE(Load(rel, img));
    const int w = img.width;
    const std::vector<bool> ink = InkColumns(img, 38, 76);  // the lettering band, clear of the stripes
    for (int x : {0, 1, 2, w - 3, w - 2, w - 1}) EXPECT_FALSE(ink[static_cast<std::size_t>(x)]) << "letters cut by the wrap at column " << x;
    // Words: runs of ink closer than 30 columns belong to one repeat.
    std::vector<std::pair<int, int>> words;
    for (int x = 0; x < w; ++x) {
      if (!ink[static_cast<std::size_t>(x)]) continue;
      if (!words.empty() && x - words.back().second <= 30) words.back().second = x;
      else words.push_back({x, x});
    }
    ASSERT_GE(words.size(), 1u) << "no lettering";
    const int repeats = static_cast<int>(words.size());
    EXPECT_EQ(w % repeats, 0) << repeats << " repeats do not divide the width";
    // Each repeat is the first one moved on by a whole slot.
    const int slot = w / repeats;
    int differ = 0;
    for (int x = 0; x < w; ++x) differ += ink[static_cast<std::size_t>(x)] != ink[static_cast<std::size_t>((x + slot) % w)];
    EXPECT_LE(differ, 2 * repeats) << "the repeats are not alike";
    for (const auto& [a, b] : words) EXPECT_LE(b - a + 1, slot - 30) << "a repeat crowds its neighbours";
  }
}

// The hydraulics panel's key letters stay on the panel and off the
// sockets the switches sit in (where the game draws the switch over them).
// The generator itself refuses a layout whose letter boxes touch a socket.
TEST(GeneratedTextures, HydroPanelLettersStayOnThePanelAndOffTheSockets) {
  REQUIRE_GAME_DIR();
  Image img;
  ASSERT_TRUE(Load("Textures/gui/hydropanel.dds", img));
  const int s = img.width;
  // The switch table: centres in panel sides from the middle.
  const double spots[9][2] = {{-0.25, -0.24}, {0, -0.4}, {0.25, -0.24}, {-0.25, 0}, {0, 0.1},
                              {0.25, 0},      {-0.25, 0.24}, {0, 0.4}, {0.25, 0.24}};
  const double socket = 0.105 * s;
  int onEdge = 0, inSocket = 0;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const auto* p = img.At(x, y);
      if (!Coloured(p)) continue;
      double nearest = 1e9;  // distance to the closest socket's centre
      for (const auto& spot : spots) nearest = std::min(nearest, std::hypot(x - s / 2.0 - spot[0] * s, y - s / 2.0 - spot[1] * s));
      if (nearest < socket - 6) ++inSocket;
      // The front and rear sockets' rings touch the edge by design.
      if (nearest > socket + 4 && (x < 14 || y < 14 || x >= s - 14 || y >= s - 14)) ++onEdge;
    }
  EXPECT_EQ(onEdge, 0) << "coloured pixels at the panel's edge (a letter cut off)";
  EXPECT_EQ(inSocket, 0) << "coloured pixels inside a socket (a letter under a switch)";
}

// The numbers of both dials stand apart: the ink boxes of neighbouring
// numbers (each pixel given to the nearest number's angle) keep a gap.
TEST(GeneratedTextures, DialNumbersKeepApart) {
  REQUIRE_GAME_DIR();
  struct Dial {
    const char* rel;
    double first, step;
    int count;
  } dials[] = {{"Textures/2d/speed-cyfry.dds", -157.5, 22.5, 14}, {"Textures/2d/rpm-cyfry.dds", -120, 30, 9}};
  for (const Dial& dial : dials) {
    SCOPED_TRACE(dial.rel);
    Image img;
    ASSERT_TRUE(Load(dial.rel, img));
    const double c = img.width / 2.0;
    struct Box {
      int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    };
    std::vector<Box> boxes(static_cast<std::size_t>(dial.count));
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const double r = std::hypot(x - c, y - c);
        if (r < 100 || r > 187 || Luma(img, x, y) < 0.5) continue;
        const double deg = std::atan2(x - c, c - y) * 180 / 3.14159265358979;
        const int k = static_cast<int>(std::lround((deg - dial.first) / dial.step));
        if (k < 0 || k >= dial.count) continue;
        Box& b = boxes[static_cast<std::size_t>(k)];
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
    for (int k = 0; k + 1 < dial.count; ++k) {
      const Box &a = boxes[static_cast<std::size_t>(k)], &b = boxes[static_cast<std::size_t>(k + 1)];
      ASSERT_GE(a.x1, 0) << "number " << k << " missing";
      ASSERT_GE(b.x1, 0) << "number " << k + 1 << " missing";
      const int gap = std::max({b.x0 - a.x1, a.x0 - b.x1, b.y0 - a.y1, a.y0 - b.y1}) - 1;
      EXPECT_GE(gap, 6) << "numbers " << k << " and " << k + 1 << " crowd each other";
    }
  }
}

// The dealer's car card: the game writes its data rows in black, so where
// they go the card is light and even, from the label to the value.
TEST(GeneratedTextures, CarCardRowsAreLightWhereTheTextGoes) {
  REQUIRE_GAME_DIR();
  Image img;
  ASSERT_TRUE(Load("Textures/gui/usedcarsinfo.png", img));
  const int w = img.width, h = img.height;
  for (int row = 0; row < 8; ++row) {
    const double centre = h * (0.32 + 0.04 * row - 0.05) / 0.9;  // screen rows in card space
    double darkest = 1, lightest = 0;
    for (int y = static_cast<int>(centre) - 8; y <= static_cast<int>(centre) + 8; ++y)
      for (int x = w / 10; x <= w * 9 / 10; ++x) {
        darkest = std::min(darkest, Luma(img, x, y));
        lightest = std::max(lightest, Luma(img, x, y));
      }
    EXPECT_GT(darkest, 0.7) << "row " << row << " too dark for black text";
    EXPECT_LT(lightest - darkest, 0.12) << "row " << row << " is not even";
  }
}
