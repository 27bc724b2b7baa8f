// collisioncache: writes the collision trees of every location's collision
// slots beside their models ("<model>.bvh", see world/track_collision.h), so
// that the game's LoadMap reads them instead of building each tree. The
// build runs it once the locations are generated; a cache that no longer
// fits its mesh is never used (the game builds the tree and says so).
//
//   collisioncache <game folder> [<location>...]
//
// Without names, every folder under Models/ with a track.ini.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/game_error.h"
#include "race_sim.h"
#include "world/track_unit.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> AllLocations(const std::string& game) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(game + "Models"))
    if (entry.is_directory() && fs::exists(entry.path() / "track.ini")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int CachesIn(const std::string& game, const std::string& location) {
  int n = 0;
  const fs::path models = fs::path(game) / "Models" / location;
  if (!fs::exists(models)) return 0;
  for (const auto& entry : fs::directory_iterator(models)) n += entry.path().extension() == ".bvh";
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: collisioncache <game folder> [<location>...]\n");
    return 2;
  }
  std::string game = argv[1];
  if (game.back() != '/') game += '/';
  if (!fs::is_directory(game + "Models")) {
    std::fprintf(stderr, "collisioncache: %sModels is not a folder\n", game.c_str());
    return 1;
  }
  std::vector<std::string> names(argv + 2, argv + argc);
  if (names.empty()) names = AllLocations(game);
  try {
    racesim::THeadlessEngine engine(game, false);
    for (const std::string& name : names) {
      // Only what the caches need: the meshes placed as a load places them,
      // no bodies, sounds or loading screen.
      TTrackEngine tool = TTrackEngine::FromTV();
      tool.Physics = nullptr;
      tool.Sound = nullptr;
      tool.LoadingScreen = nullptr;
      tool.WriteCollisionCaches = true;
      TTrackUnit::LoadMap(name, -1, tool);
      std::printf("collisioncache: %s: %d collision caches\n", name.c_str(), CachesIn(game, name));
    }
  } catch (const GameError& e) {
    std::fprintf(stderr, "collisioncache: %s\n", e.what());
    return 1;
  }
  return 0;
}
