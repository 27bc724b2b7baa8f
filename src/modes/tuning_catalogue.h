#pragma once
// The catalogue of one shop category: the part files of a folder that fit
// the car, with the names and prices its tiles show.
#include <string>
#include <vector>

#include "modes/tuning_rules.h"

// ShopItems: Files holds every listed file name (sorted); the other lists
// hold one row per offered entry, in display order, with FileIndex pointing
// back into Files.
struct TShopItems {
  std::vector<std::string> Files;
  std::vector<std::string> Names;
  std::vector<std::string> Names2;
  std::vector<std::string> Prices;  // money text, empty for a price of 0
  std::vector<int> FileIndex;

  int Entries() const { return static_cast<int>(FileIndex.size()); }
  void Clear();
};

// Lists data\<kind>\<prefix>* and the folder's shared parts
// data\<kind>\_common_*, each file once, sorted. An entry is offered when
// engineClass reaches its minclass (default 1); its name defaults to "-",
// its value to 0, priced by `rule` (shopMod and engineClass as the car has
// them).
TShopItems LoadShopCategory(const std::string& kind, const std::string& prefix, ShopPriceRule rule,
                            double shopMod, int engineClass);
