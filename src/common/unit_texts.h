#pragma once
// Units of measurement as the player's language and choice show them
// (lang/<lang>/jednostki.txt: two blocks of eleven lines, at line 0 and at
// line 20; `units` on, the default, takes the block at line 20), and
// the formatters every screen uses for quantities.
#include <string>
#include <string_view>

struct TUnitTexts {
  std::string MoneyUnit;
  double MoneyFactor = 1;
  std::string SpeedUnit;
  double SpeedFactor = 1;  // applied to km/h
  std::string TorqueUnit;
  double TorqueFactor = 1;  // applied to N m
  std::string MassUnit;
  double MassFactor = 1;  // applied to kg
  std::string PowerUnit;
  double PowerFactor = 1;  // applied to horsepower
  std::string RespectUnit;
};

extern TUnitTexts UnitTexts;

// Reads the block chosen by Settings.units. A file too short for the block,
// or a factor that is not a number, throws GameError naming the file and line
// and leaves the texts in use unchanged.
void LoadUnitTexts();
std::string UnitTextsPath();

// Rounds to the nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4).
long long RoundHalfEven(double v);

// value × factor, rounded half to even; "number unit", or the bare number.
std::string FormatMoney(long long value, bool bare = false);
// Money given as decimal text (as the part files store prices).
std::string FormatMoneyText(std::string_view value, bool bare = false);
std::string FormatSpeed(long long kmh, bool bare = false);
std::string FormatTorque(long long newtonMetres, bool bare = false);
std::string FormatMass(long long kg, bool bare = false);
std::string FormatPower(long long horsepower, bool bare = false);
// Respect has no factor.
std::string FormatRespect(long long value, bool bare = false);
// km/h × SpeedFactor, unrounded (the speedometer needle).
double ConvertSpeed(double kmh);
