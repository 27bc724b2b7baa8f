#pragma once
// The tuning shop's rules that need no engine: its fifteen categories, what
// each one lists and prices, the catalogue strip's scrolling, the rim size
// steps and the bill with its accept rule.
//
// Positions are render pixels; money is in the game's money units.
#include <string>

class TCarUnit;

// How a catalogue prices its entries on the tiles.
enum class ShopPriceRule {
  Value,        // the file's value
  ShopModValue, // value × the body's ShopMod
  ClassValue,   // value / (4 − EngineClass)
};

// Where the catalogue's file prefix comes from.
enum class ShopPrefixRule {
  None,      // every file of the folder
  BodyFile,  // the car's body file name (parts made for that body)
  Fixed,     // the category's own prefix ("camshaft", "head"...)
};

struct TShopCategoryInfo {
  bool Catalogue = false;  // false: a panel of its own (paint and styling)
  const char* Kind = "";   // folder below data\ ("engine\\mod")
  ShopPrefixRule PrefixRule = ShopPrefixRule::None;
  const char* Prefix = "";
  ShopPriceRule PriceRule = ShopPriceRule::Value;
};

inline constexpr int kShopCategoryCount = 15;
inline constexpr int kNoShopCategory = -1;
// Category numbers the screens and the fitting rules name.
namespace ShopCat {
inline constexpr int Paint = 0, Rims = 1, Specials = 2, Tint = 3, Engine = 4, Camshaft = 5,
                     Head = 6, Fuel = 7, Intake = 8, Exhaust = 9, Gearbox = 10, Diff = 11,
                     Height = 12, Tires = 13, Hydraulics = 14;
}

// The category's row of the table; a number outside 0..14 throws GameError.
const TShopCategoryInfo& ShopCategoryInfo(int category);
// garaz.txt line of the category's button label.
inline int ShopCategoryLabelLine(int category) { return 39 + category; }
// The catalogue file prefix for this car.
std::string ShopCategoryPrefix(int category, const TCarUnit& car);
// The engine mod slot a mod category fills (camshaft 0, head 1, intake 2,
// exhaust 3, fuel 4), -1 for other categories.
int EngineModSlotOf(int category);
// The fitted file the strip marks green; empty for the panel categories.
std::string FittedShopFile(int category, const TCarUnit& car);

// ---- the catalogue strip ----------------------------------------------------------

// Tile pitch 0.15 × ScreenWidth; the strip scrolls 15 pixels per unit of
// ScrollPos until the last tile reaches the sixth place. A strip of six
// entries or fewer never scrolls.
double ShopStripPitch(int screenWidth);
double ClampScrollPos(double scrollPos, int entries, int screenWidth);
// Centre x of tile i.
double ShopTileX(int index, double scrollPos, int screenWidth);

// A tile's name too wide for its place goes on the tile's two name lines:
// split at the blank nearest its middle (a name without blanks stays whole,
// second part empty).
struct TTileName {
  std::string First, Second;
};
TTileName SplitTileName(const std::string& name);

// ---- prices -----------------------------------------------------------------------

// The tile's price before FormatMoneyText: the rule applied to the file's
// value, rounded half to even.
long long ShopTilePrice(int value, ShopPriceRule rule, double shopMod, int engineClass);

// ---- rim size ---------------------------------------------------------------------

inline constexpr int kMinShopRimSize = 13, kMaxShopRimSize = 26;
// One step of the rim size buttons (delta −1 or +1), kept to 13..26.
int StepRimSize(int rimSize, int delta);

// ---- bill and accept --------------------------------------------------------------

// The running bill: what the car is worth now minus what it was worth when
// the shop opened. Negative when the changes made the car cheaper.
long long ShopBill(long long carValue, long long openingValue);
// Accept is offered only with no warning set and money for the bill.
bool AcceptOffered(bool tireWarning, bool clearanceWarning, long long money, long long bill);
// Money after paying the bill (a negative bill pays back), kept inside the
// save file's 32-bit field.
int MoneyAfterBill(long long money, long long bill);
