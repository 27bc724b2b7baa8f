/*
 * Turns the player's keys and pad into pedal, steering and gear requests, then turns those into
 * commands for the four wheels of a simulated car. ReadDrivingKeys stores the input in
 * car.Controls; UpdateControls moves Throttle, Brake and Steer towards it and runs the gearbox;
 * UpdateDrivetrain reads the body and wheels back from physics, works out revs and torque, and
 * fills car.WheelCommands before sending them. Both updates share ShiftTimer, where 1 means no
 * shift is under way, and ClutchOpen, where 1 means fully open. Wheels 0 and 1 are the front pair,
 * 2 and 3 the rear.
 */
#include "car/drivetrain.h"

#include <algorithm>
#include <cmath>

#include "car/car_physics.h"
#include "car/car_unit.h"
#include "common/key_bindings.h"
#include "common/engine_objects.h"
#include "common/settings.h"
#include "platform/input/input_engine.h"
#include "platform/os/log.h"
#include "platform/physics/vehicle.h"
#include "platform/physics/world.h"
#include "sound/vantor_sound_system.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerSecToRpm = 60.0 / (2.0 * kPi);


// Keys acted on once per press remember whether they were down last frame.
struct PressLatch {
  bool A = false, Z = false, L = false;
} Latch;

// Reports a press once, in the call where the key goes from up to down. It stores the new state as
// well, so it has to run every frame, even when the answer is not needed.
bool Rising(bool now, bool& was) {
  bool rising = now && !was;
  was = now;
  return rising;
}

// Gives null without a physics world or when the car has no vehicle in it, so callers test the
// result before touching wheels or TV.Physics.
physics::Vehicle* VehicleOf(TCarUnit& car) {
  if (!TV.Physics || !TV.Physics->VehicleExists(car.VehicleId)) return nullptr;
  return &TV.Physics->GetVehicle(car.VehicleId);
}

bool HasWheel(physics::Vehicle& v, const TCarUnit& car, int i) {
  return v.HasWheel(car.WheelIds[i]);
}

// Moves value towards target by `step` without passing it.
double Approach(double value, double target, double step) {
  // The step must not be negative. Approach(10, 0, 4) gives 6, and Approach(3, 0, 4) stops at 0
  // instead of reaching -1.
  if (value < target) return std::min(target, value + step);
  return std::max(target, value - step);
}

bool ManualShifting(const TCarUnit& car) { return !car.AutoGearbox && !Settings.alwaysauto; }

}  // namespace

// Gears past the table use its last slot. The drive-train takes the size of the ratio and gets the
// direction from the sign of the gear.
double GearRatioOf(const TCarUnit& car, int gear) {
  if (gear < 0) return car.ReverseRatio;
  return car.GearRatios[std::min(gear, kGearSlots - 1)];
}

void ReadDrivingKeys(TCarUnit& car) {
  if (!TV.Input) return;
  // The pad is this car's while it drives; menus get it back when it stops.
  if (TV.Input->Pads().Reading().Connected) TV.Input->ClaimPadForDriving();
  car.Controls.ThrottleKey = ActionHeld(GameAction::Throttle);
  car.Controls.BrakeKey = ActionHeld(GameAction::Brake);
  car.Controls.SteerLeftKey = ActionHeld(GameAction::SteerLeft);
  car.Controls.SteerRightKey = ActionHeld(GameAction::SteerRight);
  car.Controls.HandbrakeKey = ActionHeld(GameAction::Handbrake);
  // A pad's triggers and stick as far as they are pushed (the keys above
  // see only "more than half way").
  car.Controls.ThrottleAmount = ActionAmount(GameAction::Throttle);
  car.Controls.BrakeAmount = ActionAmount(GameAction::Brake);
  // Positive is right and negative is left; equal amounts both ways cancel to 0.
  car.Controls.SteerAmount = ActionAmount(GameAction::SteerRight) - ActionAmount(GameAction::SteerLeft);
  const bool manual = ManualShifting(car);
  const bool aDown = ActionHeld(GameAction::GearUp), zDown = ActionHeld(GameAction::GearDown);
  // The latches are updated in automatic mode too, so a key already held when the mode changes
  // does not count as a new press.
  const bool aPressed = Rising(aDown, Latch.A), zPressed = Rising(zDown, Latch.Z);
  // The automatic's A and Z pick first or reverse only below 10 km/h
  // forwards; rolling backwards always counts, so A while rolling back puts
  // the car in first and stops it.
  const bool slow = car.Speed < 10;
  if (manual) {
    // The request stays set until UpdateControls serves or drops it, so a press survives a frame
    // in which no physics step runs.
    if (aPressed) car.Controls.GearUpRequest = true;
    if (zPressed) car.Controls.GearDownRequest = true;
    car.HoldRevs = false;
  } else {
    if (aDown && slow) car.Gear = 1;
    if (zDown && slow) car.Gear = -1;
    // This drops presses left over from manual mode. The automatic's own requests are not lost,
    // because UpdateControls raises and serves them within one call.
    car.Controls.GearUpRequest = car.Controls.GearDownRequest = false;
    car.HoldRevs = false;
  }
  if (Rising(ActionHeld(GameAction::Lights), Latch.L)) {
    if (SoundManager) SoundManager->PlaySound("lights.ogg", 0);
    car.LightsOn = !car.LightsOn;
    if (car.Initialised) car.UpdateLightMaterials();
  }
}

void UpdateControls(TCarUnit& car, double dt) {
  if (!car.Initialised) return;
  // 1, 2: pedals. A key pushes the pedal to the floor; a pad's trigger
  // moves it at the same rates towards where the trigger is.
  const TCarControls& c = car.Controls;
  // While a shift runs (ShiftTimer below 1) the pedal cannot rise, but letting go still lowers it.
  // At 0.01 per ms a full press takes 100 ms, and at 0.012 a full release takes about 83 ms. A
  // trigger that is eased back becomes the floor the pedal falls to.
  if (c.ThrottleKey) {
    if (car.ShiftTimer == 1) car.Throttle = std::min(1.0, car.Throttle + 0.01 * dt);
  } else if (c.ThrottleAmount > 0 && car.Throttle < c.ThrottleAmount) {
    if (car.ShiftTimer == 1) car.Throttle = std::min(c.ThrottleAmount, car.Throttle + 0.01 * dt);
  } else {
    car.Throttle = std::max(std::min(c.ThrottleAmount, 1.0), car.Throttle - 0.012 * dt);
  }
  if (c.BrakeKey)
    car.Brake = std::min(1.0, car.Brake + 0.012 * dt);
  else if (c.BrakeAmount > 0 && car.Brake < c.BrakeAmount)
    car.Brake = std::min(c.BrakeAmount, car.Brake + 0.012 * dt);
  else
    car.Brake = std::max(std::min(c.BrakeAmount, 1.0), car.Brake - 0.01 * dt);

  // 3..8: steering.
  car.SteerLimit = std::max(15.0, car.MaxSteerAngle - car.Speed / 5);
  const bool steering = car.Controls.SteerLeftKey || car.Controls.SteerRightKey;
  if (steering) car.SteerHold = std::min(1.0, car.SteerHold + 0.002 * dt);
  car.SteerHold = car.SteerHold * car.SteerHold;
  // Up to about 80 km/h the rate is capped at 0.1 per ms; above that it falls with speed, to 0.05
  // at 160 km/h. The 0.001 keeps the division defined at a standstill.
  car.SteerRate = std::min(8 / std::fabs(car.Speed + 0.001), 0.1) * dt;
  const double sens = Settings.steeringsens;
  // The added 0.2 lets a key turn the wheels from the first step, while SteerHold is still near
  // zero.
  const double hold = std::min(1.0, car.SteerHold + 0.2);
  if (car.Controls.SteerLeftKey) {
    const double m = car.Steer > 0 ? 0.35 : 0.15;  // back towards the centre goes faster
    car.Steer = std::max(-car.SteerLimit, car.Steer - car.SteerRate * hold * m * sens);
  }
  if (car.Controls.SteerRightKey) {
    const double m = car.Steer >= 0 ? 0.15 : 0.35;
    car.Steer = std::min(car.SteerLimit, car.Steer + car.SteerRate * hold * m * sens);
  }
  // A stick asks for an angle: the wheels turn there at the keys' fastest
  // rate, so the same sensitivity setting governs both.
  const bool analogSteer = !steering && c.SteerAmount != 0;
  if (analogSteer) {
    const double target = std::clamp(c.SteerAmount, -1.0, 1.0) * car.SteerLimit;
    car.Steer = Approach(car.Steer, target, car.SteerRate * 0.35 * sens);
  }
  // Above 5 m/s of sideways speed the front wheels get an extra angle, for example 6 * 0.09 = 0.54
  // degrees for CarGroup 0. It is kept apart from Steer and added when the command is filled, so
  // it is not bound by SteerLimit and does not disturb the return to centre.
  if (std::fabs(car.SideSpeed) > 5)
    car.SteerOffset = car.SideSpeed * (car.CarGroup == 0 ? 0.09 : 0.15);
  else
    car.SteerOffset = 0;
  if (!steering && !analogSteer && !car.KeepSteer) {
    car.Steer = Approach(car.Steer, 0, car.SteerRate * 0.1 * sens);
    car.SteerHold = std::max(0.0, car.SteerHold - 0.002 * dt);
  }

  // 9: the automatic's shift requests.
  const bool autoRules = car.AutoGearbox || (car.CarGroup == 0 && Settings.alwaysauto);
  if (autoRules) {
    const double up = car.AutoGearbox ? 0.95 : 0.9;
    // WheelRpm follows ground speed, so spinning wheels do not cause an upshift. With MaxRpm 6000
    // an automatic shifts up above 5700 and down below 2700. The wide gap stops it hunting: a
    // shift at 5700 from ratio 2.0 to 1.4 lands near 3990, well clear of the lower limit.
    if (car.WheelRpm > up * car.MaxRpm && car.ShiftTimer == 1 && car.Gear > 0 && car.ClutchOpen == 0 &&
        car.Gear < car.TopGear)
      car.Controls.GearUpRequest = true;
    if (car.WheelRpm < 0.45 * car.MaxRpm && car.Gear > 1 && car.ShiftTimer == 1 &&
        (car.AutoGearbox || car.ClutchOpen == 0))
      car.Controls.GearDownRequest = true;
    if (car.Gear == 0) car.Gear = 1;
  }

  // 10, 11: shifts. A request the gearbox cannot serve (above top gear,
  // below reverse) is dropped, so it cannot fire later by surprise.
  if (car.Controls.GearUpRequest && car.Gear >= car.TopGear) car.Controls.GearUpRequest = false;
  if (car.Controls.GearDownRequest && car.Gear < 0) car.Controls.GearDownRequest = false;
  // Zeroing the timer blocks the next upshift until it passes 0.75, about 100 ms at the slower
  // rate below. The throttle is cut unless the car leaves neutral or the clutch is already fully
  // open.
  if (car.Controls.GearUpRequest && car.ShiftTimer > 0.75) {
    os::LogLine("up");
    if (car.Gear != 0 && car.ClutchOpen != 1) car.Throttle = 0;
    car.ClutchOpen = 1;
    car.Gear += 1;
    car.ShiftTimer = 0;
    if (!car.AutoGearbox) car.GearChangeSound = true;
    car.Controls.GearUpRequest = false;
  }
  // An upshift served just above has left the timer at 0, so a down request in the same call stays
  // pending. Downshifts need only 0.05 and restart the timer at 0.5, so they can follow each other
  // faster than upshifts.
  if (car.Controls.GearDownRequest && car.ShiftTimer > 0.05) {
    os::LogLine("down");
    const int old = car.Gear;
    car.Gear -= 1;
    if (old != 1 && car.ClutchOpen != 1) car.Throttle = 0;
    car.ClutchOpen = 1;
    car.ShiftTimer = 0.5;
    if (!car.AutoGearbox) car.GearChangeSound = true;
    car.Controls.GearDownRequest = false;
  }

  // 12, 13: clutch and shift timer.
  if (car.ShiftTimer == 1) car.ClutchOpen = std::max(0.0, car.ClutchOpen - 0.008 * dt);
  car.ShiftTimer = std::min(1.0, car.ShiftTimer + (car.AutoGearbox ? 0.08 : 0.0075) * dt);
  if (car.HoldRevs) {
    car.ClutchOpen = 1;
    car.FreeRpm = car.DisplayRpm;
  }

  // 14: wheel holds for the next step.
  if (physics::Vehicle* v = VehicleOf(car)) {
    // The holds are only stored here; they reach the wheels when UpdateDrivetrain sends the
    // commands, so this function has to run before it.
    if (car.Controls.HandbrakeKey)
      for (int i : {2, 3})
        if (HasWheel(*v, car, i)) car.WheelCommands[i].Lock(0.4f, 18000);
    if (car.LockAllWheels)
      for (int i = 0; i < 4; ++i)
        if (HasWheel(*v, car, i)) car.WheelCommands[i].Lock(0.4f, 18000);
  }
}

void UpdateWheelGrip(TCarUnit& car, const std::array<physics::WheelState, 4>& wheels, double dt) {
  if (!car.Initialised) return;
  physics::Vehicle* v = VehicleOf(car);
  if (!v) return;
  const double gravity = std::fabs(PhysicsSettings.Gravity);
  for (int i = 0; i < 4; ++i) {
    if (!HasWheel(*v, car, i)) continue;
    const physics::WheelState& wheel = wheels[i];
    const bool sliding = wheel.Sliding;
    // The level rises only from the second sliding step in a row, so a one-step slip leaves no
    // mark. At 0.002 per ms it takes half a second to go from 0 to 1.
    if (sliding && car.WasSliding[i])
      car.SkidLevel[i] = std::min(1.0, car.SkidLevel[i] + 0.002 * dt);
    else
      car.SkidLevel[i] = std::max(0.0, car.SkidLevel[i] - 0.002 * dt);
    car.WasSliding[i] = sliding;
    // The share of the body's weight this wheel carries: 3000 N at gravity 10 with a 1200 kg body
    // gives 0.25. Missing gravity or mass gives 0 instead of a division by zero.
    car.WheelLoad[i] =
        gravity > 0 && car.BodyMass > 0 ? std::max(0.0, wheel.LoadN / gravity / car.BodyMass) : 0.0;
    const double u = std::fabs(wheel.SpinRadS * car.TireRadius);
    const double s = i < 2 ? car.GripSlideFront : car.GripSlideRear;
    const double p = car.GripSlip;
    // All four values grow with the tire's surface speed u and are zero for a wheel that does not
    // spin. With u = 20, s = 0.1 and p = 0.5 they are 16, 8, 10 and 40.
    car.WheelCommands[i].Tire = {float(8 * u * s), float(4 * u * s), float(u * p), float(4 * u * p)};
  }
  const TPhysicsPair& road = PhysicsSettings.ChassisToRoad;
  if (PhysicsMaterials.Terrain.Valid())
    TV.Physics->SetMaterialInteractionFriction(physics::kDefaultMaterial, PhysicsMaterials.Terrain, float(road.Static),
                                               float(road.Kinetic));
}

void UpdateDrivetrain(TCarUnit& car, double dt) {
  if (!car.Initialised) return;
  physics::Vehicle* v = VehicleOf(car);
  if (!v) return;
  physics::World& world = *TV.Physics;
  // The step in seconds. The speed and needle formulas below use t, while the free revs and skid
  // levels use dt in milliseconds.
  const double t = dt / 1000.0;

  // 1: the body's grip on the road.
  if (PhysicsMaterials.Terrain.Valid() && PhysicsMaterials.Chassis.Valid()) {
    const TPhysicsPair& road = PhysicsSettings.ChassisToRoad;
    world.SetMaterialInteractionFriction(PhysicsMaterials.Chassis, PhysicsMaterials.Terrain, float(road.Static),
                                         float(road.Kinetic));
    world.SetMaterialInteractionBounciness(PhysicsMaterials.Chassis, PhysicsMaterials.Terrain, float(road.Bounciness));
    world.SetMaterialInteractionSoftness(PhysicsMaterials.Chassis, PhysicsMaterials.Terrain, float(road.Softness));
  }

  // 2: neutral opens the clutch; nothing below reverse.
  if (car.Gear == 0) car.ClutchOpen = 1;
  if (car.Gear < -1) car.Gear = -1;

  // 3: the driven wheels' spin.
  const std::array<physics::WheelState, 4> wheels = CornerWheelStates(car);
  auto spin = [&](int i) { return HasWheel(*v, car, i) ? double(wheels[i].SpinRadS) : 0.0; };
  const bool frontDriven = car.DriveType == 0 || car.DriveType == 2;
  // This is the mean of one axle; a car driven on all four wheels (DriveType 2) is measured at the
  // front pair.
  car.DrivenWheelSpin = (frontDriven ? spin(0) + spin(1) : spin(2) + spin(3)) * 0.5 * 0.955;

  // 4: speeds from the body's motion in its own frame (x sideways, z forward).
  const double previous = car.WheelSpeed;
  const physics::Vec3 local = world.GetBodyLinearVelocityLocal(car.PhysicsBody);
  car.WheelSpeed = local.z;
  car.WheelSpeedKmh = car.WheelSpeed * 3.6;
  car.SideSlip = std::clamp(std::fabs(double(local.x)), 0.0, 1.0);
  car.SideSpeed = local.x;
  double acc = t > 0 ? (car.WheelSpeed - previous) / t : 0;
  acc = std::clamp(acc, -5.0, 5.0);
  car.Acceleration = std::fabs(acc) <= 0.001 ? 0 : acc;
  // The sign comes from the forward motion but the size from the whole velocity, so a car sliding
  // sideways still has speed when WheelSpeed is near zero.
  car.Speed = (local.z < 0 ? -1.0 : 1.0) * glm::length(local) * 3.6;
  car.GroundWheelSpin = car.TireRadius > 0 ? local.z / car.TireRadius : 0;

  // 5
  UpdateWheelGrip(car, wheels, dt);

  // 6..10: revs and torque.
  const double g = std::fabs(GearRatioOf(car, car.Gear));
  car.EngineRpm = std::fabs(car.DrivenWheelSpin) * car.DiffRatio * g * kRadPerSecToRpm;
  // The revs the engine would have if the wheels rolled without slip: 50 rad/s with a final drive
  // of 4 and a gear ratio of 2 gives about 3820 rpm.
  car.WheelRpm = std::fabs(car.GroundWheelSpin) * car.DiffRatio * g * kRadPerSecToRpm;
  const double target = car.MaxRpm * car.Throttle * car.ClutchOpen;
  const double gap = std::fabs(target - car.FreeRpm);
  // With dt in milliseconds, the rising step at 1/120 s exceeds the gap, so free revs jump
  // straight to the target. Falling removes about 42% of the gap per step.
  car.FreeRpm = Approach(car.FreeRpm, target, car.FreeRpm < target ? 10 * dt * gap : 0.05 * dt * gap);
  // The free revs are not weighted again, since their target already contains ClutchOpen and is 0
  // with the clutch closed.
  car.EngineRpm = (1 - car.ClutchOpen) * car.EngineRpm + car.FreeRpm;
  car.WheelTorque = car.TorqueAt(car.EngineRpm) * car.DiffRatio * g;
  car.DriveTorque = std::max(0.0, car.WheelTorque * car.Throttle);
  car.EngineRpm = std::max<double>(car.EngineRpm, car.MinRpm);
  car.WheelRpm = std::max<double>(car.WheelRpm, car.MinRpm);
  // The limiter acts on ground speed, so wheelspin alone does not cut the torque.
  if (car.WheelRpm > car.MaxRpm) {
    car.WheelRpm = car.MaxRpm;
    car.DriveTorque = 0;  // rev limiter
  }

  // 11: the rev counter's needle.
  const double needleGap = std::fabs(car.EngineRpm - car.DisplayRpm);
  car.DisplayRpm = Approach(car.DisplayRpm, car.EngineRpm,
                            car.DisplayRpm < car.EngineRpm ? 10 * t * needleGap : 5 * t * needleGap);
  car.DisplayRpm = std::min<double>(car.DisplayRpm, car.MaxRpm);
  car.RpmFraction = car.MaxRpm > 0 ? car.DisplayRpm / car.MaxRpm : 0;

  // 12: drive. With the clutch engaged the engine turns with the driven
  // wheels, so they carry its inertia through the gears.
  int driven[4];
  int drivenCount = 0;
  if (car.DriveType == 0 || car.DriveType == 2) driven[drivenCount++] = 0, driven[drivenCount++] = 1;
  if (car.DriveType == 1 || car.DriveType == 2) driven[drivenCount++] = 2, driven[drivenCount++] = 3;
  const bool drives = !(car.Throttle <= 0 || car.ClutchOpen >= 1 || car.ShiftTimer != 1 || car.Gear == 0);
  const double torque = drives ? (car.Gear < 0 ? -car.DriveTorque : car.DriveTorque) / drivenCount : 0.0;
  const double ratio = car.DiffRatio * g;
  // Inertia seen through gears grows with the square of the ratio. An engine inertia of 0.2 at
  // ratio 12 is 28.8 at the wheels, or 14.4 for each of two driven wheels with the clutch closed.
  // An open clutch brings it to 0.
  const double engineShare =
      car.Gear == 0 ? 0 : PhysicsSettings.EngineInertia * ratio * ratio * (1 - car.ClutchOpen) / drivenCount;
  for (int i = 0; i < 4; ++i) {
    if (!HasWheel(*v, car, i)) continue;
    const bool isDriven = std::find(driven, driven + drivenCount, i) != driven + drivenCount;
    physics::WheelCommand& command = car.WheelCommands[i];
    command.DriveTorqueNm = isDriven ? float(torque) : 0.0f;
    command.DriveDampingNmPerRadS = float(PhysicsSettings.AccDamping);
    command.DriveInertiaKgM2 = isDriven ? float(engineShare) : 0.0f;
  }

  // 13: brakes, or the hold of a car that has nearly stopped.
  if (car.Brake > 0 && car.Speed != 0) {
    // The deceleration takes the sign of the car's speed, so it is used only while the car clearly
    // moves. Half a pedal going forwards asks for 20 rad/s² in front and 15 behind; the torque
    // value depends on body mass, not on the pedal.
    if (std::fabs(car.WheelSpeed) >= 0.5) {
      const double s = car.Speed > 0 ? 1 : -1;
      auto brake = [&](int i, double decel, double torque) {
        if (!HasWheel(*v, car, i)) return;
        car.WheelCommands[i].BrakeDecelRadS2 = float(decel);
        car.WheelCommands[i].BrakeTorqueNm = float(torque);
      };
      for (int i : {0, 1}) brake(i, s * car.Brake * 40, car.BodyMass * 2160 * 0.002);
      for (int i : {2, 3}) brake(i, s * car.Brake * 30, car.BodyMass * 1560 * 0.002);
    } else {
      for (int i : {2, 3})
        if (HasWheel(*v, car, i)) car.WheelCommands[i].Lock(0.04f, 1200);
    }
  }

  // 14
  if (car.VelocityDamping)
    world.SetBodyLinearVelocity(car.PhysicsBody, world.GetBodyLinearVelocity(car.PhysicsBody) * 0.99f);

  // 15: steering.
  for (int i : {0, 1})
    if (HasWheel(*v, car, i)) {
      car.WheelCommands[i].SteerDeg = float(car.Steer + car.SteerOffset);
      car.WheelCommands[i].SteerDamping = float(PhysicsSettings.TurnDamping);
    }

  // 16
  SendWheelCommands(car);
  SyncCarMeshes(car);
}
