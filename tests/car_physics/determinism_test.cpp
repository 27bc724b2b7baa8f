// The simulation is deterministic: a shipped car driven by a fixed script of
// inputs for 30 simulated seconds on the flat ground ends in exactly the
// same place every run. The hash of the chassis transforms along the way is
// stored here; a change that alters the simulation (physics, drive-train,
// controls, step order) changes it, and the test says so. When such a change
// is meant, run the test, check the car still drives as before, and store
// the new value it prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "car_physics/driving_fixture.h"
#include "platform/physics/world.h"

namespace car_physics_test {
namespace {

constexpr std::uint64_t kStoredHash = 15113951574030733455ull;

// FNV-1a over the bytes of the values, in order.
struct Fnv1a {
  std::uint64_t Value = 1469598103934665603ull;
  void Add(float f) {
    unsigned char bytes[sizeof f];
    std::memcpy(bytes, &f, sizeof f);
    for (unsigned char b : bytes) {
      Value ^= b;
      Value *= 1099511628211ull;
    }
  }
};

// The script: full throttle, weaving, a brake stop, reverse, handbrake turns.
void ScriptedControls(TCarUnit& car, int step) {
  const double t = step / 120.0;
  TCarControls& c = car.Controls;
  c = TCarControls{};
  if (t < 12) {
    c.ThrottleKey = true;
    c.SteerLeftKey = std::fmod(t, 4) > 2.5 && std::fmod(t, 4) < 3.2;
    c.SteerRightKey = std::fmod(t, 4) > 0.8 && std::fmod(t, 4) < 1.4;
  } else if (t < 16) {
    c.BrakeKey = true;
  } else if (t < 20) {
    if (t < 16.1) car.Gear = -1;
    c.ThrottleKey = true;
    c.SteerRightKey = t > 18;
  } else {
    if (t < 20.1) car.Gear = 1;
    c.ThrottleKey = true;
    c.SteerLeftKey = std::fmod(t, 3) < 1.2;
    c.HandbrakeKey = std::fmod(t, 3) > 0.9 && std::fmod(t, 3) < 1.3;
  }
}

TEST_F(DrivingTest, AScriptedDriveGivesTheSameChassisPathEveryRun) {
  TCarUnit& car = Build("bellamar", "bellamar_v8");
  car.AutoGearbox = true;
  Fnv1a hash;
  for (int step = 0; step < 120 * 30; ++step) {
    ScriptedControls(car, step);
    Step();
    if (step % 10 == 0) {
      const glm::mat4 m = TV.Physics->GetBodyMatrix(car.PhysicsBody);
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row) hash.Add(m[col][row]);
    }
  }
  const physics::Vec3 end = Where(car);
  EXPECT_GT(glm::length(glm::vec2(end.x, end.z)), 50.0f) << "the script should take the car far from the start";
  EXPECT_EQ(hash.Value, kStoredHash) << "the simulation changed; the new hash is " << hash.Value
                                     << " (end at " << end.x << ", " << end.y << ", " << end.z << ")";
}

}  // namespace
}  // namespace car_physics_test
