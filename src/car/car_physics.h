#pragma once
// The car's physics: the world's set-up from data\global\physics.ini, the
// chassis body, the four wheels and the placement of a car, the mesh
// updates from the simulation, and the collision checks of a driving frame.
// The drive-train (driver inputs to torque, brakes and steering) is in
// drivetrain.h.
#include <array>
#include <string>
#include <vector>

#include "common/parsers.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/wheel_commands.h"

class TCarUnit;
namespace physics {
class World;
struct WheelDesc;
}  // namespace physics

// One material pair's values as physics.ini gives them.
struct TPhysicsPair {
  double Static = 0, Kinetic = 0, Bounciness = 0, Softness = 0;
};

// data\global\physics.ini. Every value defaults to 0 except where noted;
// the keys after the two material pairs tune the vehicle model and default
// to ordinary road-car figures.
struct TPhysicsSettings {
  // The contact solver's effort, from the file's solver and friction codes
  // (SetSolverModel: 0 exact, 20 passes; 1 adaptive, 10; n >= 2, n passes up
  // to 64. SetFrictionModel: 0 two friction directions per contact, 1 one).
  int SolverIterations = 20;
  bool TwoFrictionDirections = true;
  double Gravity = 0;                  // along y; also divides WheelLoad
  double LinearDamping = 0, AngularDamping = 0;
  Vector3 Inertia{1, 1, 1};            // the body's inertia is BodyMass times these
  double AccDamping = 0, TurnDamping = 0;
  TPhysicsPair Chassis, ChassisToRoad;
  double DragArea = 0.8;               // m2, drag coefficient times frontal area
  double AirDensity = 1.2;             // kg/m3
  double RollingResistance = 0.015;    // share of the wheel load
  double EngineInertia = 0.15;         // kg m2 of crank and flywheel, felt through the gears
  int SubSteps = 4;                    // vehicle sub-steps per 1/120 s step
};
extern TPhysicsSettings PhysicsSettings;

// Materials created at start-up.
struct TPhysicsMaterials {
  physics::MaterialId Terrain, Chassis, Tire;
};
extern TPhysicsMaterials PhysicsMaterials;

// Reads the file (leniently: a missing file or key keeps the default).
// Throws GameError for a malformed inertia vector.
void ReadPhysicsSettings(const std::string& path);
// What start-up does to the world once the settings are read: models,
// gravity, bounds, the three materials and their interactions.
void SetUpPhysicsWorld(physics::World& world);
// The process-wide world (TV.Physics, made by the engine owner); throws
// GameError when there is none.
physics::World& PhysicsWorld();
// Whether cars get bodies: a world with the car materials. Without one (tools,
// tests of the assembly) a car is built as meshes only.
bool CarPhysicsReady();

// Start-up and shutdown (physics_setup.cpp): the settings and materials on
// the world the owner made, and their clearing before the world goes.
void InitPhysics(physics::World& world);
void CleanUpPhysics();

// ---- the car's body and wheels ----------------------------------------------------------------
// Points of the chassis model in the body frame, from ChassisMesh.
std::vector<physics::Vec3> ChassisPoints(const TCarUnit& car);
// The chassis body: mass, damping, inertia, centre of mass (z written back
// into CenterOfMassZ), material, and the vehicle on it.
void CreateCarBody(TCarUnit& car, const std::vector<physics::Vec3>& points);
// Wheel i as the first build hands it (rear springs x 0.9) or, remounted,
// as the hydraulics hand it (same springs all round, mount lowered by
// `lift` and the rear moved back by half of it).
// The mount point is half the suspension travel above TireY, so that a car
// whose springs carry it at mid-travel rests with its wheels at TireY.
physics::WheelDesc CarWheelDesc(const TCarUnit& car, int wheel, bool remount, double lift);
void AttachCarWheels(TCarUnit& car);
// Body at (x, y, z) with rotation (0, heading, 0); tire values to 0;
// materials "Chassis" for the body, default for the wheels.
void PlaceCarBody(TCarUnit& car, double x, double y, double z, double headingDeg);
void RemoveCarBody(TCarUnit& car);
// Brings the vehicle's wheels and commands back to rest (recovery, barrier).
void ResetCarVehicle(TCarUnit& car);
// Hands the car's WheelCommands (by corner) to its vehicle for the next
// step, then clears their one-step parts (torque, brake, lock).
void SendWheelCommands(TCarUnit& car);
// Each corner's wheel as of the last step (Exists false where there is none).
std::array<physics::WheelState, 4> CornerWheelStates(const TCarUnit& car);
// All four wheels touch the ground (false without a vehicle).
bool AllWheelsOnGround(const TCarUnit& car);
// The chassis and tire meshes take the simulation's transforms (each keeps
// its own scale); Position follows the chassis.
void SyncCarMeshes(TCarUnit& car);

// ---- collisions (each frame, after the steps) -----------------------------------------------
struct TCollisionScene {
  std::vector<physics::BodyId> MovableBodies;  // bodies of the track's present movable objects
  std::vector<physics::BodyId> StreetBodies;   // bodies of its present street objects (up to 101)
  bool RaceRunning = false;                    // penalties count only while the race runs
};
// Returns whether the car touched anything.
bool CheckCollisions(TCarUnit& car, TCarUnit* other, const TCollisionScene& scene, bool withStreetObjects);
