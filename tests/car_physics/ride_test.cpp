// How the shipped cars ride on their springs: every body at rest stands
// with its wheels where its arches expect them (stock and fully lowered),
// mid-travel, and still; hard braking and a kerb taken at speed stay off
// the bump stops and die away instead of bouncing on.
#include <cstdio>

#include "car_physics/driving_fixture.h"
#include "car/part_file.h"
#include "platform/os/file_list.h"

namespace {

using namespace car_physics_test;

// Adds suspension readings to the driving fixture. A test builds a car, brings it to the state it
// needs, and hands it to Watch, which calls the test's hook before every step, so controls written
// there act in that same step. The returned Trace holds the peak travel of the whole run but the
// height range of its last second only, which tells a bump that was absorbed from a body still
// bouncing. Tests that go through several cars take each one out of the world before building the
// next at the same spot.
class CarRide : public DrivingTest {
 protected:
  double Compression(TCarUnit& car, int wheel) { return CornerWheelStates(car)[wheel].CompressionM; }
  // Most travel any wheel used over the run, and the body's height range
  // over its last second.
  struct Trace {
    // Lo and Hi start far outside real heights, so the first sample replaces both.
    double MaxCompression = 0, Lo = 1e9, Hi = -1e9;
  };
  template <class F>
  Trace Watch(TCarUnit& car, double seconds, F each) {
    Trace t;
    const int steps = int(seconds * 120);
    for (int i = 0; i < steps; ++i) {
      each();
      Step();
      for (int w = 0; w < 4; ++w) t.MaxCompression = std::max(t.MaxCompression, Compression(car, w));
      // The last 120 steps are one second: a four-second watch takes 480 steps and samples the
      // height from step 360 on.
      if (i >= steps - 120) {
        t.Lo = std::min<double>(t.Lo, Where(car).y);
        t.Hi = std::max<double>(t.Hi, Where(car).y);
      }
    }
    return t;
  }
};

TEST_F(CarRide, EveryBodyRestsAtItsDesignHeightWithHalfItsTravelLeft) {
  std::vector<std::string> bodies;
  // Names with a dot are files with an extension, not bodies, and are left out.
  for (const std::string& n : os::ListFiles(PartFolder("body") + "*"))
    if (n.find('.') == std::string::npos) bodies.push_back(n);
  ASSERT_GE(bodies.size(), 6u);
  for (const std::string& body : bodies) {
    const std::vector<std::string> engines = os::ListFiles(PartFolder("engine") + body + "*");
    ASSERT_FALSE(engines.empty()) << body;
    for (const char* height : {"", "-160"}) {
      SCOPED_TRACE(body + " " + height);
      TCarUnit& car = Build(body, engines.front());
      if (*height) {
        car.LoadSuspMod(height);
        // Build attached the wheels with the stock suspension, so they are attached again with the
        // new figures, and the body is placed again to settle from the same drop.
        AttachCarWheels(car);
        PlaceCarBody(car, 0, car.TireRadius - car.TireY + 0.5, 0, 0);
      }
      const Trace t = Watch(car, 4, [] {});
      const double design = car.TireRadius - car.TireY;  // body height with the wheels at TireY
      std::printf("%-9s %-5s rests at %+.3f m (design %+.3f), travel used %.3f / %.3f of %.2f m\n", body.c_str(),
                  height, Where(car).y, design, Compression(car, 0), Compression(car, 2), car.SuspLength);
      EXPECT_NEAR(Where(car).y, design, 0.015) << "the wheels should sit in their arches";
      for (int w = 0; w < 4; ++w) {
        EXPECT_TRUE(CornerWheelStates(car)[w].OnGround) << "wheel " << w;
        // With 0.20 m of travel the wheel has to rest between 0.07 and 0.13 m.
        EXPECT_GT(Compression(car, w), 0.35 * car.SuspLength) << "wheel " << w << " hangs near full droop";
        EXPECT_LT(Compression(car, w), 0.65 * car.SuspLength) << "wheel " << w << " sits near the bump stop";
      }
      EXPECT_LT(t.Hi - t.Lo, 0.003) << "still bobbing after three seconds";
      EXPECT_LT(std::fabs(TV.Physics->GetBodyLinearVelocity(car.PhysicsBody).y), 0.01);
      // The body goes before its car: TearDown removes only the bodies of cars still in cars_, and
      // one left behind would stand where the next car is placed.
      RemoveCarBody(car);
      cars_.pop_back();
    }
  }
}

TEST_F(CarRide, HardBrakingFromHundredStaysOffTheBumpStops) {
  for (const char* engine : {"esperon_v8big", "tacana_r4"}) {  // the heaviest and the lightest body
    SCOPED_TRACE(engine);
    // The body's name is the part before the underscore: "esperon_v8big" gives "esperon".
    TCarUnit& car = Build(std::string(engine).substr(0, std::string(engine).find('_')), engine);
    Run(1);
    car.Controls.ThrottleKey = true;
    // RunUntil returns -1 when the time runs out, so a car that never reaches 100 km/h ends the
    // test here.
    ASSERT_GT(RunUntil(30, [&] { return car.Speed >= 100; }), 0);
    car.Controls.ThrottleKey = false;
    car.Controls.BrakeKey = true;
    double pitch = 0;
    const Trace t = Watch(car, 6, [&] {
      pitch = std::max(pitch, std::fabs(double(TV.Physics->GetBodyRotation(car.PhysicsBody).x)));
    });
    std::printf("%s braking from 100: most travel used %.3f of %.2f m, pitch up to %.1f deg\n", engine,
                t.MaxCompression, car.SuspLength, pitch);
    EXPECT_LT(car.Speed, 0.5);
    EXPECT_LT(t.MaxCompression, 0.9 * car.SuspLength);
    EXPECT_LT(pitch, 5) << "nose-dive";
    EXPECT_LT(t.Hi - t.Lo, 0.003) << "still rocking after it stopped";
    RemoveCarBody(car);
    cars_.pop_back();
  }
}

TEST_F(CarRide, AKerbAtFortyIsSoakedUpAndDiesAway) {
  // A 6 cm kerb across the road: up over 20 cm, 4 m along, down again.
  std::vector<physics::Vec3> v;
  std::vector<std::uint32_t> idx;
  const float profile[][2] = {{20, 0}, {20.2f, 0.06f}, {24.2f, 0.06f}, {24.4f, 0}};
  for (const auto& p : profile) {
    // Each profile point becomes an edge 8 m wide, raised 1 mm so that the strip does not coincide
    // with the ground mesh.
    v.push_back({-4, p[1] + 0.001f, p[0]});
    v.push_back({4, p[1] + 0.001f, p[0]});
  }
  for (std::uint32_t k = 0; k + 1 < 4; ++k) {
    const std::uint32_t a = 2 * k;
    // Two triangles join each edge to the next. For k = 1, a is 2 and they are (2, 4, 3) and (3,
    // 4, 5).
    idx.insert(idx.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  TV.Physics->SetBodyMaterial(TV.Physics->CreateStaticMeshBody(v, idx, false), PhysicsMaterials.Terrain);
  TCarUnit& car = Build("bellamar", "bellamar_v8", 0, -40);
  Run(1);
  car.Controls.ThrottleKey = true;
  ASSERT_GT(RunUntil(20, [&] { return car.Speed >= 40; }), 0);
  car.Controls.ThrottleKey = false;
  ASSERT_LT(Where(car).z, 15) << "the kerb must still lie ahead";
  double rise = 0;
  const Trace t = Watch(car, 8, [&] {
    // The throttle holds about 40 km/h over the kerb, which ends at 24.4 m, and is let go for good
    // at 30 m, so the last second is a plain coast on flat ground.
    car.Controls.ThrottleKey = car.Speed < 40 && Where(car).z < 30;
    rise = std::max(rise, double(Where(car).y));
  });
  std::printf("bellamar_v8 over a 6 cm kerb at 40 km/h: most travel used %.3f of %.2f m, body up to %+.3f m\n",
              t.MaxCompression, car.SuspLength, rise);
  EXPECT_GT(Where(car).z, 40) << "it drove on past the kerb";
  EXPECT_LT(t.MaxCompression, 0.9 * car.SuspLength) << "bottomed out on the kerb";
  // The allowance is 0.12 m above the resting height, twice the height of the kerb.
  EXPECT_LT(rise, car.TireRadius - car.TireY + 0.12) << "thrown up by the kerb";
  EXPECT_LT(t.Hi - t.Lo, 0.003) << "still bouncing long after the kerb";
  for (int w = 0; w < 4; ++w) EXPECT_TRUE(CornerWheelStates(car)[w].OnGround) << "wheel " << w;
}

}  // namespace
