#pragma once
// Every generated asset family registers one generator. A generator writes its
// files below the output folder and returns false after printing what failed.
// Each carries a version: bump it when its output changes. The build runs
// assetgen once per registering source file (--source), so a rebuild
// regenerates only the families whose file (or the shared code) changed.
#include <functional>
#include <source_location>
#include <string>
#include <vector>

namespace assetgen {

struct Generator {
  Generator(std::string name_, int version_, std::function<bool(const std::string&)> run_)
      : name(std::move(name_)), version(version_), run(std::move(run_)) {}

  std::string name;  // short, unique: "gui", "hud", "sfx", "music", ...
  int version = 1;
  std::function<bool(const std::string& outDir)> run;
  std::string source;  // file name of the registering source, filled by Register
};

std::vector<Generator>& Registry();

struct Register {
  explicit Register(Generator g, std::source_location where = std::source_location::current());
};

}  // namespace assetgen
