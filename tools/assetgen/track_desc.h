#pragma once
// What a race track description (content/locations/trasa<N>.txt) says, read
// into plain records. The statements and their keys are listed in README.md
// ("Adding content"); every mistake names the file and line.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "location_desc.h"
#include "location_path.h"

namespace assetgen::track {

struct RoadDesc {
  std::string name;
  std::vector<PathControl> controls;
  float radius = 12, width = 12, pavement = 4, verge = 0, bankLeft = 0, bankRight = 0;
  int lanes = 2;
  bool pavementLamps = false;
};

struct RouteDesc {
  std::string name;
  float from = 0, to = 0;  // metres along the course; to < 0 counts from its end
  bool reversed = false;
};

// Buildings along one side of a road between two arc lengths.
struct RowDesc {
  std::string road, style;
  int side = 1;  // 0 left, 1 right
  float from = 0, to = -1, setback = 1, depth = 16;
  int floorsMin = 2, floorsMax = 5;
  bool onPlain = false;  // stands on the plain (y = 0), not at the road's height: below a hill road
};

struct LampsDesc {
  std::string road;
  float spacing = 30, from = 0, to = -1;
  int sides = 3;  // bit 0 left, bit 1 right
};

struct PlacedDesc {
  std::string kind;
  glm::vec2 p{0.0f};
  float heading = 0;  // degrees, 0 = facing +z
  int line = 0;
};

struct SpanDesc {  // something hung across a road: a banner, a scrolling sign
  std::string road, text;
  float at = 0, height = 6;
};

struct PeopleDesc {
  std::string road;
  int count = 10;
};

struct AreaDesc {  // water, plazas: an axis-aligned rectangle
  glm::vec2 lo{0.0f}, hi{0.0f};
  float y = 0;
};

struct LineDesc {  // fences and barriers: a polyline on the ground
  std::vector<glm::vec2> points;
  float height = 2;
  bool solid = false;  // a concrete barrier instead of a see-through fence
};

struct TrackDesc {
  std::string file, name, theme, ambient;
  unsigned seed = 1;
  glm::vec3 light{0.5f, 0.55f, 0.7f};
  float roadLightmap = 1.6f, otherLightmap = 1.4f, glow = 1.5f, threshold = 0.6f;
  std::vector<RoadDesc> roads;
  std::vector<PathControl> course;
  float courseRadius = 14, lane = 3;
  std::vector<RouteDesc> routes;
  std::vector<RowDesc> rows;
  std::vector<LampsDesc> lamps;
  std::vector<PlacedDesc> props, objects;
  std::vector<SpanDesc> banners, tickers;
  std::vector<PeopleDesc> people;
  std::vector<AreaDesc> water;
  std::vector<LineDesc> fences;
  glm::vec2 spot{0.0f};  // where the lobby parks the opponent
  float spotHeading = 0;
  std::string spotRoad;
};

TrackDesc ReadTrackDesc(const Description& d);

}  // namespace assetgen::track
