#pragma once
// Builds one race track from its description into the runtime folder:
// Models/trasa<N>/ (config.ini, track.ini, obj.ini, start.ini, flare.ini,
// check.ini, the slot models and their textures, lightmap.dds, sky/),
// ai/trasa<N>_route<i>.txt and ai/trasa<N>spot_cpu1.txt / spot_cpu2.txt,
// freeze/track<N>spot.frz and track<N>cpu.frz, and the garage pictures.
#include <cstddef>
#include <string>

namespace assetgen::track {

struct TrackReport {
  std::size_t collisionTriangles = 0, renderTriangles = 0;
  int routes = 0, checkpoints = 0, lamps = 0;
  double courseMetres = 0;
};

TrackReport BuildTrack(int number, const std::string& descriptionPath, const std::string& out);

}  // namespace assetgen::track
