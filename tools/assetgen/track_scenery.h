#pragma once
// Everything of a race track besides its roads' surfaces: building rows
// with shop fronts and signs, street lamps (their light and flares), props,
// people, fences and barriers, banners and the scrolling sign, water with
// its quay, and the hidden collision proxies. Each lands in the model of the
// slot that draws it the right way.
#include <array>
#include <vector>

#include "location_lightmap.h"
#include "location_roads.h"
#include "mesh.h"
#include "track_desc.h"
#include "track_theme.h"

namespace assetgen::track {

enum SlotIndex : int {
  kRoad = 0, kGround, kBuildings, kShops, kNeonBlink, kNeonPulse, kTicker, kBanner,
  kChrome, kTrims, kGlass, kPeople, kFences, kCollision, kSlotCount
};

struct Scenery {
  Model slots[kSlotCount];
  std::vector<LightSource> lights;
  std::vector<glm::vec3> flares;  // lamp heads
  std::vector<std::array<glm::vec2, 4>> footprints;  // buildings seen from above, for the map
};

// The light-map frame a track's description needs (its roads and water, with a margin).
LightmapFrame FrameFor(const TrackDesc& d, const RoadNetwork& roads);
void BuildRoads(const RoadNetwork& roads, const LightmapFrame& f, Scenery& out);
void BuildScenery(const TrackDesc& d, const Theme& theme, const RoadNetwork& roads, const LightmapFrame& f,
                  Scenery& out);

}  // namespace assetgen::track
