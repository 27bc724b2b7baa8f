// The tuning shop's catalogue, bill, accept and revert on a car that is
// never drawn: what the player is charged and what the profile keeps.
#include <gtest/gtest.h>

#include "common/unit_texts.h"
#include "modes/tuning_catalogue.h"
#include "modes/tuning_rules.h"
#include "tuning/shop_fixture.h"

namespace {

using Shop = ShopTest;

// Prices as the tiles show them (empty stays empty).
std::vector<std::string> MoneyTexts(const std::vector<std::string>& values) {
  // A part without a price has an empty text, which must not turn into a formatted zero.
  std::vector<std::string> out;
  for (const std::string& v : values) out.push_back(v.empty() ? v : FormatMoneyText(v));
  return out;
}

TEST_F(Shop, CheaperEngineAcceptedPaysTheDifferenceBack) {
  TTuningShop& shop = OpenOn(ShopCat::Engine);
  ASSERT_EQ(shop.ShopItems.Files, (std::vector<std::string>{"coupe_big", "coupe_small"}));
  EXPECT_EQ(shop.ShopCost, 0);
  shop.Click(TileOf("coupe_small"));
  // 3000 for the small engine less 5000 for the fitted one.
  EXPECT_EQ(shop.ShopCost, -2000);
  EXPECT_EQ(sounds_, std::vector<std::string>{"garagemod2.ogg"});
  ASSERT_TRUE(shop.AcceptShown());
  EXPECT_EQ(shop.Click(ShopButton::Accept), TTuningShop::Outcome::Accepted);
  EXPECT_FALSE(shop.ShopOpen);
  // 10000 - (-2000): a negative bill is paid out to the player.
  EXPECT_EQ(Profile.Money, 12000);
  EXPECT_EQ(Profile.CarSlots[1].EngineFile, "coupe_small");
  EXPECT_EQ(Profile.CarSlots[1].CarValue, 14400);
  EXPECT_EQ(shop.ShopCost, 0);
}

TEST_F(Shop, FittedIntakeChosenAgainComesOffAndTheBillFallsByItsValue) {
  TTuningShop& shop = OpenOn(ShopCat::Intake);
  shop.Click(TileOf("intake1"));
  EXPECT_EQ(car_.EngineMods[2], "intake1");
  // 600 × the body's shop factor 1.5, over 4 − class 2.
  EXPECT_EQ(shop.ShopCost, 450);
  shop.Click(TileOf("intake1"));
  EXPECT_EQ(car_.EngineMods[2], "");
  EXPECT_EQ(shop.ShopCost, 0);
  // A different one replaces it in its slot.
  shop.Click(TileOf("intake1"));
  shop.Click(TileOf("intake2"));
  EXPECT_EQ(car_.EngineMods[2], "intake2");
  // 2000 × 1.5 / (4 - 2) = 1500; the 450 of the intake it replaced is no longer on the bill.
  EXPECT_EQ(shop.ShopCost, 1500);
}

// Swaps back and forth to show that the bill compares the car as it stands with the car as opened,
// rather than adding up clicks. Choosing an engine strips its mods, so the blower has to be chosen
// again after each engine change: the bill goes 1500, -2000, -500, 0 and 1500 again. That last
// bill exceeds the 1000 in hand.
TEST_F(Shop, BillOverMoneyHidesAcceptButRevertRestoresTheCar) {
  Profile.Money = 1000;
  const TCarSlot before = Profile.CarSlots[1];
  TTuningShop& shop = OpenOn(ShopCat::Intake);
  shop.Click(TileOf("intake2"));
  shop.Click(ShopButton::FirstCategory + ShopCat::Engine);
  shop.Click(TileOf("coupe_small"));
  shop.Click(ShopButton::FirstCategory + ShopCat::Intake);
  shop.Click(TileOf("intake2"));  // the new engine came without mods
  ASSERT_EQ(shop.ShopCost, -2000 + 1500);
  shop.Click(ShopButton::FirstCategory + ShopCat::Engine);
  shop.Click(TileOf("coupe_big"));
  EXPECT_EQ(shop.ShopCost, 0) << "a fresh engine takes its mods off";

  shop.Click(ShopButton::FirstCategory + ShopCat::Intake);
  shop.Click(TileOf("intake2"));
  EXPECT_EQ(shop.ShopCost, 1500);
  EXPECT_FALSE(shop.AcceptShown());
  // Clicking the button's number while it is hidden must be refused as well: the shop stays open
  // and no money moves.
  EXPECT_EQ(shop.Click(ShopButton::Accept), TTuningShop::Outcome::Open);
  EXPECT_EQ(Profile.Money, 1000);

  EXPECT_EQ(shop.Click(ShopButton::Revert), TTuningShop::Outcome::Reverted);
  EXPECT_FALSE(shop.ShopOpen);
  EXPECT_EQ(car_.EngineMods[2], "");
  EXPECT_EQ(Profile.Money, 1000);
  EXPECT_EQ(Profile.CarSlots[1].EngineMods, before.EngineMods);
  EXPECT_EQ(Profile.CarSlots[1].CarValue, before.CarValue);
}

TEST_F(Shop, WarningsBlockAccept) {
  // A bill equal to the money passes (100 of 100), one unit short fails (99 of 100), and a
  // negative bill passes with no money at all. Either warning refuses even a bill of 0.
  struct Case {
    bool tire, clearance;
    long long money, bill;
    bool shown;
  } cases[] = {
      {false, false, 100, 100, true},  {false, false, 99, 100, false}, {true, false, 100, 0, false},
      {false, true, 100, 0, false},    {false, false, 0, -500, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AcceptOffered(c.tire, c.clearance, c.money, c.bill), c.shown)
        << c.tire << c.clearance << " " << c.money << " " << c.bill;
}

TEST_F(Shop, CatalogueOffersOnlyWhatTheEngineClassTakes) {
  // ClassValue divides the value by 4 - class: the 600 filter shows 200, 300 and 600 for classes
  // 1, 2 and 3. The 1.5 passed in does not enter these prices. A file whose minclass is above the
  // engine's class gets no name and no price.
  struct Case {
    int engineClass;
    std::vector<std::string> names, prices;
  } cases[] = {
      {1, {"Air filter"}, {"200"}},
      {2, {"Air filter", "Blower"}, {"300", "1000"}},
      {3, {"Air filter", "Blower", "Twin turbo"}, {"600", "2000", "6000"}},
  };
  for (const Case& c : cases) {
    const TShopItems items = LoadShopCategory("engine\\mod", "intake", ShopPriceRule::ClassValue, 1.5, c.engineClass);
    EXPECT_EQ(items.Names, c.names) << "class " << c.engineClass;
    EXPECT_EQ(items.Prices, MoneyTexts(c.prices)) << "class " << c.engineClass;
    EXPECT_EQ(items.Files.size(), 3u) << "the file list keeps every file; the tiles point into it";
  }
}

TEST_F(Shop, SharedPartsAreListedOnceAndFreePartsShowNoPrice) {
  Write("data/rim/_common_Wire", "[rim]\nname=Wire\nname2=gold\nvalue=0\n");
  Write("data/rim/_common_chrome", "[rim]\nvalue=250\n");
  const TShopItems items = LoadShopCategory("rim", "", ShopPriceRule::Value, 1, 1);
  // The order ignores case: "chrome" comes before "Wire", although a capital W sorts before a
  // small c by character code.
  EXPECT_EQ(items.Files, (std::vector<std::string>{"_common_chrome", "_common_Wire", "coupe"}));
  // A missing name becomes "-", a missing name2 stays empty, and a value of 0 gives an empty
  // price.
  EXPECT_EQ(items.Names, (std::vector<std::string>{"-", "Wire", "Steel"}));
  EXPECT_EQ(items.Names2, (std::vector<std::string>{"", "gold", ""}));
  EXPECT_EQ(items.Prices, MoneyTexts({"250", "", "100"}));
  EXPECT_EQ(ShopTilePrice(333, ShopPriceRule::ShopModValue, 1.5, 1), 500) << "499.5 rounds to even";
}

TEST_F(Shop, StripScrollsUntilTheLastTileReachesTheSixthPlace) {
  const int width = 1280;
  const double pitch = ShopStripPitch(width);
  // Six tiles fit, so up to six entries do not scroll; ten entries may scroll by 10 - 6 = 4 tiles.
  // One unit of scroll position moves the strip 15 pixels, hence the limit of 4 * pitch / 15.
  struct Case {
    int entries;
    double wanted, expected;
  } cases[] = {
      {4, 30, 0}, {4, -5, 0}, {6, 10, 0}, {10, -1, 0}, {10, 5, 5}, {10, 1000, 4 * pitch / 15},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ClampScrollPos(c.wanted, c.entries, width), c.expected) << c.entries << " " << c.wanted;
  const double end = ClampScrollPos(1e9, 10, width);
  EXPECT_DOUBLE_EQ(ShopTileX(9, end, width), ShopTileX(5, 0, width));
}

TEST(ShopTiles, LongNameSplitsAtTheBlankNearestItsMiddle) {
  // "Deep Dish polished dish" has 23 characters and blanks at 4, 9 and 18; 9 is nearest to the
  // middle, so the first line is "Deep Dish". In the Centenario name the blanks at 10 and 20 are
  // equally far from 15, half its length, and the first one is taken. Without a blank the whole
  // name stays in First.
  struct Case {
    std::string name, first, second;
  } cases[] = {
      {"Centenario 100-spoke knock-off", "Centenario", "100-spoke knock-off"},
      {"Deep Dish polished dish", "Deep Dish", "polished dish"},
      {"Spoke King 72-spoke wire", "Spoke King", "72-spoke wire"},
      {"Supercalifragilistic", "Supercalifragilistic", ""},
  };
  for (const Case& c : cases) {
    const TTileName n = SplitTileName(c.name);
    EXPECT_EQ(n.First, c.first) << c.name;
    EXPECT_EQ(n.Second, c.second) << c.name;
  }
}

TEST_F(Shop, RimSizeStaysWithinThirteenToTwentySix) {
  struct Case {
    int size, button, expected;
  } cases[] = {
      {26, ShopButton::Plus, 26}, {13, ShopButton::Minus, 13}, {20, ShopButton::Plus, 21}, {20, ShopButton::Minus, 19},
  };
  for (const Case& c : cases) {
    TTuningShop& shop = OpenOn(ShopCat::Rims);
    // Set on the car after the shop has opened, so the bill still counts from the 15 inches of the
    // fitted rim.
    car_.RimSize = c.size;
    shop.Click(c.button);
    EXPECT_EQ(car_.RimSize, c.expected) << c.size;
    // The click sounds even at 26 and 13, where the size does not move.
    EXPECT_EQ(sounds_, std::vector<std::string>{"garagemod1.ogg"});
    // The tires grow with the rim: 100 a tire per inch, halved.
    EXPECT_EQ(shop.ShopCost, (c.expected - 15) * 50) << c.size;
    // Puts the car back to 15 inches and closes the shop, so the next case starts its bill afresh.
    shop.Click(ShopButton::Revert);
  }
}

TEST_F(Shop, TireTooBigForTheArchesWarnsAndBlocksAccept) {
  TTuningShop& shop = OpenOn(ShopCat::Rims);
  // 15" with 205/70: 0.19 + 0.1435 = 0.334 m; the arches take 0.4.
  for (int i = 0; i < 4; ++i) shop.Click(ShopButton::Plus);
  // 19 inches: 19 × 0.0254 / 2 + 0.205 × 0.7 = 0.241 + 0.1435 = 0.385 m, still under 0.4. Each
  // inch adds 0.0127 m.
  EXPECT_FALSE(shop.TireWarning);
  for (int i = 0; i < 4; ++i) shop.Click(ShopButton::Plus);  // 23": 0.436 m
  EXPECT_TRUE(shop.TireWarning);
  // Money is no obstacle here, with 10000 in hand and a bill of 8 × 50 = 400; the warning alone
  // hides the button.
  EXPECT_FALSE(shop.AcceptShown());
  shop.Click(ShopButton::Minus);
  shop.Click(ShopButton::Minus);  // 21": 0.410 m
  EXPECT_TRUE(shop.TireWarning);
  shop.Click(ShopButton::Minus);  // 20": 0.397 m
  EXPECT_FALSE(shop.TireWarning);
}

TEST_F(Shop, HydraulicsFittedAgainComeOff) {
  // The fixture writes no hydraulics, so the kit must be on disk before its category is opened.
  Write("data/hydros/kit", "[hydros]\nname=Kit\nvalue=4000\npump=2\nbattery=4\n");
  TTuningShop& shop = OpenOn(ShopCat::Hydraulics);
  shop.Click(TileOf("kit"));
  EXPECT_EQ(car_.HydroFile, "kit");
  // The plain value, without the body's shop factor of 1.5.
  EXPECT_EQ(shop.ShopCost, 4000);
  shop.Click(TileOf("kit"));
  EXPECT_EQ(car_.HydroFile, "");
  EXPECT_EQ(shop.ShopCost, 0);
}

TEST_F(Shop, CategoryAimsTheCamera) {
  // The order of the rows matters: the gearbox expects -160 because the exhaust row before it
  // turned the camera there, while sub-mode and distance go back to 0.
  struct Case {
    int category;
    int subMode;
    double dist, angle;
  } cases[] = {{ShopCat::Rims, 1, 30, -64}, {ShopCat::Exhaust, 3, 0, -160}, {ShopCat::Gearbox, 0, 0, -160}};
  shop_->Open();
  for (const Case& c : cases) {
    shop_->Click(ShopButton::FirstCategory + c.category);
    EXPECT_EQ(shop_->ShopCategory, c.category);
    EXPECT_EQ(game_camera.CameraSubMode, c.subMode) << c.category;
    EXPECT_EQ(game_camera.CamDistTarget, c.dist) << c.category;
    EXPECT_EQ(game_camera.OrbitAngle, c.angle) << c.category << ": the angle stays where the last preset left it";
  }
}

}  // namespace
