// physics.ini's solver and friction codes become the world's solver passes
// and friction directions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "car/car_physics.h"
#include "platform/physics/world.h"

namespace {

// Each case writes its two codes to a temporary ini file, loads it with ReadPhysicsSettings, and
// checks the global PhysicsSettings and the pass count a World reports after being given it.
// Solver codes 0, 1 and 2 stand for 20, 10 and 2 passes, 10 is taken as it is, and 500 comes out
// as 64.
TEST(PhysicsSettings, SolverAndFrictionCodesBecomePassesAndDirections) {
  struct Case {
    int solverCode, frictionCode;
    int passes;
    bool twoDirections;
  } cases[] = {{0, 0, 20, true}, {1, 1, 10, false}, {2, 0, 2, true}, {10, 0, 10, true}, {500, 3, 64, false}};
  const TPhysicsSettings saved = PhysicsSettings;
  const std::string path = (std::filesystem::temp_directory_path() / ("halvex_physics_codes_" + std::to_string(::getpid()) + ".ini")).string();
  for (const Case& c : cases) {
    {
      // The inner block closes the stream, so the text is on disk before it is read.
      std::ofstream out(path);
      out << "[general]\nSetSolverModel=" << c.solverCode << "\nSetFrictionModel=" << c.frictionCode << "\n";
    }
    ReadPhysicsSettings(path);
    EXPECT_EQ(PhysicsSettings.SolverIterations, c.passes) << "solver code " << c.solverCode;
    EXPECT_EQ(PhysicsSettings.TwoFrictionDirections, c.twoDirections) << "friction code " << c.frictionCode;
    physics::World world;
    world.SetSolverIterations(PhysicsSettings.SolverIterations);
    EXPECT_EQ(world.SolverIterations(), c.passes);
  }
  std::filesystem::remove(path);
  // The settings are global, so they are put back for the tests that follow.
  PhysicsSettings = saved;
}

}  // namespace
