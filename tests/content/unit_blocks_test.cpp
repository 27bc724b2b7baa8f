// The two unit blocks of every language, read through the game's own loader:
// the default (units on) is metric, the other imperial, and the test-drive
// split labels of the HUD name the speeds in the unit of their block.
#include <gtest/gtest.h>

#include <cmath>

#include "common/settings.h"
#include "common/unit_texts.h"
#include "content_dirs.h"
#include "platform/os/paths.h"

namespace {

struct Block {
  bool units;        // the setting that selects the block
  int hudFirstLine;  // first of the eight test-drive labels in hud.txt
  double speed, torque, mass, power;
};

// Metric is the default: the game's own figures are km/h, N·m and kg.
// The imperial block is the one the options screen switches to.
const Block kBlocks[] = {
    {true, 29, 1.0, 1.0, 1.0, 0.0},
    {false, 9, 0.621371, 0.737562, 2.20462, 1.0},
};

class UnitBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Settings;
    os::SetProgramDir(GameDir().string());
    os::ClearPathCache();
  }
  void TearDown() override {
    Settings = saved_;
    UnitTexts = TUnitTexts{};
  }
  TGameSettings saved_;
};

}  // namespace

TEST_F(UnitBlocks, BothBlocksOfEveryLanguageLoadWithTheirFactors) {
  for (const std::string& lang : Languages()) {
    for (const Block& b : kBlocks) {
      SCOPED_TRACE(lang + (b.units ? " units on" : " units off"));
      Settings.lang = lang;
      Settings.units = b.units;
      ASSERT_NO_THROW(LoadUnitTexts());
      EXPECT_EQ(UnitTexts.MoneyUnit, "$");
      EXPECT_DOUBLE_EQ(UnitTexts.MoneyFactor, 1.0);
      EXPECT_DOUBLE_EQ(UnitTexts.SpeedFactor, b.speed);
      EXPECT_DOUBLE_EQ(UnitTexts.TorqueFactor, b.torque);
      EXPECT_DOUBLE_EQ(UnitTexts.MassFactor, b.mass);
      // Metric power is the language's choice (kW or metric horsepower).
      if (b.power > 0)
        EXPECT_DOUBLE_EQ(UnitTexts.PowerFactor, b.power);
      else
        EXPECT_TRUE(UnitTexts.PowerFactor > 0.7 && UnitTexts.PowerFactor < 1.02);
      for (const std::string* unit :
           {&UnitTexts.SpeedUnit, &UnitTexts.TorqueUnit, &UnitTexts.MassUnit, &UnitTexts.PowerUnit,
            &UnitTexts.RespectUnit})
        EXPECT_FALSE(Blank(*unit));
    }
  }
}

TEST_F(UnitBlocks, SplitLabelsNameTheSpeedsInTheirBlocksUnit) {
  const int kSplitKmh[] = {50, 100, 150, 200};
  for (const std::string& lang : Languages()) {
    os::TextList hud = LoadLang(lang, "hud.txt");
    for (const Block& b : kBlocks) {
      Settings.lang = lang;
      Settings.units = b.units;
      LoadUnitTexts();
      for (int i = 0; i < 4; ++i) {
        const std::string& label = hud.Line(b.hudFirstLine + i);
        std::string figure = std::to_string(RoundHalfEven(kSplitKmh[i] * UnitTexts.SpeedFactor));
        EXPECT_NE(label.find(figure + " " + UnitTexts.SpeedUnit), std::string::npos)
            << lang << "/hud.txt line " << b.hudFirstLine + i << " \"" << label << "\" should name "
            << figure << " " << UnitTexts.SpeedUnit;
      }
    }
  }
}
