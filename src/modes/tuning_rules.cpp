/*
 * Answers the tuning shop's questions from a fixed category table and plain arithmetic: what a
 * category lists, how a tile is priced and placed, and whether the bill can be paid. Nothing here
 * changes the car or keeps state between calls. ShopCategoryInfo is the checked way into the
 * table, and its row supplies the prefix and price rules for the catalogue. ShopBill,
 * AcceptOffered and MoneyAfterBill serve the purchase in that order.
 */
#include "modes/tuning_rules.h"

#include <algorithm>
#include <array>
#include <climits>

#include "car/car_unit.h"
#include "common/unit_texts.h"
#include "platform/os/game_error.h"

namespace {

using P = ShopPrefixRule;
using R = ShopPriceRule;

// A row's position is its category number, so the order must match ShopCat. A row left out at the
// end would still compile and become a default panel row.
const std::array<TShopCategoryInfo, kShopCategoryCount> kCategories{{
    {false, "", P::None, "", R::Value},                    // 0 paint
    {true, "rim", P::None, "", R::Value},                  // 1 rims
    {false, "", P::None, "", R::Value},                    // 2 body specials
    {false, "", P::None, "", R::Value},                    // 3 glass tint
    {true, "engine", P::BodyFile, "", R::Value},           // 4 engines
    {true, "engine\\mod", P::Fixed, "camshaft", R::ShopModValue},
    {true, "engine\\mod", P::Fixed, "head", R::ShopModValue},
    {true, "engine\\mod", P::Fixed, "fuel", R::ShopModValue},
    {true, "engine\\mod", P::Fixed, "intake", R::ClassValue},
    {true, "engine\\mod", P::Fixed, "ex", R::ShopModValue},
    {true, "gearbox", P::BodyFile, "", R::Value},          // 10 gearbox
    {true, "diff", P::BodyFile, "", R::Value},             // 11 differential
    {false, "", P::None, "", R::Value},                    // 12 suspension height
    {false, "", P::None, "", R::Value},                    // 13 tires
    {true, "hydros", P::None, "", R::Value},               // 14 hydraulics
}};

}  // namespace

const TShopCategoryInfo& ShopCategoryInfo(int category) {
  if (category < 0 || category >= kShopCategoryCount)
    throw GameError("tuning shop: category " + std::to_string(category) + " does not exist (0.." +
                    std::to_string(kShopCategoryCount - 1) + ")");
  return kCategories[category];
}

std::string ShopCategoryPrefix(int category, const TCarUnit& car) {
  const TShopCategoryInfo& info = ShopCategoryInfo(category);
  switch (info.PrefixRule) {
    case P::BodyFile:
      return car.BodyFile;
    case P::Fixed:
      return info.Prefix;
    case P::None:
      break;
  }
  return "";
}

// Slots do not follow category order: Fuel is category 7 but slot 4, Intake is 8 but slot 2, so no
// subtraction can replace the switch.
int EngineModSlotOf(int category) {
  switch (category) {
    case ShopCat::Camshaft:
      return 0;
    case ShopCat::Head:
      return 1;
    case ShopCat::Intake:
      return 2;
    case ShopCat::Exhaust:
      return 3;
    case ShopCat::Fuel:
      return 4;
    default:
      return -1;
  }
}

std::string FittedShopFile(int category, const TCarUnit& car) {
  if (const int slot = EngineModSlotOf(category); slot >= 0) return car.EngineMods[slot];
  switch (category) {
    case ShopCat::Rims:
      return car.RimFile;
    case ShopCat::Engine:
      return car.EngineFile;
    case ShopCat::Gearbox:
      return car.GearboxFile;
    case ShopCat::Diff:
      return car.DiffFile;
    case ShopCat::Hydraulics:
      return car.HydroFile;
    default:
      return "";
  }
}

double ShopStripPitch(int screenWidth) { return 0.15 * screenWidth; }

double ClampScrollPos(double scrollPos, int entries, int screenWidth) {
  // The upper bound first: with six entries or fewer it is below zero and
  // the lower bound then holds the strip still.
  const double upper = (entries - 6) * ShopStripPitch(screenWidth) / 15;
  // std::clamp would be undefined with the upper bound below 0. At width 1920 ten entries allow 4
  // * 288 / 15 = 76.8, while four give -38.4 and end at 0.
  return std::max(std::min(scrollPos, upper), 0.0);
}

double ShopTileX(int index, double scrollPos, int screenWidth) {
  return 0.1 * screenWidth - scrollPos * 15 + index * ShopStripPitch(screenWidth);
}

TTileName SplitTileName(const std::string& name) {
  const std::size_t middle = name.size() / 2;
  std::size_t best = std::string::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != ' ') continue;
    // The larger index comes first because unsigned subtraction would wrap. On a tie the earlier
    // blank stays: "Sport cam race" has middle 7 and blanks at 5 and 9, and splits after "Sport".
    const auto distance = [middle](std::size_t at) { return at > middle ? at - middle : middle - at; };
    if (best == std::string::npos || distance(i) < distance(best)) best = i;
  }
  if (best == std::string::npos) return {name, ""};
  return {name.substr(0, best), name.substr(best + 1)};
}

// Under ClassValue a value of 1000 costs 333 in class 1, 500 in class 2 and 1000 in class 3. The
// clamp keeps the divisor within 1..3, so it cannot reach zero.
long long ShopTilePrice(int value, ShopPriceRule rule, double shopMod, int engineClass) {
  switch (rule) {
    case R::ShopModValue:
      return RoundHalfEven(value * shopMod);
    case R::ClassValue:
      // Class 3 divides by one; the class is 1..3 by the engine loader.
      return RoundHalfEven(value / double(4 - std::clamp(engineClass, 1, 3)));
    case R::Value:
      break;
  }
  return value;
}

int StepRimSize(int rimSize, int delta) {
  return std::clamp(rimSize + delta, kMinShopRimSize, kMaxShopRimSize);
}

long long ShopBill(long long carValue, long long openingValue) { return carValue - openingValue; }

bool AcceptOffered(bool tireWarning, bool clearanceWarning, long long money, long long bill) {
  return !tireWarning && !clearanceWarning && money >= bill;
}

int MoneyAfterBill(long long money, long long bill) {
  // The 64-bit difference is clamped before the cast, which would otherwise change an amount
  // outside the int range.
  return static_cast<int>(std::clamp(money - bill, static_cast<long long>(INT_MIN),
                                     static_cast<long long>(INT_MAX)));
}
