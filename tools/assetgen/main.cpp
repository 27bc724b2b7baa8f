// assetgen: writes every generated asset of the game into a runtime folder.
//   assetgen --out <folder> [--only <name>] [--source <file.cpp>] [--list]
//   assetgen --sheet <out.png> --out <folder>   (contact sheet of the interface textures)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "generator.h"
#include "sheet.h"

namespace assetgen {
// The vector is a function-local static because Register objects in other source files fill it
// before main starts, and the order in which those files initialize is unspecified. The first
// caller creates it, so no push_back can reach an unconstructed vector.
std::vector<Generator>& Registry() {
  static std::vector<Generator> generators;
  return generators;
}

Register::Register(Generator g, std::source_location where) {
  // Keeps the bare file name, so a path like "tools/assetgen/mesh.cpp" is stored as "mesh.cpp",
  // the form that --source is compared with.
  std::string file = where.file_name();
  auto slash = file.find_last_of("/\\");
  g.source = slash == std::string::npos ? file : file.substr(slash + 1);
  Registry().push_back(std::move(g));
}
}  // namespace assetgen

int main(int argc, char** argv) {
  std::string out, only, source, sheet;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    // An option given last, without its value, fails the i + 1 < argc test and falls through to
    // the unknown-argument branch, which exits with 2.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
    else if (std::strcmp(argv[i], "--source") == 0 && i + 1 < argc) source = argv[++i];
    else if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) sheet = argv[++i];
    else if (std::strcmp(argv[i], "--list") == 0) list = true;
    else {
      std::fprintf(stderr, "assetgen: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  // Handled before the check for --out, so listing works without a folder.
  if (list) {
    for (const auto& g : assetgen::Registry())
      std::printf("%s %d %s\n", g.name.c_str(), g.version, g.source.c_str());
    return 0;
  }
  if (out.empty()) {
    std::fprintf(stderr,
                 "usage: assetgen --out <folder> [--only <name>] [--source <file.cpp>] [--list]\n"
                 "       assetgen --sheet <out.png> --out <folder>\n");
    return 2;
  }
  // Sheet mode returns before the generator loop, so it runs no generators and ignores --only and
  // --source.
  if (!sheet.empty()) {
    try {
      return assetgen::WriteSheet(out, sheet) ? 0 : 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: sheet: %s\n", e.what());
      return 1;
    }
  }
  int failed = 0, ran = 0;
  for (const auto& g : assetgen::Registry()) {
    if (!only.empty() && g.name != only) continue;
    if (!source.empty() && g.source != source) continue;
    auto start = std::chrono::steady_clock::now();
    // Stays false when run throws, so an exception counts as a failure and the loop still goes on
    // to the next generator.
    bool ok = false;
    try {
      ok = g.run(out);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: %s: %s\n", g.name.c_str(), e.what());
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++ran;
    if (!ok) {
      std::fprintf(stderr, "assetgen: %s failed\n", g.name.c_str());
      ++failed;
    } else {
      std::printf("assetgen: %s done in %.2f s\n", g.name.c_str(), seconds);
    }
  }
  if (ran == 0 && !only.empty()) {
    std::fprintf(stderr, "assetgen: no generator named %s\n", only.c_str());
    return 1;
  }
  // Failed work gives 1 however many generators failed; 2 is kept for bad arguments.
  return failed ? 1 : 0;
}
