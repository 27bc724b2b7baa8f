#include "world/ai_passing.h"

#include <cmath>

namespace {

constexpr double kCarWidthLane = 2.4;     // m: a car this far to either side is in our lane
constexpr double kAlongside = 5;          // m ahead or behind: next to each other
constexpr double kAlongsideSide = 4;      // m to the side, at most
constexpr double kLeftOfUs = 0.8;         // m: a car this far left of our heading is on our left
constexpr double kPassedBehind = 4;       // m: a passed car this far behind lets us back onto the path
constexpr double kLookBase = 8;           // m: a car this near ahead is in the way at any speed
constexpr double kLookSeconds = 0.8;      // and as far as we drive in this time
constexpr double kFollowBase = 4;         // m: closer than this (plus the time below) we stop closing in
constexpr double kFollowSeconds = 0.6;
constexpr double kBrakeBase = 3;          // m: and closer than this (plus the time below) we brake
constexpr double kBrakeSeconds = 0.3;
constexpr double kBrakeFaster = 5;        // km/h faster than the car ahead before braking
constexpr double kNotSlower = 2;          // km/h: a car ahead going this much faster is not passed

}  // namespace

TPassing DecidePassing(const TRivalView& r, bool passing, bool mayLeavePath) {
  TPassing out;
  const double mps = std::fabs(r.SpeedKmh) / 3.6;
  const bool inLane = std::fabs(r.SideM) < kCarWidthLane;
  const bool ahead = r.AheadM > 0;
  // A car ahead that is already over to the left is not passed on that side.
  const bool onTheLeft = r.SideM < -kLeftOfUs;
  if (mayLeavePath) {
    const double reach = kLookBase + kLookSeconds * mps;
    const bool inTheWay =
        ahead && r.AheadM < reach && inLane && !onTheLeft && r.SpeedKmh + kNotSlower >= r.RivalSpeedKmh;
    const bool stillBeside = passing && r.AheadM > -kPassedBehind && r.AheadM < reach;
    const bool abreastOnRight = std::fabs(r.AheadM) < kAlongside && r.SideM > 0 && r.SideM < kAlongsideSide;
    if (inTheWay || stillBeside || abreastOnRight) {
      out.OffsetM = -kPassOffsetM;
      return out;
    }
  }
  // Staying on the path: not into the back of the car ahead, and not into a
  // bend abreast of one that is a little ahead (both would want the one
  // line): the one behind drops back.
  const bool closing = r.SpeedKmh > r.RivalSpeedKmh;
  const bool following = ahead && inLane && closing && r.AheadM < kFollowBase + kFollowSeconds * mps;
  const bool abreast = ahead && r.AheadM < kAlongside && std::fabs(r.SideM) < kAlongsideSide;
  out.LiftThrottle = following || (abreast && !mayLeavePath);
  out.Brake = (following && r.AheadM < kBrakeBase + kBrakeSeconds * mps && r.SpeedKmh > r.RivalSpeedKmh + kBrakeFaster) ||
              (abreast && !mayLeavePath && inLane);
  return out;
}
