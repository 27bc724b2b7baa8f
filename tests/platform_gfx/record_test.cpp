/*
 * Drives the headless engine through its 2D and text calls and checks what a frame leaves behind:
 * a record of the draws and the pixels of a screenshot. Draws gather in the current record until
 * RenderToScreen closes it, after which LastFrame returns it, so the record tests draw, present
 * and then query. Fonts are looked up by name and must be created before text is drawn or
 * measured. The remaining tests cover font metrics, engine settings and the list of display modes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image_fixtures.h"
#include "platform/gfx/device_info.h"
#include "platform/gfx/engine.h"
#include "platform/gfx/screen2d.h"
#include "platform/gfx/text2d.h"
#include "platform/gfx/texture_factory.h"
#include "platform/os/game_error.h"

namespace {

using gfx::Color;
using gfx::DrawKind;

gfx::EngineDesc Headless(int w = 320, int h = 240) {
  gfx::EngineDesc d;
  d.Headless = true;
  d.Width = w;
  d.Height = h;
  d.RecordDraws = true;
  return d;
}

// Members are built in declaration order, so Engine must stay first: the other three are
// constructed from it, and it is destroyed last. Font "1" is ready for any test that uses a Rig.
struct Rig {
  gfx::Engine Engine{Headless()};
  gfx::Screen2D S2D{Engine};
  gfx::Text2D Text{Engine};
  gfx::TextureFactory Tex{Engine};
  Rig() {
    Engine.InitWindowed(nullptr);
    Text.CreateFont("1", "DejaVu Sans", 12);
  }
};

TEST(FrameRecord, KeepsEach2DCallWithItsPlaceColourAndTexture) {
  Rig r;
  int tex = r.Tex.CreateColorTexture("cursor", {1, 1, 1, 1});
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 0.5f}, yellow{1, 1, 0, 1};
  r.Engine.Clear();
  r.S2D.BeginBatch();
  r.S2D.DrawFilledBox(10, 20, 30, 40, red);
  r.S2D.DrawGradientBox(0, 0, 100, 50, red, green, blue, yellow);
  r.S2D.DrawLine(1, 2, 3, 4, green);
  r.S2D.DrawFilledCircle(50, 60, 5, 8, blue);
  r.S2D.DrawCircle(70, 80, 10, 16, yellow);
  r.S2D.DrawTexture(tex, 5, 6, 15, 16, red, green, blue, yellow, 0.25f, 0, 0.75f, 1);
  r.S2D.DrawTextureRotated(tex, 100, 100, 20, 10, 45, green);
  r.S2D.EndBatch();
  r.Text.DrawText("Hello", 40, 50, yellow, "1");
  r.Engine.RenderToScreen();

  const gfx::DrawRecord& f = r.Engine.LastFrame();
  // Seven shapes and one text make eight items; the clear and the batch are counted separately and
  // add none.
  ASSERT_EQ(f.Items.size(), 8u) << f.Describe();
  EXPECT_EQ(f.Batches, 1);
  EXPECT_EQ(f.Clears, 1);
  // Shapes given by a centre are recorded as boxes. The filled circle at 50, 60 with radius 5
  // becomes 45, 55 to 55, 65. The rotated texture at 100, 100, sized 20 x 10, becomes 90, 95 to
  // 110, 105: the box before rotation, with the angle kept apart.
  const struct {
    DrawKind Kind;
    float X1, Y1, X2, Y2;
    Color C0, C3;
  } expect[] = {
      {DrawKind::Box, 10, 20, 30, 40, red, red},
      {DrawKind::Gradient, 0, 0, 100, 50, red, yellow},
      {DrawKind::Line, 1, 2, 3, 4, green, green},
      {DrawKind::FilledCircle, 45, 55, 55, 65, blue, blue},
      {DrawKind::Circle, 60, 70, 80, 90, yellow, yellow},
      {DrawKind::Texture, 5, 6, 15, 16, red, yellow},
      {DrawKind::RotatedTexture, 90, 95, 110, 105, green, green},
  };
  for (std::size_t i = 0; i < std::size(expect); ++i) {
    SCOPED_TRACE(gfx::DrawKindName(expect[i].Kind));
    const gfx::DrawItem& it = f.Items[i];
    EXPECT_EQ(it.Kind, expect[i].Kind);
    EXPECT_FLOAT_EQ(it.X1, expect[i].X1);
    EXPECT_FLOAT_EQ(it.Y1, expect[i].Y1);
    EXPECT_FLOAT_EQ(it.X2, expect[i].X2);
    EXPECT_FLOAT_EQ(it.Y2, expect[i].Y2);
    // A call with one colour must show it in the first and last slots alike, while a gradient
    // keeps its own corner colours, here red and yellow.
    EXPECT_EQ(it.Colors[0], expect[i].C0);
    EXPECT_EQ(it.Colors[3], expect[i].C3);
  }
  EXPECT_EQ(f.Items[5].TextureName, "cursor");
  EXPECT_FLOAT_EQ(f.Items[5].U1, 0.25f);
  EXPECT_FLOAT_EQ(f.Items[5].U2, 0.75f);
  EXPECT_FLOAT_EQ(f.Items[6].AngleDeg, 45);
  // Comparing addresses shows that the query returns the stored item itself and not a copy.
  EXPECT_EQ(f.FindTexture("cursor"), &f.Items[5]);

  const gfx::DrawItem* hello = f.FindText("Hello");
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->FontName, "1");
  EXPECT_EQ(hello->Colour(), yellow);
  EXPECT_FLOAT_EQ(hello->X1, 40);
  EXPECT_FLOAT_EQ(hello->Y1, 50);
  gfx::TextSize size = r.Text.MeasureText("Hello", "1");
  // The recorded box must agree with MeasureText, so a layout check can use either one.
  EXPECT_FLOAT_EQ(hello->X2 - hello->X1, size.Width);
  EXPECT_FLOAT_EQ(hello->Y2 - hello->Y1, size.Height);

  // The next frame starts empty.
  EXPECT_TRUE(r.Engine.Record().Items.empty());
  // Presenting with nothing drawn must replace the earlier frame, and it still counts as a frame,
  // hence a count of 2.
  r.Engine.RenderToScreen();
  EXPECT_TRUE(r.Engine.LastFrame().Items.empty());
  EXPECT_EQ(r.Engine.FrameCount(), 2u);
}

TEST(FrameRecord, KeepsOnlyCountsUnlessAsked) {
  gfx::EngineDesc d = Headless();
  d.RecordDraws = false;
  gfx::Engine e(d);
  ASSERT_TRUE(e.InitWindowed(nullptr));
  gfx::Screen2D s2d(e);
  gfx::Text2D text(e);
  text.CreateFont("f", "DejaVu Sans", 12);
  // Both passes use one engine, so the second also shows that recording can be switched on later.
  // Its counts of 1 show that batches and clears start afresh each frame instead of adding up.
  for (bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    e.SetRecording(asked);
    e.Clear();
    s2d.BeginBatch();
    s2d.DrawFilledBox(1, 2, 3, 4, gfx::kWhite);
    text.DrawText("hello", 5, 5, gfx::kWhite, "f");
    s2d.EndBatch();
    e.CountEvent("copy:x");
    e.RenderToScreen();
    const gfx::DrawRecord& r = e.LastFrame();
    EXPECT_EQ(r.Batches, 1) << "counts are kept either way";
    EXPECT_EQ(r.Clears, 1);
    // The box and the text are the two items. The named event is not an item, but like them it is
    // kept only while recording.
    EXPECT_EQ(r.Items.size(), asked ? 2u : 0u);
    EXPECT_EQ(r.EventCount("copy:x"), asked ? 1 : 0);
  }
}

TEST(FrameRecord, TextQueriesFindEveryMatch) {
  Rig r;
  r.Text.DrawText("Money: 100", 0, 0, gfx::kWhite, "1");
  r.Text.DrawText("Start", 10, 10, gfx::kWhite, "1");
  r.Text.DrawText("Start", 20, 20, gfx::kBlack, "1");
  r.Engine.RenderToScreen();
  const auto& f = r.Engine.LastFrame();
  // FindTexts is given the whole text and TextsContaining a part of it; FindText returns null when
  // nothing matches, so check before using the result.
  EXPECT_EQ(f.FindTexts("Start").size(), 2u);
  EXPECT_EQ(f.TextsContaining("Money").size(), 1u);
  EXPECT_EQ(f.FindText("Missing"), nullptr);
  EXPECT_EQ(f.CountKind(DrawKind::Text), 3);
  f.Describe();  // must not crash on any item
}

TEST(Text2D, MeasureGrowsWithSizeAndLength) {
  Rig r;
  // Keep these in ascending order, because each size is compared with the one before it.
  const int sizes[] = {8, 12, 20, 36, 56};
  float prevW = 0, prevH = 0;
  for (int pt : sizes) {
    SCOPED_TRACE(pt);
    std::string name = "f" + std::to_string(pt);
    r.Text.CreateFont(name, "DejaVu Sans", pt);
    gfx::TextSize s = r.Text.MeasureText("Halvexmontera", name);
    EXPECT_GT(s.Width, prevW);
    EXPECT_GT(s.Height, prevH);
    EXPECT_GE(s.Height, pt);  // points at 96 dpi are a third more pixels
    prevW = s.Width;
    prevH = s.Height;
  }
  gfx::TextSize one = r.Text.MeasureText("ab", "1");
  gfx::TextSize two = r.Text.MeasureText("ab\nab", "1");
  // The width of a text with several lines is that of its widest line, so repeating a line adds
  // only height.
  EXPECT_FLOAT_EQ(one.Width, two.Width);
  EXPECT_GT(two.Height, one.Height * 1.5f);
  EXPECT_EQ(r.Text.MeasureText("", "1").Width, 0);
  // The third letter is the first outside ASCII. Measuring that stopped there would give less than
  // the width of "Zaz".
  EXPECT_GT(r.Text.MeasureText("Zażółć gęślą", "1").Width, r.Text.MeasureText("Zaz", "1").Width);
}

TEST(Text2D, StyleFlagsAndFaceFallback) {
  Rig r;
  r.Text.CreateFont("plain", "DejaVu Sans", 20);
  r.Text.CreateFont("bold", "DejaVu Sans", 20, true);
  r.Text.CreateFont("nosuch", "No Such Face At All", 20);
  EXPECT_GT(r.Text.MeasureText("WWWW", "bold").Width, r.Text.MeasureText("WWWW", "plain").Width);
  EXPECT_FALSE(r.Text.FontFile("nosuch").empty()) << "an unknown face falls back to a default";
  EXPECT_GT(r.Text.MeasureText("abc", "nosuch").Width, 0);
  // 20 * 96 / 72 is 26.67, which rounds to 27.
  EXPECT_EQ(r.Text.FontPixelSize("plain"), 27);  // 20 pt at 96 dpi
  // An unknown face has a fallback, but a font name that was never created is an error.
  EXPECT_THROW(r.Text.DrawText("x", 0, 0, gfx::kWhite, "9"), GameError);
  EXPECT_THROW(r.Text.MeasureText("x", "9"), GameError);
  // Malformed UTF-8 is drawn, not trusted.
  EXPECT_NO_THROW(r.Text.DrawText(std::string("a\xC3\x28\xFF", 4), 0, 0, gfx::kWhite, "1"));
}

TEST(HeadlessEngine, ScreenshotShowsTheDrawnFrame) {
  Rig r;
  std::string dir = gfxtest::TempDir("shot");
  r.Engine.Clear({0, 0, 1, 1});
  r.S2D.BeginBatch();
  r.S2D.DrawFilledBox(10, 10, 50, 50, {1, 0, 0, 1});
  r.S2D.DrawFilledBox(30, 30, 70, 70, {0, 1, 0, 0.5f});  // half over the red
  // Boxes from a broken layout (NaN, far off screen) leave the picture alone.
  r.S2D.DrawFilledBox(std::nanf(""), 0, 50, 50, {1, 1, 1, 1});
  // These corners are beyond the 32-bit int range as well as off the screen, and C++ leaves
  // converting such a float to int undefined.
  r.S2D.DrawFilledBox(-3e9f, -3e9f, -2e9f, -2e9f, {1, 1, 1, 1});
  r.S2D.EndBatch();
  r.Text.DrawText("TEXT", 100, 100, {1, 1, 1, 1}, "1");
  // The screenshot is taken without a RenderToScreen call first, so it must show the frame still
  // being drawn.
  r.Engine.Screenshot(dir + "shot.png");
  gfxtest::Pixels p = gfxtest::DecodeFile(dir + "shot.png");
  ASSERT_EQ(p.Width, 320);
  ASSERT_EQ(p.Height, 240);
  auto px = [&](int x, int y) {
    const std::uint8_t* c = p.At(x, y);
    return Color{c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1};
  };
  EXPECT_TRUE(gfx::NearlyEqual(px(5, 5), {0, 0, 1, 1}));
  EXPECT_TRUE(gfx::NearlyEqual(px(15, 15), {1, 0, 0, 1}));
  // Half-transparent green blends to 0.5, 0.5, 0 over red and to 0, 0.5, 0.5 over the blue
  // background. The tolerance allows for 8-bit rounding, as 127 / 255 is 0.498.
  EXPECT_TRUE(gfx::NearlyEqual(px(40, 40), {0.5f, 0.5f, 0, 1}, 0.01f));
  EXPECT_TRUE(gfx::NearlyEqual(px(60, 60), {0, 0.5f, 0.5f, 1}, 0.01f));
  // Glyph shapes depend on the font, so bright pixels are counted in a 60 x 30 area instead of
  // being compared one by one. Testing red and green excludes the background, which is bright only
  // in blue.
  int white = 0;
  for (int y = 100; y < 130; ++y)
    for (int x = 100; x < 160; ++x) white += p.At(x, y)[0] > 200 && p.At(x, y)[1] > 200;
  EXPECT_GT(white, 30) << "glyph pixels";

  // The extension picks the format.
  r.Engine.Screenshot(dir + "shot.JPG");
  std::vector<std::uint8_t> jpg = gfxtest::ReadFile(dir + "shot.JPG");
  ASSERT_GE(jpg.size(), 3u);
  // FF D8 is the marker that opens a JPEG file; finding it here also shows that an upper-case
  // extension is recognised.
  EXPECT_EQ(jpg[0], 0xFF);
  EXPECT_EQ(jpg[1], 0xD8);
  EXPECT_THROW(r.Engine.Screenshot(dir + "no/such/folder/x.png"), GameError);

  // Corners far past the int range still cover what lies between them.
  r.Engine.RenderToScreen();
  // Clearing to black means that a white centre pixel can only come from the huge box.
  r.Engine.Clear({0, 0, 0, 1});
  r.S2D.BeginBatch();
  r.S2D.DrawFilledBox(-3e9f, -3e9f, 3e9f, 3e9f, {1, 1, 1, 1});
  r.S2D.EndBatch();
  r.Engine.Screenshot(dir + "cover.png");
  gfxtest::Pixels cover = gfxtest::DecodeFile(dir + "cover.png");
  ASSERT_EQ(cover.Width, 320);
  EXPECT_EQ(cover.At(160, 120)[0], 255);
}

TEST(HeadlessEngine, TimingOptionsAndViewport) {
  gfx::EngineDesc d = Headless(640, 360);
  d.FixedFrameTimeMs = 16.5;
  gfx::Engine e(d);
  EXPECT_TRUE(e.Headless());
  EXPECT_TRUE(e.InitWindowed(nullptr));
  int w = 0, h = 0, bpp = 0;
  e.GetViewport(w, h, bpp);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(bpp, 32);
  e.RenderToScreen();
  // With a fixed frame time the elapsed time does not depend on the clock, so it can be compared
  // exactly.
  EXPECT_DOUBLE_EQ(e.TimeElapsed(), 16.5);
  std::uint32_t t0 = e.TickCount();
  // Two calls may fall within the same tick, so equal values must pass.
  EXPECT_GE(e.TickCount(), t0);
  e.ShowFPS(true, true);
  e.RenderToScreen();  // the frame-rate text is not a game item
  EXPECT_TRUE(e.LastFrame().Items.empty());
  e.SetAntialiasing(true, 4);
  EXPECT_EQ(e.Antialiasing(), 4);
  e.SetAntialiasing(false, 4);
  // Switching antialiasing off reports 0 even though a sample count of 4 is passed along.
  EXPECT_EQ(e.Antialiasing(), 0);
}

TEST(DeviceInfo, HeadlessFactsAndInjectedModes) {
  gfx::DeviceInfo info;
  info.Init(0, true);
  EXPECT_EQ(info.MaxAnisotropy(), 0);
  EXPECT_GT(info.DisplayModeCount(), 0);
  EXPECT_FALSE(info.AdapterName().empty());
  // An index on either side of the list gives an all-zero mode instead of an error; the count
  // itself is already one past the end.
  EXPECT_EQ(info.GetDisplayMode(-1), (gfx::DisplayMode{0, 0, 0}));
  EXPECT_EQ(info.GetDisplayMode(info.DisplayModeCount()), (gfx::DisplayMode{0, 0, 0}));

  const std::vector<gfx::DisplayMode> fake = {{800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}};
  // The override is static, so it applies to objects initialised later and must be cleared before
  // the third one. The second reads it during Init and keeps its three modes after the clearing.
  gfx::DeviceInfo::OverrideDisplayModesForTests(fake);
  gfx::DeviceInfo second;
  second.Init(0, true);
  gfx::DeviceInfo::OverrideDisplayModesForTests(std::nullopt);
  ASSERT_EQ(second.DisplayModeCount(), 3);
  EXPECT_EQ(second.GetDisplayMode(1), (gfx::DisplayMode{1024, 768, 16}));

  gfx::DeviceInfo third;
  third.Init(0, true);
  EXPECT_NE(third.DisplayModeCount(), 3) << "the override is cleared";
  // Injected modes replace the list that Init filled, and the separate mode argument supplies the
  // desktop size.
  third.InjectDisplayModes({{1280, 720, 32}}, gfx::DisplayMode{1280, 720, 32});
  EXPECT_EQ(third.DisplayModeCount(), 1);
  EXPECT_EQ(third.DesktopWidth(), 1280);
}

}  // namespace
