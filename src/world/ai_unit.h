#pragma once
// TAIUnit: the computer driver. It follows an AI path, a list of ground
// points with an optional speed cap and a marker each, by filling a car's
// controls as a player's keys would, writing the steering angle directly
// and, when it has to, the gear. It looks at nothing but its points and its
// own car: it slows where a point or a sharp turn asks for it, stops at an
// end point and backs out when it is stuck.
//
// The race steps it inside every fixed step (as the TSteppedCar controller
// of the opponent, before that car's controls and drive-train), the lobby
// and the used-car lot once a frame with the frame time.
//
// AI path files: ai/<name> (the name whole, extension included), one point
// a line "x,z,maxspeed,type" (any of , ; * x between the numbers); lines
// that are empty or start with ';' are comments. maxspeed in km/h, 0 for no
// cap; type 0 ordinary, 1 end point (the car stops there), 2 must-reach
// (the look-ahead may not skip it). At most 1001 points; further lines are
// ignored.
//
// Angles: degrees about the vertical axis, positive to the right, as the
// steering angle (Steer) and the chassis yaw are.
//
// With a Rival set (the other car of a race) the driver also passes that
// car on the left of its path and backs off behind it where it has to keep
// to the path (ai_passing.h); without one it drives as if alone.
#include <array>
#include <string>

#include "world/ai_passing.h"

class TCarUnit;

struct PathPoint {
  double x = 0, y = 0, z = 0;  // ground position; y is always 0 (only x and z are used)
  double maxspeed = 0;         // km/h; 0: no cap
  int type = 0;                // 0 ordinary, 1 end point, 2 must-reach point
};

inline constexpr int kAIPathPoints = 1001;

class TAIUnit {
 public:
  TAIUnit();
  ~TAIUnit();
  TAIUnit(const TAIUnit&) = delete;
  TAIUnit& operator=(const TAIUnit&) = delete;

  // Reads ai/<name>, from its last point to its first when reversed. A
  // missing file changes nothing. A number that cannot be read throws
  // GameError naming the file and line. A file without a single point
  // leaves one point at the origin.
  void LoadPath(const std::string& name, bool reversed);
  // The point nearest to the car in x/z (the first of equals), -1 when
  // there is none within 9999 m.
  int NearestPoint(const TCarUnit& car) const;
  // Aims at the point after the nearest one (the race, after placing the car).
  void StartFromCar(const TCarUnit& car);
  // One step of stepMs milliseconds: the car's controls, Steer and, when
  // it has to, Gear.
  void DriveStep(TCarUnit& car, double stepMs);
  // Developer overlay (with the debug overlay on): the target, the next,
  // the end and the must-reach points on screen and the driver's figures.
  void DrawAIDebug(const TCarUnit& car) const;

  int MustReachPoint = -1;  // the must-reach point being held, -1 none
  int EndPoint = -1;        // the end point the target has reached, -1 none
  // Only brakes from now on: set at the end point, or by the mode (the
  // race's finish, a disqualification). A new LoadPath clears it.
  bool Stopped = false;
  std::array<PathPoint, kAIPathPoints> Points{};
  double StuckTime = 0;    // seconds stuck at full throttle
  double ReverseTime = 0;  // seconds backing out
  bool Reversing = false;
  double CornerSpeed = 0;  // km/h: 30 with the target more than 90 degrees off the heading, else 999
  int LastPoint = 0;
  bool PathLoaded = false;
  int TargetPoint = 0;
  double dist_to_target = 0;       // m, x/z
  double point_ang_to_target = 0;  // degrees: direction from the car to the target
  double car_ang_to_target = 0;    // degrees, -180..180: that direction off the car's heading
  double ang_diff = 0;             // car_ang_to_target minus the steering before this step

  const TCarUnit* Rival = nullptr;  // the other car of the race, none when driving alone
  double PassOffset = 0;            // m across the path the driver aims, to the right; < 0 passing on the left
  TPassing Passing;                 // this step's decision about the rival

 private:
  double DistanceTo(const TCarUnit& car, int point) const;
  void DecideAboutRival(const TCarUnit& car, double stepMs);
  // Where the driver steers for a point: the point, moved PassOffset across
  // the path's direction there.
  void AimPoint(int point, double& x, double& z) const;
};

// The chassis' heading in degrees, -180..180: 0 along +z, 90 along +x.
double CarHeadingDeg(const TCarUnit& car);
