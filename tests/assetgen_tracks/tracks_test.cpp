// The generated race tracks, read back as the game reads them: every file a
// location holds parses, routes are complete and follow the checkpoint
// chain, AI paths stay on the road and inside the barriers, and route 0 of
// trasa1 serves the test drive.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "platform/gfx/engine.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/scene.h"
#include "platform/os/ini_file.h"
#include "platform/os/text_list.h"
#include "track_files.h"

namespace fs = std::filesystem;
using namespace tracks_test;

namespace {

constexpr int kTracks = 4;

bool SegmentsCross(double ax, double az, double bx, double bz, double cx, double cz, double dx, double dz) {
  auto side = [](double ox, double oz, double px, double pz, double qx, double qz) {
    return (px - ox) * (qz - oz) - (pz - oz) * (qx - ox);
  };
  double d1 = side(cx, cz, dx, dz, ax, az), d2 = side(cx, cz, dx, dz, bx, bz);
  double d3 = side(ax, az, bx, bz, cx, cz), d4 = side(ax, az, bx, bz, dx, dz);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Distance from a point to the checkpoint chain (a polyline).
double ToChain(const std::vector<Vector3>& chain, double x, double z) {
  double best = 1e30;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    double ex = chain[i + 1].x - chain[i].x, ez = chain[i + 1].z - chain[i].z, len2 = ex * ex + ez * ez;
    double t = std::clamp(((x - chain[i].x) * ex + (z - chain[i].z) * ez) / len2, 0.0, 1.0);
    best = std::min(best, std::hypot(x - chain[i].x - t * ex, z - chain[i].z - t * ez));
  }
  return best;
}

}  // namespace

TEST(GeneratedTracks, EveryFileOfALocationIsThereAndParses) {
  gfx::Engine engine(HeadlessDesc());
  gfx::Scene scene(engine);
  for (int t = 1; t <= kTracks; ++t) {
    SCOPED_TRACE("trasa" + std::to_string(t));
    const std::string dir = TrackDir(t);
    for (const char* f : {"config.ini", "track.ini", "obj.ini", "start.ini", "flare.ini", "check.ini", "sky/sky.dds",
                          "sky/moon.dds"})
      EXPECT_TRUE(fs::exists(dir + f)) << f;
    os::IniFile config(dir + "config.ini");
    const std::string ambient = config.ReadString("ambient", "sound", "");
    EXPECT_TRUE(ambient == "amb_city.ogg" || ambient == "amb_street.ogg" || ambient == "amb_night.ogg") << ambient;
    EXPECT_TRUE(fs::exists(GameDir() + "/sfx/" + ambient)) << ambient;
    EXPECT_GT(config.ReadFloat("lightmap", "road_intens", 0), 0);

    os::IniFile track(dir + "track.ini");
    std::set<int> shaders, fx;
    int collisionTriangles = 0;
    for (int i = 0; i < 14; ++i) {
      std::string s = "slot" + std::to_string(i);
      if (!track.SectionExists(s)) continue;
      SCOPED_TRACE(s);
      gfx::Mesh* mesh = scene.CreateMeshBuilder("Ground");
      mesh->LoadTVM(dir + track.ReadString(s, "model", ""), true);
      EXPECT_GT(mesh->GroupCount(), 0);
      EXPECT_GT(mesh->TriangleCount(), 0);
      // Every drawn group's picture was found (the collision proxies are never drawn).
      if (track.ReadBool(s, "visible", true)) {
        for (int g = 0; g < mesh->GroupCount(); ++g) EXPECT_GE(mesh->GetTextureEx(0, g), 0) << "group " << g;
      }
      shaders.insert(track.ReadInteger(s, "shader", 0));
      fx.insert(track.ReadInteger(s, "fx", 0));
      if (track.ReadBool(s, "collision", false)) collisionTriangles += mesh->TriangleCount();
      if (track.ReadInteger(s, "shader", 0) == 1) {
        for (int g = 0; g < mesh->GroupCount(); ++g) EXPECT_GE(mesh->GetTextureEx(1, g), 0) << "road light map";
      }
    }
    for (int s : {1, 2, 3, 4, 5, 6, 7}) EXPECT_TRUE(shaders.count(s)) << "shader " << s;
    for (int f : {1, 3, 4, 5}) EXPECT_TRUE(fx.count(f)) << "fx " << f;
    if (fx.count(1)) {
      EXPECT_TRUE(fs::exists(dir + "def_emmisive.dds"));
    }
    // Collision stays light enough to build its tree at load.
    EXPECT_LT(collisionTriangles, 40000);

    auto flares = ReadXzyLines(dir + "flare.ini");
    EXPECT_GT(flares.size(), 20u);
    EXPECT_LE(flares.size(), 1000u);
    for (const auto& f : flares) EXPECT_GT(f.y, 1.0) << "a lamp head lies on the ground";

    os::IniFile obj(dir + "obj.ini");
    int objects = 0;
    for (int i = 0; i <= 100; ++i) {
      std::string s = std::to_string(i);
      if (!obj.SectionExists(s)) continue;
      ++objects;
      ParseVector(obj.ReadString(s, "pos", ""));
      EXPECT_TRUE(fs::exists(GameDir() + "/Models/obj/" + obj.ReadString(s, "model", ""))) << s;
      EXPECT_GT(obj.ReadInteger(s, "mass", 0), 0);
    }
    EXPECT_GT(objects, 3);
  }
}

TEST(GeneratedTracks, RoutesAreCompleteAndFollowTheCheckpoints) {
  for (int t = 1; t <= kTracks; ++t) {
    SCOPED_TRACE("trasa" + std::to_string(t));
    auto checks = ReadXzyLines(TrackDir(t) + "check.ini");
    ASSERT_GE(checks.size(), 2u);
    ASSERT_LE(checks.size(), 101u);
    for (std::size_t i = 0; i + 1 < checks.size(); ++i) {
      double d = Distance2D(checks[i], checks[i + 1]);
      EXPECT_GE(d, 15.0) << "checkpoints " << i << " and " << i + 1;
      EXPECT_LE(d, 25.0) << "checkpoints " << i << " and " << i + 1;
    }
    std::vector<RouteRead> routes;
    ASSERT_NO_THROW(routes = ReadRoutes(t));
    EXPECT_GE(routes.size(), 3u);
    EXPECT_LE(routes.size(), 6u);
    for (const auto& r : routes) {
      SCOPED_TRACE("route " + std::to_string(r.section));
      EXPECT_NE(r.finish1.x, 0.0) << "x = 0 would mean no finish line";
      EXPECT_LT(Distance2D(r.finish1, r.finish2), 70.0);
      ASSERT_GE(r.ai.size(), 10u);
      EXPECT_LE(r.ai.size(), 1001u);
      EXPECT_EQ(r.ai.back().type, 1) << "the path ends with an end point";
      // The cars stand behind the start line, facing it.
      double hx = std::sin(r.heading * M_PI / 180), hz = std::cos(r.heading * M_PI / 180);
      Vector3 mid{(r.start1.x + r.start2.x) / 2, 0, (r.start1.z + r.start2.z) / 2};
      for (const Vector3* p : {&r.place1, &r.place2}) {
        double ahead = (mid.x - p->x) * hx + (mid.z - p->z) * hz;
        EXPECT_GT(ahead, 3.0);
        EXPECT_LT(ahead, 20.0);
      }
      // Every AI point runs along the chain, and the path's checkpoint index
      // grows (or falls, reversed) as the car drives.
      int last = -1, wrong = 0;
      for (const auto& p : r.ai) {
        // (The chain's straight chords cut the tight corners by a few metres.)
        EXPECT_LT(ToChain(checks, p.x, p.z), 12.0) << p.x << "," << p.z;
        int nearest = 0;
        double best = 1e30;
        for (std::size_t i = 0; i < checks.size(); ++i) {
          double d = std::hypot(p.x - checks[i].x, p.z - checks[i].z);
          if (d < best) best = d, nearest = static_cast<int>(i);
        }
        if (last >= 0 && (r.reversed ? nearest > last : nearest < last)) ++wrong;
        last = nearest;
      }
      EXPECT_EQ(wrong, 0);
      // Where the path turns a junction corner, the driver slows for it and
      // has to reach a point in it rather than cut across the pavement.
      const auto& a = r.ai;
      for (std::size_t i = 3; i + 3 < a.size(); ++i) {
        double inX = a[i].x - a[i - 3].x, inZ = a[i].z - a[i - 3].z;
        double outX = a[i + 3].x - a[i].x, outZ = a[i + 3].z - a[i].z;
        double span = std::hypot(inX, inZ) + std::hypot(outX, outZ);
        double turn = std::acos(std::clamp((inX * outX + inZ * outZ) / (std::hypot(inX, inZ) * std::hypot(outX, outZ)),
                                           -1.0, 1.0)) * 180 / M_PI;
        if (turn < 60 || span > 40) continue;
        bool mustReach = false;
        for (std::size_t k = i - 3; k <= i + 3; ++k) mustReach = mustReach || a[k].type == 2;
        EXPECT_TRUE(mustReach) << "corner at " << a[i].x << "," << a[i].z;
        EXPECT_GT(a[i].maxspeed, 0) << "corner at " << a[i].x << "," << a[i].z;
        EXPECT_LE(a[i].maxspeed, 60) << "corner at " << a[i].x << "," << a[i].z;
      }
    }
  }
}

TEST(GeneratedTracks, JunctionCornersAreTakenOnAWideLine) {
  // In the lane a square junction corner leaves a 10-18 m radius, 25-35
  // km/h, where cars bunch up and run wide; the racing line round the
  // corner keeps every cap of every route at 40 km/h or more.
  for (int t = 1; t <= kTracks; ++t) {
    SCOPED_TRACE("trasa" + std::to_string(t));
    for (const auto& r : ReadRoutes(t)) {
      double lowest = 1e9;
      for (const auto& p : r.ai)
        if (p.maxspeed > 0) lowest = std::min(lowest, p.maxspeed);
      EXPECT_GE(lowest, 40.0) << "route " << r.section;
    }
  }
}

TEST(GeneratedTracks, AiPathsStayOnTheRoadAndInsideTheBarriers) {
  for (int t = 1; t <= kTracks; ++t) {
    SCOPED_TRACE("trasa" + std::to_string(t));
    RoadTriangles road = LoadRoad(t);
    ASSERT_FALSE(road.corners.empty());
    os::IniFile start(TrackDir(t) + "start.ini");
    Vector3 b[4];
    for (int i = 0; i < 4; ++i) b[i] = ParseVector(start.ReadString("bounds", "pos" + std::to_string(i + 1), ""));
    for (const auto& r : ReadRoutes(t)) {
      SCOPED_TRACE("route " + std::to_string(r.section));
      for (std::size_t i = 0; i < r.ai.size(); ++i) {
        const auto& p = r.ai[i];
        EXPECT_TRUE(road.Contains(p.x, p.z, 1.0)) << "point " << i << " at " << p.x << "," << p.z;
        // Halfway between points too: the car drives the straight between them.
        if (i + 1 < r.ai.size()) {
          double mx = (p.x + r.ai[i + 1].x) / 2, mz = (p.z + r.ai[i + 1].z) / 2;
          EXPECT_TRUE(road.Contains(mx, mz, 0.8)) << "between " << i << " and " << i + 1;
          for (int k = 0; k < 4; k += 2)
            EXPECT_FALSE(SegmentsCross(p.x, p.z, r.ai[i + 1].x, r.ai[i + 1].z, b[k].x, b[k].z, b[k + 1].x, b[k + 1].z))
                << "crosses barrier line " << k / 2 << " between " << i << " and " << i + 1;
        }
        EXPECT_GE(p.maxspeed, 0.0);
        EXPECT_TRUE(p.type >= 0 && p.type <= 2);
      }
    }
    // The lobby paths end on the road too.
    for (const char* f : {"spot_cpu1.txt", "spot_cpu2.txt"}) {
      auto lines = os::TextList::LoadFromFile(GameDir() + "/ai/trasa" + std::to_string(t) + f).Lines();
      ASSERT_FALSE(lines.empty()) << f;
      RealQuad q = ParseRealQuad(lines.back());
      EXPECT_TRUE(road.Contains(q.v[0], q.v[1], 1.0)) << f;
      EXPECT_EQ(std::lround(q.v[3]), 1) << f;
    }
  }
}

TEST(GeneratedTracks, Trasa1RouteZeroServesTheTestDrive) {
  auto routes = ReadRoutes(1);
  ASSERT_FALSE(routes.empty());
  const RouteRead& r = routes[0];
  ASSERT_EQ(r.section, 0);
  EXPECT_FALSE(r.reversed);
  // Starts below z = -500, runs towards growing z past -500, -400 and -200,
  // and only then reaches the finish line.
  EXPECT_LT(std::max(r.start1.z, r.start2.z), -500);
  EXPECT_LT(r.place1.z, -500);
  EXPECT_NEAR(r.heading, 0, 1);
  EXPECT_GT(std::min(r.finish1.z, r.finish2.z), -200);
  // The whole way from the start line to the finish is one straight.
  double startZ = (r.start1.z + r.start2.z) / 2, finishZ = (r.finish1.z + r.finish2.z) / 2;
  double x0 = r.ai.front().x, prevZ = -1e30;
  for (const auto& p : r.ai) {
    if (p.z < startZ || p.z > finishZ) continue;
    EXPECT_NEAR(p.x, x0, 0.5);
    EXPECT_GT(p.z, prevZ);
    EXPECT_EQ(p.maxspeed, 0) << "a speed cap on the straight at z " << p.z;
    prevZ = p.z;
  }
  EXPECT_GT(finishZ - startZ, 800) << "room to pass 200 km/h";
}
