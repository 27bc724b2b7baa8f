// The four race tracks, built from content/locations/trasa<N>.txt: trasa1
// the downtown boulevard (also the test drive), trasa2 the harbour, trasa3
// the hillside, trasa4 the fast avenue; plus the loose objects they share.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "generator.h"
#include "track_build.h"
#include "track_objects.h"

#ifndef ASSETGEN_CONTENT_DIR
#error "the build names the content folder (ASSETGEN_CONTENT_DIR)"
#endif

namespace assetgen::track {
namespace {

bool Run(const std::string& out) {
  WriteLooseObjects(out);
  bool ok = true;
  for (int n = 1; n <= 4; ++n) {
    std::string desc = std::string(ASSETGEN_CONTENT_DIR) + "/locations/trasa" + std::to_string(n) + ".txt";
    try {
      auto start = std::chrono::steady_clock::now();
      TrackReport r = BuildTrack(n, desc, out);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("assetgen: trasa%d: %.0f m of course, %d routes, %d checkpoints, %d lamps, "
                  "%zu collision / %zu drawn triangles, %.1f s\n",
                  n, r.courseMetres, r.routes, r.checkpoints, r.lamps, r.collisionTriangles, r.renderTriangles, seconds);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "assetgen: trasa%d: %s\n", n, e.what());
      ok = false;
    }
  }
  return ok;
}

const assetgen::Register reg{{"tracks", 1, Run}};

}  // namespace
}  // namespace assetgen::track
