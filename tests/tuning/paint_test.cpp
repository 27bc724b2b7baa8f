// The paint and styling panels: shine steps, tire sizes with the spacer,
// the specials' exclusive groups, the ride height and the colour picker.
#include <gtest/gtest.h>

#include <vector>

#include "common/engine_objects.h"
#include "common/mouse.h"
#include "modes/garage_rules.h"
#include "modes/paint_rules.h"
#include "platform/gfx/texture_factory.h"
#include "rig/engine_rig.h"
#include "tuning/shop_fixture.h"

namespace {

using Paint = ShopTest;

TEST(PaintRules, ShineStepsStopAtTheEnds) {
  struct Case {
    float alpha;
    int direction;
    float expected;
  } cases[] = {{0.98f, 1, 1.0f}, {0.02f, -1, 0.0f}, {1.0f, 1, 1.0f}, {0.5f, -1, 0.45f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(StepPaintAlpha(c.alpha, c.direction), c.expected) << c.alpha << " " << c.direction;
}

// Widths move by 10 between 165 and 255, profiles by 5 between 20 and 90. A value off the grid is
// cut at the limit: 250 + 10 gives 255, and 88 + 5 gives 90.
TEST(PaintRules, TireSizeStepsStayInTheirRanges) {
  struct Case {
    int (*step)(int, int);
    int value, direction, expected;
  } cases[] = {
      {StepTireWidth, 255, 1, 255},  {StepTireWidth, 175, -1, 165}, {StepTireWidth, 165, -1, 165},
      {StepTireWidth, 250, 1, 255},  {StepTireWidth, 205, 1, 215},  {StepTireProfile, 90, 1, 90},
      {StepTireProfile, 20, -1, 20}, {StepTireProfile, 88, 1, 90},  {StepTireProfile, 60, -1, 55},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.step(c.value, c.direction), c.expected) << c.value << " " << c.direction;
}

// The pixel is the fraction times the picture's own size, rounded down and held to the last pixel.
// At u = 1 and width 512 the product 512 lies outside, so 511 is used; a 1 x 1 picture always
// gives 0, 0.
TEST(PaintRules, AReplacementPickerOfAnotherSizeIsReadByItsOwnSize) {
  struct Case {
    double u, v;
    int width, height, x, y;
  } cases[] = {
      {1, 1, 512, 128, 511, 127}, {0.5, 0.5, 512, 128, 256, 64}, {0.7, 0.2, 1, 1, 0, 0}, {1, 0, 2048, 512, 2047, 0},
  };
  for (const Case& c : cases) {
    const PickerPixel p = ColourPickerPixel(c.u, c.v, c.width, c.height);
    EXPECT_EQ(p.X, c.x) << c.width << " " << c.u;
    EXPECT_EQ(p.Y, c.y) << c.height << " " << c.v;
  }
}

// Specials 1, 2 and 3 form one group, 5 and 6 another, and 4, 7, 8 and 9 stand alone. Fitting one
// empties the other slots of its group, and clicking a fitted one takes it off without bringing
// back what it replaced.
TEST(PaintRules, SpecialsOfOneGroupExcludeEachOther) {
  struct Case {
    std::vector<int> clicks;
    std::vector<int> fitted;
  } cases[] = {
      {{2, 1}, {1}},          // special 1 removes 2
      {{2, 1, 1}, {}},        // again removes 1 and leaves 2 and 3 empty
      {{3, 4, 2}, {2, 4}},    // 4 belongs to no group
      {{5, 6}, {6}},          {{6, 5, 7, 8, 9}, {5, 7, 8, 9}},
      {{1, 5}, {1, 5}},       // the groups leave each other alone
  };
  for (const Case& c : cases) {
    std::array<std::string, kBodyModSlots> mods{};
    mods[0] = "dist5";
    for (int s : c.clicks) ToggleSpecial(mods, s);
    std::vector<int> fitted;
    // Special s sits in slot s under the name "special" plus s. Slot 0 holds the spacer, so the
    // search starts at 1.
    for (int s = 1; s <= 9; ++s) {
      if (mods[s].empty()) continue;
      EXPECT_EQ(mods[s], "special" + std::to_string(s));
      fitted.push_back(s);
    }
    EXPECT_EQ(fitted, c.fitted) << ::testing::PrintToString(c.clicks);
    EXPECT_EQ(mods[0], "dist5") << "the spacer slot is not a special";
  }
}

// The spacer is half the difference from the stock width of 205: at 225 it is (205 - 225) / 2 =
// -10, at 165 it is 20. Four clicks down already reach 165, and the fifth changes neither value.
// The profile has no effect on the spacer.
TEST_F(Paint, WiderOrNarrowerTireFitsTheSpacerForHalfTheChange) {
  struct Case {
    std::vector<int> clicks;
    int width;
    std::string spacer;
  } cases[] = {
      {{ShopButton::Plus, ShopButton::Plus}, 225, "dist-10"},
      {{ShopButton::Minus}, 195, "dist5"},
      {{ShopButton::Minus, ShopButton::Minus, ShopButton::Minus, ShopButton::Minus, ShopButton::Minus}, 165, "dist20"},
      {{ShopButton::ProfilePlus}, 205, "dist0"},
  };
  for (const Case& c : cases) {
    TTuningShop& shop = OpenOn(ShopCat::Tires);
    for (int id : c.clicks) shop.Click(id);
    EXPECT_EQ(car_.TireWidth, c.width);
    EXPECT_EQ(car_.TireMods[0], std::to_string(c.width));
    EXPECT_EQ(car_.BodyMods[0], c.spacer);
    // The cases share one car, so each has to be taken back to 205 before the next one starts.
    shop.Click(ShopButton::Revert);
    EXPECT_EQ(car_.TireWidth, 205);
  }
  TTuningShop& shop = OpenOn(ShopCat::Tires);
  shop.Click(ShopButton::ProfileMinus);
  EXPECT_EQ(car_.TireProfile, 65);
  EXPECT_EQ(car_.TireMods[1], "_65");
}

TEST_F(Paint, StripesAndLetteringKeepTheSize) {
  TTuningShop& shop = OpenOn(ShopCat::Tires);
  shop.Click(ShopButton::Plus);
  // Button ids count up from the first of their kind, and the offset becomes the number in the
  // mod's name. Width, profile, stripe and lettering have slots 0 to 3 of TireMods, so changing
  // one leaves the others alone.
  shop.Click(ShopButton::FirstStripe + 2);
  shop.Click(ShopButton::FirstDecal + 3);
  EXPECT_EQ(car_.TireMods[0], "215");
  EXPECT_EQ(car_.TireMods[2], "stripe2");
  EXPECT_EQ(car_.TireMods[3], "comp3");
  EXPECT_EQ(car_.TireWidth, 215);
}

TEST_F(Paint, RideHeightStepsDownToMinus160AndStays) {
  car_.SuspMod.clear();
  TTuningShop& shop = OpenOn(ShopCat::Height);
  EXPECT_EQ(car_.SuspMod, "0") << "the panel starts from the stock height";
  shop.Click(ShopButton::Minus);  // raising at 0 does nothing but still reloads
  EXPECT_EQ(car_.SuspMod, "0");
  EXPECT_EQ(sounds_, std::vector<std::string>{"garagemod1.ogg"});
  std::vector<std::string> heights;
  // Each click lowers the car by 10, so the 16th, at index 15, reaches -160 and the last two
  // change nothing.
  for (int i = 0; i < 18; ++i) {
    shop.Click(ShopButton::Plus);
    heights.push_back(car_.SuspMod);
  }
  EXPECT_EQ(heights.front(), "-10");
  EXPECT_EQ(heights[15], "-160");
  EXPECT_EQ(heights.back(), "-160");
  EXPECT_EQ(car_.SuspModName, "-160 mm");
  EXPECT_EQ(shop.ShopCost, 160) << "each mod's value, not the sum of the steps";
  shop.Click(ShopButton::Minus);
  EXPECT_EQ(car_.SuspMod, "-150");
  // A height that is not a number reads as 0, the stock height.
  EXPECT_EQ(RideHeightOf("low"), 0);
}

TEST_F(Paint, WindowTintStepsAndPrices) {
  TTuningShop& shop = OpenOn(ShopCat::Tint);
  // The tint stops at level 5, so two of the seven clicks add neither tint nor cost.
  for (int i = 0; i < 7; ++i) shop.Click(ShopButton::Plus);
  EXPECT_EQ(car_.GlassTint, 5);
  EXPECT_EQ(shop.ShopCost, 500);
  shop.Click(ShopButton::Minus);
  EXPECT_EQ(car_.GlassTint, 4);
  EXPECT_EQ(sounds_.back(), "spray.ogg");
}

// The picker needs a texture to read; a headless rig gives the factory.
class PickerTest : public ShopTest {
 protected:
  void SetUp() override {
    // The rig has to exist before the shop is set up and the texture is made through its factory.
    // TearDown goes the other way round, so the shop is gone before the engine under it.
    rig::RigDesc desc;
    desc.ProgramDir = rig::FreshTestFolder("halvex_tuning_").string() + "/";
    desc.Fonts = true;
    rig_ = std::make_unique<rig::EngineRig>(desc);
    ShopTest::SetUp();
    // Left half red, right half blue.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 8; ++i) {
      const bool left = i % 4 < 2;
      rgba.insert(rgba.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
    }
    TV.TextureFactory->CreateFromPixels("colorpicker", 4, 2, rgba);
  }
  void TearDown() override {
    ShopTest::TearDown();
    rig_.reset();
  }
  // One frame of the shop with the left button going down at (x, y).
  void ClickAt(int x, int y) {
    MouseState.MouseX = x;
    MouseState.MouseY = y;
    MouseState.Left = true;
    // A press counts only while LeftHeld is false. Taking a click sets it, so without this reset
    // the second call would look like the same button still held down.
    MouseState.LeftHeld = false;
    shop_->RunFrame(16);
  }
  std::unique_ptr<rig::EngineRig> rig_;
};

TEST_F(PickerTest, OnlyAClickOnThePickerPaints) {
  OpenOn(ShopCat::Paint);
  car_.SetPaint(0.3f, 0, 1, 0);
  struct Case {
    int x, y;
    float r, g, b;
  } cases[] = {
      {100, 300, 0, 1, 0},  // the middle of the screen, over the car
      {100, 500, 0, 1, 0},  // just above the picker (it spans 510..600 of 600)
      {100, 560, 1, 0, 0},  // its left half
      {799, 599, 0, 0, 1},  // its bottom-right corner
  };
  for (const Case& c : cases) {
    ClickAt(c.x, c.y);
    EXPECT_FLOAT_EQ(car_.PaintR, c.r) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(car_.PaintG, c.g) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(car_.PaintB, c.b) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(car_.PaintAlpha, 0.3f) << "the picker keeps the shine";
  }
}

}  // namespace

namespace {

// ClickBeforeScene can act before drawing only if the cursor is where the last frame drew it,
// because only then is HoveredButton still true for it. Otherwise the click is left for RunFrame.
TEST_F(PickerTest, ClickOnTheRestingCursorActsBeforeTheScene) {
  OpenOn(ShopCat::Paint);
  car_.SetPaint(0.3f, 0, 1, 0);
  MouseState.MouseX = 100;
  MouseState.MouseY = 560;
  MouseState.Left = false;
  shop_->RunFrame(16);  // the cursor rests on the picker's red half
  ASSERT_EQ(shop_->HoveredButton, ShopButton::Picker);

  MouseState.MouseX = 799;  // moved to the blue half and pressed in one frame
  MouseState.Left = true;
  MouseState.LeftHeld = false;
  shop_->ClickBeforeScene();
  EXPECT_FLOAT_EQ(car_.PaintG, 1) << "a moved cursor waits for the drawing to know what it is over";

  MouseState.MouseX = 100;
  shop_->RunFrame(16);  // drawn over the red half, the click taken there
  // RunFrame has just taken the click and painted the car red. The button is made fresh and the
  // car green again, so that red below can only come from ClickBeforeScene.
  MouseState.LeftHeld = false;
  car_.SetPaint(0.3f, 0, 1, 0);
  shop_->ClickBeforeScene();
  EXPECT_FLOAT_EQ(car_.PaintR, 1) << "painted before anything is drawn";
  EXPECT_TRUE(MouseState.LeftHeld) << "the click is taken";
}

}  // namespace
