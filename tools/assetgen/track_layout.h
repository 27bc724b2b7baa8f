#pragma once
// The racing side of a track: the course (the chain of checkpoints every
// route follows), its routes with start and finish lines, car places and AI
// paths, the two barrier lines and the lobby's parking spot.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "location_path.h"
#include "location_roads.h"
#include "track_desc.h"

namespace assetgen::track {

struct AiPoint {
  glm::vec2 p{0.0f};
  float maxSpeedKmh = 0;  // 0: no cap
  int type = 0;           // 0 ordinary, 1 end point, 2 must-reach
};

struct RouteLayout {
  std::string name, aiPath;
  float from = 0, to = 0;  // course arc lengths of start and finish (from > to when reversed)
  bool reversed = false;
  glm::vec3 start1, start2, place1, place2, finish1, finish2;
  float heading = 0;  // degrees, 0 facing +z, positive towards +x
  std::vector<AiPoint> ai;
};

struct CourseLayout {
  Path centre;
  float lane = 3;
  std::vector<glm::vec3> checkpoints;  // along the course centre
  std::vector<RouteLayout> routes;
  glm::vec3 bounds[4];                 // two barrier lines: 0-1 at the course start, 2-3 at its end
  // The lobby: the player's parked car, the opponent's arrival and leaving.
  glm::vec3 spotPlayer, spotCpu;
  float spotHeading = 0;
  std::vector<AiPoint> spotArrive, spotLeave;
  glm::vec3 spotCamera, spotLook;
};

// Lays the course out on the roads. Throws (naming the description) when
// the course or a route leaves the carriageway or does not fit the
// checkpoint limit.
CourseLayout LayOutCourse(const TrackDesc& desc, const RoadNetwork& roads, int trackNumber);

float HeadingDegrees(glm::vec2 dir);

}  // namespace assetgen::track
