// The fixed scenes as generated into the runtime folder, loaded the way the
// modes load them (the game's location loader, route -1, with a physics
// world): every file is there and parses, every freeze file and AI path the
// modes name parses, and the layout holds what the modes rely on: cars land
// on the collision at ground height, nothing is built into a car's place,
// the orbit and freeze cameras see their car, the passing car's paths run
// on the road past the lot.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "assetgen_scenes/scene_files.h"
#include "platform/os/ini_file.h"
#include "platform/os/text_list.h"
#include "platform/physics/world.h"
#include "track_rig.h"

namespace fs = std::filesystem;

namespace {

const char* const kScenes[] = {"menu", "garaz", "komis", "hydrocomp", "hydrocomp_dance", "hydrotest"};

bool Exists(const std::string& relative) { return fs::exists(GamePath(relative)); }
gfx::Vec3 V(const Vector3& p) { return {float(p.x), float(p.y), float(p.z)}; }

class Scenes : public TrackRig {
 protected:
  void SetUp() override {
    TrackRig::SetUp();
    os::SetProgramDir(std::string(HALVEX_GAME_DIR) + "/");
    os::ClearPathCache();
  }
  void TearDown() override {
    track.reset();
    TrackRig::TearDown();
  }
  void LoadScene(const std::string& name) {
    track.reset();
    track = TTrackUnit::LoadMap(name, -1);
  }
  // Height of the collision under (x, z), NaN when there is none.
  double GroundY(double x, double z) {
    physics::RayHit hit;
    if (!world->CastSegment({float(x), 3, float(z)}, {float(x), -3, float(z)}, &hit)) return std::nan("");
    return hit.Point.y;
  }
  // Some slot mesh lies across the segment (what, when asked).
  bool Blocked(gfx::Vec3 from, gfx::Vec3 to, std::string* what = nullptr) {
    for (const auto& s : track->Slots) {
      gfx::MeshHit hit;
      if (s.Loaded && s.Mesh->Collision(from, to, &hit)) {
        if (what) *what = s.Model + " group " + s.Mesh->GroupName(hit.Group);
        return true;
      }
    }
    return false;
  }
  // A car's place: ground at y ~ 0 under its middle and corners, nothing
  // built into the space it stands in.
  void ExpectCarPlace(gfx::Vec3 p, float headingDeg, const std::string& label) {
    const float a = headingDeg * 3.14159265f / 180.0f;
    const gfx::Vec3 forward(std::sin(a), 0, std::cos(a)), side(forward.z, 0, -forward.x);
    for (float along : {-2.6f, 0.0f, 2.6f})
      for (float across : {-0.9f, 0.9f}) {
        const gfx::Vec3 q = p + forward * along + side * across;
        const double y = GroundY(q.x, q.z);
        EXPECT_NEAR(y, 0.0, 0.05) << label << " at " << q.x << ", " << q.z;
        std::string what;
        EXPECT_FALSE(Blocked({q.x, 1.6f, q.z}, {q.x, 0.06f, q.z}, &what))
            << label << ": " << what << " stands in the car's place at " << q.x << ", " << q.z;
      }
  }
  std::unique_ptr<TTrackUnit> track;
};

}  // namespace

TEST_F(Scenes, EveryLocationLoadsWithAllItsFiles) {
  for (const char* name : kScenes) {
    SCOPED_TRACE(name);
    const std::string dir = std::string("Models/") + name + "/";
    for (const char* file : {"config.ini", "track.ini", "obj.ini", "flare.ini", "check.ini", "sky/sky.dds"})
      EXPECT_TRUE(Exists(dir + file)) << dir << file;
    ASSERT_NO_THROW(LoadScene(name));
    os::IniFile ini(GamePath(dir + "track.ini"));
    bool blinks = false, collides = false;
    for (int i = 0; i < 14; ++i) {
      const TTrackSlot& s = track->Slots[std::size_t(i)];
      EXPECT_EQ(s.Loaded, ini.SectionExists("slot" + std::to_string(i))) << "slot " << i;
      if (!s.Loaded) continue;
      SCOPED_TRACE(s.Model);
      EXPECT_GT(s.Mesh->TriangleCount(), 0);
      blinks = blinks || s.Fx == 1;
      collides = collides || s.BodyId.Valid();
      // Light-mapped slots carry their light map; every group its picture.
      for (int g = 0; g < s.Mesh->GroupCount(); ++g) {
        if (s.Shader == 1 || s.Shader == 2 || s.Shader == 3) {
          EXPECT_GE(s.Mesh->GetTextureEx(1, g), 0) << s.Mesh->GroupName(g);
        }
        if (s.Shader != 4) {
          EXPECT_GE(s.Mesh->GetTextureEx(0, g), 0) << s.Mesh->GroupName(g);
        }
      }
    }
    EXPECT_TRUE(collides) << "nothing for the cars to stand on";
    EXPECT_EQ(blinks, Exists(dir + "def_emmisive.dds"));
    const std::string ambient = track->AmbientSound;
    EXPECT_TRUE(!ambient.empty() && Exists("sfx/" + ambient)) << ambient;
    for (const auto& o : track->Objects) {
      if (o.Loaded) {
        EXPECT_TRUE(Exists("Models/obj/" + o.Model)) << o.Model;
      }
    }
  }
}

TEST_F(Scenes, FreezeFilesOfTheModesParse) {
  struct Case {
    const char* file;
    bool car;  // read by a car loader, so lines 1 and 2 must be a pose
  };
  const Case cases[] = {{"freeze/menu_normal.frz", true}, {"freeze/menu_wide.frz", true}, {"freeze/premenu.frz", false},
                        {"freeze/menu1.frz", false},      {"freeze/menu2.frz", false},     {"freeze/menu4.frz", false},
                        {"freeze/usedcars0.frz", false},  {"freeze/usedcars1.frz", false}, {"freeze/komis.frz", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Freeze f;
    ASSERT_NO_THROW(f = ReadFreeze(c.file));
    EXPECT_TRUE(f.HasCar || !c.car);
    EXPECT_GT(f.Fov, 30);
    EXPECT_LT(f.Fov, 100);
  }
  // The passing car starts where the dealer places it, heading -180.
  const Freeze k = ReadFreeze("freeze/komis.frz");
  EXPECT_NEAR(k.CarPosition.x, 98.26, 1e-3);
  EXPECT_NEAR(k.CarPosition.y, 0.2, 1e-3);
  EXPECT_NEAR(k.CarPosition.z, 62.35, 1e-3);
  EXPECT_NEAR(k.CarRotation.y, -180, 1e-3);
}

TEST_F(Scenes, CarsStandOnClearGroundWhereTheModesPutThem) {
  struct Case {
    const char* scene;
    std::vector<std::pair<gfx::Vec3, float>> cars;  // position, heading
  };
  const Freeze menu = ReadFreeze("freeze/menu_normal.frz");
  const Freeze passing = ReadFreeze("freeze/komis.frz");
  const std::vector<Case> cases{
      {"garaz", {{{0, 0, 0}, 90}}},
      {"hydrocomp", {{{0, 0, 0}, 90}}},
      {"hydrocomp_dance", {{{0, 0, 0}, 90}}},
      {"hydrotest", {{{0, 0, 0}, 90}}},
      {"komis",
       {{{9, 0, 9}, -145}, {{3, 0, 9}, -145}, {{-3, 0, 9}, -145}, {{-9, 0, 9}, -145}, {{-9, 0, -1.5f}, 90},
        {V(passing.CarPosition), -180}}},
      {"menu", {{V(menu.CarPosition), float(menu.CarRotation.y)}}}};
  for (const auto& c : cases) {
    LoadScene(c.scene);
    for (const auto& [p, heading] : c.cars) ExpectCarPlace({p.x, 0, p.z}, heading, c.scene);
  }
}

TEST_F(Scenes, OrbitCamerasSeeTheCarAllRound) {
  // The garage orbits at about 0.81 x the chase distance, the stages at
  // 1.05 x; 6.9 m is the longest chase distance of the shipped bodies.
  struct Case {
    const char* scene;
    float radius;
  };
  for (const Case& c : {Case{"garaz", 5.6f}, Case{"hydrocomp", 7.3f}, Case{"hydrocomp_dance", 7.3f}, Case{"hydrotest", 7.3f}}) {
    LoadScene(c.scene);
    for (int deg = 0; deg < 360; deg += 10)
      for (float y : {0.6f, 1.3f, 2.0f}) {
        const float a = deg * 3.14159265f / 180.0f;
        const gfx::Vec3 eye(std::cos(a) * c.radius, y, -std::sin(a) * c.radius);
        std::string what;
        EXPECT_FALSE(Blocked(eye, {0, 0.8f, 0}, &what)) << c.scene << " at " << deg << "°, " << y << " m: " << what;
      }
  }
}

TEST_F(Scenes, FreezeCamerasSeeTheirCar) {
  struct Case {
    const char* scene;
    const char* file;
    gfx::Vec3 car;  // the car the view is about (the file's own when it has one)
    float heading;
  };
  const gfx::Vec3 menuCar{0, 0, 2.2f};
  const Case cases[] = {{"menu", "freeze/menu_normal.frz", {}, 0},      {"menu", "freeze/menu_wide.frz", {}, 0},
                        {"menu", "freeze/menu1.frz", menuCar, -90},      {"menu", "freeze/menu4.frz", menuCar, -90},
                        {"komis", "freeze/usedcars1.frz", {-9, 0, 9}, -145}, {"komis", "freeze/usedcars0.frz", {-3, 0, 9}, -145}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    LoadScene(c.scene);
    const Freeze f = ReadFreeze(c.file);
    const gfx::Vec3 car = f.HasCar ? V(f.CarPosition) : c.car;
    const float a = (f.HasCar ? float(f.CarRotation.y) : c.heading) * 3.14159265f / 180.0f;
    const gfx::Vec3 forward(std::sin(a), 0, std::cos(a));
    // Its middle and both ends are in plain view.
    for (float along : {-2.3f, 0.0f, 2.3f}) {
      std::string what;
      EXPECT_FALSE(Blocked(V(f.CameraPosition), car + forward * along + gfx::Vec3(0, 0.7f, 0), &what)) << along << ": " << what;
    }
  }
}

TEST_F(Scenes, PassingCarPathsRunOnTheRoadPastTheLot) {
  LoadScene("komis");
  const Freeze start = ReadFreeze("freeze/komis.frz");
  for (const char* file : {"ai/komis1.txt", "ai/komis2.txt"}) {
    SCOPED_TRACE(file);
    const auto points = ReadAiPath(file);
    ASSERT_GE(points.size(), 3u);
    // Point 0 lies ahead of the car as placed (heading -180: towards -z).
    EXPECT_NEAR(points[0].X, start.CarPosition.x, 1.0);
    EXPECT_LT(points[0].Z, start.CarPosition.z);
    EXPECT_GT(points[0].Z, start.CarPosition.z - 15);
    EXPECT_EQ(points.back().Type, 1) << "the drive ends at an end point";
    bool passesLot = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const AiPoint& p = points[i];
      passesLot = passesLot || (std::fabs(p.X) < 20 && p.Z > 17);
      EXPECT_NEAR(GroundY(p.X, p.Z), 0.0, 0.05) << "point " << i;
      if (i == 0) continue;
      // Every 2 m along the way: road underfoot, nothing to drive into.
      const AiPoint& q = points[i - 1];
      const double len = std::hypot(p.X - q.X, p.Z - q.Z);
      EXPECT_LT(len, 16) << "points " << i - 1 << " and " << i << " too far apart to follow";
      for (double t = 0; t < len; t += 2) {
        const double x = q.X + (p.X - q.X) * t / len, z = q.Z + (p.Z - q.Z) * t / len;
        EXPECT_NEAR(GroundY(x, z), 0.0, 0.05) << "between points " << i - 1 << " and " << i;
        std::string what;
        EXPECT_FALSE(Blocked({float(x), 1.5f, float(z)}, {float(x), 0.05f, float(z)}, &what))
            << what << " on the way at " << x << ", " << z;
      }
    }
    EXPECT_TRUE(passesLot) << "the car never drives past the lot";
  }
}
