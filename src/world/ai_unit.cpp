#include "world/ai_unit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "car/car_unit.h"
#include "common/engine_objects.h"
#include "common/helpers.h"
#include "common/parsers.h"
#include "platform/gfx/mesh.h"
#include "platform/os/game_error.h"
#include "platform/os/log.h"
#include "platform/os/paths.h"
#include "platform/os/text_list.h"
#include "platform/physics/world.h"

namespace {

constexpr double kSteerRatePerMs = 0.1;   // degrees of steering per millisecond
constexpr double kCornerAngle = 90;       // a target farther off the heading is behind the car
constexpr double kCornerCap = 30;         // km/h with the target behind
constexpr double kNoCap = 999;
constexpr double kBrakeMargin = 5;        // km/h over a cap before the brake goes on
constexpr double kLookAheadBase = 15;     // m ahead at standstill
constexpr double kLookAheadPerKmh = 0.1;  // and 1 m more per 10 km/h
constexpr double kStuckSpeed = 2;         // km/h
constexpr double kStuckSeconds = 2;
constexpr double kReverseSeconds = 2;
constexpr double kEndPointReach = 4;      // m: the car stops this near its end point
constexpr double kMustReachReach = 2;     // m: a must-reach point is released this near
constexpr double kShiftUpBelowMax = 400;  // rpm under MaxRpm for a manual up-shift
constexpr double kShiftDownShare = 0.45;  // of MaxRpm for a down-shift
constexpr double kNoPointNearer = 9999;
constexpr double kPassShiftPerMs = 0.003;  // m across the path per millisecond (3 m/s)
constexpr double kPassRoomKmh = 25;        // a cap this far above the speed leaves room to pass

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// A line that holds no point: empty, blank, or starting with ';'.
bool IsComment(const std::string& line) {
  const auto first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == ';';
}

}  // namespace

double CarHeadingDeg(const TCarUnit& car) {
  // The chassis' forward axis (local +z) in the world, so a car on its side
  // or roof still has the heading it points in.
  gfx::Vec3 forward(0, 0, 1);
  if (car.ChassisMesh)
    forward = gfx::Vec3(car.ChassisMesh->GetMatrix()[2]);
  else if (TV.Physics && TV.Physics->BodyExists(car.PhysicsBody))
    forward = gfx::Vec3(TV.Physics->GetBodyMatrix(car.PhysicsBody)[2]);
  if (forward.x == 0 && forward.z == 0) return 0;
  return Degrees(std::atan2(double(forward.x), double(forward.z)));
}

TAIUnit::TAIUnit() {
  os::LogLine("TAIUnit.Create : Begin");
  Stopped = false;
  os::LogLine("TAIUnit.Create : End");
}

TAIUnit::~TAIUnit() {
  os::LogLine("TAIUnit.Destroy : Begin");
  os::LogLine("TAIUnit.Destroy : End");
}

void TAIUnit::LoadPath(const std::string& name, bool reversed) {
  os::LogLine("AI : LOADPATH");
  const std::string path = os::ProgramDir() + "AI\\" + name;
  if (name.empty() || !os::FileExists(path)) return;
  MustReachPoint = -1;
  EndPoint = -1;
  Stopped = false;
  PathLoaded = true;
  Points.fill(PathPoint{});

  const os::TextList lines = os::TextList::LoadFromFile(path);
  if (reversed) os::LogLine("AI : reversed");
  const int count = int(lines.Count());
  int filled = 0;
  for (int n = 0; n < count && filled < kAIPathPoints; ++n) {
    const int l = reversed ? count - 1 - n : n;
    const std::string& line = lines[std::size_t(l)];
    if (IsComment(line)) continue;
    RealQuad q;
    try {
      q = ParseRealQuad(line);
    } catch (const GameError& e) {
      throw GameError("ai/" + name + ": line " + std::to_string(l + 1) + ": " + e.what());
    }
    PathPoint& p = Points[std::size_t(filled++)];
    p.x = q.v[0];
    p.z = q.v[1];
    p.maxspeed = q.v[2];
    p.type = int(std::nearbyint(q.v[3]));
    if (reversed) os::LogLine("path : " + RealToText(p.x) + " " + RealToText(p.z));
  }
  // A file without a point leaves the one cleared point at the origin that
  // a new driver has, so the indices below always name a point.
  LastPoint = std::max(filled - 1, 0);
  TargetPoint = 0;
  os::LogLine("AI : LOADPATH END");
}

double TAIUnit::DistanceTo(const TCarUnit& car, int point) const {
  const PathPoint& p = Points[std::size_t(point)];
  return std::hypot(p.x - car.Position.x, p.z - car.Position.z);
}

int TAIUnit::NearestPoint(const TCarUnit& car) const {
  double best = kNoPointNearer;
  int result = -1;
  for (int i = 0; i <= LastPoint; ++i) {
    const double d = DistanceTo(car, i);
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

void TAIUnit::StartFromCar(const TCarUnit& car) {
  TargetPoint = std::clamp(NearestPoint(car) + 1, 0, LastPoint);
}

void TAIUnit::AimPoint(int point, double& x, double& z) const {
  const PathPoint& p = Points[std::size_t(point)];
  x = p.x;
  z = p.z;
  if (PassOffset == 0 || LastPoint < 1) return;
  const PathPoint& a = Points[std::size_t(point > 0 ? point - 1 : 0)];
  const PathPoint& b = Points[std::size_t(point > 0 ? point : 1)];
  const double dx = b.x - a.x, dz = b.z - a.z, length = std::hypot(dx, dz);
  if (length < 1e-6) return;
  // Right of a heading along (dx, dz) is (dz, -dx).
  x += dz / length * PassOffset;
  z += -dx / length * PassOffset;
}

void TAIUnit::DecideAboutRival(const TCarUnit& car, double stepMs) {
  Passing = {};
  if (Rival) {
    const double heading = CarHeadingDeg(car) * std::numbers::pi / 180;
    const double dx = Rival->Position.x - car.Position.x, dz = Rival->Position.z - car.Position.z;
    TRivalView view;
    view.AheadM = dx * std::sin(heading) + dz * std::cos(heading);
    view.SideM = dx * std::cos(heading) - dz * std::sin(heading);
    view.SpeedKmh = car.Speed;
    view.RivalSpeedKmh = Rival->Speed;
    // Out of the path only with room to speed up: not while braking for or
    // driving through a bend, where the path may run close to the kerb.
    const double cap = Points[std::size_t(std::clamp(TargetPoint, 0, LastPoint))].maxspeed;
    const bool freeRoad = cap == 0 || cap > car.Speed + kPassRoomKmh;
    const bool mayLeavePath = MustReachPoint == -1 && EndPoint == -1 && !Stopped && !Reversing && freeRoad;
    Passing = DecidePassing(view, PassOffset < -kPassOffsetM / 2, mayLeavePath);
  }
  ApproachValue(PassOffset, false, Passing.OffsetM, kPassShiftPerMs, kPassShiftPerMs, stepMs);
}

void TAIUnit::DriveStep(TCarUnit& car, double stepMs) {
  TCarControls& keys = car.Controls;
  car.KeepSteer = true;
  keys.ThrottleKey = keys.BrakeKey = false;
  keys.SteerLeftKey = keys.SteerRightKey = false;
  keys.GearUpRequest = keys.GearDownRequest = false;

  DecideAboutRival(car, stepMs);

  // Where the target lies, seen from the car.
  TargetPoint = std::clamp(TargetPoint, 0, LastPoint);
  const PathPoint target = Points[std::size_t(TargetPoint)];
  dist_to_target = DistanceTo(car, TargetPoint);
  double aimX = 0, aimZ = 0;
  AimPoint(TargetPoint, aimX, aimZ);
  point_ang_to_target = Degrees(std::atan2(aimX - car.Position.x, aimZ - car.Position.z));
  car_ang_to_target = WrapAngle180(point_ang_to_target - CarHeadingDeg(car));
  ang_diff = car_ang_to_target - car.Steer;

  // The wheels turn towards the target at a steady rate (backing out, to its
  // mirror image, so the nose swings round towards the target).
  const double steerTarget = Reversing ? -car_ang_to_target : car_ang_to_target;
  ApproachValue(car.Steer, false, steerTarget, kSteerRatePerMs, kSteerRatePerMs, stepMs);
  car.Steer = std::clamp(car.Steer, -car.SteerLimit, car.SteerLimit);

  CornerSpeed = std::fabs(car_ang_to_target) > kCornerAngle ? kCornerCap : kNoCap;

  // Pedals: the point's cap first, then the corner's; a few km/h over a cap
  // the car only coasts, beyond that it brakes.
  if (car.Speed > target.maxspeed && target.maxspeed != 0)
    keys.BrakeKey = car.Speed > target.maxspeed + kBrakeMargin;
  else if (car.Speed > CornerSpeed)
    keys.BrakeKey = car.Speed > CornerSpeed + kBrakeMargin;
  else if (!Stopped)
    keys.ThrottleKey = true;
  // Not into the back of the other car.
  if (Passing.LiftThrottle) keys.ThrottleKey = false;
  if (Passing.Brake) keys.BrakeKey = true;

  // The look-ahead reaches farther the faster the car goes; one point a step.
  if (car.Speed * kLookAheadPerKmh + kLookAheadBase > dist_to_target) ++TargetPoint;
  TargetPoint = std::min(TargetPoint, LastPoint);

  // Full throttle, clutch closed and not moving: stuck against something.
  if (car.Throttle == 1 && car.Speed < kStuckSpeed && car.ClutchOpen == 0 && !Reversing) {
    StuckTime += stepMs / 1000;
    if (StuckTime > kStuckSeconds) Reversing = true;
  } else {
    StuckTime = 0;
  }
  if (Reversing) {
    car.Gear = -1;
    ReverseTime += stepMs / 1000;
    if (ReverseTime > kReverseSeconds) {
      Reversing = false;
      car.Gear = 1;
    }
  } else {
    ReverseTime = 0;
  }

  const int marker = Points[std::size_t(TargetPoint)].type;
  if (marker == 1) EndPoint = TargetPoint;
  if (marker == 2) MustReachPoint = TargetPoint;

  if (EndPoint != -1) {
    dist_to_target = DistanceTo(car, EndPoint);
    if (dist_to_target < kEndPointReach) Stopped = true;
    TargetPoint = EndPoint;
  }
  if (MustReachPoint != -1) {
    dist_to_target = DistanceTo(car, MustReachPoint);
    if (dist_to_target > kMustReachReach)
      TargetPoint = MustReachPoint;
    else if (dist_to_target < kMustReachReach)
      MustReachPoint = -1;
  }

  if (Stopped) {
    keys.ThrottleKey = false;
    keys.BrakeKey = true;
  }

  if (!car.AutoGearbox && !Stopped) {
    if (car.WheelRpm > car.MaxRpm - kShiftUpBelowMax && car.ShiftTimer == 1 && car.Gear >= 1 && car.ClutchOpen == 0)
      keys.GearUpRequest = true;
    else if (car.WheelRpm < kShiftDownShare * car.MaxRpm && car.Gear > 1 && car.ShiftTimer == 1)
      keys.GearDownRequest = true;
  }
  if (car.Gear == 0 && car.AutoGearbox) car.Gear = 1;
}
