#pragma once
// The garage's pictures of a race track drawn from its real layout: the map
// (Textures/gui/map_track<N>.dds, 1024 x 920) with streets, blocks, water,
// the course and the start of every route, and the small plan beside it
// (Textures/gui/track<N>.png, 512 x 256).
#include <string>

#include "location_roads.h"
#include "track_layout.h"
#include "track_scenery.h"
#include "track_theme.h"

namespace assetgen::track {

void WriteTrackPictures(int number, const TrackDesc& d, const Theme& theme, const RoadNetwork& roads,
                        const CourseLayout& course, const Scenery& scenery, const std::string& out);

}  // namespace assetgen::track
