// Every body, engine and opponent the game ships loads, builds its figures
// and makes sense: a career can start with 14000 and the best cars cost
// about 100000.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "car/car_unit.h"
#include "car/opponents.h"
#include "car/part_file.h"
#include "platform/os/file_list.h"
#include "platform/os/paths.h"
#include "career/profiles.h"

namespace {

// Loads the real content folder in place of test files and holds every combination that can be met
// in play to broad limits. A car goes through loading, then its mods, then its computed figures,
// and only then to ExpectSane. Besides the cars, the tests check that part files which are named
// by a numbered pattern exist without gaps, and that the opponent lists are complete and ordered
// by strength. The program folder, the path cache and OpponentTable are global, so they are set
// afresh before each test.
class ShippedCars : public ::testing::Test {
 protected:
  void SetUp() override {
    os::SetProgramDir(std::string(HALVEX_SOURCE_DIR) + "/content/");
    // Paths looked up under an earlier program folder must not be reused for this one.
    os::ClearPathCache();
    OpponentTable = TOpponentTable();
  }
  static std::vector<std::string> Parts(const std::string& kind, const std::string& pattern = "*") {
    std::vector<std::string> out;
    for (const std::string& n : os::ListFiles(PartFolder(kind) + pattern))
      if (n.find('.') == std::string::npos) out.push_back(n);
    return out;
  }
  static bool Exists(const std::string& kind, const std::string& name) {
    // An empty name counts as present, because an opponent may leave a part out. Where a part is
    // required, the caller checks for an empty name as well.
    return name.empty() || PartFile(kind, name).Exists();
  }
  static void ExpectSane(const TCarUnit& car, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NE(car.BodyName, "-");
    EXPECT_NE(car.EngineName, "-");
    EXPECT_GE(car.BodyMass, 1000);
    EXPECT_LE(car.BodyMass, 2600);
    EXPECT_GE(car.MaxPower, 90);
    EXPECT_LE(car.MaxPower, 650);
    EXPECT_GE(car.MaxTorque, 150);
    EXPECT_LE(car.MaxTorque, 1000);
    // Power is torque times engine speed, so its peak cannot lie at a lower speed than the torque
    // peak. The minus one lets the two coincide.
    EXPECT_GT(car.MaxPowerRpm, car.MaxTorqueRpm - 1);
    EXPECT_LT(car.MaxRpm, 9000);
    EXPECT_GE(car.TopGear, 3);
    EXPECT_GT(car.DiffRatio, 2.5);
    EXPECT_GT(car.TireRadius, 0.25);
    EXPECT_LE(car.TireRadius, car.MaxTireSize) << "the tire must fit the arch";
    EXPECT_GT(car.CarValue, 0);
    EXPECT_GT(car.TireXFront, 0.5);
    EXPECT_GT(car.TireZFront, 0.5);
    // The car's front points along +z, so the rear axle has a negative z and the exhaust a still
    // lower one.
    EXPECT_LT(car.TireZRear, -0.5);
    EXPECT_LT(car.ExhaustPos.z, car.TireZRear) << "exhaust at the back";
  }
};

TEST_F(ShippedCars, EveryBodyWithEveryEngine) {
  const std::vector<std::string> bodies = Parts("body");
  ASSERT_GE(bodies.size(), 6u);
  // The start value is far above the limit checked at the end, so the test fails if no car was
  // priced.
  int cheapest = 1 << 30, dearest = 0;
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    // Engines belong to a body by name prefix: solano_v8 belongs to solano. Gearboxes and
    // differentials follow the same rule below.
    const std::vector<std::string> engines = Parts("engine", body + "*");
    EXPECT_GE(engines.size(), 2u);
    EXPECT_TRUE(Exists("rim", body));
    EXPECT_TRUE(Exists("tire", body));
    EXPECT_TRUE(Exists("susp", body));
    EXPECT_TRUE(Exists("gearbox", body));
    EXPECT_TRUE(Exists("diff", body));
    EXPECT_GE(Parts("gearbox", body + "*").size(), 3u) << "stock and shop gearboxes";
    EXPECT_GE(Parts("diff", body + "*").size(), 3u);
    for (const std::string& engine : engines) {
      TCarUnit car;
      // This also picks the gearbox, differential and engine sound, which are checked next.
      car.LoadNamedCar(body, engine);
      EXPECT_TRUE(Exists("gearbox", car.GearboxFile)) << car.GearboxFile;
      EXPECT_TRUE(Exists("diff", car.DiffFile)) << car.DiffFile;
      const std::string sound = car.EngineSound;
      EXPECT_TRUE(sound == "r4" || sound == "v6" || sound == "v8") << sound;
      // Mods are applied before the figures are worked out, so ExpectSane judges the finished car.
      // The other tests here keep the same five calls in the same order.
      car.ApplyBodyMods();
      car.ApplyEngineMods();
      car.UpdatePerformance();
      car.UpdatePeakTorque();
      car.UpdateCarValue();
      ExpectSane(car, engine);
      cheapest = std::min(cheapest, car.CarValue);
      dearest = std::max(dearest, car.CarValue);
    }
  }
  // The limit leaves a new player 2000 of the 14000 to spend after buying the cheapest car.
  EXPECT_LE(cheapest, 12000) << "a new career starts with 14000";
  EXPECT_GE(dearest, 80000);
  EXPECT_LE(dearest, 120000);
}

TEST_F(ShippedCars, ShopCataloguesAreComplete) {
  for (const char* prefix : {"camshaft", "head", "fuel", "intake", "ex"}) {
    std::set<int> classes;
    for (const std::string& mod : Parts("engine\\mod", std::string(prefix) + "*"))
      classes.insert(PartFile("engine\\mod", mod).Int("minclass", 1));
    // A set drops duplicates, so each kind needs at least one mod of every class and none outside
    // 1 to 3. A file without the key counts as class 1.
    EXPECT_EQ(classes, (std::set<int>{1, 2, 3})) << prefix;
  }
  // The names carry the sign, from dist-45 through dist0 to dist45, 19 files in steps of 5.
  for (int n = -45; n <= 45; n += 5) EXPECT_TRUE(PartFile("body\\mod", "dist" + std::to_string(n)).Exists()) << n;
  for (int s = 1; s <= 9; ++s) EXPECT_TRUE(PartFile("body\\mod", "special" + std::to_string(s)).Exists()) << s;
  for (int w = 165; w <= 255; w += 10) EXPECT_TRUE(PartFile("tire\\mod", std::to_string(w)).Exists()) << w;
  // Profiles share a folder with the widths above; the underscore tells them apart.
  for (int p = 20; p <= 90; p += 5) EXPECT_TRUE(PartFile("tire\\mod", "_" + std::to_string(p)).Exists()) << p;
  for (int i = 0; i <= 3; ++i) {
    EXPECT_TRUE(PartFile("tire\\mod", "stripe" + std::to_string(i)).Exists()) << i;
    EXPECT_TRUE(PartFile("tire\\mod", "comp" + std::to_string(i)).Exists()) << i;
  }
  // Counts downwards because the names are zero or negative: 0, -10 and so on to -160.
  for (int h = 0; h >= -160; h -= 10) EXPECT_TRUE(PartFile("susp\\mod", std::to_string(h)).Exists()) << h;
  std::set<int> pumps;
  // The default of 0 is not in the expected set, so a kit without a pump key fails the check.
  for (const std::string& kit : Parts("hydros")) pumps.insert(PartFile("hydros", kit).Int("pump", 0));
  EXPECT_EQ(pumps, (std::set<int>{1, 2, 3, 4}));
  EXPECT_GE(Parts("rim", "_common_*").size(), 6u);
  EXPECT_GE(Parts("tire", "_common_*").size(), 1u);
}

TEST_F(ShippedCars, EveryOpponentLoadsAndTheLadderClimbs) {
  // Declared outside the track loop, so a nick used in two different lists is caught too.
  std::set<std::string> nicks;
  for (int track = 1; track <= 4; ++track) {
    const std::string list = "list" + std::to_string(track);
    SCOPED_TRACE(list);
    // Sorted, because the ladder check at the end compares the first entry with the last.
    LoadOpponentList(list, true, true);
    // Stops here on a missing list, whose count would be -1, before anything is indexed.
    ASSERT_GE(OpponentCount, 25);
    ASSERT_LE(OpponentCount, 40);
    for (int i = 1; i <= OpponentCount; ++i) {
      const TOpponentEntry& e = Opponents[i];
      SCOPED_TRACE(e.Nick);
      EXPECT_NE(e.Nick, "noname");
      EXPECT_TRUE(nicks.insert(e.Nick).second) << "nicks are unique across the lists";
      EXPECT_TRUE(Exists("body", e.Body) && !e.Body.empty());
      EXPECT_TRUE(Exists("engine", e.Engine) && !e.Engine.empty());
      // rfind with position 0 can only match at the start, so this is a prefix test.
      EXPECT_EQ(e.Engine.rfind(e.Body, 0), 0u) << "an engine of its own body";
      for (const std::string& m : e.EngineMods) EXPECT_TRUE(Exists("engine\\mod", m)) << m;
      for (const std::string& m : e.TireMods) EXPECT_TRUE(Exists("tire\\mod", m)) << m;
      EXPECT_TRUE(Exists("rim", e.Rim) && Exists("tire", e.Tire) && Exists("diff", e.Diff) &&
                  Exists("gearbox", e.Gearbox) && Exists("susp", e.Susp) && Exists("susp\\mod", e.SuspMod) &&
                  Exists("hydros", e.Hydros));
      TCarUnit car;
      car.LoadFromOpponentEntry(i);
      // The spacer name is worked out from the tire width, so an unusual width could ask for a
      // file that does not exist.
      EXPECT_TRUE(Exists("body\\mod", car.BodyMods[0])) << car.BodyMods[0];
      car.ApplyBodyMods();
      car.ApplyEngineMods();
      car.UpdatePerformance();
      car.UpdatePeakTorque();
      car.UpdateCarValue();
      ExpectSane(car, e.Nick);
    }
    // Only the two ends are compared: the last car must be strictly stronger than the first, while
    // neighbours may be equal.
    EXPECT_LT(Opponents[1].PowerToMass, Opponents[OpponentCount].PowerToMass);
  }
}

TEST_F(ShippedCars, MenuCarIsAFullyDressedLowrider) {
  TCarUnit car;
  car.LoadFromOpponentFile("menu/car.ini", 1);
  car.ApplyBodyMods();
  car.ApplyEngineMods();
  car.UpdatePerformance();
  car.UpdatePeakTorque();
  car.UpdateCarValue();
  ExpectSane(car, "menu car");
  // What makes it a lowrider: at least one hydraulic pump on top of the ordinary limits.
  EXPECT_GT(car.PumpCount, 0);
  EXPECT_TRUE(Exists("body\\mod", car.BodyMods[0]));
}

}  // namespace
