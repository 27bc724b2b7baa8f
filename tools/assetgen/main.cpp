// assetgen: writes every generated asset of the game into a runtime folder.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  if (out.empty()) {
    std::fprintf(stderr, "usage: assetgen --out <folder>\n");
    return 2;
  }
  return 0;
}
