// The generated race tracks loaded by the game itself (LoadMap with every
// route, on a headless engine with a physics world): the route's files are
// complete, the cars' places and every AI point stand on the road's
// collision surface; every collision tree comes from the cache the build
// wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/engine_objects.h"
#include "common/settings.h"
#include "platform/physics/world.h"
#include "rig/engine_rig.h"
#include "track_files.h"
#include "world/track_unit.h"

using namespace tracks_test;

TEST(ShippedTracks, LoadWithEveryRouteAndTheCarsStandOnTheRoad) {
  rig::RigDesc desc;
  desc.Scene = true;
  desc.Materials = true;
  desc.Physics = true;
  desc.RenderResources = true;
  rig::EngineRig rig(desc);
  Settings.useobj = true;
  for (int t = 1; t <= 4; ++t) {
    const std::string name = "trasa" + std::to_string(t);
    SCOPED_TRACE(name);
    const auto routes = ReadRoutes(t);
    ASSERT_GE(routes.size(), 3u);
    for (const auto& route : routes) {
      SCOPED_TRACE("route " + std::to_string(route.section));
      std::unique_ptr<TTrackUnit> track;
      ASSERT_NO_THROW(track = TTrackUnit::LoadMap(name, route.section));
      EXPECT_EQ(track->CountRoutes(), static_cast<int>(routes.size()));
      EXPECT_GE(track->LastCheckpoint, 60);
      EXPECT_NE(track->FinishLine[0].x, 0.0);
      EXPECT_FALSE(track->AmbientSound.empty());
      EXPECT_NE(track->FlareMesh, nullptr);
      int loadedSlots = 0, objects = 0;
      for (const auto& s : track->Slots) {
        loadedSlots += s.Loaded;
        // The build wrote every collision slot's tree beside its model.
        if (s.Collision) {
          EXPECT_TRUE(s.CollisionFromCache) << s.Model << " built its tree on loading";
        }
      }
      for (const auto& o : track->Objects) objects += o.Loaded && o.BodyId.Valid();
      EXPECT_GE(loadedSlots, 12);
      EXPECT_GT(objects, 3);
      const physics::BodyId road = track->Slots[0].BodyId;
      ASSERT_TRUE(road.Valid()) << "slot 0 is the road and collides";
      // A point on the road: a segment down through it hits the road body
      // first (at the height the files give, when they give one).
      auto onRoad = [&](double x, double z, const double* y) {
        const float top = y ? float(*y) + 4.0f : 200.0f, bottom = y ? float(*y) - 4.0f : -200.0f;
        physics::RayHit hit;
        bool any = TV.Physics->CastSegment({float(x), top, float(z)}, {float(x), bottom, float(z)}, &hit);
        return any && hit.Body == road && (!y || std::fabs(hit.Point.y - *y) < 0.35);
      };
      for (const auto& p : track->CarPlace) {
        const double ground = p.y - 0.3;
        EXPECT_TRUE(onRoad(p.x, p.z, &ground)) << p.x << "," << p.z;
      }
      int off = 0;
      for (const auto& p : route.ai)
        if (!onRoad(p.x, p.z, nullptr)) {
          ++off;
          ADD_FAILURE() << "AI point off the road surface at " << p.x << "," << p.z;
        }
      EXPECT_EQ(off, 0);
    }
  }
}
