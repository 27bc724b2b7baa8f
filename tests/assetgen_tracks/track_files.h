#pragma once
// Reading a generated race track back the way the game reads it: INI files
// with the game's reader, points with its parsers, models with its loader.
#include <string>
#include <vector>

#include "common/parsers.h"
#include "platform/gfx/engine.h"

namespace tracks_test {

struct Point2 {
  double x = 0, z = 0;
};

struct AiPointRead {
  double x, z, maxspeed;
  int type;
};

struct RouteRead {
  int section = 0;
  Vector3 start1, start2, place1, place2, finish1, finish2;
  double heading = 0;
  bool reversed = false;
  std::string aiPath;
  std::vector<AiPointRead> ai;
};

gfx::EngineDesc HeadlessDesc();  // a small headless engine for loading models
std::string TrackDir(int track);  // <runtime>/Models/trasa<N>/
std::string GameDir();
std::vector<Vector3> ReadXzyLines(const std::string& path);  // flare.ini, check.ini
std::vector<RouteRead> ReadRoutes(int track);                // start.ini with every route's AI path
// Road surface triangles (the shader 1 slots) in the ground plane, for
// point-in-road tests.
struct RoadTriangles {
  std::vector<Point2> corners;  // three per triangle
  bool Contains(double x, double z, double margin) const;
};
RoadTriangles LoadRoad(int track);

double Distance2D(const Vector3& a, const Vector3& b);

}  // namespace tracks_test
