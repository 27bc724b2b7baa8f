// Each fixed scene through the game's own location loader (route -1, as the
// modes load them), with a physics world: every slot loads, and a car put
// where its mode puts it lands on the scene's collision at ground height.
#include <cmath>
#include <string>
#include <vector>

#include "assetgen_scenes/scene_files.h"
#include "platform/physics/world.h"
#include "track_rig.h"

namespace {

class SceneLoad : public TrackRig {
 protected:
  void SetUp() override {
    TrackRig::SetUp();
    os::SetProgramDir(std::string(HALVEX_GAME_DIR) + "/");
    os::ClearPathCache();
  }
  // The height of the collision under (x, z), or NaN.
  double GroundY(double x, double z) {
    physics::RayHit hit;
    if (!world->CastSegment({float(x), 3, float(z)}, {float(x), -3, float(z)}, &hit)) return std::nan("");
    return hit.Point.y;
  }
};

}  // namespace

TEST_F(SceneLoad, EverySceneLoadsWithAllItsSlotsAndCollision) {
  struct Case {
    const char* scene;
    std::vector<gfx::Vec3> cars;  // where the modes place them
  };
  const Freeze menu = ReadFreeze("freeze/menu_normal.frz");
  const Freeze passing = ReadFreeze("freeze/komis.frz");
  const std::vector<Case> cases{
      {"menu", {{float(menu.CarPosition.x), 0, float(menu.CarPosition.z)}}},
      {"garaz", {{0, 0, 0}}},
      {"komis", {{9, 0, 9}, {3, 0, 9}, {-3, 0, 9}, {-9, 0, 9}, {-9, 0, -1.5f},
                 {float(passing.CarPosition.x), 0, float(passing.CarPosition.z)}}},
      {"hydrocomp", {{0, 0, 0}}},
      {"hydrocomp_dance", {{0, 0, 0}}},
      {"hydrotest", {{0, 0, 0}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    std::unique_ptr<TTrackUnit> track;
    ASSERT_NO_THROW(track = TTrackUnit::LoadMap(c.scene, -1));
    int loaded = 0;
    for (const auto& s : track->Slots) loaded += s.Loaded ? 1 : 0;
    EXPECT_EQ(loaded, int(ReadSlots(c.scene).size()));
    for (const auto& p : c.cars) EXPECT_NEAR(GroundY(p.x, p.z), 0.0, 0.05) << p.x << ", " << p.z;
    if (std::string(c.scene) == "komis") {
      for (const char* file : {"ai/komis1.txt", "ai/komis2.txt"})
        for (const auto& p : ReadAiPath(file)) EXPECT_NEAR(GroundY(p.X, p.Z), 0.0, 0.05) << file << " " << p.X << ", " << p.Z;
    }
    track.reset();
  }
}
