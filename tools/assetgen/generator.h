#pragma once
// Every generated asset family registers one generator. A generator writes its
// files below the output folder and returns false after printing what failed.
// Each carries a version: bump it when its output changes, so that a rebuild
// regenerates only the families whose code or version changed.
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Generator {
  std::string name;  // short, unique: "gui", "hud", "sfx", "music", ...
  int version = 1;
  std::function<bool(const std::string& outDir)> run;
};

std::vector<Generator>& Registry();

struct Register {
  explicit Register(Generator g) { Registry().push_back(std::move(g)); }
};

}  // namespace assetgen
