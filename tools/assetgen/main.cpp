// assetgen: writes every generated asset of the game into a runtime folder.
//   assetgen --out <folder> [--only <name>] [--list]
#include <cstdio>
#include <cstring>
#include <string>

#include "generator.h"

namespace assetgen {
std::vector<Generator>& Registry() {
  static std::vector<Generator> generators;
  return generators;
}
}  // namespace assetgen

int main(int argc, char** argv) {
  std::string out, only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
    else if (std::strcmp(argv[i], "--list") == 0) list = true;
  }
  if (list) {
    for (const auto& g : assetgen::Registry()) std::printf("%s %d\n", g.name.c_str(), g.version);
    return 0;
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: assetgen --out <folder> [--only <name>] [--list]\n");
    return 2;
  }
  int failed = 0;
  for (const auto& g : assetgen::Registry()) {
    if (!only.empty() && g.name != only) continue;
    if (!g.run(out)) {
      std::fprintf(stderr, "assetgen: %s failed\n", g.name.c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
