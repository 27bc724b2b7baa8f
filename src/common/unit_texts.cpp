/*
 * Loads one block of unit names and factors into the shared UnitTexts and formats quantities with
 * it. Until LoadUnitTexts has run, the factors are 1 and the unit names empty. A change of
 * Settings.units takes effect only when it is called again, because the formatters read the loaded
 * record and not the setting.
 */
#include "common/unit_texts.h"

#include <cmath>
#include <limits>

#include "common/lang_texts.h"
#include "common/parsers.h"
#include "common/settings.h"
#include "platform/os/game_error.h"
#include "platform/os/text_list.h"

TUnitTexts UnitTexts;

std::string UnitTextsPath() { return LangFilePath("jednostki.txt"); }

void LoadUnitTexts() {
  // Through the language loader, so an unset language is reported as such
  // rather than as a missing "lang//jednostki.txt".
  os::TextList list = LoadLangTexts("jednostki.txt");
  const std::string path = list.SourcePath();
  std::size_t base = Settings.units ? 20 : 0;
  auto line = [&](std::size_t n) -> const std::string& { return list.Line(base + n); };
  auto factor = [&](std::size_t n) {
    const std::string& text = line(n);
    try {
      return TextToReal(text);
    } catch (const GameError&) {
      throw GameError(path + ", line " + std::to_string(base + n) + ": the factor \"" + text +
                      "\" is not a number");
    }
  };
  // Filled completely before it replaces UnitTexts, so a throw halfway cannot mix two blocks.
  TUnitTexts u;
  u.MoneyUnit = line(0);
  u.MoneyFactor = factor(1);
  u.SpeedUnit = line(2);
  u.SpeedFactor = factor(3);
  u.TorqueUnit = line(4);
  u.TorqueFactor = factor(5);
  u.MassUnit = line(6);
  u.MassFactor = factor(7);
  u.PowerUnit = line(8);
  u.PowerFactor = factor(9);
  u.RespectUnit = line(10);
  UnitTexts = std::move(u);
}

long long RoundHalfEven(double v) {
  if (!std::isfinite(v)) return 0;
  // Casting a double outside the long long range is undefined, so larger magnitudes are clamped
  // first.
  constexpr double kMax = 9.2e18;  // inside the long long range
  if (v > kMax) return static_cast<long long>(kMax);
  if (v < -kMax) return static_cast<long long>(-kMax);
  // Flooring makes negatives work too: -2.5 gives lower -3 and diff 0.5, and since -3 is odd the
  // result is -2.
  double lower = std::floor(v);
  double diff = v - lower;
  double r;
  if (diff < 0.5)
    r = lower;
  else if (diff > 0.5)
    r = lower + 1;
  else
    r = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  return static_cast<long long>(r);
}

namespace {
std::string WithUnit(long long n, const std::string& unit, bool bare) {
  std::string s = std::to_string(n);
  return bare ? s : s + " " + unit;
}
// Rounds after scaling: 5 with factor 0.5 is 2.5 and shows as 2.
std::string Scaled(long long value, double factor, const std::string& unit, bool bare) {
  return WithUnit(RoundHalfEven(static_cast<double>(value) * factor), unit, bare);
}
}  // namespace

std::string FormatMoney(long long value, bool bare) {
  return Scaled(value, UnitTexts.MoneyFactor, UnitTexts.MoneyUnit, bare);
}

std::string FormatMoneyText(std::string_view value, bool bare) {
  return FormatMoney(TextToInt(value), bare);
}

std::string FormatSpeed(long long kmh, bool bare) {
  return Scaled(kmh, UnitTexts.SpeedFactor, UnitTexts.SpeedUnit, bare);
}

std::string FormatTorque(long long nm, bool bare) {
  return Scaled(nm, UnitTexts.TorqueFactor, UnitTexts.TorqueUnit, bare);
}

std::string FormatMass(long long kg, bool bare) {
  return Scaled(kg, UnitTexts.MassFactor, UnitTexts.MassUnit, bare);
}

std::string FormatPower(long long hp, bool bare) {
  return Scaled(hp, UnitTexts.PowerFactor, UnitTexts.PowerUnit, bare);
}

std::string FormatRespect(long long value, bool bare) {
  return WithUnit(value, UnitTexts.RespectUnit, bare);
}

double ConvertSpeed(double kmh) { return kmh * UnitTexts.SpeedFactor; }
