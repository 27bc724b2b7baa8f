#include "modes/tuning_catalogue.h"

#include <algorithm>

#include "car/part_file.h"
#include "common/unit_texts.h"
#include "platform/os/ascii.h"
#include "platform/os/file_list.h"

void TShopItems::Clear() {
  Files.clear();
  Names.clear();
  Names2.clear();
  Prices.clear();
  FileIndex.clear();
}

TShopItems LoadShopCategory(const std::string& kind, const std::string& prefix, ShopPriceRule rule,
                            double shopMod, int engineClass) {
  TShopItems items;
  const std::string folder = PartFolder(kind);
  // "name*" is what Windows makes of "name*.*": every file starting with the
  // name, with or without an extension.
  items.Files = os::ListFiles(folder + prefix + "*");
  for (std::string& name : os::ListFiles(folder + "_common_*")) items.Files.push_back(std::move(name));
  // A shared part also matches an empty prefix; one tile is enough for it.
  // The order of the file lists: ignoring case, then by bytes.
  std::sort(items.Files.begin(), items.Files.end(), [](const std::string& a, const std::string& b) {
    const std::string la = os::AsciiLower(a), lb = os::AsciiLower(b);
    return la != lb ? la < lb : a < b;
  });
  items.Files.erase(std::unique(items.Files.begin(), items.Files.end()), items.Files.end());

  for (int i = 0; i < static_cast<int>(items.Files.size()); ++i) {
    const PartFile f(kind, items.Files[i]);
    if (engineClass < f.Int("minclass", 1)) continue;
    items.Names.push_back(f.Str("name", "-"));
    items.Names2.push_back(f.Str("name2", ""));
    const long long price = ShopTilePrice(f.Int("value", 0), rule, shopMod, engineClass);
    items.Prices.push_back(price == 0 ? std::string() : FormatMoneyText(std::to_string(price)));
    items.FileIndex.push_back(i);
  }
  return items;
}
