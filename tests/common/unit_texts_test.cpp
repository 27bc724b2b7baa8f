/*
 * Checks how the unit names and factors of a language's jednostki.txt get into the global
 * UnitTexts, and how the formatters use them. A test writes a generated file through the fixture,
 * sets Settings.units and calls LoadUnitTexts, which takes the block that setting selects. The
 * setting therefore has to be in place before the load. Later tests cover broken files, rounding
 * and a reload through CycleSetting.
 */
#include <gtest/gtest.h>

#include "common/settings.h"
#include "common/unit_texts.h"
#include "game_dirs.h"
#include "platform/os/game_error.h"

namespace {
// Two blocks: lines 0..10 one set of units, 11..19 filler, 20..30 the other.
std::string UnitFile(int lines = 31, const char* secondMoneyFactor = "0.25") {
  std::string block1[] = {"$", "1", "mph", "0.621371", "lb-ft", "0.7376", "lb", "2.2046", "hp", "1", "rep"};
  std::string block2[] = {"PLN", secondMoneyFactor, "km/h", "1", "Nm", "1", "kg", "1", "KM", "1.5", "pkt"};
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string line = i < 11 ? block1[i] : (i >= 20 && i < 31 ? block2[i - 20] : "-");
    text += line + "\r\n";
  }
  return text;
}
}  // namespace

class UnitTextsTest : public GameDirsTest {
 protected:
  void SetUp() override {
    GameDirsTest::SetUp();
    Settings = TGameSettings{};
    Settings.lang = "polski";
  }
  void WriteUnits(const std::string& text) {
    WriteFile(GameDir() / "lang" / "polski" / "jednostki.txt", text);
  }
};

TEST_F(UnitTextsTest, UnitsSettingChoosesTheBlock) {
  WriteUnits(UnitFile());
  Settings.units = true;
  LoadUnitTexts();
  EXPECT_EQ(UnitTexts.MoneyUnit, "PLN");
  EXPECT_DOUBLE_EQ(UnitTexts.MoneyFactor, 0.25);
  EXPECT_EQ(UnitTexts.RespectUnit, "pkt");
  // The factor multiplies the value: 100 * 1.5 gives 150 KM.
  EXPECT_EQ(FormatPower(100), "150 KM");

  Settings.units = false;
  LoadUnitTexts();
  EXPECT_EQ(UnitTexts.SpeedUnit, "mph");
  EXPECT_NEAR(ConvertSpeed(100), 62.1371, 1e-9);
  EXPECT_EQ(FormatSpeed(100), "62 mph");
  // The second argument drops the unit and leaves the rounded number.
  EXPECT_EQ(FormatSpeed(100, true), "62");
  EXPECT_EQ(FormatRespect(40), "40 rep");
}

TEST_F(UnitTextsTest, ShortFileOrBadFactorFailsAndKeepsTheTexts) {
  WriteUnits(UnitFile());
  Settings.units = true;
  LoadUnitTexts();

  // 21 lines cover indices 0 to 20, so the second block has its first line and nothing after it.
  struct Case {
    std::string file;
    const char* mustName;
  } cases[] = {
      {UnitFile(21), "line"},
      {UnitFile(31, "zero,5"), "line 21"},
  };
  for (const Case& c : cases) {
    WriteUnits(c.file);
    try {
      LoadUnitTexts();
      ADD_FAILURE() << "loaded a broken unit file";
    } catch (const GameError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("jednostki.txt"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.mustName), std::string::npos) << msg;
    }
    EXPECT_EQ(UnitTexts.MoneyUnit, "PLN");
  }
  // 21 lines are enough for the first block.
  WriteUnits(UnitFile(21));
  Settings.units = false;
  EXPECT_NO_THROW(LoadUnitTexts());
}

TEST_F(UnitTextsTest, UnsetLanguageIsReportedAsSuch) {
  Settings.lang = "";
  try {
    LoadUnitTexts();
    ADD_FAILURE() << "loaded without a language";
  } catch (const GameError& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("localconfig.ini: no language is set"), std::string::npos) << msg;
  }
}

TEST_F(UnitTextsTest, FormattersRoundHalvesToEven) {
  // No file is loaded here; the formatter reads the global directly, so setting two fields is
  // enough.
  UnitTexts = TUnitTexts{};
  UnitTexts.MoneyUnit = "$";
  UnitTexts.MoneyFactor = 0.5;
  // With factor 0.5 the odd values land on exact halves: 5 gives 2.5 and goes down to 2, 7 gives
  // 3.5 and goes up to 4. -1 gives -0.5, which must print as 0 without a minus sign.
  struct Case {
    long long value;
    const char* text;
  } cases[] = {
      {5, "2 $"},  {7, "4 $"},   {3, "2 $"},   {1, "0 $"},     {-1, "0 $"},
      {-3, "-2 $"}, {-5, "-2 $"}, {14000, "7000 $"}, {0, "0 $"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMoney(c.value), c.text) << c.value;
  EXPECT_EQ(FormatMoneyText("9"), "4 $");
  EXPECT_EQ(FormatMoneyText(" 11 ", true), "6");
  // Spaces around the number are accepted, trailing letters are an error.
  EXPECT_THROW(FormatMoneyText("12k"), GameError);

  struct Rounding {
    double in;
    long long out;
  } rounding[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}};
  for (const Rounding& r : rounding) EXPECT_EQ(RoundHalfEven(r.in), r.out) << r.in;
}

TEST_F(UnitTextsTest, TogglingUnitsReloadsAndIsUndoneOnFailure) {
  WriteUnits(UnitFile());
  Settings.units = false;
  LoadUnitTexts();
  int unused = 0;
  CycleSetting(SettingOption::Units, unused);
  EXPECT_TRUE(Settings.units);
  EXPECT_EQ(UnitTexts.MoneyUnit, "PLN");

  // The shortened file still holds the whole first block, so only the switch back to the second
  // one can fail.
  WriteUnits(UnitFile(21));
  CycleSetting(SettingOption::Units, unused);  // to the first block: fine
  EXPECT_FALSE(Settings.units);
  EXPECT_THROW(CycleSetting(SettingOption::Units, unused), GameError);
  EXPECT_FALSE(Settings.units) << "a failed reload leaves the setting that matches the texts";
  EXPECT_EQ(UnitTexts.MoneyUnit, "$");
}
