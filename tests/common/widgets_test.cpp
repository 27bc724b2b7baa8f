/*
 * Drives the text and image widgets through a headless UiRig and checks both what they return and
 * what they drew. The mouse is moved before BeginFrame, because that is where its position is
 * read. The widgets then run, and EndFrame hands back the draw record the checks search by text or
 * texture. Image widgets are also wrapped in a Screen2D batch inside the frame.
 */
#include <gtest/gtest.h>

#include "common/mouse.h"
#include "common/ui_rig.h"
#include "common/widgets.h"

namespace {

// One colour per state, so the colour of a recorded draw tells which state the widget chose: white
// for normal, red for hovered, green for selected.
const gfx::Color kRed{1, 0, 0, 1};
const gfx::Color kGreen{0, 1, 0, 1};
const gfx::Color kWhite{1, 1, 1, 1};

// A text whose measured width in `font` is exactly `width` pixels.
std::string TextOfWidth(int font, float width) {
  // Tries every mix of up to 39 wide and 119 narrow letters until the measured width matches
  // exactly. An empty result means no mix fits, so the caller has to check for it.
  for (int wide = 0; wide < 40; ++wide)
    for (int narrow = 0; narrow < 120; ++narrow) {
      std::string t = std::string(wide, 'm') + std::string(narrow, 'i');
      if (!t.empty() && MeasureTextWidth(t, font) == width) return t;
    }
  return "";
}

// The same text can be drawn several times in a frame; the last draw is the one that ends up on
// top.
const gfx::DrawItem* LastText(const gfx::DrawRecord& f, const std::string& text) {
  auto all = f.FindTexts(text);
  return all.empty() ? nullptr : all.back();
}

}  // namespace

TEST(WidgetsTest, CentredButtonHoverIsInclusive) {
  UiRig rig;
  // A width of exactly 100 centred on 400 puts the edges on whole pixels, 350 and 450, so the
  // mouse can stand right on an edge and one pixel past it.
  std::string text = TextOfWidth(2, 100);
  ASSERT_FALSE(text.empty()) << "no 100-pixel text found in font 2";
  struct Case {
    int mouseX;
    bool hovered;
  } cases[] = {{349, false}, {350, true}, {400, true}, {450, true}, {451, false}};
  for (const Case& c : cases) {
    rig.MoveMouse(c.mouseX, 300);
    rig.BeginFrame();
    bool hovered = TextButtonCentered(text, kWhite, kRed, 400, 300, 2, false);
    const gfx::DrawRecord& f = rig.EndFrame();
    EXPECT_EQ(hovered, c.hovered) << "mouse x " << c.mouseX;
    const gfx::DrawItem* item = f.FindText(text);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->X1, 350);
    EXPECT_EQ(item->Colour(), c.hovered ? kRed : kWhite) << "mouse x " << c.mouseX;
  }
  // The vertical edges are inclusive too.
  float h = rig.Text2D.MeasureText(text, "2").Height;
  // First whole pixel below the bottom edge: a height of 25 puts the edge at 312.5, which is cut
  // to 312 and becomes 313. X stays at the centre, so only the vertical test can reject the hover.
  rig.MoveMouse(400, static_cast<int>(300 + h / 2) + 1);
  rig.BeginFrame();
  EXPECT_FALSE(TextButtonCentered(text, kWhite, kRed, 400, 300, 2, false));
  rig.EndFrame();
}

TEST(WidgetsTest, EmptyTextIsNoButton) {
  UiRig rig;
  // The mouse sits on the very centre: with inclusive edges, even a box of no size would contain
  // it.
  rig.MoveMouse(400, 300);
  rig.BeginFrame();
  EXPECT_FALSE(TextButtonCentered("", kWhite, kRed, 400, 300, 2, false));
  EXPECT_FALSE(OptionItemCentered("", kWhite, kRed, 400, 300, kGreen, 2, false, true));
  rig.EndFrame();
}

TEST(WidgetsTest, TextPlacementAndShadow) {
  UiRig rig;
  rig.BeginFrame();
  float w = MeasureTextWidth("Garage", 3);
  // The left and right variants take y as the vertical centre of the text, while DrawTextAt takes
  // its top-left corner.
  DrawTextLeft("Garage", kWhite, 3, 100, 200, false);
  DrawTextRight("Dealer", kWhite, 3, 500, 200, false);
  DrawTextAt("Phone", kWhite, 3, 50, 60, true);
  const gfx::DrawRecord& f = rig.EndFrame();

  const gfx::DrawItem* left = f.FindText("Garage");
  ASSERT_NE(left, nullptr);
  EXPECT_FLOAT_EQ(left->X1, 100);
  EXPECT_FLOAT_EQ(left->X2, 100 + w);
  EXPECT_FLOAT_EQ(left->CenterY(), 200);
  const gfx::DrawItem* right = f.FindText("Dealer");
  ASSERT_NE(right, nullptr);
  EXPECT_FLOAT_EQ(right->X2, 500);

  auto phone = f.FindTexts("Phone");
  ASSERT_EQ(phone.size(), 2u) << "shadow first, then the text";
  EXPECT_EQ(phone[0]->Colour(), ShadowColour);
  // The shadow offset is 0.002 of the screen width on both axes, 2.048 pixels here; y uses the
  // width of 1024 too, not the height.
  EXPECT_FLOAT_EQ(phone[0]->X1, 50 + 1024 * 0.002f);
  EXPECT_FLOAT_EQ(phone[0]->Y1, 60 + 1024 * 0.002f);
  EXPECT_EQ(phone[1]->Colour(), kWhite);
  EXPECT_FLOAT_EQ(phone[1]->X1, 50);
}

TEST(WidgetsTest, CentredTextWhollyOffScreenIsNotDrawn) {
  UiRig rig;
  float w = MeasureTextWidth("Offscreen", 1);
  float h = rig.Text2D.MeasureText("Offscreen", "1").Height;
  // Positions are centres, so half the text size is added to place an edge: 1024 + w / 2 + 1 puts
  // the left edge at 1025, one pixel off screen, and 1024 + w / 2 - 5 puts it at 1019 with five
  // pixels still showing.
  struct Case {
    float x, y;
    bool drawn;
  } cases[] = {
      {1024 + w / 2 + 1, 300, false},  // wholly right
      {-w / 2 - 1, 300, false},        // wholly left
      {500, 768 + h / 2 + 1, false},   // wholly below
      {500, -h / 2 - 1, false},        // wholly above
      {1024 + w / 2 - 5, 300, true},   // partly visible on the right
      {-w / 2 + 5, 300, true},         // partly visible on the left
  };
  for (const Case& c : cases) {
    rig.BeginFrame();
    DrawTextCentered("Offscreen", kWhite, 1, c.x, c.y, true);
    const gfx::DrawRecord& f = rig.EndFrame();
    // The shadow is switched on, so finding nothing means that neither the shadow nor the text was
    // drawn.
    EXPECT_EQ(f.FindText("Offscreen") != nullptr, c.drawn) << c.x << ", " << c.y;
  }
}

TEST(WidgetsTest, OptionItemColours) {
  UiRig rig;
  float w = MeasureTextWidth("Tab", 2);
  // A selected item is drawn twice, in white first and then in the selected colour over it, which
  // is why its draw count is 2. The return value still reports the hover, whatever the selection.
  struct Case {
    bool hovered, selected;
    gfx::Color last;
    size_t draws;
  } cases[] = {
      {false, false, kWhite, 1},
      {true, false, kRed, 1},
      {false, true, kGreen, 2},
      {true, true, kGreen, 2},  // selected wins over hovered
  };
  for (const Case& c : cases) {
    rig.MoveMouse(c.hovered ? 300 : 900, 300);
    rig.BeginFrame();
    bool hovered = OptionItemCentered("Tab", kWhite, kRed, 300, 300, kGreen, 2, false, c.selected);
    const gfx::DrawRecord& f = rig.EndFrame();
    EXPECT_EQ(hovered, c.hovered);
    ASSERT_EQ(f.FindTexts("Tab").size(), c.draws);
    EXPECT_EQ(LastText(f, "Tab")->Colour(), c.last) << c.hovered << c.selected;
    if (c.selected) {
      EXPECT_EQ(f.FindTexts("Tab")[0]->Colour(), kWhite);
    }
  }
  // Left and right variants hover over their own boxes.
  rig.MoveMouse(static_cast<int>(100 + w / 2), 300);
  rig.BeginFrame();
  EXPECT_TRUE(OptionItemLeft("Tab", kWhite, kRed, 100, 300, kGreen, 2, true, false));
  EXPECT_FALSE(OptionItemRight("Tab", kWhite, kRed, 100, 300, kGreen, 2, true, false));
  rig.EndFrame();
}

TEST(WidgetsTest, ImagesPickerAndButtons) {
  UiRig rig;
  rig.Textures.CreateColorTexture("picker", {1, 0, 0, 1});
  rig.Textures.CreateColorTexture("play0", {1, 1, 1, 1});
  rig.Textures.CreateColorTexture("play1", {1, 1, 1, 1});

  // The result is the mouse position as a fraction of the image, or -1, -1 outside it. In the
  // first case the box starts at (200, 250), so u = (250 - 200) / 200 = 0.25 and v = (300 - 250) /
  // 100 = 0.5.
  struct Case {
    bool centred;
    int mouseX, mouseY;
    float u, v;
  } cases[] = {
      {true, 250, 300, 0.25f, 0.5f},   // 200 x 100 centred at (300, 300)
      {true, 200, 250, 0.0f, 0.0f},    // top-left corner is inside
      {true, 401, 300, -1, -1},
      {false, 350, 325, 0.25f, 0.25f}, // same size with its corner at (300, 300)
  };
  for (const Case& c : cases) {
    rig.MoveMouse(c.mouseX, c.mouseY);
    rig.BeginFrame();
    rig.Screen2D.BeginBatch();
    PickerUV uv = ImagePicker("picker", kWhite, c.centred, 300, 300, 200, 100);
    rig.Screen2D.EndBatch();
    const gfx::DrawRecord& f = rig.EndFrame();
    EXPECT_FLOAT_EQ(uv.u, c.u) << c.mouseX;
    EXPECT_FLOAT_EQ(uv.v, c.v) << c.mouseY;
    const gfx::DrawItem* img = f.FindTexture("picker");
    // The image is drawn even when the mouse is outside it.
    ASSERT_NE(img, nullptr);
    EXPECT_FLOAT_EQ(img->X1, c.centred ? 200 : 300);
  }

  // An image button swaps to its hovered texture; a missing texture draws nothing.
  for (bool over : {false, true}) {
    rig.MoveMouse(over ? 520 : 600, 500);
    rig.BeginFrame();
    rig.Screen2D.BeginBatch();
    // The name is a stem: the button adds 0 for the normal texture and 1 for the hovered one.
    EXPECT_EQ(ImageButton("play", 500, 500, 40), over);
    DrawImage("not-loaded", kWhite, true, 10, 10, 5, 5);
    bool tinted = ImageButtonTinted("picker", kWhite, kRed, 500, 500, 40, 40, true);
    DrawImageRotated("picker", kGreen, 50, 50, 90, 20, 10);
    rig.Screen2D.EndBatch();
    const gfx::DrawRecord& f = rig.EndFrame();
    EXPECT_NE(f.FindTexture(over ? "play1" : "play0"), nullptr);
    EXPECT_EQ(f.FindTexture(over ? "play0" : "play1"), nullptr);
    EXPECT_EQ(f.FindTexture("not-loaded"), nullptr);
    EXPECT_EQ(tinted, over);
    // The two are the play button and the tinted picker. The texture that was never created adds
    // nothing, and the rotated image is counted under its own kind.
    EXPECT_EQ(f.CountKind(gfx::DrawKind::Texture), 2) << f.Describe();
    EXPECT_EQ(f.CountKind(gfx::DrawKind::RotatedTexture), 1);
  }
}

TEST(WidgetsTest, CursorFollowsTheMouse) {
  UiRig rig;
  rig.MoveMouse(123, 456);
  rig.BeginFrame();
  rig.Screen2D.BeginBatch();
  DrawCursor();
  rig.Screen2D.EndBatch();
  const gfx::DrawRecord& f = rig.EndFrame();
  const gfx::DrawItem* cursor = f.FindTexture("cursor");
  ASSERT_NE(cursor, nullptr);
  // The mouse position is the cursor image's top-left corner, not its centre. The width follows
  // the screen: 1024 * 0.025 = 25.6 pixels. The texture itself comes from UiRig's constructor.
  EXPECT_FLOAT_EQ(cursor->X1, 123);
  EXPECT_FLOAT_EQ(cursor->Y1, 456);
  EXPECT_FLOAT_EQ(cursor->X2 - cursor->X1, 1024 * 0.025f);
}
