// The track's checkpoint and line queries: which checkpoint a car is at,
// who leads, and whether a car touches the start, finish or a barrier line.
#include <algorithm>
#include <cmath>
#include <limits>

#include "car/car_unit.h"
#include "platform/gfx/mesh.h"
#include "world/track_unit.h"

namespace {

constexpr double kNothingNearer = 9999;  // a checkpoint this far or farther is never nearest
constexpr double kLineGate = 70;         // lines are tested only this near their first point
constexpr double kBandHalf = 0.75;       // the line band around the chassis origin's height
constexpr int kBandSegments = 11;
constexpr double kNoCarReaches = 15;     // m from its origin that no car's body reaches

double Distance2D(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// x/z distance from p to the segment a-b.
double DistanceToSegment2D(const Vector3& p, const Vector3& a, const Vector3& b) {
  const double dx = b.x - a.x, dz = b.z - a.z;
  const double len2 = dx * dx + dz * dz;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

bool HasFinishLine(const TTrackUnit& track) { return track.FinishLine[0].x != 0; }

// How far the chassis reaches from its origin: measured when the car was
// built, else (a chassis made some other way) from the mesh now.
double ChassisReach(const TCarUnit& car) {
  if (car.ChassisRadius > 0) return car.ChassisRadius;
  gfx::Vec3 centre;
  float radius = 0;
  car.ChassisMesh->WorldSphere(centre, radius);
  return radius + glm::length(centre - car.ChassisMesh->GetPosition());
}

}  // namespace

int TTrackUnit::GetNearestCheck(const TCarUnit& car) const {
  // Squared distances order the checkpoints alike, without a root each.
  double best = kNothingNearer * kNothingNearer;
  int result = -1;
  for (int i = 0; i <= LastCheckpoint; ++i) {
    const double dx = car.Position.x - Checkpoints[i].x, dz = car.Position.z - Checkpoints[i].z;
    const double d = dx * dx + dz * dz;
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

double TTrackUnit::CheckDistance2D(const TCarUnit& car, int index) const {
  if (index < 0 || index > LastCheckpoint) return std::numeric_limits<double>::infinity();
  return Distance2D(car.Position, Checkpoints[index]);
}

void TTrackUnit::RefreshNearestCheck(TCarUnit& car) const {
  car.nearest_check = GetNearestCheck(car);
  car.nearest_check_dist = CheckDistance2D(car, car.nearest_check);
}

int TTrackUnit::CompareRacePositions(TCarUnit& player, TCarUnit& opponent,
                                     const std::array<bool, 2>& finished) const {
  RefreshNearestCheck(player);
  if (finished[0]) return 1;
  if (finished[1]) return 2;
  RefreshNearestCheck(opponent);
  const int a = player.nearest_check, b = opponent.nearest_check;
  if (a != b) return (Reversed ? b > a : b < a) ? 1 : 2;
  const int next = Reversed ? a - 1 : a + 1;
  if (next >= 0 && next <= LastCheckpoint) {
    return CheckDistance2D(player, next) < CheckDistance2D(opponent, next) ? 1 : 2;
  }
  // Both at the route's last checkpoint: there is no next one to measure
  // by, so the finish line itself decides.
  if (!HasFinishLine(*this)) return 2;
  const double toFinishA = DistanceToSegment2D(player.Position, FinishLine[0], FinishLine[1]);
  const double toFinishB = DistanceToSegment2D(opponent.Position, FinishLine[0], FinishLine[1]);
  return toFinishA < toFinishB ? 1 : 2;
}

bool TTrackUnit::LineTouchesCar(const Vector3& p1, const Vector3& p2, const TCarUnit& car) const {
  if (!car.ChassisMesh) return false;
  const gfx::Mesh& chassis = *car.ChassisMesh;
  // Lines far from the car are the common case (the finish is tested every
  // step in its last 70 m): no vertex is looked at for them.
  const gfx::Vec3 origin = chassis.GetPosition();
  if (DistanceToSegment2D({origin.x, origin.y, origin.z}, p1, p2) > kNoCarReaches) return false;
  // Nor can a line that passes outside the chassis' bounding sphere.
  if (DistanceToSegment2D({origin.x, origin.y, origin.z}, p1, p2) > ChassisReach(car)) return false;
  const float base = float(origin.y - kBandHalf);
  const gfx::Vec3 step(0, float(2 * kBandHalf / (kBandSegments - 1)), 0);
  return chassis.CollisionStack({float(p1.x), base, float(p1.z)}, {float(p2.x), base, float(p2.z)}, step,
                                kBandSegments);
}

bool TTrackUnit::CarOnFinishLine(const TCarUnit& car) const {
  if (!HasFinishLine(*this) || Distance2D(FinishLine[0], car.Position) > kLineGate) return false;
  return LineTouchesCar(FinishLine[0], FinishLine[1], car);
}

bool TTrackUnit::CarOnBoundLine(const TCarUnit& car) const {
  bool touches = false;
  if (Distance2D(BoundLines[0], car.Position) < kLineGate)
    touches = LineTouchesCar(BoundLines[0], BoundLines[1], car);
  if (Distance2D(BoundLines[2], car.Position) < kLineGate)
    touches = touches || LineTouchesCar(BoundLines[2], BoundLines[3], car);
  return touches;
}

bool TTrackUnit::CarOnStartLine(const TCarUnit& car) const {
  return LineTouchesCar(StartLine[0], StartLine[1], car);
}

Vector3 TTrackUnit::GetCarPlace(int index) const { return CarPlace[index == 2 ? 1 : 0]; }

double TTrackUnit::GetCarHeading(int index) const { return CarHeading[index == 2 ? 1 : 0]; }
