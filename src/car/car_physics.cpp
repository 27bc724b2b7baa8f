/*
 * Turns a car's part figures into a rigid body with a four-wheel vehicle in the physics world,
 * moves its meshes along with it and tests it for collisions. Settings are read first, then the
 * world is set up from them, then a car gets its body, its wheels and its place, in that order,
 * since wheels need the vehicle that CreateCarBody makes. A car holds only ids into the shared
 * world, so most functions look the body or vehicle up again and return quietly when it is gone.
 * Wheel commands and states are kept by corner in the car but by slot in the world, and are
 * translated on the way.
 */
#include "car/car_physics.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "car/car_unit.h"
#include "common/pad_rumble.h"
#include "common/engine_objects.h"
#include "common/settings.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/os/game_error.h"
#include "platform/os/ini_file.h"
#include "platform/os/log.h"
#include "platform/physics/vehicle.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"

// Filled by ReadPhysicsSettings. SetUpPhysicsWorld copies the world's figures once, while
// CreateCarBody reads the damping, inertia and vehicle figures anew for each car, so settings read
// later reach new cars but not the gravity of a standing world.
TPhysicsSettings PhysicsSettings;
// Handles from the latest SetUpPhysicsWorld call. CarPhysicsReady takes a valid Chassis handle as
// the sign that the setup has run.
TPhysicsMaterials PhysicsMaterials;

namespace {


void ApplyPair(physics::World& world, physics::MaterialId a, physics::MaterialId b, const TPhysicsPair& p) {
  world.SetMaterialInteractionFriction(a, b, float(p.Static), float(p.Kinetic));
  world.SetMaterialInteractionBounciness(a, b, float(p.Bounciness));
  world.SetMaterialInteractionSoftness(a, b, float(p.Softness));
}

// Null without a world or a vehicle, so callers must test the result. The world keeps ownership of
// the vehicle.
physics::Vehicle* VehicleOf(TCarUnit& car) {
  if (!TV.Physics || !TV.Physics->VehicleExists(car.VehicleId)) return nullptr;
  return &TV.Physics->GetVehicle(car.VehicleId);
}

// Figures without which a car stands still however it is driven: refused by
// name, like a body without mass, instead of a car that silently cannot move.
void CheckDrivable(const TCarUnit& car) {
  // Throws, so each check below is reached only when the ones before it have passed.
  auto refuse = [](const std::string& kind, const std::string& file, const char* key, const std::string& what) {
    throw GameError("data\\" + kind + "\\" + file + ": " + what + " (key " + key + ")");
  };
  // Below 500 rpm of range there is no power curve to drive on.
  const int lowest = std::max(car.MinRpm, 500);
  // The top must lie strictly above the lower limit: with a MinRpm of 850 an engine revving to 850
  // is refused and one revving to 851 passes; with a MinRpm of 300 the limit is 500.
  if (car.MaxRpm <= lowest) {
    refuse("engine", car.EngineFile, "maxrpm",
           "the engine revs to " + std::to_string(car.MaxRpm) + " rpm, not above " + std::to_string(lowest));
  }
  // Written as "not above zero" so that a NaN is refused along with zero and negative figures.
  if (!(car.TorqueCurve[1] > 0)) refuse("engine", car.EngineFile, "obr1", "the engine has no torque at 1000 rpm");
  if (!(car.GearRatios[1] > 0)) refuse("gearbox", car.GearboxFile, "Gr1", "the gearbox has no first gear");
  if (!(car.DiffRatio > 0)) refuse("diff", car.DiffFile, "diff_ratio", "the differential has no ratio");
}

// The chassis mesh's own scale, kept when the simulation moves it.
glm::mat4 WithScale(const glm::mat4& m, const gfx::Vec3& scale) { return glm::scale(m, scale); }

}  // namespace

void ReadPhysicsSettings(const std::string& path) {
  os::IniFile ini(path);
  // Collected in a local copy and assigned in the last line, so an exception on the way leaves the
  // previous PhysicsSettings whole.
  TPhysicsSettings s;
  // Every figure is held to what a world of cars can have; out of range is
  // brought to the nearest bound and logged with the file and key.
  auto real = [&](const char* section, const char* key, double fallback, double low, double high) {
    const double value = ini.ReadFloat(section, key, fallback);
    const double clamped = std::clamp(value, low, high);
    if (clamped != value) {
      os::LogLine(path + ": [" + section + "] " + key + "=" + std::to_string(value) + " is out of range, " +
                  std::to_string(clamped) + " used");
    }
    return clamped;
  };
  const int solver = std::clamp(ini.ReadInteger("general", "SetSolverModel", 0), 0, 64);
  // 0 and 1 are presets, other values are the iteration count itself: 0 gives 20, 1 gives 10, 2
  // gives 2, and 200 was already cut to 64. Unlike the real figures, integers are clamped without
  // a log line.
  s.SolverIterations = solver == 0 ? 20 : solver == 1 ? 10 : solver;
  s.TwoFrictionDirections = std::clamp(ini.ReadInteger("general", "SetFrictionModel", 0), 0, 1) == 0;
  s.Gravity = real("general", "SetGlobalGravity", 0, -100, 100);
  s.LinearDamping = real("body", "linear_damping", 0, 0, 1);
  s.AngularDamping = real("body", "angular_damping", 0, 0, 1);
  std::string inertia = ini.ReadString("body", "inertia", "1,1,1");
  try {
    s.Inertia = ParseVector(inertia);
  } catch (const std::exception&) {
    // Whatever the parser throws is replaced by an error that names the file and the key.
    throw GameError(path + ": [body] inertia is not three numbers: \"" + inertia + "\"");
  }
  // Refused rather than clamped. The negated form also catches NaN, which fails each comparison.
  if (!(s.Inertia.x > 0 && s.Inertia.y > 0 && s.Inertia.z > 0 && s.Inertia.x < 1000 && s.Inertia.y < 1000 &&
        s.Inertia.z < 1000)) {
    throw GameError(path + ": [body] inertia \"" + inertia + "\" is not three numbers above 0 and below 1000");
  }
  s.AccDamping = real("body", "acc_damping", 0, 0, 1000);
  s.TurnDamping = real("body", "turn_damping", 0, 0, 1);
  auto pair = [&](const char* section) {
    TPhysicsPair p;
    p.Static = real(section, "SetMaterialInteractionFriction_Static", 0, 0, 10);
    p.Kinetic = real(section, "SetMaterialInteractionFriction_Kinetic", 0, 0, 10);
    p.Bounciness = real(section, "SetMaterialInteractionBounciness", 0, 0, 1);
    p.Softness = real(section, "SetMaterialInteractionSoftness", 0, 0, 1);
    return p;
  };
  s.Chassis = pair("materials_chassis");
  s.ChassisToRoad = pair("materials_chassis_to_road");
  // From here on the fallback is the struct's own default, so a missing key leaves that figure as
  // it was.
  s.DragArea = real("vehicle", "drag_area", s.DragArea, 0, 100);
  s.AirDensity = real("vehicle", "air_density", s.AirDensity, 0, 100);
  s.RollingResistance = real("vehicle", "rolling_resistance", s.RollingResistance, 0, 1);
  s.EngineInertia = real("vehicle", "engine_inertia", s.EngineInertia, 0, 100);
  s.SubSteps = std::clamp(ini.ReadInteger("vehicle", "substeps", s.SubSteps), 1, 16);
  PhysicsSettings = s;
}

void SetUpPhysicsWorld(physics::World& world) {
  const TPhysicsSettings& s = PhysicsSettings;
  world.SetSolverIterations(s.SolverIterations);
  world.SetTwoFrictionDirections(s.TwoFrictionDirections);
  world.SetGravity({0, float(s.Gravity), 0});
  world.SetWorldBounds({-6000, -10, -6000}, {6000, 50, 6000});
  // The handles must exist before the pairs below can refer to them.
  PhysicsMaterials.Terrain = world.CreateMaterial("Terrain");
  PhysicsMaterials.Chassis = world.CreateMaterial("Chassis");
  PhysicsMaterials.Tire = world.CreateMaterial("Tire");
  ApplyPair(world, physics::kDefaultMaterial, PhysicsMaterials.Terrain, s.Chassis);
  ApplyPair(world, PhysicsMaterials.Chassis, PhysicsMaterials.Terrain, s.ChassisToRoad);
  // Tires share the chassis-to-road figures; the s.Chassis figures go to the default material
  // against the terrain, which is also the material PlaceCarBody gives the wheels.
  ApplyPair(world, PhysicsMaterials.Tire, PhysicsMaterials.Terrain, s.ChassisToRoad);
  // A car must never pass through the road, however fast it lands on it.
  world.SetMaterialInteractionContinuous(PhysicsMaterials.Terrain, PhysicsMaterials.Chassis, true);
}

// For callers that cannot go on without a world: it throws where VehicleOf would return null.
physics::World& PhysicsWorld() {
  if (!TV.Physics) throw GameError("the physics world is not set up");
  return *TV.Physics;
}

bool CarPhysicsReady() { return TV.Physics != nullptr && PhysicsMaterials.Chassis.Valid(); }

// ---- body and wheels ---------------------------------------------------------------------------

std::vector<physics::Vec3> ChassisPoints(const TCarUnit& car) {
  std::vector<physics::Vec3> points;
  if (!car.ChassisMesh) return points;
  const gfx::Vec3 scale = car.ChassisMesh->GetScale();
  const int n = car.ChassisMesh->VertexCount();
  points.reserve(n);
  // The scale is multiplied into the points because the hull is built from bare positions and has
  // to match the mesh as drawn. A car without a mesh gives an empty list.
  for (int i = 0; i < n; ++i) points.push_back(car.ChassisMesh->GetVertex(i).Position * scale);
  return points;
}

// Builds the body and an empty vehicle; AttachCarWheels has to follow before the car has wheels.
// The points become a convex hull, so hollows in the body shape are filled.
void CreateCarBody(TCarUnit& car, const std::vector<physics::Vec3>& points) {
  physics::World& world = PhysicsWorld();
  if (world.BodyExists(car.PhysicsBody)) world.DestroyBody(car.PhysicsBody);
  // The old body and ids go before the figures are checked, so a car that is refused below ends up
  // with no body and no stale ids.
  car.PhysicsBody = {};
  car.VehicleId = {};
  car.WheelIds = {};
  car.WheelCommands = {};
  if (car.BodyMass <= 0)
    throw GameError("data\\body\\" + car.BodyFile + ": the car has no mass (key mass)");
  CheckDrivable(car);
  const float mass = float(car.BodyMass);
  car.PhysicsBody = world.CreateDynamicBody(points, mass, physics::BodyShape::ConvexHull);
  const TPhysicsSettings& s = PhysicsSettings;
  world.SetBodyDamping(car.PhysicsBody, float(s.LinearDamping), float(s.AngularDamping));
  // The inertia settings are per kilogram: 1,1,1 on a 1200 kg car gives 1200 about each axis.
  world.SetBodyInertia(car.PhysicsBody, {float(mass * s.Inertia.x), float(mass * s.Inertia.y), float(mass * s.Inertia.z)});
  // CenterOfMassZ comes in as a fraction of the wheelbase counted from the rear axle, with the
  // rear axle at a negative z. With the rear at -1.3, the front at 1.2 and a fraction of 0.5, z is
  // -1.3 + 2.5 * 0.5 = -0.05.
  const double z = car.TireZRear + (std::fabs(car.TireZRear) + car.TireZFront) * car.CenterOfMassZ;
  // From here the field holds a position in metres, no longer the fraction; LoadBody and
  // ApplyBodyMods are what set the fraction again.
  car.CenterOfMassZ = z;
  world.SetBodyCenterOfMass(car.PhysicsBody, {0, float(car.CenterOfMassY), float(z)});
  car.VehicleId = world.CreateVehicle(car.PhysicsBody);
  physics::Vehicle& v = world.GetVehicle(car.VehicleId);
  v.SetAerodynamics(float(s.DragArea), float(s.AirDensity));
  v.SetRollingResistance(float(s.RollingResistance));
  v.SetSubSteps(s.SubSteps);
}

// Describes one wheel from the current part fields without touching the world. AttachCarWheels
// uses the plain form; with remount set, the mount is shifted by the lift and the oil figure.
physics::WheelDesc CarWheelDesc(const TCarUnit& car, int wheel, bool remount, double lift) {
  physics::WheelDesc d;
  // Corner order used throughout: 0 front left, 1 front right, 2 rear left, 3 rear right.
  const bool front = wheel < 2, left = wheel % 2 == 0;
  d.Mass = float(car.RimMass);
  d.Radius = float(car.TireRadius);
  const double x = front ? car.TireXFront : car.TireXRear;
  // TireY is where the wheel centre rests under the car's weight: the body
  // model's arches, the placement without a body and the drawn suspension
  // all put it there. Our wheels hang from the top of their travel, so the
  // mount sits half the travel higher; the shipped springs are tuned to
  // carry their car with half the travel used.
  const double rest = car.SuspLength * 0.5;
  double y = car.TireY + rest, z = front ? car.TireZFront : car.TireZRear;
  if (remount) {
    // A negative GlobalOil raises the mount. With TireY -0.3, a travel of 0.2, a lift of 0.05 and
    // GlobalOil -0.1, y is -0.3 + 0.1 - 0.05 + 0.1 = -0.15, against -0.2 in the plain form. Rear
    // wheels also move forward by half the lift, here 0.025.
    y = car.TireY + rest - lift - car.GlobalOil;
    if (!front) z += lift * 0.5;
  }
  // The x figures describe the right side; the left side is mirrored and its wheel given a half
  // turn.
  d.MountPoint = {float(left ? -x : x), float(y), float(z)};
  d.RotationDeg = {0, left ? 180.0f : 0.0f, 0};
  d.SuspensionLength = float(car.SuspLength);
  // Rear wheels get 90 % of the spring and damping in the plain form; a remount gives all corners
  // the full figures.
  const double factor = (front || remount) ? 1.0 : 0.9;
  d.SuspensionDamping = float(car.SuspShock * factor);
  d.SuspensionSpring = float(car.SuspSpring * factor);
  return d;
}

void AttachCarWheels(TCarUnit& car) {
  physics::Vehicle* v = VehicleOf(car);
  if (!v) return;
  // The old wheels all come off before new ones are added, so the two sets are never on the
  // vehicle together.
  for (int i = 0; i < 4; ++i) {
    if (v->HasWheel(car.WheelIds[i])) v->RemoveWheel(car.WheelIds[i]);
    car.WheelIds[i] = {};
  }
  for (int i = 0; i < 4; ++i) car.WheelIds[i] = v->AddWheel(CarWheelDesc(car, i, false, 0));
  SyncCarMeshes(car);
}

void PlaceCarBody(TCarUnit& car, double x, double y, double z, double headingDeg) {
  if (!car.PhysicsBody.Valid() || !TV.Physics) return;
  physics::World& world = *TV.Physics;
  world.SetBodyPosition(car.PhysicsBody, {float(x), float(y), float(z)});
  world.SetBodyRotation(car.PhysicsBody, {0, float(headingDeg), 0});
  // Without clearing both velocities the car would carry its old motion into the new place.
  world.SetBodyLinearVelocity(car.PhysicsBody, {0, 0, 0});
  world.SetBodyAngularVelocity(car.PhysicsBody, {0, 0, 0});
  world.SetBodyMaterial(car.PhysicsBody,
                        PhysicsMaterials.Chassis.Valid() ? PhysicsMaterials.Chassis : physics::kDefaultMaterial);
  if (physics::Vehicle* v = VehicleOf(car)) {
    v->Reset();
    for (int i = 0; i < 4; ++i) {
      const physics::WheelId id = car.WheelIds[i];
      if (!v->HasWheel(id)) continue;
      car.WheelCommands[i].ClearStepCommands();
      // The tire part is reset apart from the step commands, and SendWheelCommands below passes
      // the cleared state on to the vehicle.
      car.WheelCommands[i].Tire = {};
      v->SetWheelMaterial(id, physics::kDefaultMaterial);
    }
    SendWheelCommands(car);
  }
  SyncCarMeshes(car);
}

void RemoveCarBody(TCarUnit& car) {
  if (TV.Physics && TV.Physics->BodyExists(car.PhysicsBody))
    TV.Physics->DestroyBody(car.PhysicsBody);  // its vehicle and wheels with it
  // Cleared even when the world or the body is already gone, so a second call finds nothing to
  // destroy.
  car.PhysicsBody = {};
  car.VehicleId = {};
  car.WheelIds = {};
  car.WheelCommands = {};
}

void ResetCarVehicle(TCarUnit& car) {
  // Only the car's own copy is cleared here; nothing is sent until the next SendWheelCommands.
  for (physics::WheelCommand& c : car.WheelCommands) c.ClearStepCommands();
  if (physics::Vehicle* v = VehicleOf(car)) v->Reset();
}

void SendWheelCommands(TCarUnit& car) {
  physics::Vehicle* v = VehicleOf(car);
  if (!v) return;
  // The world expects commands by wheel slot, not by corner: if corner 0 holds wheel id 2, its
  // command goes to bySlot[2]. Slots without one of the car's wheels keep an empty command.
  physics::WheelCommands bySlot{};
  for (int i = 0; i < 4; ++i)
    if (v->HasWheel(car.WheelIds[i])) bySlot[car.WheelIds[i].Value] = car.WheelCommands[i];
  TV.Physics->SetWheelCommands(car.VehicleId, bySlot);
  // Step commands count for one send only, so they must be set again before the next. Without a
  // vehicle the early return leaves them pending.
  for (physics::WheelCommand& c : car.WheelCommands) c.ClearStepCommands();
}

// The reverse of the mapping in SendWheelCommands: slot states come back in corner order. Corners
// without a valid wheel keep a default state.
std::array<physics::WheelState, 4> CornerWheelStates(const TCarUnit& car) {
  std::array<physics::WheelState, 4> corners{};
  if (!TV.Physics || !TV.Physics->VehicleExists(car.VehicleId)) return corners;
  const physics::WheelStateSet bySlot = TV.Physics->WheelStates(car.VehicleId);
  for (int i = 0; i < 4; ++i)
    if (car.WheelIds[i].Valid() && car.WheelIds[i].Value < physics::kMaxWheels) corners[i] = bySlot[car.WheelIds[i].Value];
  return corners;
}

// A wheel that does not exist counts as off the ground, so a car with a wheel missing never
// passes.
bool AllWheelsOnGround(const TCarUnit& car) {
  for (const physics::WheelState& w : CornerWheelStates(car))
    if (!w.Exists || !w.OnGround) return false;
  return true;
}

void SyncCarMeshes(TCarUnit& car) {
  if (!TV.Physics || !TV.Physics->BodyExists(car.PhysicsBody)) return;
  physics::World& world = *TV.Physics;
  const glm::mat4 frame = world.GetBodyMatrix(car.PhysicsBody);
  // SetMatrix replaces the whole matrix, so the mesh's scale has to be multiplied back in each
  // time.
  if (car.ChassisMesh) car.ChassisMesh->SetMatrix(WithScale(frame, car.ChassisMesh->GetScale()));
  if (physics::Vehicle* v = VehicleOf(car)) {
    for (int i = 0; i < 4; ++i) {
      gfx::Mesh* tire = car.TireMeshes[i];
      if (!tire || !v->HasWheel(car.WheelIds[i])) continue;
      tire->SetMatrix(WithScale(v->GetWheelMatrix(car.WheelIds[i]), tire->GetScale()));
    }
  }
  // The fourth column of a glm matrix is the translation. Position follows the body even when the
  // car has no chassis mesh.
  const glm::vec3 p(frame[3]);
  car.Position = {p.x, p.y, p.z};
}

// ---- collisions --------------------------------------------------------------------------------

bool CheckCollisions(TCarUnit& car, TCarUnit* other, const TCollisionScene& scene, bool withStreetObjects) {
  // Saved before the flag is cleared, so that the pad shakes on the first check of a contact and
  // not on each one while it lasts.
  const bool wasColliding = car.CollidedFlag;
  car.CollidedFlag = false;
  if (!TV.Physics || !TV.Physics->BodyExists(car.PhysicsBody)) return false;
  physics::World& world = *TV.Physics;
  std::vector<physics::ContactPoint> points;
  for (physics::BodyId body : scene.MovableBodies) {
    if (!world.BodyExists(body)) continue;
    // The list is reused between bodies; clearing it keeps an earlier body's points out of the
    // sparks.
    points.clear();
    if (!world.BodiesTouch(car.PhysicsBody, body, &points)) continue;
    car.CollidedFlag = true;
    if (TV.PartSystem && car.Sparks >= 0) {
      for (const physics::ContactPoint& p : points) {
        // There is one emitter per car, so with several contact points it ends up at the last one.
        TV.PartSystem->MoveEmitter(car.Sparks, p.Position);
        TV.PartSystem->SetEmitterDirection(car.Sparks, {0.5f, 0.1f, 0.5f});
        car.SparksTimer = 0.25f;
      }
    }
  }
  if (other && world.BodyExists(other->PhysicsBody) &&
      world.BodiesTouch(car.PhysicsBody, other->PhysicsBody)) {
    car.CollidedFlag = true;
    // A touch costs a penalty only during a race, up to three in total. The cooldown of 1.25 set
    // below keeps one long contact from counting again on the next check; this function sets it
    // but does not count it down.
    if (car.PenaltyCooldown <= 0 && car.PenaltyCount < 3 && scene.RaceRunning) {
      os::LogLine("yellow");
      if (SoundManager) SoundManager->PlaySound("no.ogg", 0);
      car.PenaltyCount += 1;
      car.PenaltyCooldown = 1.25;
    }
  }
  if (withStreetObjects && Settings.useobj) {
    int checked = 0;
    for (physics::BodyId body : scene.StreetBodies) {
      // At most the first 101 entries are looked at, and entries whose body no longer exists use
      // up that allowance too.
      if (++checked > 101) break;
      if (world.BodyExists(body) && world.BodiesTouch(car.PhysicsBody, body)) {
        car.CollidedFlag = true;
        // One touching object is enough, since no contact points are gathered here.
        break;
      }
    }
  }
  // A new hit shakes the pad by how fast the car was going (full at 120 km/h).
  if (car.CollidedFlag && !wasColliding)
    RumblePads(std::fabs(car.Speed) / 120.0, 250);
  return car.CollidedFlag;
}
