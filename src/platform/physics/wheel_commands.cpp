/*
 * Folds repeated lock requests for one step into the strongest torque by size, whatever its sign,
 * until the step's commands are cleared.
 */
#include "platform/physics/wheel_commands.h"

#include <algorithm>
#include <cmath>

namespace physics {

void WheelCommand::Lock(float friction, float torqueNm) {
  Locked = true;
  LockFriction = friction;
  LockTorqueNm = std::max(LockTorqueNm, std::fabs(torqueNm));
}

void WheelCommand::ClearStepCommands() {
  DriveTorqueNm = DriveDampingNmPerRadS = BrakeDecelRadS2 = BrakeTorqueNm = LockTorqueNm = LockFriction = 0;
  Locked = false;
}

}  // namespace physics
