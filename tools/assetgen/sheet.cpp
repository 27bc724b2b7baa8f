#include "sheet.h"

#include <cstdio>

namespace assetgen {
bool WriteSheet(const std::string&, const std::string&) {
  std::fprintf(stderr, "sheet: not yet\n");
  return false;
}
}  // namespace assetgen
